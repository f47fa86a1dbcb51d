/*
 * Shows how far a bulk phonebook or SMS operation has come, driven by signals of the two
 * read-beans. A signal carries no numbers here: the slots read the current figures from the bean
 * and either set a percentage or call showCount, which turns the bar into a row counter and offers
 * Cancel. hideEvent undoes that switch, so each operation starts in percent mode however the last
 * one ended. The window never shows itself.
 */
#include "OvFormProgress.h"

#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvServiceManager.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvServiceSmsInterface.h"
#include "OvTopFormManager.h"

#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace {

// Object-name id of "DisplayProgressForm".
constexpr FormNameId kProgressNameId = 66;
// Serves twice: as the percentage that ends a phonebook operation and as the bar's maximum outside
// the counting mode.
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
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
}

void OvFormProgress::bindCtrlSlot()
{
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, &OvFormProgress::slotCancel);
}

void OvFormProgress::slotCancel()
{
    // Only the operation that counts its rows shows the button: a restore or an import.
    OvServiceManager *services = OvServiceManager::GetInstance();
    // Both services are asked to stop, because the window does not record which of them it is
    // showing.
    if (auto *sms = qobject_cast<OvServiceSmsInterface *>(services->GetServiceModule(ServiceSms)))
        sms->cancelSmsRestore();
    if (auto *book = qobject_cast<OvServicePhonebookInterface *>(services->GetServiceModule(ServicePhoneBook)))
        book->cancelImport();
    // The window stays open until a later signal hides it; the disabled button takes no second
    // click meanwhile.
    if (m_pButtonCancel)
        m_pButtonCancel->setEnabled(false);
}

// Rows counted: the bar runs to the total and says how far; the operation can stop.
void OvFormProgress::showCount(int done, int total)
{
    if (!m_pProgressBar)
        return;
    // The maximum goes first because QProgressBar ignores a value outside its range: 1500 would be
    // dropped while the maximum is still 100. Taking the smaller number keeps a count such as 1005
    // of 1000 at 1000.
    m_pProgressBar->setMaximum(total);
    m_pProgressBar->setFormat(QStringLiteral("%v / %m"));
    setProgressBarValue(std::min(done, total));
    // Enables the button only while it is not visible. After slotCancel has disabled it, later
    // counts find it visible and leave it disabled.
    if (m_pButtonCancel && !m_pButtonCancel->isVisible()) {
        m_pButtonCancel->setEnabled(true);
        m_pButtonCancel->setVisible(true);
    }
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
    // Changing the window flags hides a widget that is already shown, so this belongs to the
    // set-up before the first show.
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
    // Back to percent for the next operation: with a maximum of 100000 left from a count, a value
    // of 50 would read as 0 %.
    if (m_pProgressBar) {
        m_pProgressBar->setMaximum(kDone);
        m_pProgressBar->setFormat(QStringLiteral("%p%"));
    }
    if (m_pButtonCancel)
        m_pButtonCancel->setVisible(false);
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
    // With a total of 2000, 1500 done and a value of 75 the bar reads "1500 / 2000". A value of
    // 100 is the end mark and takes the other branch even when a total is set.
    if (pb->m_ProgressTotal > 0 && pb->m_ProgressValue != kDone)
        showCount(pb->m_ProgressDone, pb->m_ProgressTotal);
    else
        setProgressBarValue(pb->m_ProgressValue);
    if (pb->m_ProgressValue == kDone) {
        setProgressBarValue(0);
        hide();
    }
}

// Does not hide the window at any value; for SMS operations the finished and memory-full signals
// do that.
void OvFormProgress::slotSmsProgressValueChanged()
{
    const OvServiceSmsBeanForUiRead *sms = getSmsReadBean();
    if (!sms)
        return;
    if (sms->m_SmsProgressTotal > 0)
        showCount(sms->m_SmsProgressDone, sms->m_SmsProgressTotal);
    else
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
