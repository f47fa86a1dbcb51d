/*
 * Fills one page for creating, editing or viewing a phonebook contact kept in the PC store or on
 * the SIM. An initFormFor... method sets the widgets for its case and records that case in
 * m_ContactStatus, which decides what OK does. The two radio buttons choose the store, and the
 * text-changed slots cut typed text to what that store takes. OK checks the fields, builds a
 * record from the widgets and hands it to the phonebook service. The result arrives later through
 * a signal of the read-bean, and until then m_SavePending blocks OK and Cancel.
 */
#include "OvFormCreateContact.h"

#include "FormMain/OvFormMain.h"
#include "FormSms/OvFormSms.h"
#include "OvConfigValue.h"
#include "OvContactEditRules.h"
#include "OvFormMessageBox.h"
#include "OvFormPbPhotoDefault.h"
#include "OvFormPhoneBook.h"
#include "OvFormPhonebookModule.h"
#include "OvFormSlotByName.h"
#include "OvSaveFailure.h"
#include "OvGlobalEnv.h"
#include "OvServiceManager.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvServiceSystemSettingInterface.h"
#include "OvTopFormManager.h"

#include <QComboBox>
#include <QDir>
#include <QVBoxLayout>
#include "OvFileDialogFolder.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

// Object-name id of "CreateContactForm".
constexpr FormNameId kCreateContactNameId = 23;
// Marker held in m_PreviousSmsBox when there is no SMS box to go back to; Cancel then returns to
// the phonebook.
constexpr SMS_BOX_TYPE kNoSmsBox = SMS_BOX_TYPE(24);
constexpr int kPhotoSide = 70;
// Counted in UTF-8 bytes, not characters: 85 characters of three bytes each fill it exactly.
constexpr int kNotesMaxBytes = 255;
// The three PC defaults go to OvContactEditRules::pcLimit together with the configured value.
constexpr int kPcNameDefault = 40;
constexpr int kPcNumberDefault = 40;
constexpr int kPcEmailDefault = 255;

// Passes 0 as the fallback value, so the limit rules receive 0 for a key that is not configured.
int configured(const char *key)
{
    return int(OvConfig::number({OvConfigSection::PhoneBook, QLatin1String(key)}, 0));
}

OvFormPhonebookModule *module()
{
    return OvFormPhonebookModule::instance();
}

} // namespace

OvFormCreateContact::OvFormCreateContact(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kCreateContactNameId));
}

OvFormCreateContact::~OvFormCreateContact() = default;

OvServiceBase *OvFormCreateContact::getServicePhoneBook()
{
    return OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook);
}

OvServicePhonebookInterface *OvFormCreateContact::getServicePhoneBookInterface()
{
    return dynamic_cast<OvServicePhonebookInterface *>(getServicePhoneBook());
}

// Runs initFormUi on each call, because the page is used here for its group list and may not have
// been opened yet. A single fill of this form comes through here more than once, so initFormUi has
// to bear being repeated.
OvFormPhoneBook *OvFormCreateContact::classicPage() const
{
    auto *page = qobject_cast<OvFormPhoneBook *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::PhoneBook));
    if (page)
        page->initFormUi();
    return page;
}

// An id without a group, or a missing phonebook page, gives an empty name. selectGroupByName then
// lands on the blank first row, and getChoseGroupID reads that row back as -1.
QString OvFormCreateContact::groupName(int groupId) const
{
    OvFormPhoneBook *page = classicPage();
    return page ? page->getExitGroupRecords().value(groupId) : QString();
}

// ---------------------------------------------------------------- building

void OvFormCreateContact::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvCreateContact"),
                       QStringLiteral("OvCreateContact::GenerateFormCtrl load ui file failed"));
}

// The strings are object names from the .ui file and must match it letter for letter, odd
// spellings included. A name that does not match would leave its pointer null, which is why the
// code below tests widgets before using them directly.
void OvFormCreateContact::bindFormCtrlToWidget()
{
    m_pRadioPc = child<QRadioButton>("radioButtonPC");
    m_pRadioSim = child<QRadioButton>("radioButtonSIMCard");
    m_pEditName = child<QLineEdit>("lineEditName");
    m_pEditMobile = child<QLineEdit>("lineEditMobilePhone");
    m_pEditHome = child<QLineEdit>("lineEditHomePhone");
    m_pEditOffice = child<QLineEdit>("lineEditOfficePhone");
    m_pEditEmail = child<QLineEdit>("lineEditEmail");
    m_pEditSound = child<QLineEdit>("lineEditSound");
    m_pEditNotes = child<QTextEdit>("textEditNotes");
    m_pComboGroups = child<QComboBox>("comboBoxGrouops");
    m_pButtonOk = child<QPushButton>("pushButtonOK");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonPhoto = child<QPushButton>("pushButtonPhoto");
    m_pButtonSoundScan = child<QPushButton>("pushButtonSoundScan");
    m_pButtonPlay = child<QPushButton>("pushButtonPlay");
    m_pLabelName = child<QLabel>("labelName");
    m_pLabelMobile = child<QLabel>("labelMobilePhone");
    m_pLabelNameStar = child<QLabel>("labelNameStar");
    m_pLabelMobileStar = child<QLabel>("labelMobilePhoneStar");
    m_pLabelGroup = child<QLabel>("labelGroup");
    // Under the fields: what the SIM takes, once typing has gone past it.
    m_pLabelLimitHint = new QLabel(this);
    m_pLabelLimitHint->setObjectName(QStringLiteral("labelLimitHint"));
    m_pLabelLimitHint->setProperty("role", QStringLiteral("hint"));
    m_pLabelLimitHint->setWordWrap(true);
    m_pLabelLimitHint->hide();
    // The hint label is made in code, so it has to be put into a layout here. Without either
    // layout it would remain a child of the page that nothing positions.
    if (auto *card = findChild<QVBoxLayout *>(QStringLiteral("layoutCard")))
        card->addWidget(m_pLabelLimitHint);
    else if (auto *root = qobject_cast<QBoxLayout *>(layout()))
        root->addWidget(m_pLabelLimitHint);
}

// The wording carries a placeholder that arg() fills with the limit. The hint stays up after the
// text has been cut, so the user can read why characters vanished; a click on either store radio
// hides it.
void OvFormCreateContact::showSimLimit(const char *wordingId, int max)
{
    if (!m_pLabelLimitHint)
        return;
    m_pLabelLimitHint->setText(GetWording(QLatin1String(wordingId)).arg(max));
    m_pLabelLimitHint->show();
}

void OvFormCreateContact::bindCtrlSlot()
{
    using F = OvFormCreateContact;
    // Widgets absent from the .ui file are skipped, so a reduced layout still gets its remaining
    // buttons connected.
    const auto click = [this](QAbstractButton *button, void (F::*slot)()) {
        if (button)
            connect(button, &QAbstractButton::clicked, this, slot);
    };
    // The radios are bound to clicked, not toggled: Qt's setChecked emits toggled but not clicked.
    // Checking a radio from code therefore does not run the store switch, which would clear fields
    // and set the status to StatusCreate.
    click(m_pRadioPc, &F::slotPcRadioButtonClicked);
    click(m_pRadioSim, &F::slotSimCardRadioButtonClicked);
    click(m_pButtonOk, &F::slotOkButtonClicked);
    click(m_pButtonCancel, &F::slotCancelButtonClicked);
    click(m_pButtonSoundScan, &F::slotSoundScanButtonClicked);
    click(m_pButtonPlay, &F::slotSoundPlayButtonClicked);
    // The photo button is connected by the operations that let the user change it.
    const auto edited = [this](QLineEdit *edit, void (F::*slot)(const QString &)) {
        if (edit)
            connect(edit, &QLineEdit::textChanged, this, slot);
    };
    edited(m_pEditName, &F::slotValidateNameLength);
    edited(m_pEditMobile, &F::slotValidateNumberLength);
    edited(m_pEditHome, &F::slotValidateHomeNumberLength);
    edited(m_pEditOffice, &F::slotValidateOfficeNumberLength);
    edited(m_pEditEmail, &F::slotValidateEmailLength);
    if (m_pEditNotes)
        connect(m_pEditNotes, &QTextEdit::textChanged, this, &F::slotValidateNotesLength);
}

void OvFormCreateContact::bindServiceSignal()
{
    using Bean = OvServicePhoneBookBeanForUiRead;
    Bean *bean = getPhoneBookReadBean();
    if (!bean)
        return;
    connect(bean, &Bean::signalSimStatusReady, this, &OvFormCreateContact::slotPhonebookReady);
    connect(bean, &Bean::signalSimStatusRemoved, this, &OvFormCreateContact::slotSimCardRemoved);
    // The end of a save that the service has accepted is reported here; slotSaveHandled is what
    // releases the waiting page.
    connect(bean, &Bean::signalRecordHandlingResult, this, &OvFormCreateContact::slotSaveHandled);
    connect(bean, &Bean::signalSimMemoryFull, this, &OvFormCreateContact::slotStoreFull);
}

void OvFormCreateContact::initFormCtrl()
{
    setWidgetFocusPolicy(m_pButtonPhoto, Qt::NoFocus);
    setLimitChar(m_pEditName, INPUT_CHECK_CONTACT_NAME);
    setLimitChar(m_pEditMobile, INPUT_CHECK_CONTACT_NUMBER);
    setLimitChar(m_pEditHome, INPUT_CHECK_CONTACT_NUMBER);
    setLimitChar(m_pEditOffice, INPUT_CHECK_CONTACT_NUMBER);
    setLimitChar(m_pEditEmail, INPUT_CHECK_EMAIL);
    setWidgetStyleSheet(m_pLabelNameStar, QStringLiteral("color: red"));
    setWidgetStyleSheet(m_pLabelMobileStar, QStringLiteral("color: red"));
    // Without a ready SIM there is no second store to choose, so both radios start disabled.
    // slotPhonebookReady and slotSimCardRemoved adjust them later.
    setRadioButtonsEnabled(getSimStatus());
    setMobilePhoneAndNameVisibleValue();
}

void OvFormCreateContact::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    translateGroupCombox();
}

void OvFormCreateContact::showEvent(QShowEvent *event)
{
    if (m_pEditName)
        m_pEditName->setFocus(Qt::OtherFocusReason);
    OvFormBase::showEvent(event);
}

void OvFormCreateContact::setMobilePhoneAndNameVisibleValue()
{
    SetCtrlVisible(m_pLabelMobile, true);
    SetCtrlVisible(m_pLabelName, true);
}

// ---------------------------------------------------------------- small helpers

bool OvFormCreateContact::getSimStatus() const
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    return bean && bean->m_SimReady;
}

// Switches all fields, the group box and the radios together. Callers that need a mixture, such as
// writable fields with locked radios, must set the exceptions after this call or it overwrites
// them.
void OvFormCreateContact::setButtonStatus(bool editable)
{
    setRadioButtonsEnabled(editable);
    for (QLineEdit *edit : {m_pEditName, m_pEditMobile, m_pEditHome, m_pEditOffice, m_pEditEmail, m_pEditSound})
        setLineEditReadOnly(edit, !editable);
    setTextEditReadOnly(m_pEditNotes, !editable);
    SetCtrlEnabled(m_pComboGroups, editable);
}

// Clears the text fields only; the group box, the portrait and the chosen store keep their state
// and are set separately by the callers.
void OvFormCreateContact::clearContactItems()
{
    for (QLineEdit *edit : {m_pEditName, m_pEditMobile, m_pEditHome, m_pEditOffice, m_pEditEmail, m_pEditSound})
        clearLineEdit(edit);
    clearTextEdit(m_pEditNotes);
}

void OvFormCreateContact::setRadioButtonsEnabled(bool enabled)
{
    SetCtrlEnabled(m_pRadioPc, enabled);
    SetCtrlEnabled(m_pRadioSim, enabled);
}

void OvFormCreateContact::setStoreChecked(bool pc)
{
    // Both belong to one exclusive group in the .ui file: checking one unchecks the other.
    SetButtonChecked(pc ? static_cast<QAbstractButton *>(m_pRadioPc) : m_pRadioSim, true);
}

// Visibility and the click connection are separate: a viewed PC contact shows its portrait but
// does not react to clicks. Callers that only want to show or hide the button pass
// m_PhotoConnected back in, which leaves the connection as it is.
void OvFormCreateContact::setPhotoButtonShown(bool shown, bool connected)
{
    SetCtrlVisible(m_pButtonPhoto, shown);
    // Connecting a second time would run the slot twice for one click, so nothing is done when the
    // wanted state is already in place.
    if (!m_pButtonPhoto || connected == m_PhotoConnected)
        return;
    if (connected)
        connect(m_pButtonPhoto, &QPushButton::clicked, this, &OvFormCreateContact::slotPhotoButtonClicked);
    else
        disconnect(m_pButtonPhoto, &QPushButton::clicked, this, &OvFormCreateContact::slotPhotoButtonClicked);
    m_PhotoConnected = connected;
}

void OvFormCreateContact::setRingButtonsEnabled(bool browse, bool play)
{
    SetCtrlEnabled(m_pButtonSoundScan, browse);
    SetCtrlEnabled(m_pButtonPlay, play);
}

// Meant to follow setButtonStatus(false), which makes every field read-only. Name and mobile
// number are opened again in any case; home, office and email only if the service says the SIM
// supports them. Without a service these three stay read-only.
void OvFormCreateContact::setSimOptionalFieldsWritable()
{
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    setLineEditReadOnly(m_pEditName, false);
    setLineEditReadOnly(m_pEditMobile, false);
    setLineEditReadOnly(m_pEditHome, !(service && service->isSupportPhoneNumberType(HomeNumber)));
    setLineEditReadOnly(m_pEditOffice, !(service && service->isSupportPhoneNumberType(OfficeNumber)));
    setLineEditReadOnly(m_pEditEmail, !(service && service->isSupportEmail()));
}

void OvFormCreateContact::selectGroupByName(const QString &name)
{
    if (!m_pComboGroups)
        return;
    // Exact, case-sensitive; no current item when no entry has that text.
    m_pComboGroups->setCurrentIndex(m_pComboGroups->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The path is kept in m_PortraitPath beside the picture because the button holds only an icon, and
// getContactRecord needs the path when saving.
void OvFormCreateContact::setDefaultPortrait()
{
    auto *portraits =
        qobject_cast<OvFormPbPhotoDefault *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::PbPhotoDefault));
    m_PortraitPath = portraits ? portraits->GetDefaultRecordPhotoPath() : QString();
    setPhotoButtonImage(m_PortraitPath);
}

void OvFormCreateContact::showStarsAndRadios(bool stars)
{
    SetCtrlVisible(m_pRadioPc, true);
    SetCtrlVisible(m_pRadioSim, true);
    SetCtrlVisible(m_pLabelNameStar, stars);
    SetCtrlVisible(m_pLabelMobileStar, stars);
    setMobilePhoneAndNameVisibleValue();
}

// Scales to height first and then to width, keeping the proportions, so the final width is 70 and
// the height follows. A 200 by 100 picture becomes 140 by 70 and then 70 by 35.
void OvFormCreateContact::setPhotoButtonImage(const QString &path)
{
    if (!m_pButtonPhoto)
        return;
    QPixmap pixmap(path);
    // An empty or unreadable path gives a null pixmap, which cannot be scaled. It is still set as
    // the icon, so the picture of the contact shown before does not stay on the button.
    if (!pixmap.isNull())
        pixmap = pixmap.scaledToHeight(kPhotoSide, Qt::FastTransformation).scaledToWidth(kPhotoSide, Qt::FastTransformation);
    m_pButtonPhoto->setIcon(QIcon(pixmap));
    m_pButtonPhoto->setIconSize(pixmap.size());
}

// ---------------------------------------------------------------- create

void OvFormCreateContact::initFormForCreatPcContact(int groupId, const QString &number)
{
    setButtonStatus(true);
    setStoreChecked(true);
    clearContactItems();
    initForGroupComboBox();
    setLineEditText(m_pEditMobile, number);
    setPhotoButtonShown(true, true);
    setRingButtonsEnabled(true, true);
    selectGroupByName(groupName(groupId));
    // Must be stored before slotPcRadioButtonClicked runs below: that slot rebuilds the group box
    // and then selects the row held in m_SavedGroupIndex.
    m_SavedGroupIndex = getComboBoxCurrentIndex(m_pComboGroups);
    m_ContactStatus = StatusCreate;
    setDefaultPortrait();
    slotPcRadioButtonClicked();
    // Has to come after the slot call, which enables the radios again through
    // setButtonStatus(true).
    if (!getSimStatus())
        setRadioButtonsEnabled(false);
    showStarsAndRadios(true);
}

// Starts with no group: a freshly filled combo box stands on its first row, which is the blank
// one. Unlike the form with a group id, this one does not go through the radio slot, so it sets
// the portrait and the status itself.
void OvFormCreateContact::initFormForCreatPcContact(const QString &number)
{
    setButtonStatus(true);
    setStoreChecked(true);
    if (!getSimStatus())
        setRadioButtonsEnabled(false);
    clearContactItems();
    setLineEditText(m_pEditMobile, number);
    setPhotoButtonShown(true, true);
    setRingButtonsEnabled(true, true);
    setDefaultPortrait();
    initForGroupComboBox();
    m_ContactStatus = StatusCreate;
    showStarsAndRadios(true);
}

// Locks everything first and then opens what a SIM contact can use. The radios are enabled after
// setButtonStatus(false) so that the user can still change over to the PC store. The group box is
// emptied because creatRecord sets a group only for PC contacts.
void OvFormCreateContact::initFormForCreatSimContact()
{
    setButtonStatus(false);
    setStoreChecked(false);
    clearContactItems();
    setRadioButtonsEnabled(true);
    setSimOptionalFieldsWritable();
    clearComboBox(m_pComboGroups);
    setPhotoButtonShown(false, m_PhotoConnected);
    setRingButtonsEnabled(false, false);
    m_ContactStatus = StatusCreate;
    showStarsAndRadios(true);
}

void OvFormCreateContact::initFormForCreatSimContact(const QString &number)
{
    initFormForCreatSimContact();
    setLineEditText(m_pEditMobile, number);
    SetCtrlVisible(m_pLabelGroup, false);
    SetCtrlVisible(m_pComboGroups, false);
}

// ---------------------------------------------------------------- edit and view

void OvFormCreateContact::initFormForEditContact()
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!bean)
        return;
    const OvContactRecord record = bean->m_CurrentRecord;
    if (record.getLocation() == LOCATION_PC)
        initFormForEditPcContact(record);
    else
        initFormForEditSimContact(record);
    showStarsAndRadios(true);
}

void OvFormCreateContact::initFormForViewContact()
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!bean)
        return;
    const OvContactRecord record = bean->m_CurrentRecord;
    if (record.getLocation() == LOCATION_PC)
        initFormForViewPcContact(record);
    else
        initFormForViewSimContact(record);
    showStarsAndRadios(false);
}

void OvFormCreateContact::initFormForEditPcContact(OvContactRecord record)
{
    setStoreChecked(true);
    setButtonStatus(true);
    // setButtonStatus(true) has just enabled the radios. They are locked again because a click on
    // either one sets StatusCreate, and OK would then add a new contact instead of updating this
    // one.
    setRadioButtonsEnabled(false);
    setRingButtonsEnabled(true, true);
    initForGroupComboBox();
    readContactRecord(record);
    m_PortraitPath = record.getHeadPortraitPath();
    setPhotoButtonShown(true, true);
    m_ContactStatus = StatusEditPc;
}

void OvFormCreateContact::initFormForEditSimContact(OvContactRecord record)
{
    setStoreChecked(false);
    setButtonStatus(false);
    setRingButtonsEnabled(false, false);
    setSimOptionalFieldsWritable();
    initForGroupComboBox();
    readContactRecord(record);
    // The widgets have no place for the SIM slot, so it is remembered here and editRecord puts it
    // into the record it builds.
    m_SimSlot = int(record.getPhysicalIndex());
    m_PortraitPath = record.getHeadPortraitPath();
    setPhotoButtonShown(false, m_PhotoConnected);
    m_ContactStatus = StatusEditSim;
}

void OvFormCreateContact::initFormForViewPcContact(OvContactRecord record)
{
    setStoreChecked(true);
    setButtonStatus(false);
    initForGroupComboBox();
    readContactRecord(record);
    setPhotoButtonShown(true, false);
    // Play is offered only when the contact has a ring file; browsing is off because nothing may
    // be changed while viewing.
    setRingButtonsEnabled(false, !record.getSoundFilePath().isEmpty());
    m_ContactStatus = StatusViewPc;
}

void OvFormCreateContact::initFormForViewSimContact(OvContactRecord record)
{
    setStoreChecked(false);
    setButtonStatus(false);
    initForGroupComboBox();
    readContactRecord(record);
    setPhotoButtonShown(false, m_PhotoConnected);
    setRingButtonsEnabled(false, false);
    m_ContactStatus = StatusViewSim;
}

// Expects two things to be done already: the store radio is checked, since the length checks take
// their limits from it, and the group box is filled, since the group is selected by looking up its
// name among the rows.
void OvFormCreateContact::readContactRecord(OvContactRecord record)
{
    setLineEditText(m_pEditName, record.getContactName());
    setLineEditText(m_pEditMobile, record.getPhoneNumber());
    setLineEditText(m_pEditHome, record.getHomeNumber());
    setLineEditText(m_pEditOffice, record.getOfficeNumber());
    setLineEditText(m_pEditEmail, record.getEmail());
    if (m_pEditNotes)
        m_pEditNotes->setPlainText(record.getNotes());
    setLineEditText(m_pEditSound, record.getSoundFilePath());
    setPhotoButtonImage(record.getHeadPortraitPath());
    selectGroupByName(groupName(record.getGroupId()));
}

// ---------------------------------------------------------------- store switch

void OvFormCreateContact::slotPcRadioButtonClicked()
{
    if (m_pLabelLimitHint)
        m_pLabelLimitHint->hide();
    setButtonStatus(true);
    setStoreChecked(true);
    clearLineEdit(m_pEditEmail);
    clearLineEdit(m_pEditSound);
    initForGroupComboBox();
    setComboBoxCurrentIndex(m_pComboGroups, m_SavedGroupIndex);
    setPhotoButtonShown(true, m_PhotoConnected);
    setRingButtonsEnabled(true, true);
    m_ContactStatus = StatusCreate;
    setDefaultPortrait();
    setMobilePhoneAndNameVisibleValue();
}

void OvFormCreateContact::slotSimCardRadioButtonClicked()
{
    if (m_pLabelLimitHint)
        m_pLabelLimitHint->hide();
    // Read before the group box is cleared below, so that going back to the PC store can select
    // the same row again.
    m_SavedGroupIndex = getComboBoxCurrentIndex(m_pComboGroups);
    setButtonStatus(false);
    // The store changes before the name is written, so that the length check started by the new
    // text already uses the SIM's limit.
    setStoreChecked(false);
    setLineEditText(m_pEditName, getSimValidNameString(getLineEditText(m_pEditName)));
    for (QLineEdit *edit : {m_pEditHome, m_pEditOffice, m_pEditSound, m_pEditEmail})
        clearLineEdit(edit);
    setRadioButtonsEnabled(true);
    setSimOptionalFieldsWritable();
    setRingButtonsEnabled(true, true);
    setPhotoButtonShown(false, m_PhotoConnected);
    clearComboBox(m_pComboGroups);
    m_ContactStatus = StatusCreate;
    setMobilePhoneAndNameVisibleValue();
}

// Drops characters from the end until the service accepts the name. The service is asked each time
// instead of comparing with a fixed count, and the test for an empty string guarantees that the
// loop ends. Without a service the name comes back unchanged.
QString OvFormCreateContact::getSimValidNameString(const QString &name)
{
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    QString fitted = name;
    while (service && !fitted.isEmpty() && service->overSimNameMaxLength(fitted))
        fitted.chop(1);
    return fitted;
}

void OvFormCreateContact::slotPhonebookReady()
{
    setRadioButtonsEnabled(true);
}

void OvFormCreateContact::slotSimCardRemoved()
{
    setRadioButtonsEnabled(false);
}

// ---------------------------------------------------------------- groups

void OvFormCreateContact::initForGroupComboBox()
{
    if (!m_pComboGroups)
        return;
    m_pComboGroups->clear();
    m_pComboGroups->insertItem(0, QString());
    OvFormPhoneBook *page = classicPage();
    if (!page)
        return;
    const QMap<int, QString> groups = page->getExitGroupRecords();
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        m_pComboGroups->addItem(it.value(), it.key());
}

// Returns -1 for no group, which covers the blank row, an emptied box and a box with no current
// row.
int OvFormCreateContact::getChoseGroupID() const
{
    if (!m_pComboGroups || m_pComboGroups->currentText().isEmpty())
        return -1;
    return m_pComboGroups->currentData(Qt::UserRole).toInt();
}

// The choice is remembered as an id, not as a row or a name, because the rebuild resets the
// current row and the names may read differently afterwards. It has to be read before the box is
// refilled.
void OvFormCreateContact::translateGroupCombox()
{
    const int chosen = getChoseGroupID();
    initForGroupComboBox();
    if (m_pComboGroups)
        m_pComboGroups->setCurrentIndex(m_pComboGroups->findData(chosen, Qt::UserRole));
}

// ---------------------------------------------------------------- saving

void OvFormCreateContact::getContactRecord(OvContactRecord &record)
{
    record.setContactName(getLineEditText(m_pEditName));
    record.setPhoneNumber(getLineEditText(m_pEditMobile));
    record.setHomeNumber(getLineEditText(m_pEditHome));
    record.setOfficeNumber(getLineEditText(m_pEditOffice));
    record.setEmail(getLineEditText(m_pEditEmail));
    record.setSoundFilePath(getLineEditText(m_pEditSound));
    record.setHeadPortraitPath(m_PortraitPath);
    record.setNotes(m_pEditNotes ? m_pEditNotes->toPlainText() : QString());
}

// True means only that the service took the request, not that the contact is stored. The outcome
// is reported to slotSaveHandled.
bool OvFormCreateContact::creatRecord()
{
    OvContactRecord record;
    getContactRecord(record);
    if (getRadioButtonCheckedState(m_pRadioPc)) {
        record.setLocation(LOCATION_PC);
        record.setGroupId(getChoseGroupID());
    } else if (getRadioButtonCheckedState(m_pRadioSim)) {
        record.setLocation(LOCATION_SIM);
    }
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    return service && service->addPbRecord(record);
}

// Builds a new record from the widgets instead of changing the old one, so whatever identifies the
// contact must be added by hand.
bool OvFormCreateContact::editRecord()
{
    OvContactRecord record;
    getContactRecord(record);
    if (getRadioButtonCheckedState(m_pRadioPc)) {
        record.setGroupId(getChoseGroupID());
        record.setLocation(LOCATION_PC);
    } else if (getRadioButtonCheckedState(m_pRadioSim)) {
        record.setLocation(LOCATION_SIM);
        record.setPhysicalIndex(unsigned(m_SimSlot));
        m_SimSlot = -1;
    }
    // The ID is read from the bean at saving time, so m_CurrentRecord must still be the contact
    // this page was filled from.
    if (const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean())
        record.setID(bean->m_CurrentRecord.getID());
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    return service && service->updatePbRecord(record);
}

bool OvFormCreateContact::checkRequiredField() const
{
    return !getLineEditText(m_pEditName).isEmpty() && !getLineEditText(m_pEditMobile).isEmpty();
}

// Email is optional: an empty text or a missing field passes, and only entered text is tested
// against the email rule.
bool OvFormCreateContact::checkEmail() const
{
    const QString text = getLineEditText(m_pEditEmail);
    return !m_pEditEmail || text.isEmpty() || OvLimitChar::GetInstance()->isAcceptable(INPUT_CHECK_EMAIL, text);
}

void OvFormCreateContact::slotOkButtonClicked()
{
    if (m_SavePending)
        return;
    // Whatever the answer (OK, Esc or Close), the contact is not stored yet.
    if (!checkRequiredField()) {
        OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_PhonebookCheckRequire_str")), OvMsgBoxOk,
                                  OvMsgBoxWordingForm, OvForms::MessageBox);
        return;
    }
    if (!checkEmail()) {
        OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_PhonebookCheckEmail_str")), OvMsgBoxOk,
                                  OvMsgBoxWordingForm, OvForms::MessageBox);
        return;
    }
    // True comes back only for a viewed contact, which can be left at once. After a real save the
    // page stays until slotSaveHandled is called.
    if (saveByStatus())
        returnToPhonebook();
}

bool OvFormCreateContact::saveByStatus()
{
    if (m_ContactStatus == StatusViewPc || m_ContactStatus == StatusViewSim) {
        viewRecord();
        return true;
    }
    // Cleared before the request goes out, so that a full-store signal from an earlier attempt
    // cannot silence the message for this one.
    m_StoreFullSignalled = false;
    const bool taken = m_ContactStatus == StatusCreate ? creatRecord() : editRecord();
    if (!taken) {
        showSaveFailed();
        return false;
    }
    // The save went to the modem or to the services' store thread: the page waits for
    // its end.
    setSavingState(true);
    return false;
}

void OvFormCreateContact::showSaveFailed()
{
    // A full store has already been told by the phonebook pages.
    if (m_StoreFullSignalled)
        return;
    // A disk without room, a disk that failed to write or a database another program
    // holds is named as the reason, and the window's own notice of it is then not
    // shown as well.
    using OvSaveFailure::Kind;
    using OvSaveFailure::Reason;
    // The general wording is used when none of the three causes is recorded. The order matters:
    // with several recorded, lack of room wins over a disk error, and that over a busy database.
    QString id = QStringLiteral("Warning_PhonebookFailed_str");
    if (OvSaveFailure::FailedFor(Kind::Data, Reason::NoRoom))
        id = QStringLiteral("Warning_PhonebookNoRoom_str");
    else if (OvSaveFailure::FailedFor(Kind::Data, Reason::DiskError))
        id = QStringLiteral("Warning_PhonebookDiskError_str");
    else if (OvSaveFailure::FailedFor(Kind::Data, Reason::Busy))
        id = QStringLiteral("Warning_PhonebookBusy_str");
    OvSaveFailure::ClaimTelling(Kind::Data);
    OvFormMessageBox::Warning(GetWording(id), OvMsgBoxOk, OvMsgBoxWordingForm, OvForms::MessageBox);
}

void OvFormCreateContact::slotStoreFull()
{
    m_StoreFullSignalled = true;
}

// m_SavePending does three jobs: it stops a second OK, it stops Cancel from leaving in the middle
// of a save, and it tells slotSaveHandled that a result belongs to this page.
void OvFormCreateContact::setSavingState(bool saving)
{
    m_SavePending = saving;
    SetCtrlEnabled(m_pButtonOk, !saving);
    setCursor(saving ? Qt::BusyCursor : Qt::ArrowCursor);
}

void OvFormCreateContact::slotSaveHandled()
{
    const OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    // The signal reports record handling in general, so a result is ignored unless this page is
    // waiting and the operation was an add or an update.
    if (!m_SavePending || !bean ||
        (bean->m_HandlingOperation != PB_HANDLING_ADD && bean->m_HandlingOperation != PB_HANDLING_UPDATE))
        return;
    setSavingState(false);
    if (bean->m_HandlingSucceeded)
        returnToPhonebook();
    else
        showSaveFailed();
}

void OvFormCreateContact::returnToPhonebook()
{
    OvFormPhonebookModule *page = module();
    if (!page)
        return;
    if (m_RecordMode == ListMode)
        page->slotToPhonebookListModeForm();
    else
        page->slotToPhonebookForm();
}

void OvFormCreateContact::slotCancelButtonClicked()
{
    if (m_SavePending)
        return;
    if (m_PreviousSmsBox == kNoSmsBox) {
        returnToPhonebook();
        return;
    }
    // The box is copied and the marker reset before any page changes, so the next Cancel goes to
    // the phonebook unless a box is set again.
    const SMS_BOX_TYPE box = m_PreviousSmsBox;
    m_PreviousSmsBox = kNoSmsBox;
    // The phonebook module is put back on its main page first; otherwise it would still show this
    // form when the user next opens the phonebook.
    if (OvFormPhonebookModule *page = module())
        page->slotToPhonebookForm();
    if (auto *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main)))
        main->slotSmsButtonClicked();
    auto *sms = qobject_cast<OvFormSms *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Sms));
    if (sms && sms->getCurrentSmsDisplayMode() == 0)
        sms->ShowInfoSMSBoxClicked(box);
}

void OvFormCreateContact::setNewContactPrivousState(SMS_BOX_TYPE box)
{
    m_PreviousSmsBox = box;
}

// ---------------------------------------------------------------- limits

int OvFormCreateContact::getPhoneNameMaxLength(PhoneBook_Save_Position position)
{
    if (position == SavePositionPc)
        return OvContactEditRules::pcLimit(configured("PhoneNameLimitLengthInPC"), kPcNameDefault);
    if (position != SavePositionSim)
        return 0;
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    return OvContactEditRules::simLimit(configured("PhoneNameLimitLengthInSimCard"),
                                        service ? service->getPhoneNamMaxLengthInSimCard() : 0);
}

int OvFormCreateContact::getPhoneNumberMaxLength(PhoneBook_Save_Position position, PhoneNumType kind)
{
    if (position == SavePositionPc)
        return OvContactEditRules::pcLimit(configured("PhoneNumberLimitLengthInPC"), kPcNumberDefault);
    if (position != SavePositionSim)
        return 0;
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    return OvContactEditRules::simLimit(configured("PhoneNumberLimitLengthInSimCard"),
                                        service ? service->getPhoneNumberMaxLengthInSim(kind) : 0);
}

int OvFormCreateContact::getEmaiMaxLength(PhoneBook_Save_Position position)
{
    if (position == SavePositionPc)
        return OvContactEditRules::pcLimit(configured("EmailLimitLengthInPC"), kPcEmailDefault);
    if (position != SavePositionSim)
        return 0;
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    return OvContactEditRules::simLimit(configured("EmailLimitLengthInSim"),
                                        service ? service->getEmailMaxLengthInSim() : 0);
}

// Differs from fieldPosition only when neither radio is checked: the name is then held to the SIM
// limit, whereas numbers and email use the PC limit.
OvFormCreateContact::PhoneBook_Save_Position OvFormCreateContact::namePosition() const
{
    const bool pc = getRadioButtonCheckedState(m_pRadioPc);
    const bool sim = getRadioButtonCheckedState(m_pRadioSim);
    return (sim || !pc) ? SavePositionSim : SavePositionPc;
}

OvFormCreateContact::PhoneBook_Save_Position OvFormCreateContact::fieldPosition() const
{
    return getRadioButtonCheckedState(m_pRadioSim) ? SavePositionSim : SavePositionPc;
}

// Whether the name is too long is decided by the service and not by counting characters here, so
// without a service no limit is applied.
void OvFormCreateContact::slotValidateNameLength(const QString &text)
{
    OvServicePhonebookInterface *service = getServicePhoneBookInterface();
    if (!service || !m_pEditName)
        return;
    const int max = getPhoneNameMaxLength(namePosition());
    // Each cut changes the text again, which checks again, until the name fits.
    if (!service->checkPhoneNameLengthIsExceedCertainLength(text, max))
        return;
    if (namePosition() == SavePositionSim)
        showSimLimit("CreateContact_SimNameLimit_str", max);
    m_pEditName->setText(text.left(text.size() - 1));
}

// Cuts one character per call; setText emits textChanged, which comes back here with the shorter
// text. With a limit of 20, a pasted number of 23 digits shrinks to 22, 21 and 20, where the size
// test ends the chain. Digits are lost at the end even if the paste went into the middle.
void OvFormCreateContact::phoneNumTextChanged(QLineEdit *edit, const QString &text, PhoneNumType kind)
{
    if (!edit)
        return;
    const int max = getPhoneNumberMaxLength(fieldPosition(), kind);
    // A limit of 0 means that no limit is known, so the number is left alone.
    if (max == 0 || max >= text.size())
        return;
    if (fieldPosition() == SavePositionSim)
        showSimLimit("CreateContact_SimNumberLimit_str", max);
    edit->setText(text.left(text.size() - 1));
}

void OvFormCreateContact::slotValidateNumberLength(const QString &text)
{
    phoneNumTextChanged(m_pEditMobile, text, MobileNumber);
}

void OvFormCreateContact::slotValidateHomeNumberLength(const QString &text)
{
    phoneNumTextChanged(m_pEditHome, text, HomeNumber);
}

void OvFormCreateContact::slotValidateOfficeNumberLength(const QString &text)
{
    phoneNumTextChanged(m_pEditOffice, text, OfficeNumber);
}

void OvFormCreateContact::slotValidateEmailLength(const QString &text)
{
    if (!m_pEditEmail)
        return;
    const int max = getEmaiMaxLength(fieldPosition());
    if (text.toUtf8().size() > max)
        m_pEditEmail->setText(text.left(max));
}

void OvFormCreateContact::slotValidateNotesLength()
{
    if (!m_pEditNotes)
        return;
    // Measured in UTF-8 bytes because the limit is in bytes: 85 three-byte characters make 255 and
    // pass, 86 make 258 and are cut.
    const QString text = m_pEditNotes->toPlainText();
    if (text.toUtf8().size() <= kNotesMaxBytes)
        return;
    // Setting the text emits textChanged and enters this slot again; that inner call returns at
    // the size test once the text fits.
    m_pEditNotes->setPlainText(OvContactEditRules::utf8Prefix(text, kNotesMaxBytes));
    // setPlainText puts the cursor at the start, so without this the next typed character would
    // land in front of the notes.
    m_pEditNotes->moveCursor(QTextCursor::End);
}

// ---------------------------------------------------------------- ring file and portrait

void OvFormCreateContact::slotSoundScanButtonClicked()
{
    const QString folder = OvGlobalEnv::GetCofigAbsolutePath() + QDir::separator() + QStringLiteral("Sound") +
                           QDir::separator();
    const QString file =
        OvFileDialogFolder::chooseFile(this, QStringLiteral("open"), folder, QStringLiteral("Sound(*.wav)"), false);
    // An empty result means no file was chosen, and the ring file already entered is kept.
    if (!file.isEmpty())
        setLineEditText(m_pEditSound, file);
}

void OvFormCreateContact::slotSoundPlayButtonClicked()
{
    auto *setting = dynamic_cast<OvServiceSystemSettingInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServiceSystemSetting));
    if (setting)
        setting->playAlertSound(getLineEditText(m_pEditSound));
}

// Opens the portrait page first and then has it prepare itself. The slot is named by a string, so
// renaming InitForm would not be noticed by the compiler.
void OvFormCreateContact::slotPhotoButtonClicked()
{
    if (OvFormPhonebookModule *page = module())
        page->slotToPbPhoto();
    OvCallFormSlot(OvForms::PbPhoto, "InitForm");
}
