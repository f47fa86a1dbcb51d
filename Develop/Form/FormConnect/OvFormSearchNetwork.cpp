/*
 * Drives the waiting pop-up: a caller sets the text, then starts one of two movies that take turns
 * on a single animation label. Both movies are created when the controls are bound, as children of
 * the form, and starting or stopping does nothing until then. The running movie is read back from
 * the label, not from a flag, so the answer follows whichever movie was attached last.
 */
#include "OvFormSearchNetwork.h"

#include "OvTopFormManager.h"

#include <QLabel>
#include <QMovie>

namespace {
// Object-name id of "SearchNetwork".
constexpr FormNameId kSearchNetworkNameId = 56;
} // namespace

OvFormSearchNetwork::OvFormSearchNetwork(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSearchNetworkNameId));
    EnableDrag(true);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::Dialog);
}

void OvFormSearchNetwork::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSearchNetwork"),
                       QStringLiteral("OvFormSearchNetwork::GenerateFormCtrl load ui file failed"));
}

void OvFormSearchNetwork::bindFormCtrlToWidget()
{
    m_SearchingLabel = child<QLabel>("labelSearchingWait");
    m_AnimationLabel = child<QLabel>("labelManualSearchNetAnimation");
    // Relative to the working directory, which is the program's own folder.
    m_SearchMovie = new QMovie(QStringLiteral("Skin/ManualSearchNet.gif"), QByteArray(), this);
    m_RegisterMovie = new QMovie(QStringLiteral("Skin/ManualRegisterNet.gif"), QByteArray(), this);
}

void OvFormSearchNetwork::initFormCtrl() {}

void OvFormSearchNetwork::setSearchingLabelText(const QString &text)
{
    SetLabelText(m_SearchingLabel, text);
}

QString OvFormSearchNetwork::searchingLabelText() const
{
    return m_SearchingLabel ? m_SearchingLabel->text() : QString();
}

void OvFormSearchNetwork::startMovie(QMovie *movie)
{
    if (!m_AnimationLabel || !movie)
        return;
    m_AnimationLabel->setMovie(movie);
    movie->start();
}

// Detaches whatever movie the label holds, not only the one passed in. Stop must therefore match
// the start of the same kind, or the other movie would go on running unseen.
void OvFormSearchNetwork::stopMovie(QMovie *movie)
{
    if (!m_AnimationLabel || !movie)
        return;
    movie->stop();
    m_AnimationLabel->setMovie(nullptr);
}

void OvFormSearchNetwork::startSearchingMovie() { startMovie(m_SearchMovie); }
void OvFormSearchNetwork::stopSearchingMovie() { stopMovie(m_SearchMovie); }
void OvFormSearchNetwork::startRegisteringMovie() { startMovie(m_RegisterMovie); }
void OvFormSearchNetwork::stopRegisteringMovie() { stopMovie(m_RegisterMovie); }

// A movie that is attached but stopped or paused counts as none.
QMovie *OvFormSearchNetwork::runningMovie() const
{
    if (!m_AnimationLabel)
        return nullptr;
    QMovie *movie = m_AnimationLabel->movie();
    return movie && movie->state() == QMovie::Running ? movie : nullptr;
}
