/*
 * Drives a list of APN profiles through one toolbar that follows the mouse. Entering a row records
 * its position, from which GetCurrentApn finds the profile; four flags are then worked out,
 * pictures chosen and the toolbar moved beside the row. A toolbar click restores the position from
 * its own index before calling the matching slot, so editing and viewing act on the hovered row
 * and not on the list's selection. Both go through runEditorOn, which works on a copy of the
 * profile. The widgets have to be bound before initFormCtrl, which moves the toolbar into the
 * list.
 */
#include "OvFormConnectSetting_R19K.h"

#include "FormConnect/OvFormApnSetting.h"
#include "FormSetting/OvFormSettingModule.h"
#include "OvConfigKeys.h"
#include "OvFunctionConfig.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceRasInterface.h"
#include "OvTopFormManager.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

struct ToolLook {
    const char *enabled;
    const char *disabled;
    const char *hover;
    // A wording id and not a text: setApnListToolBarTip looks it up again each time the form is
    // translated.
    const char *tip;
};

// Indexed by ApnToolItem, so the entries must keep the order of the enum. A new tool needs its
// entry at the same position in both, with ToolCount staying last.
const ToolLook kTools[OvFormConnectSetting_R19K::ToolCount] = {
    {"Skin/icon_apn_setDefault_Enable.png", "Skin/icon_apn_setDefault_Disable.png", "Skin/icon_apn_setDefault_Hover.png",
     "ConnectionSettings_pushButtonSetdefault_Str"},
    {"Skin/icon_apn_edit_Enable.png", "Skin/icon_apn_edit_Disable.png", "Skin/icon_apn_edit_Hover.png",
     "ConnectionSettings_pushButtonEdit_Str"},
    {"Skin/icon_apn_delete_Enable.png", "Skin/icon_apn_delete_Disable.png", "Skin/icon_apn_delete_Hover.png",
     "ConnectionSettings_pushButtonDelete_Str"},
    {"Skin/icon_apn_view_Enable.png", "Skin/icon_apn_view_Enable.png", "Skin/icon_apn_view_Hover.png",
     "SettingConnectionfrom_ViewPushButton_Str"},
};

// The toolbar sits this far right of the row's left edge and below its top.
constexpr int kToolbarOffsetX = 250;
constexpr int kToolbarOffsetY = 3;

// Tool states travel as text and are compared with exactly TRUE; any other spelling selects the
// disabled picture.
QString flag(bool on) { return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

} // namespace

OvFormConnectSetting_R19K::OvFormConnectSetting_R19K(QWidget *parent)
    : OvFormConnectSetting(parent)
    , m_pToolbar(new OvFormToolbar(this, OvForms::kToolbarNameId))
{
    // The toolbar starts as a child of the form because the list is not bound yet; initFormToolBar
    // moves it into the list.
    m_pToolbar->hide();
}

void OvFormConnectSetting_R19K::bindFormCtrlToWidget()
{
    OvFormConnectSetting::bindFormCtrlToWidget();
    m_pButtonImport = child<QPushButton>("pushButtonApnImport");
    m_pButtonExport = child<QPushButton>("pushButtonExport");
    m_pButtonBack = child<QPushButton>("pushButtonBack");
    m_pLabelConnectionSettings = child<QLabel>("labelConnectionSettings");
    m_pLabelConfig = child<QLabel>("labelConfig");
}

void OvFormConnectSetting_R19K::bindCtrlSlot()
{
    OvFormConnectSetting::bindCtrlSlot();
    if (m_pButtonBack)
        connect(m_pButtonBack, &QPushButton::clicked, this, &OvFormConnectSetting_R19K::slotToMainSettingForm);
    if (m_pApnList) {
        connect(m_pApnList, &QListWidget::entered, this, &OvFormConnectSetting_R19K::slotAPNListWidgetEntered);
        connect(m_pApnList, &QListWidget::doubleClicked, this, &OvFormConnectSetting_R19K::slotApnListDoubleClicked);
    }
    connect(m_pToolbar, &OvFormToolbar::signalToolbarItemAction, this, &OvFormConnectSetting_R19K::slotDealWithAPNListAction);
}

void OvFormConnectSetting_R19K::bindServiceSignal()
{
    OvFormConnectSetting::bindServiceSignal();
    // The unique connection keeps a repeated call from connecting the slot twice, which would ask
    // for the default profile twice per change.
    if (OvServiceConnectBeanForUiRead *bean = getConnectReadBean())
        connect(bean, &OvServiceConnectBeanForUiRead::signalApnListChanged, this,
                &OvFormConnectSetting_R19K::slotRefreshDefaultApnList, Qt::UniqueConnection);
}

void OvFormConnectSetting_R19K::initFormCtrl()
{
    // Rows are as wide as the list was when they were made: the list never scrolls sideways.
    if (m_pApnList)
        m_pApnList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BindApnList();
    // The default id has to be known before a row is entered, since setApnListToolStatus compares
    // each entered profile with it.
    slotRefreshDefaultApnList();
    DisplayDefaultApn();
    const QString match = OvFunctionConfig(QStringLiteral("OvConfig.xml"), true)
                              .ReadConfigItem(QStringLiteral("PublicConfig"), QStringLiteral("GlobalMatchApn"), QStringLiteral("0"));
    // The setting is read as a number: 1 checks the box, while 0 and any text that is not a
    // number, which toUInt turns into 0, leave it unchecked.
    setCheckBoxState(m_pCheckMatchApn, match.toUInt() != 0);
    SetCtrlVisible(m_pButtonImport, false);
    SetCtrlVisible(m_pButtonExport, false);
    setWidgetFocusPolicy(m_pButtonAdd, Qt::NoFocus);
    setWidgetFocusPolicy(m_pButtonBack, Qt::NoFocus);
    // Without mouse tracking Qt emits entered only while a mouse button is held down, and the
    // toolbar would not follow the pointer.
    if (m_pApnList)
        m_pApnList->setMouseTracking(true);
    initFormToolBar();
    setInstallEventFilter(m_pApnList, this);
    setFormApnConnectTypeStatus();
    showFormApnConnectType();
    if (isSupportResetDefault())
        slotResetDefualtSettings();
}

void OvFormConnectSetting_R19K::initFormToolBar()
{
    m_pToolbar->initFormUi();
    m_pToolbar->SetItemNumber(ToolCount);
    setApnListToolBarTip();
    // As a child of the list the toolbar is positioned from the list's corner, which is how
    // slotAPNListWidgetEntered calculates its place.
    if (m_pApnList)
        m_pToolbar->setParent(m_pApnList);
    m_pToolbar->hide();
    m_ToolStatus.clear();
}

void OvFormConnectSetting_R19K::setApnListToolBarTip()
{
    // Both initFormToolBar and translateFormCtrl come here; without clearing, the second call
    // would leave eight tips for four buttons.
    m_ToolTips.clear();
    for (const ToolLook &tool : kTools)
        m_ToolTips << GetWording(QString::fromLatin1(tool.tip));
    m_pToolbar->SetItemTooltip(m_ToolTips);
}

bool OvFormConnectSetting_R19K::isSupportResetDefault() const
{
    // Only the exact text "enabled" counts as support; another spelling does not.
    return OvFunctionConfig(QStringLiteral("OvConfig.xml"), true)
               .ReadConfigItem(QStringLiteral("MainFunction"), QStringLiteral("MainMenu_MainWindowMenu_ResetDefaultSettings"),
                               QStringLiteral("disabled"))
        == QLatin1String("enabled");
}

void OvFormConnectSetting_R19K::translateFormCtrl()
{
    OvFormConnectSetting::translateFormCtrl();
    setApnListToolBarTip();
    SetButtonText(m_pButtonBack, GetWording(QStringLiteral("SystemSettings_pushButtonCancel_Str")));
    SetLabelText(m_pLabelConnectionSettings, GetWording(QStringLiteral("SettingForm_pushButtonConnectionSettings_Str")));
    SetLabelText(m_pLabelConfig, GetWording(QStringLiteral("ConnectionSettings_labelConfig_Str")));
}

OvApnRecord *OvFormConnectSetting_R19K::GetCurrentApn()
{
    // A row or column of -1, as at the start or from an invalid index, means that no profile is
    // hovered.
    if (m_HoverRow < 0 || m_HoverColumn < 0 || !m_pHoverModel || !m_pApnList)
        return nullptr;
    const QListWidgetItem *item = m_pApnList->item(m_HoverRow);
    const OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    if (!item || !bean)
        return nullptr;
    // The row's user data is the profile id, which is the key of the bean's map; an id missing
    // there gives null. The pointer leads to the service's record, so it must not be kept across a
    // re-read of the profiles.
    return bean->m_ApnMap.value(item->data(Qt::UserRole).toInt(), nullptr);
}

// ---------------------------------------------------------------- hover toolbar

void OvFormConnectSetting_R19K::setApnListToolStatus(int id)
{
    m_ToolStatus.clear();
    // The default profile can only be viewed, whatever its own flags say. Another profile can be
    // made the default only while disconnected: one that may be edited but not deleted gives
    // FALSE, TRUE, FALSE, TRUE during a connection.
    if (id == m_DefaultApnId) {
        m_ToolStatus << flag(false) << flag(false) << flag(false) << flag(true);
        return;
    }
    // The id settles only the default case; the flags come from the hovered row. If there is no
    // profile, the status stays empty.
    const OvApnRecord *apn = GetCurrentApn();
    if (!apn)
        return;
    m_ToolStatus << flag(connectState() == CONNECT_STATE_DISCONNECTED) << flag(apn->getAbleEditFlag())
                 << flag(apn->getAbleDeleteFlag()) << flag(true);
}

QStringList OvFormConnectSetting_R19K::toolPictures(const QStringList &status)
{
    QStringList pictures;
    // A short status gives only as many pictures as it has entries, so an empty one gives none.
    for (int i = 0; i < ToolCount && i < status.size(); ++i)
        pictures << QString::fromLatin1(status.at(i) == QLatin1String("TRUE") ? kTools[i].enabled : kTools[i].disabled);
    return pictures;
}

QStringList OvFormConnectSetting_R19K::toolHoverPictures()
{
    QStringList pictures;
    for (const ToolLook &tool : kTools)
        pictures << QString::fromLatin1(tool.hover);
    return pictures;
}

void OvFormConnectSetting_R19K::showApnlistToolBarStatus()
{
    // An incomplete status changes nothing. Since slotAPNListWidgetEntered has hidden the toolbar
    // before, none appears for a row without a profile.
    if (m_ToolStatus.size() < ToolCount)
        return;
    QStringList hover = toolHoverPictures();
    const QStringList normal = toolPictures(m_ToolStatus);
    // With FALSE, TRUE, FALSE, TRUE the first and third buttons are disabled and take their
    // disabled picture into the hover list; View is enabled whatever its flag says.
    for (int i = 0; i < ToolCount; ++i) {
        const bool enabled = i == ToolView || m_ToolStatus.at(i) == QLatin1String("TRUE");
        // A disabled button shows its disabled picture also under the mouse.
        if (!enabled)
            hover[i] = normal.at(i);
        SetCtrlEnabled(m_pToolbar->GetItemButton(i), enabled);
    }
    m_pToolbar->SetToolItemPic(normal, hover);
    m_pToolbar->show();
    // Raising keeps the toolbar above the list's viewport, which is its sibling.
    m_pToolbar->raise();
}

void OvFormConnectSetting_R19K::slotAPNListWidgetEntered(const QModelIndex &index)
{
    m_pToolbar->hide();
    m_pToolbar->SetModelIndex(index);
    // These three fields must be set before setApnListToolStatus, which finds the profile through
    // them.
    m_HoverRow = index.row();
    m_HoverColumn = index.column();
    m_pHoverModel = index.model();
    setApnListToolStatus(index.data(Qt::UserRole).toInt());
    if (m_pApnList) {
        const QRect rect = m_pApnList->visualRect(index);
        // visualRect counts from the viewport, but the toolbar is placed in the list, so the
        // viewport's offset is added. With an offset of 1 and a row at (0, 40), the toolbar goes
        // to (251, 44).
        const QPoint topLeft = m_pApnList->viewport()->mapTo(m_pApnList, rect.topLeft());
        m_pToolbar->move(topLeft + QPoint(kToolbarOffsetX, kToolbarOffsetY));
    }
    showApnlistToolBarStatus();
}

// The toolbar is a child of the list: moving onto it leaves the list's rows but not
// its rectangle, and the toolbar stays.
bool OvFormConnectSetting_R19K::eventFilter(QObject *watched, QEvent *event)
{
    if (m_pApnList && watched == m_pApnList && event->type() == QEvent::Leave) {
        const QPoint cursor = m_pApnList->mapFromGlobal(QCursor::pos());
        if (!m_pApnList->rect().contains(cursor))
            m_pToolbar->hide();
        // The list's Leave event is consumed whether or not the toolbar was hidden, so the base
        // filter does not get it.
        return true;
    }
    return OvFormConnectSetting::eventFilter(watched, event);
}

void OvFormConnectSetting_R19K::slotDealWithAPNListAction(ToolbarItem item, QModelIndex index)
{
    m_HoverRow = index.row();
    m_HoverColumn = index.column();
    m_pHoverModel = index.model();
    switch (item) {
    case ToolSetDefault:
        slotSetDefaultApn();
        break;
    case ToolEdit:
        slotToEditApnForm();
        break;
    case ToolDelete:
        slotDelApn();
        break;
    case ToolView:
        slotToViewApnForm();
        break;
    default:
        return;
    }
    // Reached once the slot has returned, which for editing and viewing is after the editor has
    // finished. An unknown item returns earlier and leaves the toolbar showing.
    m_pToolbar->hide();
}

// The index is not needed: the pointer has to enter a row before it can double-click it, so the
// hovered row is the one meant.
void OvFormConnectSetting_R19K::slotApnListDoubleClicked(const QModelIndex &) { slotToViewApnForm(); }

// ---------------------------------------------------------------- the editor

OvFormApnSetting *OvFormConnectSetting_R19K::preparedEditor() const
{
    auto *editor = qobject_cast<OvFormApnSetting *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::ApnSetting));
    // The editor is initialised before the callers fill its page, so that this cannot undo what
    // they set.
    if (editor)
        editor->initFormUi();
    return editor;
}

void OvFormConnectSetting_R19K::selectSettingModulePage(int formId) const
{
    if (auto *module = qobject_cast<OvFormSettingModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SettingModule)))
        module->selectSettingSubForm(formId);
}

void OvFormConnectSetting_R19K::slotToAddApnForm()
{
    OvFormApnSetting *editor = preparedEditor();
    if (!editor)
        return;
    editor->InitPageForCreateApn();
    editor->SetEditApnState(true);
    editor->setCurrentTitle(QStringLiteral("APNSettings_labelNewConfig_Str"));
    editor->translateFormCtrl();
    selectSettingModulePage(OvForms::ApnSetting);
    // runEditor returns when the editor is finished. Only an accepted profile is submitted, but
    // the default is displayed again in either case.
    if (runEditor(*editor) == QDialog::Accepted)
        submitNewApn(*editor);
    DisplayDefaultApn();
}

void OvFormConnectSetting_R19K::runEditorOn(bool editable, const QString &titleId)
{
    const OvApnRecord *current = GetCurrentApn();
    // With no hovered profile the editor is not even initialised, and the settings module stays on
    // its page.
    OvFormApnSetting *editor = current ? preparedEditor() : nullptr;
    if (!editor)
        return;
    // A copy: the service re-reads its profiles while the editor is open.
    const OvApnRecord profile = *current;
    editor->InitPageForEditApn(&profile);
    editor->SetEditApnState(editable);
    editor->setCurrentTitle(titleId);
    editor->translateFormCtrl();
    selectSettingModulePage(OvForms::ApnSetting);
    if (editable)
        editor->SetUsrPwdState(true);
    // The id is taken from the copy, because the record behind current may have been replaced
    // while the editor was open.
    if (runEditor(*editor) == QDialog::Accepted)
        submitApnEdit(*editor, profile.getID());
    DisplayDefaultApn();
}

void OvFormConnectSetting_R19K::slotToEditApnForm() { runEditorOn(true, QStringLiteral("APNSettings_labelEditConfig_Str")); }
void OvFormConnectSetting_R19K::slotToViewApnForm() { runEditorOn(false, QStringLiteral("APNSettings_labelViewConfig_Str")); }

// ---------------------------------------------------------------- default and reset

void OvFormConnectSetting_R19K::slotRefreshDefaultApnList()
{
    if (OvServiceRasInterface *ras = getServiceConnect())
        ras->processGetDefaultApn();
    // This takes the id the bean holds right after the request; the slot runs again when the bean
    // signals a changed list. Without a bean the former id stays.
    if (const OvServiceConnectBeanForUiRead *bean = getConnectReadBean())
        m_DefaultApnId = bean->m_CurrentApn.getID();
}

void OvFormConnectSetting_R19K::slotResetDefualtSettings()
{
    if (OvServiceRasInterface *ras = getServiceConnect())
        ras->processResetDefaultApnSettings();
    // The rows and the default id both describe the profiles before the reset, so the list is
    // rebuilt and the id read again before the default is displayed.
    BindApnList();
    slotRefreshDefaultApnList();
    DisplayDefaultApn();
}

void OvFormConnectSetting_R19K::slotToMainSettingForm()
{
    if (auto *module = qobject_cast<OvFormSettingModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SettingModule)))
        module->goToSettingsMainForm();
}
