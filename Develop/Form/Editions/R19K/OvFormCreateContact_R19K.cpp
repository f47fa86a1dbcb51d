// The R19K contact editor (see the header).
#include "OvFormCreateContact_R19K.h"

#include "FormMain/OvFormMain.h"
#include "FormPhoneBook/OvFormPhoneBookListMode.h"
#include "OvFormWatercolour.h"
#include "OvGlobalEnv.h"
#include "OvR19KContactRules.h"
#include "OvServiceManager.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvTopFormManager.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

namespace ContactEditorRules = OvR19KContactRules;

// The system-setting service's number of the call function.
constexpr int kCreateContactR19KCallFunction = 4;
constexpr int kCreateContactR19KReturnToList = 0;

// Per optional row (home, office, e-mail, notes): its widget, delete button and the
// wording of its add-menu entry.
constexpr const char *kCreateContactR19KRows[ContactEditorRules::OptionalRowCount] = {"widgetHomePhone", "widgetOfficePhone",
                                                                         "widgetEmail", "widgetNotes"};
// These are object names and must match the form's widgets exactly; the office row's button goes
// by pushButtonOfficePhone.
constexpr const char *kCreateContactR19KDelButtons[ContactEditorRules::OptionalRowCount] = {
    "pushButtonDelHomePhone", "pushButtonOfficePhone", "pushButtonDelEmail", "pushButtonDelNote"};
constexpr const char *kCreateContactR19KAddWordings[ContactEditorRules::OptionalRowCount] = {"PB_Menu_HomePhone", "PB_Menu_OfficePhone",
                                                                                "PB_Menu_Email", "PB_Menu_Notes"};
// Per number (mobile, home, office): its field, SMS button and call button.
constexpr const char *kCreateContactR19KNumberFields[3] = {"lineEditMobilePhone", "lineEditHomePhone",
                                                           "lineEditOfficePhone"};
// Numbers are counted with the mobile first, so home is 1 and office 2 here, while as optional
// rows they are 0 and 1.
constexpr const char *kCreateContactR19KSmsButtons[3] = {"pushButtonMobilePhoneSms", "pushButtonHomePhoneSms",
                                                         "pushButtonOfficePhoneSms"};
constexpr const char *kCreateContactR19KCallButtons[3] = {"pushButtonMobilePhoneCall", "pushButtonHomePhoneCall",
                                                          "pushButtonOfficePhoneCall"};

} // namespace

OvFormCreateContact_R19K::OvFormCreateContact_R19K(QWidget *parent)
    : OvFormCreateContact(parent)
{
    // Read once, so a later change of the switch reaches only forms constructed after it.
    m_MenuAnimation = animationSwitch(QStringLiteral("EnableMenuAnimation"));
}

OvFormCreateContact_R19K::~OvFormCreateContact_R19K() = default;

bool OvFormCreateContact_R19K::isCallSupported()
{
    auto *setting = dynamic_cast<OvServiceSystemSettingInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
    // A missing service, or one of another type, counts as no call support.
    return setting && setting->isSupportModuleFunc(kCreateContactR19KCallFunction);
}

// ---------------------------------------------------------------- building

void OvFormCreateContact_R19K::bindFormCtrlToWidget()
{
    // This has to run once, before the slots are connected, the menu filled and the texts
    // translated, since all three use the actions made here. A second run would replace them with
    // new actions that have no connections.
    OvFormCreateContact::bindFormCtrlToWidget();
    for (int r = 0; r < ContactEditorRules::OptionalRowCount; ++r) {
        m_pRows[r] = child<QWidget>(kCreateContactR19KRows[r]);
        m_pDelButtons[r] = child<QPushButton>(kCreateContactR19KDelButtons[r]);
    }
    for (int n = 0; n < 3; ++n) {
        m_pNumberFields[n] = child<QLineEdit>(kCreateContactR19KNumberFields[n]);
        m_pSmsButtons[n] = child<QPushButton>(kCreateContactR19KSmsButtons[n]);
        m_pCallButtons[n] = child<QPushButton>(kCreateContactR19KCallButtons[n]);
    }
    m_pEditEmailR19K = child<QLineEdit>("lineEditEmail");
    m_pEditNotesR19K = child<QTextEdit>("textEditNotes");
    m_pEditNameR19K = child<QLineEdit>("lineEditName");
    m_pRadioPcR19K = child<QRadioButton>("radioButtonPC");
    m_pRadioSimR19K = child<QRadioButton>("radioButtonSIMCard");
    m_pLabelNameR19K = child<QLabel>("labelName");
    m_pLabelMobileR19K = child<QLabel>("labelMobilePhone");
    m_pLabelGroupR19K = child<QLabel>("labelGroup");
    m_pComboGroupsR19K = child<QComboBox>("comboBoxGrouops");
    m_pButtonOkR19K = child<QPushButton>("pushButtonOK");
    m_pWidgetMobile = child<QWidget>("widgetMobilePhone");
    m_pWidgetAddBack = child<QWidget>("widgetAddBack");
    m_pButtonAddItem = child<QPushButton>("pushButtonAddItem");
    m_pLayoutContact = findChild<QVBoxLayout *>(QStringLiteral("verticalLayoutContact"));
    // The menu and the actions are children of the form, which deletes them, so the destructor has
    // nothing to release.
    m_pAddMenu = new QMenu(this);
    static const char *const names[] = {"actionAddHomePhone", "actionAddOfficePhone", "actionAddEmail", "actionAddNotes"};
    for (int r = 0; r < ContactEditorRules::OptionalRowCount; ++r) {
        m_pAddActions[r] = new QAction(this);
        m_pAddActions[r]->setObjectName(QLatin1String(names[r]));
    }
}

void OvFormCreateContact_R19K::bindCtrlSlot()
{
    using F = OvFormCreateContact_R19K;
    OvFormCreateContact::bindCtrlSlot();
    // Skips buttons the form does not have. The actions need no such test, as bindFormCtrlToWidget
    // creates all of them.
    const auto click = [this](QPushButton *button, void (F::*slot)()) {
        if (button)
            connect(button, &QPushButton::clicked, this, slot);
    };
    // The slot tables follow the row order, so one index joins a button, an action and their
    // slots: r = 2 is the e-mail row in each. The connections are not unique ones, and a second
    // run would make every click count twice.
    void (F::*const del[])() = {&F::slotDelHomePhoneItem, &F::slotDelOfficePhoneItem, &F::slotDelEmailItem,
                                &F::slotDelNotesItem};
    void (F::*const add[])() = {&F::slotAddHomePhoneItem, &F::slotAddOfficePhoneItem, &F::slotAddEmailItem,
                                &F::slotAddNoteItem};
    for (int r = 0; r < ContactEditorRules::OptionalRowCount; ++r) {
        click(m_pDelButtons[r], del[r]);
        connect(m_pAddActions[r], &QAction::triggered, this, add[r]);
    }
    click(m_pButtonAddItem, &F::slotShowAddItemMenu);
    // These two tables follow the order of m_pNumberFields: mobile, home, office.
    void (F::*const sms[])() = {&F::slotMobileNumberToSms, &F::slotHomeNumberToSms, &F::slotOfficeNumberToSms};
    void (F::*const call[])() = {&F::slotMobileNumberToCall, &F::slotHomeNumberToCall, &F::slotOfficeNumberToCall};
    for (int n = 0; n < 3; ++n) {
        click(m_pSmsButtons[n], sms[n]);
        click(m_pCallButtons[n], call[n]);
    }
}

void OvFormCreateContact_R19K::initFormCtrl()
{
    OvFormCreateContact::initFormCtrl();
    initContactItem();
    setNewContactPrivousMode(kCreateContactR19KReturnToList);
    createAddButtonMenu();
    // The SMS and call buttons belong to viewing a contact and stay hidden until a view status
    // shows them.
    for (int n = 0; n < 3; ++n) {
        SetCtrlVisible(m_pSmsButtons[n], false);
        SetCtrlVisible(m_pCallButtons[n], false);
    }
    setContactViewToolPos();
    waterContactNameAndNumber();
    const QString skin = OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator();
    for (int n = 0; n < 3; ++n) {
        if (m_pSmsButtons[n])
            m_pSmsButtons[n]->setIcon(QIcon(skin + QStringLiteral("message_sms_Enable.png")));
        if (m_pCallButtons[n])
            m_pCallButtons[n]->setIcon(QIcon(skin + QStringLiteral("call_Enable.png")));
    }
    for (QPushButton *del : m_pDelButtons)
        if (del)
            del->setIcon(QIcon(skin + QStringLiteral("icon_message_delete_Enable.png")));
}

void OvFormCreateContact_R19K::createAddButtonMenu()
{
    // The array order becomes the menu order. addAction does not take ownership, so the actions
    // still belong to the form.
    for (QAction *action : m_pAddActions)
        m_pAddMenu->addAction(action);
}

void OvFormCreateContact_R19K::setContactViewToolPos()
{
    // Each number's SMS and call buttons sit in its row's layout beside the delete
    // button: in view mode the delete button hides and the SMS button takes its place.
}

void OvFormCreateContact_R19K::waterContactNameAndNumber()
{
    // Each hint lives in its field's own row inside "widgetProfileBg", so the row's
    // layout keeps the field in place.
    const auto hint = [](QLineEdit *field, const char *wordingId) -> OvFormWatercolour * {
        if (!field || !field->parentWidget())
            return nullptr;
        auto *watercolour = new OvFormWatercolour(field->parentWidget());
        watercolour->watercolourCtrl(field, QLatin1String(wordingId), 2, 0, true);
        return watercolour;
    };
    // Each hint is made once; a repeated initialisation keeps it instead of laying a second one
    // over the field.
    if (!m_pNameHint)
        m_pNameHint = hint(m_pEditNameR19K, "CreateContactForm_labelName_Str");
    if (!m_pMobileHint)
        m_pMobileHint = hint(m_pNumberFields[0], "CreateContactForm_labelMobilePhone_Str");
}

void OvFormCreateContact_R19K::translateFormCtrl()
{
    OvFormCreateContact::translateFormCtrl();
    for (int r = 0; r < ContactEditorRules::OptionalRowCount; ++r)
        setActionText(m_pAddActions[r], GetWording(QLatin1String(kCreateContactR19KAddWordings[r])));
    // The hints exist only after waterContactNameAndNumber has run, so a translation before that
    // passes them over.
    for (OvFormWatercolour *hint : {m_pNameHint, m_pMobileHint})
        if (hint)
            hint->translateWatercolourText();
    // The OK button reads Edit while a contact is viewed, whatever the language.
    setOkText(m_OkWordingId);
}

void OvFormCreateContact_R19K::showEvent(QShowEvent *event)
{
    // Runs at each show, so the rows follow the texts the fields hold at that moment. A row that
    // was added but left empty is gone at the next show.
    OvFormCreateContact::showEvent(event);
    initCreateFormStatus();
}

void OvFormCreateContact_R19K::initCreateFormStatus()
{
    // The rows come first because showContactItems can show the add area, which the view statuses
    // hide again. In the reverse order a viewed contact could keep its add area.
    showContactItems();
    setContactFormStatus(getContactStatus());
}

// ---------------------------------------------------------------- optional rows

void OvFormCreateContact_R19K::setContactItemVisible(int row, bool visible)
{
    QWidget *widget = m_pRows[row];
    // isHidden tells whether the row itself was hidden, even while the whole form is not on
    // screen. isVisible would be false for every row then, and hiding one before the first show
    // would be skipped.
    if (!widget || widget->isHidden() == !visible)
        return;
    widget->setVisible(visible);
    if (!m_pLayoutContact)
        return;
    if (!visible) {
        // Once out of the layout the row has the index -1, which is how the search below tells an
        // absent row from a present one. The widget itself is not deleted.
        m_pLayoutContact->removeWidget(widget);
        return;
    }
    // In the menu's order, before the next row present (the add area always is).
    for (int next = row + 1; next <= ContactEditorRules::OptionalRowCount; ++next) {
        // Adding home (row 0) when only notes (row 3) is present passes over rows 1 and 2, whose
        // index is -1, and inserts home at the index of notes, which moves down by one. After the
        // last row the add area serves as the mark.
        QWidget *after = next < ContactEditorRules::OptionalRowCount ? m_pRows[next] : m_pWidgetAddBack;
        const int at = after ? m_pLayoutContact->indexOf(after) : -1;
        if (at >= 0) {
            m_pLayoutContact->insertWidget(at, widget);
            return;
        }
    }
    // Reached only if neither a later row nor the add area is in the layout.
    m_pLayoutContact->addWidget(widget);
}

void OvFormCreateContact_R19K::initContactItem()
{
    // Only the rows are hidden; their texts stay, and showContactItems depends on them to decide
    // which rows come back.
    for (int r = 0; r < ContactEditorRules::OptionalRowCount; ++r)
        setContactItemVisible(r, false);
    SetCtrlVisible(m_pWidgetAddBack, true);
}

// Moves a row from the menu into the form. The add area is updated last because it depends on the
// entry just hidden: adding the fourth row leaves the menu empty and hides the area.
void OvFormCreateContact_R19K::addRow(int row)
{
    setContactItemVisible(row, true);
    setActionVisble(m_pAddActions[row], false);
    setAddButtonStatus();
}

void OvFormCreateContact_R19K::delRow(int row)
{
    setContactItemVisible(row, false);
    setActionVisble(m_pAddActions[row], true);
    // The text goes with the row; if it stayed, showContactItems would bring the deleted row back
    // at the next show.
    switch (row) {
    case ContactEditorRules::HomeRow: clearLineEdit(m_pNumberFields[1]); break;
    case ContactEditorRules::OfficeRow: clearLineEdit(m_pNumberFields[2]); break;
    case ContactEditorRules::EmailRow: clearLineEdit(m_pEditEmailR19K); break;
    default: clearTextEdit(m_pEditNotesR19K); break;
    }
    setAddButtonStatus();
}

void OvFormCreateContact_R19K::slotAddHomePhoneItem() { addRow(ContactEditorRules::HomeRow); }
void OvFormCreateContact_R19K::slotAddOfficePhoneItem() { addRow(ContactEditorRules::OfficeRow); }
void OvFormCreateContact_R19K::slotAddEmailItem() { addRow(ContactEditorRules::EmailRow); }
void OvFormCreateContact_R19K::slotAddNoteItem() { addRow(ContactEditorRules::NotesRow); }
void OvFormCreateContact_R19K::slotDelHomePhoneItem() { delRow(ContactEditorRules::HomeRow); }
void OvFormCreateContact_R19K::slotDelOfficePhoneItem() { delRow(ContactEditorRules::OfficeRow); }
void OvFormCreateContact_R19K::slotDelEmailItem() { delRow(ContactEditorRules::EmailRow); }
void OvFormCreateContact_R19K::slotDelNotesItem() { delRow(ContactEditorRules::NotesRow); }

void OvFormCreateContact_R19K::setAddButtonStatus()
{
    // A single visible entry is enough to keep the add area.
    bool any = false;
    for (QAction *action : m_pAddActions)
        any = any || action->isVisible();
    SetCtrlVisible(m_pWidgetAddBack, any);
}

void OvFormCreateContact_R19K::showContactItems()
{
    initContactItem();
    // addRow only hides entries, so all are shown first; otherwise those hidden for the former
    // contact would be missing from the menu.
    for (QAction *action : m_pAddActions)
        setActionVisble(action, true);
    const bool filled[ContactEditorRules::OptionalRowCount] = {!getLineEditText(m_pNumberFields[1]).isEmpty(),
                                                  !getLineEditText(m_pNumberFields[2]).isEmpty(),
                                                  !getLineEditText(m_pEditEmailR19K).isEmpty(),
                                                  !getTextEditText(m_pEditNotesR19K).isEmpty()};
    // With a home number and notes filled, those two rows return and the menu keeps office and
    // e-mail. With all four filled the menu has no entry left and the add area goes too.
    for (int r = 0; r < ContactEditorRules::OptionalRowCount; ++r)
        if (filled[r])
            addRow(r);
}

void OvFormCreateContact_R19K::slotShowAddItemMenu()
{
    if (!m_pButtonAddItem || !m_pWidgetAddBack)
        return;
    // popup returns at once, so the zoom can work on the open menu; exec would return only after
    // it was closed.
    m_pAddMenu->popup(m_pWidgetAddBack->mapToGlobal(m_pButtonAddItem->geometry().bottomLeft()));
    if (m_MenuAnimation)
        menuZoom(m_pAddMenu);
}

void OvFormCreateContact_R19K::setAddItemBtnVisible(bool visible)
{
    // Switches the delete buttons of the optional rows; the add area is handled separately through
    // m_pWidgetAddBack.
    for (QPushButton *button : m_pDelButtons)
        SetCtrlVisible(button, visible);
}

void OvFormCreateContact_R19K::checkSimcardSupportExtraItem()
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    // Without a bean the three lengths count as 0. The result is indexed by row, so it must hold
    // an entry for each optional row.
    const QList<bool> offers = bean ? ContactEditorRules::simOffers(bean->m_SimHomeNumberMaxLength, bean->m_SimOfficeNumberMaxLength,
                                                       bean->m_SimEmailMaxLength)
                                    : ContactEditorRules::simOffers(0, 0, 0);
    // Entries are only hidden here, never shown, so the entry of a row that is already present
    // stays hidden.
    for (int r = 0; r < ContactEditorRules::OptionalRowCount; ++r)
        if (!offers.at(r))
            setActionVisble(m_pAddActions[r], false);
    if (!offers.at(ContactEditorRules::HomeRow) && !offers.at(ContactEditorRules::OfficeRow) && !offers.at(ContactEditorRules::EmailRow))
        SetCtrlVisible(m_pWidgetAddBack, false);
}

// ---------------------------------------------------------------- statuses

void OvFormCreateContact_R19K::setContactViewToolVisible(bool visible)
{
    for (int n = 0; n < 3; ++n) {
        SetCtrlVisible(m_pSmsButtons[n], visible);
        SetCtrlVisible(m_pCallButtons[n], visible);
    }
    // Done after the loop so that it overrides it: with visible true and no call support, the
    // three SMS buttons show and the three call buttons do not.
    if (!isCallSupported())
        for (QPushButton *call : m_pCallButtons)
            SetCtrlVisible(call, false);
}

void OvFormCreateContact_R19K::setGroupItemVisible(bool visible)
{
    SetCtrlVisible(m_pLabelGroupR19K, visible);
    SetCtrlVisible(m_pComboGroupsR19K, visible);
}

void OvFormCreateContact_R19K::setOkText(const char *wordingId)
{
    // The pointer itself is kept so that translateFormCtrl can set the text again in a new
    // language. The id must therefore outlive the call, as the string literals passed here do.
    m_OkWordingId = wordingId;
    SetButtonText(m_pButtonOkR19K, GetWording(QLatin1String(wordingId)));
}

void OvFormCreateContact_R19K::setContactFormStatus(int status)
{
    // A status other than these five leaves the controls as they are.
    switch (status) {
    case StatusCreate: setCreateCtrlStatus(); break;
    case StatusEditPc: setPcEditCtrlStatus(); break;
    case StatusEditSim: setSimEditCtrlStatus(); break;
    case StatusViewPc: setPcViewCtrlStatus(); break;
    case StatusViewSim: setSimViewCtrlStatus(); break;
    default: break;
    }
}

void OvFormCreateContact_R19K::setCreateCtrlStatus()
{
    // The group controls are not touched here; the two radio button slots switch them as the
    // location changes.
    setContactViewToolVisible(false);
    setAddItemBtnVisible(true);
    setOkText("FormPhonebook_pushButtonOK_Str");
    if (getRadioButtonCheckedState(m_pRadioSimR19K))
        SetCtrlVisible(m_pWidgetAddBack, false);
}

void OvFormCreateContact_R19K::setPcEditCtrlStatus()
{
    // The add area is left to showContactItems, which runs before this when the form is shown and
    // after it when OK turns viewing into editing.
    setContactViewToolVisible(false);
    setAddItemBtnVisible(true);
    setGroupItemVisible(true);
    setOkText("FormPhonebook_pushButtonOK_Str");
}

void OvFormCreateContact_R19K::setSimEditCtrlStatus()
{
    // The entries the SIM card does not offer have to be hidden first, because setAddButtonStatus
    // decides from the remaining ones whether the add area shows. That call also brings the area
    // back after viewing.
    checkSimcardSupportExtraItem();
    setAddButtonStatus();
    setAddItemBtnVisible(true);
    setGroupItemVisible(false);
    setOkText("FormPhonebook_pushButtonOK_Str");
    setContactViewToolVisible(false);
}

void OvFormCreateContact_R19K::setPcViewCtrlStatus()
{
    // showContactItems may have shown the add area just before, but a viewed contact takes no new
    // rows.
    SetCtrlVisible(m_pWidgetAddBack, false);
    setGroupItemVisible(true);
    setOkText("PhonebookForm_pushButtonEdit_Str");
    setContactViewToolVisible(true);
    setAddItemBtnVisible(false);
}

void OvFormCreateContact_R19K::setSimViewCtrlStatus()
{
    // The steps match the PC view except that the group controls are hidden.
    SetCtrlVisible(m_pWidgetAddBack, false);
    setGroupItemVisible(false);
    setOkText("PhonebookForm_pushButtonEdit_Str");
    setContactViewToolVisible(true);
    setAddItemBtnVisible(false);
}

// ---------------------------------------------------------------- OK, editing, location

void OvFormCreateContact_R19K::slotOkButtonClicked()
{
    // Viewing: OK reads Edit and opens the contact for editing; nothing is saved.
    switch (getContactStatus()) {
    case StatusViewPc:
        initFormForEditContact();
        setPcEditCtrlStatus();
        // Viewing had hidden the add area. Rebuilding the rows from the texts brings it back,
        // unless all four rows are in use.
        showContactItems();
        return;
    case StatusViewSim:
        initFormForEditContact();
        // No rebuilding is needed here: the rows shown while viewing stay, and this call settles
        // the add area itself.
        setSimEditCtrlStatus();
        return;
    default:
        OvFormCreateContact::slotOkButtonClicked();
    }
}

void OvFormCreateContact_R19K::initFormForEditContact()
{
    OvFormCreateContact::initFormForEditContact();
    // The location is chosen for a new contact only, so editing an existing one does not offer it.
    SetCtrlVisible(m_pRadioPcR19K, false);
    SetCtrlVisible(m_pRadioSimR19K, false);
}

void OvFormCreateContact_R19K::slotPcRadioButtonClicked()
{
    OvFormCreateContact::slotPcRadioButtonClicked();
    // A PC contact can have all the optional rows, so the entries that
    // checkSimcardSupportExtraItem hid for a SIM card come back.
    SetCtrlVisible(m_pWidgetAddBack, true);
    for (QAction *action : m_pAddActions)
        setActionVisble(action, true);
    setGroupItemVisible(true);
}

void OvFormCreateContact_R19K::slotSimCardRadioButtonClicked()
{
    OvFormCreateContact::slotSimCardRadioButtonClicked();
    // This shows the add area, so it has to come before the SIM check, which may hide it again.
    initContactItem();
    checkSimcardSupportExtraItem();
    setGroupItemVisible(false);
}

void OvFormCreateContact_R19K::setMobilePhoneAndNameVisibleValue()
{
    // Labelled in both layouts: a field's hint goes once it has the focus or a text,
    // and the field must still say what it takes.
    SetCtrlVisible(m_pLabelMobileR19K, true);
    SetCtrlVisible(m_pLabelNameR19K, true);
}

void OvFormCreateContact_R19K::initForGroupComboBox()
{
    // The base call comes first because it puts in the empty entry at index 0 that is removed
    // below.
    OvFormCreateContact::initForGroupComboBox();
    // Every contact names a group: no empty entry.
    if (m_pComboGroupsR19K && m_pComboGroupsR19K->count() > 0)
        m_pComboGroupsR19K->removeItem(0);
}

// ---------------------------------------------------------------- SMS and calls per number

void OvFormCreateContact_R19K::smsTo(QLineEdit *field)
{
    auto *list = qobject_cast<OvFormPhoneBookListMode *>(
        OvTopFormManager::GetInstance()->GetOvForm(OvForms::PhoneBookListMode));
    // The number is read from the field at the moment of the click. If the list form is missing or
    // of another type, nothing happens.
    if (list)
        list->switchToNewSmsBox(getLineEditText(field));
}

void OvFormCreateContact_R19K::callTo(QLineEdit *field)
{
    // Call support is not asked for here; setContactViewToolVisible keeps the call buttons hidden
    // when it is missing.
    if (auto *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main)))
        main->slotCallWithNumber(getLineEditText(field));
}

// The slots take no argument because bindCtrlSlot holds them in tables of such member pointers, so
// each one fixes its number's index itself.
void OvFormCreateContact_R19K::slotMobileNumberToSms() { smsTo(m_pNumberFields[0]); }
void OvFormCreateContact_R19K::slotHomeNumberToSms() { smsTo(m_pNumberFields[1]); }
void OvFormCreateContact_R19K::slotOfficeNumberToSms() { smsTo(m_pNumberFields[2]); }
void OvFormCreateContact_R19K::slotMobileNumberToCall() { callTo(m_pNumberFields[0]); }
void OvFormCreateContact_R19K::slotHomeNumberToCall() { callTo(m_pNumberFields[1]); }
void OvFormCreateContact_R19K::slotOfficeNumberToCall() { callTo(m_pNumberFields[2]); }
