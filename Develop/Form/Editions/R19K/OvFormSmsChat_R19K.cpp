// The R19K conversation list (see the header).
#include "OvFormSmsChat_R19K.h"

#include "FormSms/OvFormSms.h"
#include "FormSms/OvSmsFormServices.h"
#include "OvConfigValue.h"
#include "OvFormWatercolour.h"
#include "OvR19KSearchHint.h"
#include "OvR19KSmsRules.h"
#include "OvSmsChatModel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

const QString kToolbarSection = QStringLiteral("SmsChatToolBar");
// Item 0 is call, 1 is save number and 2 is delete. The picture lists, the tool tips, the enabled
// states and the cases in slotGroupToolbarAction all rely on this order.
constexpr int kR19KToolbarItems = 3;

QStringList hoverPictures()
{
    return {QStringLiteral("Skin/call_Hover.png"), QStringLiteral("Skin/icon_message_contacts_Hover.png"),
            QStringLiteral("Skin/icon_message_delete_Hover.png")};
}

} // namespace

OvFormSmsChat_R19K::OvFormSmsChat_R19K(OvFormBase *parent)
    : OvFormSmsChat(parent)
{
}

void OvFormSmsChat_R19K::bindFormCtrlToWidget()
{
    // Runs before initFormCtrl needs the search field and table, which the base class binds.
    OvFormSmsChat::bindFormCtrlToWidget();
    m_pSmsTopWidget = child<QWidget>("SmsTopWidget");
}

void OvFormSmsChat_R19K::bindCtrlSlot() { OvFormSmsChat::bindCtrlSlot(); }

void OvFormSmsChat_R19K::initFormCtrl()
{
    OvFormSmsChat::initFormCtrl();
    if (m_pTableChat)
        m_pTableChat->setSelectionMode(QAbstractItemView::NoSelection);
    // The hint is attached once; a later call keeps the existing object, so hints do not pile up
    // on the field.
    waterSearchLineEdit();
}

void OvFormSmsChat_R19K::waterSearchLineEdit()
{
    // The field's parent is the top panel (SmsTopWidget) of the list.
    if (!m_pWatercolour)
        m_pWatercolour = OvR19KSearchHint::attach(m_pLineEditSearch, m_pButtonDelSearch);
}

void OvFormSmsChat_R19K::translateFormCtrl()
{
    OvFormSmsChat::translateFormCtrl();
    // The hint is drawn by the placeholder object, not by the edit.
    if (m_pLineEditSearch)
        m_pLineEditSearch->setPlaceholderText(QString());
    if (m_pWatercolour)
        m_pWatercolour->translateWatercolourText();
}

void OvFormSmsChat_R19K::initSmsToolbar()
{
    m_pToolbar->SetItemNumber(kR19KToolbarItems);
    // Gives the buttons their pictures and states before the first row is hovered;
    // slotTableViewEntered sets them again for each row.
    setChatToolbarSaveContactStatus(true);
    m_pToolbar->SetItemTooltip({GetWording(QStringLiteral("SMS_Call_Str")), GetWording(QStringLiteral("SMS_SaveNumber_Str")),
                                GetWording(QStringLiteral("SMS_Delete_Str"))});
    // Visibility depends on the program's call support, while setChatToolbarSaveContactStatus
    // changes only pictures and enabled state, so a hidden call button is not brought back by it.
    SetCtrlVisible(m_pToolbar->GetItemButton(0), isSupportCallFunc());
}

void OvFormSmsChat_R19K::setChatToolbarSaveContactStatus(bool enabled)
{
    const QString call = enabled ? QStringLiteral("Skin/call_Enable.png") : QStringLiteral("Skin/call_Disable.png");
    const QString save = enabled ? QStringLiteral("Skin/icon_message_contacts_Enable.png")
                                 : QStringLiteral("Skin/icon_message_contacts_Disable.png");
    // The normal and hover lists must name the same buttons in the same order, since both are
    // matched by position.
    m_pToolbar->SetToolItemPic({call, save, QStringLiteral("Skin/icon_message_delete_Enable.png")}, hoverPictures());
    SetCtrlEnabled(m_pToolbar->GetItemButton(0), enabled);
    SetCtrlEnabled(m_pToolbar->GetItemButton(1), enabled);
    SetCtrlEnabled(m_pToolbar->GetItemButton(2), true);
}

void OvFormSmsChat_R19K::slotTableViewEntered(const QModelIndex &index)
{
    // While rows are selected the toolbar is left exactly as it is, neither moved nor hidden.
    if (!m_pTableChat || !getSelectedModelIndexList().isEmpty())
        return;
    // Hidden while its pictures, place and row change, then shown again once it belongs to the new
    // row.
    m_pToolbar->hide();
    // A group send has no single number to call or save, even where its row names one.
    const bool single = index.data(OvSmsChatModel::GroupIdRole).toUInt() == 0;
    // Both conditions are needed: group id 0 with a number enables call and save, group id 7 greys
    // them even with a number, and so does an empty number.
    setChatToolbarSaveContactStatus(single && !index.data(OvSmsChatModel::NumberRole).toString().isEmpty());
    // At the row's right end, clear of where a click opens the row.
    m_pToolbar->placeAtRowEnd(m_pTableChat, index, int(OvConfig::number({kToolbarSection, QStringLiteral("YPosition")}, 3)), 34);
    // Ties the toolbar to the hovered row; it has to be set before the toolbar can be clicked.
    m_pToolbar->SetModelIndex(index);
    m_pToolbar->show();
}

void OvFormSmsChat_R19K::slotGroupToolbarAction(ToolbarItem item, const QModelIndex &index)
{
    // Hidden for every item, so an unknown one does nothing more than close the toolbar.
    m_pToolbar->hide();
    switch (item) {
    case 0:
        slotCallNumber(index);
        break;
    case 1:
        slotSaveNumber(index);
        break;
    case 2:
        slotDeleteChatGroup(index);
        break;
    default:
        break;
    }
}

void OvFormSmsChat_R19K::slotSwitchToSmsSetting()
{
    // Without an SMS page the request is dropped.
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->ShowSmsBox(OvForms::SmsSetting);
}
