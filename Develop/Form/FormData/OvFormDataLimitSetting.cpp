/*
 * Edits the data limit: the controls are filled from the service's settings, edited, checked, and
 * handed back in one struct. The check box and the radio buttons decide which of the other
 * controls are enabled. Any change turns the Apply button on, and that includes changes made while
 * filling, so loading has to switch it off as its last step. A successful save posts a refresh
 * event to the traffic page, and cancelling simply loads the settings again.
 */
#include "OvFormDataLimitSetting.h"

#include "OvEvent.h"
#include "OvFormMessageBox.h"
#include "OvConfigKeys.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"
#include "OvTopFormManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Object-name id of "DataLimitSettings".
constexpr FormNameId kDataLimitSettingNameId = 55;

// Empty, non-numeric and overflowing input gives 0, which isValidData refuses for the kind of
// limit in use.
quint64 amountOf(QLineEdit *edit)
{
    bool ok = false;
    const quint64 value = OvFormBase::getLineEditText(edit).toULongLong(&ok, 10);
    return ok ? value : 0;
}
} // namespace

OvFormDataLimitSetting::OvFormDataLimitSetting(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kDataLimitSettingNameId));
    // Saved days count from 1, so 0 stands for no day chosen yet. Each is replaced only when its
    // own cycle is saved.
    m_Control.m_MarkWeekDay = 0;
    m_Control.m_MarkMonthDay = 0;
    m_Control.m_ChooseVolumeOrTimeControl = false;
    m_Control.m_LimitVolUnit =
        OvConfig::text(OvConfigKey::LimitVolumeUnit, QStringLiteral("MB"));
}

void OvFormDataLimitSetting::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormDataLimitSetting"),
                       QStringLiteral("OvFormDataLimitSetting::GenerateFormCtrl load ui file failed"));
}

void OvFormDataLimitSetting::bindFormCtrlToWidget()
{
    m_ApplyLimit = child<QCheckBox>("checkBoxApplyVolumeLimit");
    m_ComAccum = child<QRadioButton>("radioButtonCommonAccumulation");
    m_CycleStatis = child<QRadioButton>("radioButtonCycleStatistics");
    m_CycleDay = child<QRadioButton>("radioButtonCycleDay");
    m_CycleWeek = child<QRadioButton>("radioButtonCycleWeek");
    m_CycleMonth = child<QRadioButton>("radioButtonCycleMonth");
    m_WeekDay = child<QComboBox>("comboBoxWeekDay");
    m_MonthDay = child<QComboBox>("comboBoxMonthDay");
    m_TypeData = child<QRadioButton>("radioButtonTypeData");
    m_TypeTime = child<QRadioButton>("radioButtonTypeTime");
    m_LimitData = child<QLineEdit>("lineEditLimitData");
    m_LimitTime = child<QLineEdit>("lineEditLimitTime");
    m_Apply = child<QPushButton>("pushButtonApply");
    m_Cancel = child<QPushButton>("pushButtonCancel");
    m_DateEdit = child<QDateEdit>("dateEditComAccum");
    m_WarnBefore = child<QCheckBox>("checkBoxWarnBeforeLimit");
    m_WarnReached = child<QCheckBox>("checkBoxWarnReOrExLimit");
    m_LabelLimitData = child<QLabel>("labelLimitData");
    m_VolUnit = child<QComboBox>("comboBoxLimitVolUnit");
}

// Each control is checked for null before it is connected, so a ui file without one of them still
// works.
void OvFormDataLimitSetting::bindCtrlSlot()
{
    if (m_ApplyLimit)
        connect(m_ApplyLimit, &QCheckBox::stateChanged, this, &OvFormDataLimitSetting::slotApplyVolumeLimit);
    if (m_ComAccum)
        connect(m_ComAccum, &QRadioButton::clicked, this, &OvFormDataLimitSetting::slotSelectComAcumulation);
    if (m_CycleStatis)
        connect(m_CycleStatis, &QRadioButton::clicked, this, &OvFormDataLimitSetting::slotSelectCycleStatis);
    if (m_TypeData)
        connect(m_TypeData, &QRadioButton::clicked, this, &OvFormDataLimitSetting::slotSelectVolumeType);
    if (m_TypeTime)
        connect(m_TypeTime, &QRadioButton::clicked, this, &OvFormDataLimitSetting::slotSelectTimeType);
    if (m_Apply)
        connect(m_Apply, &QPushButton::clicked, this, &OvFormDataLimitSetting::slotSaveDataLimitInfo);
    if (m_Cancel)
        connect(m_Cancel, &QPushButton::clicked, this, &OvFormDataLimitSetting::slotLimitSettingCancel);
    // The casts give the list a single element type. The toggled signal also fires for changes
    // made by code, so filling the form reaches slotLimitSettingStateChanged too.
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_ApplyLimit), static_cast<QAbstractButton *>(m_ComAccum),
                                    static_cast<QAbstractButton *>(m_CycleStatis), static_cast<QAbstractButton *>(m_CycleDay),
                                    static_cast<QAbstractButton *>(m_CycleWeek), static_cast<QAbstractButton *>(m_CycleMonth),
                                    static_cast<QAbstractButton *>(m_TypeData), static_cast<QAbstractButton *>(m_TypeTime),
                                    static_cast<QAbstractButton *>(m_WarnBefore), static_cast<QAbstractButton *>(m_WarnReached)}) {
        if (button)
            connect(button, &QAbstractButton::toggled, this, &OvFormDataLimitSetting::slotLimitSettingStateChanged);
    }
    if (m_DateEdit)
        connect(m_DateEdit, &QDateEdit::dateChanged, this, &OvFormDataLimitSetting::slotLimitSettingStateChanged);
    for (QComboBox *box : {m_WeekDay, m_MonthDay, m_VolUnit}) {
        if (box)
            connect(box, &QComboBox::currentIndexChanged, this, &OvFormDataLimitSetting::slotLimitSettingStateChanged);
    }
    for (QLineEdit *edit : {m_LimitData, m_LimitTime}) {
        if (edit)
            connect(edit, &QLineEdit::textChanged, this, &OvFormDataLimitSetting::slotLimitSettingStateChanged);
    }
}

OvServiceRasInterface *OvFormDataLimitSetting::getServiceConnect() const
{
    return qobject_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
}

// Loads the stored settings into the controls; slotLimitSettingCancel uses it again to drop edits.
// The limits on the input fields are set even when the service or the bean is missing.
void OvFormDataLimitSetting::initFormCtrl()
{
    setLimitChar(m_LimitData, INPUT_CHECK_DATA_LIMIT_AMOUNT);
    setLimitChar(m_LimitTime, INPUT_CHECK_DATA_LIMIT_TIME);
    OvServiceRasInterface *service = getServiceConnect();
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    if (!service || !bean)
        return;
    service->processGetDataLimitInfo();
    const ConnectDataLimitControl &c = bean->m_DataLimitControl;
    setCheckBoxState(m_ApplyLimit, c.m_ChooseLimitControl);
    SetButtonChecked(m_ComAccum, c.m_ChooseComOrCycControl);
    // Has to follow the radio button above, because initDateEditComAccumulation reads its state to
    // choose between the stored date and today.
    initDateEditComAccumulation(c.m_MarkDate);
    SetButtonChecked(m_CycleStatis, !c.m_ChooseComOrCycControl);
    SetButtonChecked(m_CycleDay, c.m_CycleControl == 0);
    SetButtonChecked(m_CycleWeek, c.m_CycleControl == 1);
    SetButtonChecked(m_CycleMonth, c.m_CycleControl == 2);
    SetButtonChecked(m_TypeData, c.m_ChooseVolumeOrTimeControl);
    SetButtonChecked(m_TypeTime, !c.m_ChooseVolumeOrTimeControl);
    // Stored days count from 1 and list entries from 0. A day never set gives -1, which the callee
    // turns into the first entry.
    initComboBoxWeekDayAndMonthDay(c.m_MarkWeekDay - 1, c.m_MarkMonthDay - 1);
    setLineEditText(m_LimitData, QString::number(c.m_LimitVolume));
    setLineEditText(m_LimitTime, QString::number(c.m_LimitTime));
    // Called directly because the check box sends no signal when its state did not change, and
    // because the radio buttons have only now reached their final state.
    slotApplyVolumeLimit(getCheckBoxState(m_ApplyLimit) ? Qt::Checked : Qt::Unchecked);
    setCheckBoxState(m_WarnBefore, c.m_WarnBeforeLimit);
    setCheckBoxState(m_WarnReached, c.m_WarnReachOrExceedLimit);
    initComboBoxVolumeUnit(c.m_LimitVolUnit);
    // Must stay last: the steps above change controls and so switch Apply on, although nothing has
    // been edited yet.
    SetCtrlEnabled(m_Apply, false);
}

void OvFormDataLimitSetting::initDateEditComAccumulation(const QDate &date)
{
    if (!m_DateEdit)
        return;
    // The stored date is used only when it is set and counting from a date is chosen; otherwise
    // the field offers today.
    m_DateEdit->setDate(!date.isNull() && getRadioButtonCheckedState(m_ComAccum) ? date : QDate::currentDate());
}

void OvFormDataLimitSetting::initComboBoxWeekDayAndMonthDay(int weekIndex, int monthIndex)
{
    // Seven weekdays and 31 days of the month; anything outside falls back to the first entry.
    setComboBoxCurrentIndex(m_WeekDay, weekIndex >= 0 && weekIndex <= 6 ? weekIndex : 0);
    setComboBoxCurrentIndex(m_MonthDay, monthIndex >= 0 && monthIndex <= 30 ? monthIndex : 0);
}

void OvFormDataLimitSetting::initComboBoxVolumeUnit(const QString &unit)
{
    if (!m_VolUnit)
        return;
    // Cleared first, so that loading again does not add the units twice.
    m_VolUnit->clear();
    const QString list =
        OvConfig::text({OvConfigSection::DataLimit, QStringLiteral("volumeUnitList")});
    // Empty parts are dropped, so a list ending in a semicolon does not produce a blank entry.
    m_VolUnit->addItems(list.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    // The match is exact and case-sensitive. A unit that is not in the list leaves the first entry
    // selected, as addItems does on an empty box.
    const int index = m_VolUnit->findText(unit, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_VolUnit->setCurrentIndex(index);
}

void OvFormDataLimitSetting::updateWordingWeekCombox()
{
    if (!m_WeekDay)
        return;
    // Changes the texts in place, which keeps the selected day; refilling the box would lose it.
    // The count check covers a box with fewer than seven entries.
    for (int i = 0; i < 7 && i < m_WeekDay->count(); ++i)
        m_WeekDay->setItemText(i, GetWording(QStringLiteral("SettingDataLimit_Comboxweekday_Str%1").arg(i)));
}

void OvFormDataLimitSetting::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    updateWordingWeekCombox();
    if (const OvServiceConnectBeanForUiRead *bean = getConnectReadBean())
        SetLabelText(m_LabelLimitData, bean->m_DataLimitControl.m_LimitVolUnit);
}

// ---- enabling

void OvFormDataLimitSetting::slotApplyVolumeLimit(int state)
{
    const bool on = state != 0;
    for (QWidget *w : {static_cast<QWidget *>(m_ComAccum), static_cast<QWidget *>(m_CycleStatis),
                       static_cast<QWidget *>(m_TypeData), static_cast<QWidget *>(m_TypeTime),
                       static_cast<QWidget *>(m_WarnBefore), static_cast<QWidget *>(m_WarnReached)})
        SetCtrlEnabled(w, on);
    if (on)
        setLimitCtrlEnabled();
    else
        setLimitCtrlDisabled();
}

// Covers just the dependent controls; the radio buttons and warning boxes have already been set by
// slotApplyVolumeLimit.
void OvFormDataLimitSetting::setLimitCtrlDisabled()
{
    for (QWidget *w : {static_cast<QWidget *>(m_DateEdit), static_cast<QWidget *>(m_CycleDay),
                       static_cast<QWidget *>(m_CycleWeek), static_cast<QWidget *>(m_CycleMonth),
                       static_cast<QWidget *>(m_WeekDay), static_cast<QWidget *>(m_MonthDay),
                       static_cast<QWidget *>(m_LimitData), static_cast<QWidget *>(m_VolUnit),
                       static_cast<QWidget *>(m_LimitTime)})
        SetCtrlEnabled(w, false);
}

// Runs the same slots as a click would, so switching the limit on and picking a radio button lead
// to the same enabled state.
void OvFormDataLimitSetting::setLimitCtrlEnabled()
{
    if (getRadioButtonCheckedState(m_ComAccum))
        slotSelectComAcumulation();
    else
        slotSelectCycleStatis();
    if (getRadioButtonCheckedState(m_TypeData))
        slotSelectVolumeType();
    else
        slotSelectTimeType();
}

void OvFormDataLimitSetting::slotSelectComAcumulation()
{
    for (QWidget *w : {static_cast<QWidget *>(m_CycleDay), static_cast<QWidget *>(m_CycleWeek),
                       static_cast<QWidget *>(m_CycleMonth), static_cast<QWidget *>(m_WeekDay),
                       static_cast<QWidget *>(m_MonthDay)})
        SetCtrlEnabled(w, false);
    SetCtrlEnabled(m_DateEdit, true);
}

// The mirror of slotSelectComAcumulation. Both day lists are opened whatever cycle is selected;
// saving reads only the one that belongs to it.
void OvFormDataLimitSetting::slotSelectCycleStatis()
{
    for (QWidget *w : {static_cast<QWidget *>(m_CycleDay), static_cast<QWidget *>(m_CycleWeek),
                       static_cast<QWidget *>(m_CycleMonth), static_cast<QWidget *>(m_WeekDay),
                       static_cast<QWidget *>(m_MonthDay)})
        SetCtrlEnabled(w, true);
    SetCtrlEnabled(m_DateEdit, false);
}

// Forms a pair with slotSelectTimeType: each sets the same three controls, so only one amount can
// be edited at a time and no earlier state matters.
void OvFormDataLimitSetting::slotSelectVolumeType()
{
    SetCtrlEnabled(m_LimitData, true);
    SetCtrlEnabled(m_VolUnit, true);
    SetCtrlEnabled(m_LimitTime, false);
}

void OvFormDataLimitSetting::slotSelectTimeType()
{
    SetCtrlEnabled(m_LimitData, false);
    SetCtrlEnabled(m_VolUnit, false);
    SetCtrlEnabled(m_LimitTime, true);
}

// Does not compare with the stored values, so typing a value and then restoring it still leaves
// Apply enabled.
void OvFormDataLimitSetting::slotLimitSettingStateChanged()
{
    SetCtrlEnabled(m_Apply, true);
}

// ---- saving

void OvFormDataLimitSetting::notifyUser(const QString &text)
{
    OvFormMessageBox::Information(text, kNoticeButtons, kNoticeMs);
}

// Only the amount of the selected kind has to be above zero, and only while the limit is on. With
// the limit off, or for the other kind, a 0 is accepted and saved.
bool OvFormDataLimitSetting::isValidData()
{
    const bool on = getCheckBoxState(m_ApplyLimit);
    if ((on && getRadioButtonCheckedState(m_TypeData) && amountOf(m_LimitData) == 0)
        || (on && getRadioButtonCheckedState(m_TypeTime) && amountOf(m_LimitTime) == 0)) {
        notifyUser(GetWording(QStringLiteral("SettingDataLimit_InvalidData_Str")));
        return false;
    }
    return true;
}

void OvFormDataLimitSetting::saveLimitCtrlMsg()
{
    m_Control.m_ChooseLimitControl = getCheckBoxState(m_ApplyLimit);
}

void OvFormDataLimitSetting::saveLimitMarkDay()
{
    m_Control.m_ChooseComOrCycControl = getRadioButtonCheckedState(m_ComAccum);
    // The date is saved in both modes, even when a cycle is counted.
    if (m_DateEdit)
        m_Control.m_MarkDate = m_DateEdit->date();
    if (getRadioButtonCheckedState(m_CycleDay)) {
        m_Control.m_CycleControl = 0;
    } else if (getRadioButtonCheckedState(m_CycleWeek)) {
        m_Control.m_CycleControl = 1;
        // List entry 0 is saved as day 1, the reverse of the step in initFormCtrl. The day of a
        // cycle that is not selected keeps the value m_Control already had.
        m_Control.m_MarkWeekDay = getComboBoxCurrentIndex(m_WeekDay) + 1;
    } else if (getRadioButtonCheckedState(m_CycleMonth)) {
        m_Control.m_CycleControl = 2;
        m_Control.m_MarkMonthDay = getComboBoxCurrentIndex(m_MonthDay) + 1;
    }
}

void OvFormDataLimitSetting::saveLimitDataType()
{
    m_Control.m_ChooseVolumeOrTimeControl = getRadioButtonCheckedState(m_TypeData);
    // Both amounts are saved whichever kind is active, so the unused one is still there when the
    // user switches back.
    m_Control.m_LimitVolume = amountOf(m_LimitData);
    m_Control.m_LimitTime = amountOf(m_LimitTime);
    if (m_VolUnit)
        m_Control.m_LimitVolUnit = m_VolUnit->currentText();
}

void OvFormDataLimitSetting::saveLimitWarnType()
{
    m_Control.m_WarnBeforeLimit = getCheckBoxState(m_WarnBefore);
    m_Control.m_WarnReachOrExceedLimit = getCheckBoxState(m_WarnReached);
}

void OvFormDataLimitSetting::slotSaveDataLimitInfo()
{
    // Returns with Apply still enabled, so the user can correct the amount and try again.
    if (!isValidData())
        return;
    saveLimitCtrlMsg();
    saveLimitMarkDay();
    saveLimitDataType();
    saveLimitWarnType();
    OvServiceRasInterface *service = getServiceConnect();
    // A missing service takes the same path as a refused save and shows the failure notice.
    if (service && service->processSetDataLimitInfo(m_Control)) {
        notifyUser(GetWording(QStringLiteral("Warning_Settings_Success_Str")));
        // The traffic page is told only if it exists. It reloads when the event loop delivers the
        // event, which the queue then deletes.
        if (OvFormBase *graph = OvTopFormManager::GetInstance()->GetOvForm(OvForms::ConnectDataGraph))
            QCoreApplication::postEvent(graph, new OvEvent(static_cast<QEvent::Type>(OvEventType::RefreshDataGraph)));
    } else {
        notifyUser(GetWording(QStringLiteral("Warning_Settings_Failed_Str")));
    }
    // Switched off after success and failure alike; the next edit enables it again.
    SetCtrlEnabled(m_Apply, false);
}

void OvFormDataLimitSetting::slotLimitSettingCancel()
{
    // Overwrites unsaved edits with the stored settings and leaves Apply disabled.
    initFormCtrl();
    // The settings container switches to its connection page when it holds one.
    if (OvFormBase *settings = OvTopFormManager::GetInstance()->GetOvForm(OvForms::Setting))
        QMetaObject::invokeMethod(settings, "slotSwitchToConnectSettingForm");
}
