// The SMS counts form (see the header).
#include "OvFormSmsCount.h"

#include "FormMain/OvFormMain.h"
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvSmsFormServices.h"

#include <QLabel>

namespace {
// Object-name id of "SmsCountForm".
constexpr FormNameId kSmsCountNameId = 10;
} // namespace

// The object name comes from the form manager's table by id, not from a literal here, so the id
// constant has to stay in step with that table.
OvFormSmsCount::OvFormSmsCount(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSmsCountNameId));
}

void OvFormSmsCount::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSmsCount"), QStringLiteral("OvFormSmsCount::GenerateFormCtrl load ui file failed"));
}

void OvFormSmsCount::bindFormCtrlToWidget()
{
    m_pLabelInboxPC = child<QLabel>("labelInboxPC");
    m_pLabelOutboxPC = child<QLabel>("labelOutBoxPC");
    m_pLabelDraftPC = child<QLabel>("labelDraftBoxPC");
    m_pLabelReportPC = child<QLabel>("labelReportBoxPC");
    m_pLabelDustbinPC = child<QLabel>("labelDustbinBoxPC");
    m_pLabelImportantPC = child<QLabel>("labelImportantBoxPC");
    m_pLabelCapacityPC = child<QLabel>("labelCapacityPC");
    m_pLabelInboxSIM = child<QLabel>("labelInboxSIM");
    m_pLabelOutboxSIM = child<QLabel>("labelOutBoxSIM");
    // The lookup goes by this exact string, spelled "lable" unlike its neighbours, so a rename has
    // to change the name in the form's ui file and here together.
    m_pLabelDraftSIM = child<QLabel>("lableDraftBoxSIM");
    m_pLabelCapacitySIM = child<QLabel>("labelCapacitySIM");
}

// Both connections use this form as context, so Qt drops them when the form is destroyed. They are
// lambdas, which Qt cannot check for duplicates, so calling this twice would run each refresh
// twice.
void OvFormSmsCount::bindServiceSignal()
{
    if (auto *bean = getSmsReadBean()) {
        connect(bean, &OvServiceSmsBeanForUiRead::signalSmsCountChanged, this, [this] { slotSmsCountChanged(); });
        connect(bean, &OvServiceSmsBeanForUiRead::signalSIMRemoved, this, [this] { slotSimRemoved(); });
    }
}

// The signals report only later changes, so the labels get their first values here.
void OvFormSmsCount::initFormCtrl()
{
    setSmsBoxCount();
}

void OvFormSmsCount::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
}

// The unit follows the whole text, not a number: "1" takes the singular wording, while "0", "12"
// and also "1/1500" take the plural. Callers therefore pass a stored/capacity pair as one string.
QString OvFormSmsCount::countText(const char *wordingId, const QString &numbers)
{
    // "1 message", "2 messages", "0/1500 messages".
    const bool one = numbers == QLatin1String("1");
    return GetWording(QLatin1String(wordingId)) + QStringLiteral(": ") + numbers + QLatin1Char(' ') +
           GetWording(one ? QStringLiteral("SMS_CountUnit_One_Str") : QStringLiteral("SMS_CountUnit_Str"));
}

void OvFormSmsCount::setBoxLabel(QLabel *label, const char *wordingId, int count)
{
    SetLabelText(label, countText(wordingId, QString::number(count)));
}

// The text is set even when the label is to be hidden, so a hidden label never holds an older
// count than the bean did at the last refresh.
void OvFormSmsCount::setSimLabel(QLabel *label, const QString &text, bool shown)
{
    SetLabelText(label, text);
    SetCtrlVisible(label, shown);
}

// As in the other box setters, a missing read-bean leaves the label as it was instead of showing
// zero.
void OvFormSmsCount::setPCSmsInboxCount()
{
    if (auto *bean = getSmsReadBean())
        setBoxLabel(m_pLabelInboxPC, "SMS_LabelInboxCount_Str", bean->m_PcInboxCount);
}

void OvFormSmsCount::setPCSmsOutboxCount()
{
    if (auto *bean = getSmsReadBean())
        setBoxLabel(m_pLabelOutboxPC, "SMS_LabelOutboxCount_Str", bean->m_PcOutboxCount);
}

void OvFormSmsCount::setPCSmsDraftCount()
{
    if (auto *bean = getSmsReadBean())
        setBoxLabel(m_pLabelDraftPC, "SMS_LabelDraftboxCount_Str", bean->m_PcDraftCount);
}

void OvFormSmsCount::setPCSmsReportCount()
{
    if (auto *bean = getSmsReadBean())
        setBoxLabel(m_pLabelReportPC, "SMS_LabelReportboxCount_Str", bean->m_PcReportCount);
}

void OvFormSmsCount::setPCSmsDustbinCount()
{
    if (auto *bean = getSmsReadBean())
        setBoxLabel(m_pLabelDustbinPC, "SMS_LabelDustbinboxCount_Str", bean->m_PcDustbinCount);
}

void OvFormSmsCount::setPCSmsImportantCount()
{
    if (auto *bean = getSmsReadBean())
        setBoxLabel(m_pLabelImportantPC, "SMS_LabelImportantboxCount_Str", bean->m_PcImportantCount);
}

// The SIM boxes under the SIM heading take the box names the PC boxes have, so the
// three lines tell which box they count.
void OvFormSmsCount::setSIMSmsInboxCount(bool shown)
{
    if (auto *bean = getSmsReadBean())
        setSimLabel(m_pLabelInboxSIM, countText("SMS_LabelInboxCount_Str", QString::number(bean->m_SimInboxCount)), shown);
}

void OvFormSmsCount::setSIMSmsOutboxCount(bool shown)
{
    if (auto *bean = getSmsReadBean())
        setSimLabel(m_pLabelOutboxSIM, countText("SMS_LabelOutboxCount_Str", QString::number(bean->m_SimOutboxCount)), shown);
}

void OvFormSmsCount::setSIMSmsDraftboxCount(bool shown)
{
    if (auto *bean = getSmsReadBean())
        setSimLabel(m_pLabelDraftSIM, countText("SMS_LabelDraftboxCount_Str", QString::number(bean->m_SimDraftCount)), shown);
}

// The two numbers have different sources: the stored count is asked of the service, the capacity
// comes from the configuration in the bean. With 12 messages stored and room for 50, the numbers
// read "12/50".
void OvFormSmsCount::setSIMSmsCapacityCount(bool shown)
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    OvServiceSmsInterface *sms = OvSmsForms::smsService();
    if (!bean)
        return;
    // Without a service the line still appears, with 0 as the stored count; only a missing bean
    // skips it.
    const int stored = sms ? sms->getSimSmsCount() : 0;
    setSimLabel(m_pLabelCapacitySIM,
                countText("SMS_LAB_STR_SIMCapability", QStringLiteral("%1/%2").arg(stored).arg(bean->m_SmsConfig.m_SimCapacity)),
                shown);
}

// Built like the SIM capacity line but for the local store, so it takes no visibility flag: it
// does not depend on a SIM.
void OvFormSmsCount::setDatabaseCapacity()
{
    const OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    OvServiceSmsInterface *sms = OvSmsForms::smsService();
    if (!bean)
        return;
    const int stored = sms ? sms->getPcSmsCount() : 0;
    SetLabelText(m_pLabelCapacityPC,
                 countText("SMS_LabelDatabaseCapacity_Str", QStringLiteral("%1/%2").arg(stored).arg(bean->m_PcSmsCapacity)));
}

// The flag only shows or hides the four SIM lines. Their texts are rebuilt from the bean and
// service either way.
void OvFormSmsCount::setCtrlsBySim(bool simReady)
{
    setSIMSmsInboxCount(simReady);
    setSIMSmsOutboxCount(simReady);
    setSIMSmsDraftboxCount(simReady);
    setSIMSmsCapacityCount(simReady);
}

// Refreshes every label at once, whichever box changed. The PC lines come first and need no SIM;
// the SIM lines are then shown or hidden by the SIM's present start step.
void OvFormSmsCount::setSmsBoxCount()
{
    setPCSmsInboxCount();
    setPCSmsOutboxCount();
    setPCSmsDraftCount();
    setPCSmsReportCount();
    setPCSmsDustbinCount();
    setPCSmsImportantCount();
    setDatabaseCapacity();
    const OvServiceSimCardBeanForUiRead *sim = getSimCardReadBean();
    // A missing SIM bean counts as not ready, and so does any step other than SimStepReady, so the
    // SIM lines stay hidden while the card is still starting.
    setCtrlsBySim(sim && sim->m_SimStartStep == OvFormMain::SimStepReady);
}

void OvFormSmsCount::slotSmsCountChanged() { setSmsBoxCount(); }
// Passes false outright instead of reading the start step, so the lines disappear even if the SIM
// bean still says ready when the signal arrives. The PC lines are not touched.
void OvFormSmsCount::slotSimRemoved() { setCtrlsBySim(false); }
