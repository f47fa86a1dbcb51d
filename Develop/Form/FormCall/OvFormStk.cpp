// The SIM toolkit page (see the header).
#include "OvFormStk.h"

#include "OvFormInputMsgBox.h"
#include "OvFormMessageBox.h"
#include "OvServiceStkBeanForUiRead.h"
#include "OvTopFormManager.h"
#include "OvUssdStkServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// Object-name id of "StkForm".
constexpr FormNameId kStkNameId = 41;
// The first user role of Qt item views: a row's item id.
constexpr int kItemIdRole = 32;
} // namespace

OvFormStk::OvFormStk(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kStkNameId));
}

// Asked for at each use and not stored; callers test it for null.
OvServiceStkInterface *OvFormStk::stkService() { return OvCallForms::stkService(); }

// A failed load is logged and nothing else, so the later steps test their controls before using
// them.
void OvFormStk::generateFormByUiFile()
{
    const QString path = GetUiFile();
    WriteLog(QStringLiteral("OvFormStk::generateFormByUiFile  uiFile=") + path);
    if (!LoadUiFile(path))
        WriteLog(QStringLiteral("OvFormStk::generateFormByUiFile load ui file failed"));
}

void OvFormStk::bindFormCtrlToWidget()
{
    m_pListMenu = child<QListWidget>("listWidgetStkMenu");
    m_pLineEditTitle = child<QLineEdit>("lineEditTitle");
    m_pButtonBack = child<QPushButton>("pushButtonBack");
    m_pButtonMainMenu = child<QPushButton>("pushButtonGetMainMenu");
    m_pButtonSelect = child<QPushButton>("pushButtonSelect");
}

// One click on a row only enables Select; a double click sends the row's item at once, without the
// button.
void OvFormStk::bindCtrlSlot()
{
    if (m_pListMenu) {
        connect(m_pListMenu, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem *item) { slotItemDoubleClicked(item); });
        connect(m_pListMenu, &QListWidget::itemClicked, this, [this] { slotOneItemClicked(); });
    }
    if (m_pButtonBack)
        connect(m_pButtonBack, &QPushButton::clicked, this, [this] { slotBackClicked(); });
    if (m_pButtonMainMenu)
        connect(m_pButtonMainMenu, &QPushButton::clicked, this, [this] { slotGetMainMenuClicked(); });
    if (m_pButtonSelect)
        connect(m_pButtonSelect, &QPushButton::clicked, this, [this] { slotSelectOneMenuItem(); });
}

// The slots take nothing from the signals and read the menu, text or prompt from the bean when
// they run, so the bean has to be filled before it emits.
void OvFormStk::bindServiceSignal()
{
    OvServiceStkBeanForUiRead *bean = getStkReadBean();
    if (!bean)
        return;
    connect(bean, &OvServiceStkBeanForUiRead::signalMenuUpdated, this, [this] { slotStkMenuChanged(); });
    connect(bean, &OvServiceStkBeanForUiRead::signalDisplayText, this, [this] { slotStkDisplayText(); });
    connect(bean, &OvServiceStkBeanForUiRead::signalStkModuleReady, this, [this] { slotStkReady(); });
    connect(bean, &OvServiceStkBeanForUiRead::signalStkModuleUnready, this, [this] { slotStkUnready(); });
    connect(bean, &OvServiceStkBeanForUiRead::signalInputString, this, [this] { slotStkInputString(); });
    connect(bean, &OvServiceStkBeanForUiRead::signalInputKey, this, [this] { slotStkInputKey(); });
    connect(bean, &OvServiceStkBeanForUiRead::signalMenuRequestFailed, this, [this] { slotStkMenuRequestFailed(); });
}

void OvFormStk::initFormCtrl()
{
    if (m_pLineEditTitle)
        m_pLineEditTitle->setReadOnly(true);
    // The ready signal may have been emitted before this page was connected, so the present state
    // is read once from the bean.
    const OvServiceStkBeanForUiRead *bean = getStkReadBean();
    if (bean && bean->m_IsStkReady)
        slotStkReady();
    else
        slotStkUnready();
    setPushButtonBackState();
}

void OvFormStk::translateFormCtrl()
{
    SetLabelText(child<QLabel>("labelTitle"), GetWording(QStringLiteral("StkForm_labelTitle_Str")));
    SetLabelText(child<QLabel>("labelIntro"), GetWording(QStringLiteral("StkForm_labelIntro_Str")));
    SetButtonText(m_pButtonBack, GetWording(QStringLiteral("FormSTK_PushButtonBack_Str")));
    SetButtonText(m_pButtonMainMenu, GetWording(QStringLiteral("FormSTK_PushButtonMainMenu_Str")));
    SetButtonText(m_pButtonSelect, GetWording(QStringLiteral("FormSTK_PushButtonSelect_Str")));
}

// A ready card is asked for its main menu at once; the user need not press the button.
void OvFormStk::slotStkReady() { slotGetMainMenuClicked(); }

// createMenu only tells whether the request was taken. The rows come later through
// signalMenuUpdated, and a request that fails afterwards comes through signalMenuRequestFailed. A
// missing service counts as a failure.
void OvFormStk::slotGetMainMenuClicked()
{
    OvServiceStkInterface *stk = stkService();
    const bool asked = stk && stk->createMenu();
    setLineEditText(m_pLineEditTitle, GetWording(asked ? QStringLiteral("FormSTK_StkInitSuccessTitle_Str")
                                                       : QStringLiteral("FormSTK_StkInitFailedTitle_Str")));
    // The rows on show may soon be replaced, so Select waits for a new click.
    SetCtrlEnabled(m_pButtonSelect, false);
}

// Replaces the success title that slotGetMainMenuClicked set when the request went out; the rows
// are left as they are.
void OvFormStk::slotStkMenuRequestFailed()
{
    setLineEditText(m_pLineEditTitle, GetWording(QStringLiteral("FormSTK_StkInitFailedTitle_Str")));
}

// Removes the rows along with the title, so no item of the former menu can be sent while the
// toolkit is not ready.
void OvFormStk::slotStkUnready()
{
    setLineEditText(m_pLineEditTitle, GetWording(QStringLiteral("FormSTK_StkNotReadyTitle_Str")));
    if (m_pListMenu)
        m_pListMenu->clear();
    SetCtrlEnabled(m_pButtonSelect, false);
    setPushButtonBackState();
}

// Serves the main menu and submenus alike; the bean's menu state then decides whether Back is
// available.
void OvFormStk::slotStkMenuChanged()
{
    changeMenu();
    setPushButtonBackState();
}

// The card's title takes the place of the request wording. Without a bean the title stays, but
// bindMenu still empties the list.
void OvFormStk::changeMenu()
{
    if (const OvServiceStkBeanForUiRead *bean = getStkReadBean())
        setLineEditText(m_pLineEditTitle, bean->m_StkMenu.m_Title);
    bindMenu();
}

void OvFormStk::bindMenu()
{
    if (!m_pListMenu)
        return;
    // Clearing deletes the items and with them the picked row, so Select goes off until the next
    // click. This comes before the bean test, so a missing bean leaves an empty list, not an old
    // one.
    m_pListMenu->clear();
    SetCtrlEnabled(m_pButtonSelect, false);
    const OvServiceStkBeanForUiRead *bean = getStkReadBean();
    if (!bean)
        return;
    for (const STK_MENUITEM &entry : bean->m_StkMenu.m_Items) {
        // Giving the list as parent appends the item and makes the list its owner.
        auto *item = new QListWidgetItem(entry.m_ItemText, m_pListMenu);
        // The card's own id is kept with the row because it need not equal the row number: if the
        // second row has id 5, selecting it sends 5 and not 1.
        item->setData(kItemIdRole, entry.m_ItemId);
    }
}

// Back is enabled only in a submenu; a missing bean counts as no submenu.
void OvFormStk::setPushButtonBackState()
{
    const OvServiceStkBeanForUiRead *bean = getStkReadBean();
    SetCtrlEnabled(m_pButtonBack, bean && bean->m_MenuState == STK_MENU_SUB);
}

void OvFormStk::slotOneItemClicked() { SetCtrlEnabled(m_pButtonSelect, true); }

// currentItem is null when no row is current; selectOneMenuItem tests for that.
void OvFormStk::slotSelectOneMenuItem()
{
    if (m_pListMenu)
        selectOneMenuItem(m_pListMenu->currentItem());
}

void OvFormStk::slotItemDoubleClicked(QListWidgetItem *item) { selectOneMenuItem(item); }

void OvFormStk::selectOneMenuItem(QListWidgetItem *item)
{
    if (!item)
        return;
    if (OvServiceStkInterface *stk = stkService())
        stk->selectMenuItem(item->data(kItemIdRole).toInt());
}

// Only asks the service to go back. The rows and the state of Back change when the menu signal
// arrives.
void OvFormStk::slotBackClicked()
{
    if (OvServiceStkInterface *stk = stkService())
        stk->backToLastMenu();
    SetCtrlEnabled(m_pButtonSelect, false);
}

void OvFormStk::slotStkDisplayText()
{
    const OvServiceStkBeanForUiRead *bean = getStkReadBean();
    if (!bean)
        return;
    // Copied before a box opens, so the text on show does not depend on the bean, which may change
    // while the user reads.
    const QString text = bean->m_DisplayText;
    // Type 1 is only shown and nothing is sent to the service. Any other type needs an answer:
    // accepting confirms the text, and every other result goes back to the last menu.
    if (bean->m_DisplayTextType == 1) {
        OvFormMessageBox::Information(text, OvMsgBoxOk, 0);
        return;
    }
    const int answer = OvFormMessageBox::Warning(text, OvMsgBoxAll, OvMsgBoxWordingForm, OvForms::MessageBox);
    OvServiceStkInterface *stk = stkService();
    if (!stk)
        return;
    if (answer == OvFormMessageBox::ResultAccepted)
        stk->confirmDisplayText();
    else
        stk->backToLastMenu();
}

// Returns false, with the answer untouched, when the user dismisses the dialog and also when the
// dialog or the bean is missing, so callers treat all of these as a cancel.
bool OvFormStk::askForInput(QString &answer)
{
    auto *dialog = qobject_cast<OvFormInputMsgBox *>(GetFormManager()->GetOvForm(OvForms::InputMsgBox));
    const OvServiceStkBeanForUiRead *bean = getStkReadBean();
    if (!dialog || !bean)
        return false;
    dialog->initFormUi();
    // The dialog comes from the form manager and may still hold the text of an earlier request, so
    // it is emptied before the new prompt and limits are set.
    dialog->cleanBox();
    dialog->setHintText(bean->m_InputPrompt);
    dialog->setInputLengthLimit(bean->m_InputMinLength, bean->m_InputMaxLength);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    answer = dialog->getInputString();
    return true;
}

// Whenever there is a service, the request gets a reply: the text, or a cancel if none was given.
// An accepted empty text still goes out as text.
void OvFormStk::slotStkInputString()
{
    OvServiceStkInterface *stk = stkService();
    QString answer;
    const bool given = askForInput(answer);
    if (!stk)
        return;
    if (given)
        stk->inputText(answer);
    else
        stk->cancelInput();
}

// Works as slotStkInputString but replies through inputKey. The answer is passed on unchanged, so
// its length is governed by the limits the bean gave the dialog.
void OvFormStk::slotStkInputKey()
{
    OvServiceStkInterface *stk = stkService();
    QString answer;
    const bool given = askForInput(answer);
    if (!stk)
        return;
    if (given)
        stk->inputKey(answer);
    else
        stk->cancelInput();
}
