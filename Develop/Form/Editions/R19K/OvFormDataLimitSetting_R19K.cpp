/*
 * Runs the two warning-percentage boxes on top of the base data-limit page. The allowed range and
 * step come from the configuration at construction, and the choices are rebuilt from them whenever
 * the other box changes. Percentages travel from the read bean into the boxes in initFormCtrl and
 * back into limitControl() in saveLimitWarnType, with 0 standing for no warning throughout. Code
 * that refills or selects in a box switches the change slots of both off first, because each slot
 * rebuilds the other box.
 */
#include "OvFormDataLimitSetting_R19K.h"

#include "FormData/OvFormDataModule.h"
#include "OvFunctionConfig.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceRasInterface.h"
#include "OvServiceManager.h"
#include "OvTopFormManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kNoWarnWording = QStringLiteral("DataLimitSettings_comboBoxNoWarn_Str");

// The default serves twice: as the reader's fallback text and as the result when the text does not
// parse. " 60 " gives 60, while "60%" gives the default.
int configNumber(const char *key, int defaultValue)
{
    const QString text = OvFunctionConfig(kOvConfigFileName)
                             .ReadConfigItem(QStringLiteral("DataLimitConfig"), QString::fromLatin1(key), QString::number(defaultValue));
    // A text that is no number counts as missing.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

OvFormDataModule *dataModule()
{
    return qobject_cast<OvFormDataModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::DataModule));
}

} // namespace

OvFormDataLimitSetting_R19K::OvFormDataLimitSetting_R19K(OvFormBase *parent)
    : OvFormDataLimitSetting(parent)
{
    // The bounds are read once, so a changed configuration takes effect only with a newly made
    // page.
    m_Bounds.firstMin = configNumber("firstWarnMinPercent", 50);
    m_Bounds.firstMax = configNumber("firstWarnMaxPercent", 90);
    m_Bounds.secondMin = configNumber("secondWarnMinPercent", 55);
    m_Bounds.secondMax = configNumber("secondWarnMaxPercent", 95);
    m_Bounds.step = OvWarnPercentRules::usableStep(configNumber("warnDeltaPercent", OvWarnPercentRules::kDefaultStep));
}

void OvFormDataLimitSetting_R19K::bindFormCtrlToWidget()
{
    OvFormDataLimitSetting::bindFormCtrlToWidget();
    m_pLabelMonthDay = child<QLabel>("labelMonthDay");
    m_pLabelFirstWarn = child<QLabel>("labelFirstWarn");
    m_pLabelSecondWarn = child<QLabel>("labelSecondWarn");
    m_pFirstWarn = child<QComboBox>("comboBoxFirstWarn");
    m_pSecondWarn = child<QComboBox>("comboBoxSecondWarn");
}

void OvFormDataLimitSetting_R19K::bindCtrlSlot()
{
    OvFormDataLimitSetting::bindCtrlSlot();
    connectWarnBoxes(true);
}

// Switches both boxes together, since a change in one reaches the other. The calls do not nest:
// the first connectWarnBoxes(true) reconnects everything, however many times it was switched off.
// Qt::UniqueConnection keeps repeated switching on from running a slot twice per change.
void OvFormDataLimitSetting_R19K::connectWarnBoxes(bool on)
{
    const struct {
        QComboBox *box;
        void (OvFormDataLimitSetting_R19K::*slot)(int);
    } boxes[] = {{m_pFirstWarn, &OvFormDataLimitSetting_R19K::slotFirstWarnComboBoxIndexChanged},
                 {m_pSecondWarn, &OvFormDataLimitSetting_R19K::slotSecondWarnComboBoxIndexChanged}};
    for (const auto &b : boxes) {
        if (!b.box)
            continue;
        if (on)
            connect(b.box, &QComboBox::currentIndexChanged, this, b.slot, Qt::UniqueConnection);
        else
            disconnect(b.box, &QComboBox::currentIndexChanged, this, b.slot);
    }
}

void OvFormDataLimitSetting_R19K::initFormCtrl()
{
    OvFormDataLimitSetting::initFormCtrl();
    SetCtrlVisible(child<QWidget>("widgetLimitWarnType"), false);
    SetCtrlVisible(child<QWidget>("widgetLimitMainType"), false);
    // With the kind choice hidden the page only offers the allowance: the limit is on
    // volume. A stored time limit (the kind a fresh configuration reads as) would keep
    // the allowance greyed with no way to change it.
    SetButtonChecked(child<QRadioButton>("radioButtonTypeData"), true);
    SetButtonChecked(child<QRadioButton>("radioButtonTypeTime"), false);
    // Run by hand so that the enabled state of the boxes matches the check box even if nothing
    // toggled it.
    slotApplyVolumeLimit(getCheckBoxState(child<QCheckBox>("checkBoxApplyVolumeLimit")) ? Qt::Checked : Qt::Unchecked);
    OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    auto *ras = qobject_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
    if (ras)
        ras->processGetDataLimitInfo();
    const int first = bean ? bean->m_DataLimitControl.m_FirstWarnPercent : 0;
    const int second = bean ? bean->m_DataLimitControl.m_SecondWarnPercent : 0;
    // Each list is built from the other box's stored percentage, not from what the box shows,
    // because neither box has its selection yet. The selections follow once both lists exist.
    assembleFirstWarnComboBox(second);
    assembleSecondWarnComboBox(first);
    setWarnComboBoxCurrentIndex(m_pFirstWarn, first);
    setWarnComboBoxCurrentIndex(m_pSecondWarn, second);
    // Comes last: whatever the steps above did to the button, a freshly loaded page starts with
    // Apply disabled.
    SetCtrlEnabled(child<QPushButton>("pushButtonApply"), false);
}

void OvFormDataLimitSetting_R19K::fillWarnComboBox(QComboBox *box, const QList<int> &percents)
{
    if (!box)
        return;
    // clear() and the first addItem() both change the current index, which would start the slots
    // in the middle of the refill.
    connectWarnBoxes(false);
    box->clear();
    // Entry 0 is the no-warning choice; the other methods recognise it by its index, so its
    // wording can change with the language.
    box->addItem(GetWording(kNoWarnWording));
    for (int p : percents)
        box->addItem(QString::number(p));
    connectWarnBoxes(true);
}

void OvFormDataLimitSetting_R19K::assembleFirstWarnComboBox(int secondWarn)
{
    fillWarnComboBox(m_pFirstWarn, OvWarnPercentRules::firstWarnPercents(m_Bounds, secondWarn));
}

void OvFormDataLimitSetting_R19K::assembleSecondWarnComboBox(int firstWarn)
{
    fillWarnComboBox(m_pSecondWarn, OvWarnPercentRules::secondWarnPercents(m_Bounds, firstWarn));
}

void OvFormDataLimitSetting_R19K::clearWarnComboBoxValue(QComboBox *box)
{
    if (box)
        box->clear();
}

int OvFormDataLimitSetting_R19K::getWarnComboBoxCurrentValue(QComboBox *box)
{
    // Index 0 is no warning and -1 an empty box; both read as 0, as does a missing box.
    if (!box || box->currentIndex() <= 0)
        return 0;
    return box->currentText().toInt();
}

void OvFormDataLimitSetting_R19K::setWarnComboBoxCurrentIndex(QComboBox *box, int value)
{
    if (!box)
        return;
    connectWarnBoxes(false);
    // A value the list does not offer falls back to entry 0. With entries no warning, 50, 55 and
    // 60, the value 55 selects index 2 and 52 selects index 0.
    int index = 0;
    for (int i = 1; i < box->count(); ++i)
        if (box->itemText(i).toInt() == value) {
            index = i;
            break;
        }
    box->setCurrentIndex(value == 0 ? 0 : index);
    connectWarnBoxes(true);
}

void OvFormDataLimitSetting_R19K::slotFirstWarnComboBoxIndexChanged(int index)
{
    if (!m_pFirstWarn || m_pFirstWarn->count() < 2)
        return;
    // The second percentage is taken before the rebuild clears its box. If it was 70 and the new
    // list no longer holds 70, the box drops to no warning.
    const int kept = getWarnComboBoxCurrentValue(m_pSecondWarn);
    assembleSecondWarnComboBox(index > 0 ? getWarnComboBoxCurrentValue(m_pFirstWarn) : 0);
    setWarnComboBoxCurrentIndex(m_pSecondWarn, kept);
    // The selection above was made with the slots off, so the page has to be told of the change
    // here.
    slotLimitSettingStateChanged();
}

void OvFormDataLimitSetting_R19K::slotSecondWarnComboBoxIndexChanged(int index)
{
    if (!m_pSecondWarn || m_pSecondWarn->count() < 2)
        return;
    // Mirror of the slot above: the first box is rebuilt against the new second percentage and
    // keeps its own if still offered.
    const int kept = getWarnComboBoxCurrentValue(m_pFirstWarn);
    assembleFirstWarnComboBox(index > 0 ? getWarnComboBoxCurrentValue(m_pSecondWarn) : 0);
    setWarnComboBoxCurrentIndex(m_pFirstWarn, kept);
    slotLimitSettingStateChanged();
}

void OvFormDataLimitSetting_R19K::slotApplyVolumeLimit(int state)
{
    OvFormDataLimitSetting::slotApplyVolumeLimit(state);
    // Disabling leaves the selections in place, so saveLimitWarnType still stores them while the
    // limit is off.
    SetCtrlEnabled(m_pFirstWarn, state != 0);
    SetCtrlEnabled(m_pSecondWarn, state != 0);
}

void OvFormDataLimitSetting_R19K::saveLimitWarnType()
{
    OvFormDataLimitSetting::saveLimitWarnType();
    limitControl().m_FirstWarnPercent = getWarnComboBoxCurrentValue(m_pFirstWarn);
    limitControl().m_SecondWarnPercent = getWarnComboBoxCurrentValue(m_pSecondWarn);
}

void OvFormDataLimitSetting_R19K::slotLimitSettingCancel()
{
    // Loads the page again from the bean, so edits that were not applied are gone when it is next
    // opened.
    initFormCtrl();
    if (OvFormDataModule *module = dataModule())
        module->slotToDataGraph();
}

void OvFormDataLimitSetting_R19K::translateWarnComboBox()
{
    // Only the text of entry 0 changes; the index stays, so no warning slot runs and the selection
    // survives a language change.
    for (QComboBox *box : {m_pFirstWarn, m_pSecondWarn})
        if (box && box->count() > 0)
            box->setItemText(0, GetWording(kNoWarnWording));
}

void OvFormDataLimitSetting_R19K::translateFormCtrl()
{
    OvFormDataLimitSetting::translateFormCtrl();
    SetLabelText(m_pLabelMonthDay, GetWording(QStringLiteral("DataLimitSettings_labelMonthDay_Str")));
    SetLabelText(m_pLabelFirstWarn, GetWording(QStringLiteral("DataLimitSettings_labelFirstWarn_Str")));
    SetLabelText(m_pLabelSecondWarn, GetWording(QStringLiteral("DataLimitSettings_labelSecondWarn_Str")));
    translateWarnComboBox();
}
