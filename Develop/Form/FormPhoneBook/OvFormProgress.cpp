#include "OvFormProgress.h"

#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QProgressBar>

namespace {

// Object-name id of "DisplayProgressForm".
constexpr FormNameId kProgressNameId = 66;
constexpr int kDone = 100;

} // namespace

OvFormProgress::OvFormProgress(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kProgressNameId));
}

OvFormProgress::~OvFormProgress() = default;

void OvFormProgress::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormProgress"),
                       QStringLiteral("OvFormProgress::GenerateFormCtrl load ui file failed"));
}

void OvFormProgress::bindFormCtrlToWidget()
{
    m_pProgressBar = child<QProgressBar>("progressBar");
}

void OvFormProgress::bindServiceSignal()
{
    if (OvServicePhoneBookBeanForUiRead *pb = getPhoneBookReadBean()) {
        using Pb = OvServicePhoneBookBeanForUiRead;
        connect(pb, &Pb::signalProgressStart, this, &OvFormProgress::slotPbProgressStarted);
        connect(pb, &Pb::signalProgressValuedChanged, this, &OvFormProgress::slotPbProgressValueChanged);
        connect(pb, &Pb::signalSimMemoryFull, this, &OvFormProgress::slotWarningSimMemoryFull);
        connect(pb, &Pb::signalPCMemoryFull, this, &OvFormProgress::slotWarningPCMemoryFull);
        connect(pb, &Pb::signalPasteFinished, this, &OvFormProgress::slotContactsPasteFinished);
    }
    if (OvServiceSmsBeanForUiRead *sms = getSmsReadBean()) {
        using Sms = OvServiceSmsBeanForUiRead;
        connect(sms, &Sms::signalProgressChanged, this, &OvFormProgress::slotSmsProgressValueChanged);
        connect(sms, &Sms::signalSmsPcMemoryFull, this, &OvFormProgress::slotWarningPCMemoryFull);
        connect(sms, &Sms::signalSmsSimMemoryFull, this, &OvFormProgress::slotWarningSimMemoryFull);
        connect(sms, &Sms::signalSmsProgressFinished, this, &OvFormProgress::slotContactsPasteFinished);
    }
}

void OvFormProgress::initFormCtrl()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setProgressBarValue(0);
}

void OvFormProgress::setProgressBarValue(int value)
{
    if (!m_pProgressBar)
        return;
    m_pProgressBar->setValue(value);
    if (m_pProgressBar->isVisible())
        m_pProgressBar->repaint();
}

int OvFormProgress::progressValue() const
{
    return m_pProgressBar ? m_pProgressBar->value() : 0;
}

void OvFormProgress::hideEvent(QHideEvent *event)
{
    setProgressBarValue(0);
    OvFormBase::hideEvent(event);
}

void OvFormProgress::slotPbProgressStarted()
{
    setProgressBarValue(0);
}

void OvFormProgress::slotPbProgressValueChanged()
{
    const OvServicePhoneBookBeanForUiRead *pb = getPhoneBookReadBean();
    if (!pb)
        return;
    setProgressBarValue(pb->m_ProgressValue);
    if (pb->m_ProgressValue == kDone) {
        setProgressBarValue(0);
        hide();
    }
}

void OvFormProgress::slotSmsProgressValueChanged()
{
    if (const OvServiceSmsBeanForUiRead *sms = getSmsReadBean())
        setProgressBarValue(sms->m_SmsProgressValue);
}

void OvFormProgress::slotWarningSimMemoryFull()
{
    hide();
}

void OvFormProgress::slotWarningPCMemoryFull()
{
    hide();
}

void OvFormProgress::slotContactsPasteFinished()
{
    hide();
}
