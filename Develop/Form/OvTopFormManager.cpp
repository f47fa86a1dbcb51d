// Form cache, object-name table and the base table's creation step.
#include "OvTopFormManager.h"

#include "FormCall/OvFormCall.h"
#include "FormCall/OvFormCallLog.h"
#include "FormCall/OvFormCallModule.h"
#include "FormCall/OvFormStk.h"
#include "FormCall/OvFormUssdEdit.h"
#include "FormCall/OvFormUssdModule.h"
#include "FormCall/OvFormUssdSend.h"
#include "FormConnect/OvFormApnSetting.h"
#include "FormConnect/OvFormChangePin.h"
#include "FormConnect/OvFormConnect.h"
#include "FormConnect/OvFormConnectIPV4V6.h"
#include "FormConnect/OvFormConnectLog.h"
#include "FormConnect/OvFormConnectModule.h"
#include "FormConnect/OvFormConnectSetting.h"
#include "FormConnect/OvFormInputLockNetCode.h"
#include "FormConnect/OvFormInputPin.h"
#include "FormConnect/OvFormInputPuk.h"
#include "FormConnect/OvFormNetworkSetting.h"
#include "FormConnect/OvFormSearchNetwork.h"
#include "FormConnect/OvFormSearchResult.h"
#include "FormCall/OvFormCallRecord.h"
#include "FormCall/OvFormCallRecordView.h"
#include "FormData/OvFormConnectDataGraph.h"
#include "FormData/OvFormDataLimitSetting.h"
#include "FormData/OvFormDataModule.h"
#include "FormSetting/OvFormAlertSetting.h"
#include "FormSetting/OvFormCallSetting.h"
#include "FormSetting/OvFormDiagnose.h"
#include "FormSetting/OvFormLanguageChange.h"
#include "FormSetting/OvFormSecuritySetting.h"
#include "FormSetting/OvFormSetting.h"
#include "FormSetting/OvFormSettingModule.h"
#include "FormSetting/OvFormSystemSetting.h"
#include "FormSetting/OvFormUpdateSetting.h"
#include "FormSetting/OvFormSmsSetting.h"
#include "FormSms/OvFormNewSmsBox.h"
#include "FormSms/OvFormSms.h"
#include "FormSms/OvFormSmsCapacity.h"
#include "FormSms/OvFormSmsBox.h"
#include "FormSms/OvFormSmsChat.h"
#include "FormSms/OvFormSmsChatSession.h"
#include "FormSms/OvFormSmsCount.h"
#include "FormSms/OvFormSmsMasterplate.h"
#include "FormSms/OvFormSmsRead.h"
#include "FormSms/OvFormSmsSimList.h"
#include "FormSmall/OvFormAbout.h"
#include "FormSmall/OvFormEasterEgg.h"
#include "FormSmall/OvFormGuideBox.h"
#include "FormMain/OvFormConnectStatus.h"
#include "FormMain/OvFormDeviceStatus.h"
#include "FormMain/OvFormMain.h"
#include "FormMain/OvSystemTrayIcon.h"
#include "FormPhoneBook/OvFormContactCapacity.h"
#include "FormPhoneBook/OvFormCreateContact.h"
#include "FormPhoneBook/OvFormPbPhoto.h"
#include "FormPhoneBook/OvFormPbPhotoDefault.h"
#include "FormPhoneBook/OvFormPbPhotoOption.h"
#include "FormPhoneBook/OvFormPhoneBook.h"
#include "FormPhoneBook/OvFormPhoneBookListMode.h"
#include "FormPhoneBook/OvFormPhonebookGroup.h"
#include "FormPhoneBook/OvFormPhonebookModule.h"
#include "FormPhoneBook/OvFormProgress.h"
#include "FormPhoneBook/OvFormSelectContact.h"
#include "FormSmall/OvFormHome.h"
#include "FormSmall/OvFormMiniMain.h"
#include "FormSmall/OvFormSmsWeb.h"
#include "FormSmall/OvFormUpdateHttpRequest.h"
#include "FormSmall/OvFormWelcome.h"
#include "OvFormInputMsgBox.h"
#include "OvFormMessageBox.h"
#include "OvFormPlaceholder.h"
#include "OvFormTable.h"
#include "OvFormToolbar.h"
#include "OvLog.h"

#include <QPointer>

#include <utility>

// One table shared by all managers because it is static. It stays empty until CreateFormNameHash
// fills it, and a name asked for earlier is logged as unknown.
QHash<FormNameId, QString> OvTopFormManager::m_hashFormName;

namespace {

const QString kTopFormManagerSourceFile = QStringLiteral("Develop/Form/OvTopFormManager");
// Line numbers of the not-implemented records, as the registry has always written them.
constexpr int kNoFormLine = 152;
constexpr int kUnknownFormLine = 299;
constexpr int kUnknownNameLine = 400;

} // namespace

OvTopFormManager::OvTopFormManager(QObject *parent)
    : QObject(parent)
{
}

// Releases the cache only: forms live until the program ends.
OvTopFormManager::~OvTopFormManager() = default;

// Forwards to GetFormManager, so the choice of the registry object is made in that one function
// and callers here follow it.
OvTopFormManager *OvTopFormManager::GetInstance()
{
    return GetFormManager();
}

// Has to run before GetFormObjName can find a name; nothing in the constructor fills the table.
void OvTopFormManager::InitFormName()
{
    GetFormManager()->CreateFormNameHash();
}

void OvTopFormManager::CreateFormNameHash()
{
    // Assigns the whole table rather than adding to it, so a second call replaces the names and
    // leaves no stale ones.
    m_hashFormName = OvFormTable::objectNames();
}

// An unknown id is not fatal: it is logged and gives an empty string, so the caller has to cope
// with an empty object name.
QString OvTopFormManager::GetFormObjName(FormNameId id)
{
    const auto found = m_hashFormName.constFind(id);
    if (found == m_hashFormName.constEnd()) {
        OvWriteNotImplementLog(kTopFormManagerSourceFile, kUnknownNameLine, QString::number(id));
        return {};
    }
    return *found;
}

// Makes a form on the first request for its id and returns that same object afterwards. The result
// is null for an id that has no form, so callers check it.
OvFormBase *OvTopFormManager::GetOvForm(FormId id)
{
    // An iterator is used because a stored null and an absent id mean different things: the first
    // was tried and has no form, the second has yet to be tried.
    const auto found = m_hashForm.constFind(id);
    if (found != m_hashForm.constEnd())
        return *found;
    OvFormBase *form = CreateForm(id);
    // A null result is stored too, so a second GetOvForm for the same bad id returns null without
    // another log record. The entry appears only after the constructor has returned, so a form's
    // constructor must not request its own id here, or creation would recurse.
    m_hashForm.insert(id, form);
    // The hash keeps no order, so this list records the order of creation for resetForTests. A
    // form requested inside another form's constructor lands in the list before that other form.
    if (form)
        m_madeForms.append(form);
    return form;
}

// Makes a new object on every call and records it nowhere; GetOvForm adds the caching, while
// GetDeletableForm hands the object straight to its caller.
OvFormBase *OvTopFormManager::CreateForm(FormId id)
{
    // Id 1 is answered before the table is consulted, which gives it a record line of its own,
    // 152, instead of the 299 used for ids the table lacks.
    if (id == 1) {
        OvWriteNotImplementLog(kTopFormManagerSourceFile, kNoFormLine, QString::number(id));
        return nullptr;
    }
    // The table decides which ids exist. An id without an entry never reaches the switch, so a new
    // form needs its table entry as well as a case below.
    const auto entry = OvFormTable::entry(id);
    if (!entry) {
        OvWriteNotImplementLog(kTopFormManagerSourceFile, kUnknownFormLine, QString::number(id));
        return nullptr;
    }
    switch (id) {
    // Three ids share one class but not one object: the cache is keyed by id, so GetOvForm keeps a
    // separate message box for each of them.
    case OvForms::MessageBox:
    case OvForms::MessageBoxNewSms:
    case OvForms::MessageBoxSentReport:
        return new OvFormMessageBox(nullptr);
    case OvForms::InputMsgBox:
        return new OvFormInputMsgBox(nullptr);
    case OvForms::Toolbar:
        return new OvFormToolbar(nullptr, OvForms::kToolbarNameId);
    case OvForms::InputPin:
        return new OvFormInputPin;
    case OvForms::InputPuk:
        return new OvFormInputPuk;
    case OvForms::InputLockNetCode:
        return new OvFormInputLockNetCode;
    case OvForms::ChangePin:
        return new OvFormChangePin;
    case OvForms::Main:
        // Runs before every construction of the main form, not just the first. Through GetOvForm
        // that means once, until resetForTests empties the cache; each GetDeletableForm call for
        // this id would run it again.
        OvSystemTrayIcon::installOnMainWindows();
        return new OvFormMain(nullptr);
    case OvForms::Connect:
        return new OvFormConnect;
    case OvForms::DeviceStatus:
        return new OvFormDeviceStatus(nullptr);
    case OvForms::ConnectStatus:
        return new OvFormConnectStatus(nullptr);
    case OvForms::ConnectLog:
        return new OvFormConnectLog;
    case OvForms::ConnectModule:
        return new OvFormConnectModule;
    case OvForms::ConnectSetting:
        return new OvFormConnectSetting;
    case OvForms::ApnSetting:
        return new OvFormApnSetting;
    case OvForms::ConnectIPV4V6:
        return new OvFormConnectIPV4V6;
    case OvForms::Home:
        return new OvFormHome(nullptr);
    case OvForms::EasterEgg:
        return new OvFormEasterEgg(nullptr);
    case OvForms::MiniMain:
        return new OvFormMiniMain(nullptr);
    case OvForms::SmsWeb:
        return new OvFormSmsWeb(nullptr);
    case OvForms::GuideBox:
        return new OvFormGuideBox(nullptr);
    case OvForms::UpdateHttpRequest:
        return new OvFormUpdateHttpRequest(nullptr);
    case OvForms::Welcome:
        return new OvFormWelcome(nullptr);
    case OvForms::About:
        return new OvFormAbout(nullptr);
    case OvForms::ConnectDataGraph:
        return new OvFormConnectDataGraph(nullptr);
    case OvForms::DataModule:
        return new OvFormDataModule(nullptr);
    case OvForms::DataLimitSetting:
        return new OvFormDataLimitSetting(nullptr);
    case OvForms::Setting:
        return new OvFormSetting(nullptr);
    case OvForms::SettingModule:
        return new OvFormSettingModule(nullptr);
    case OvForms::LanguageChange:
        return new OvFormLanguageChange(nullptr);
    case OvForms::NetworkSetting:
        return new OvFormNetworkSetting(nullptr);
    case OvForms::SearchNetwork:
        return new OvFormSearchNetwork(nullptr);
    case OvForms::SearchResult:
        return new OvFormSearchResult(nullptr);
    case OvForms::SecuritySetting:
        return new OvFormSecuritySetting(nullptr);
    case OvForms::SystemSetting:
        return new OvFormSystemSetting(nullptr);
    case OvForms::AlertSetting:
        return new OvFormAlertSetting(nullptr);
    case OvForms::UpdateSetting:
        return new OvFormUpdateSetting(nullptr);
    case OvForms::SmsSetting:
        return new OvFormSmsSetting(nullptr);
    case OvForms::Stk:
        return new OvFormStk(nullptr);
    case OvForms::UssdModule:
        return new OvFormUssdModule(nullptr);
    case OvForms::UssdSend:
        return new OvFormUssdSend(nullptr);
    case OvForms::UssdEdit:
        return new OvFormUssdEdit(nullptr);
    case OvForms::CallSetting:
        return new OvFormCallSetting(nullptr);
    case OvForms::Diagnose:
        return new OvFormDiagnose(nullptr);
    case OvForms::Sms:
        return new OvFormSms(nullptr);
    case OvForms::SmsMasterplate:
        return new OvFormSmsMasterplate(nullptr);
    case OvForms::SmsBox:
        return new OvFormSmsBox(nullptr);
    case OvForms::SmsCount:
        return new OvFormSmsCount(nullptr);
    case OvForms::SmsChat:
        return new OvFormSmsChat(nullptr);
    case OvForms::SmsChatSession:
        return new OvFormSmsChatSession(nullptr);
    case OvForms::SmsSimList:
        return new OvFormSmsSimList(nullptr);
    case OvForms::NewSmsBox:
        return new OvFormNewSmsBox(nullptr);
    case OvForms::SmsRead:
        return new OvFormSmsRead(nullptr);
    case OvForms::SmsCapacity:
        return new OvFormSmsCapacity(nullptr);
    case OvForms::SelectContact:
        return new OvFormSelectContact(nullptr);
    case OvForms::PhonebookModule:
        return new OvFormPhonebookModule(nullptr);
    case OvForms::PhoneBook:
        return new OvFormPhoneBook(nullptr);
    case OvForms::Progress:
        return new OvFormProgress(nullptr);
    case OvForms::ContactCapacity:
        return new OvFormContactCapacity(nullptr);
    case OvForms::PhonebookGroup:
        return new OvFormPhonebookGroup(nullptr);
    case OvForms::PhoneBookListMode:
        return new OvFormPhoneBookListMode(nullptr);
    case OvForms::CreateContact:
        return new OvFormCreateContact(nullptr);
    case OvForms::PbPhoto:
        return new OvFormPbPhoto(nullptr);
    case OvForms::PbPhotoDefault:
        return new OvFormPbPhotoDefault(nullptr);
    case OvForms::PbPhotoOption:
        return new OvFormPbPhotoOption(nullptr);
    case OvForms::CallModule:
        return new OvFormCallModule(nullptr);
    case OvForms::Call:
        return new OvFormCall(nullptr);
    case OvForms::CallLog:
        return new OvFormCallLog(nullptr);
    case OvForms::CallRecord:
        return new OvFormCallRecord(nullptr);
    case OvForms::CallRecordView:
        return new OvFormCallRecordView(nullptr);
    // Taken by ids that have a table entry but no case above. The entry supplies the class name
    // and name id, so giving such a form its real class means adding a case, with the table lookup
    // unchanged.
    default:
        // Forms of later parts of the program: their .ui file, nothing more yet.
        return new OvFormPlaceholder(QString::fromLatin1(entry->className), entry->nameId);
    }
}

// Returns a fresh form on each call, or null for an id without one. The caller owns it and gives
// it back through DeleteForm: it is in neither the cache nor the list of made forms, so the
// closing functions below do not reach it and resetForTests does not delete it.
OvFormBase *OvTopFormManager::GetDeletableForm(FormId id)
{
    return CreateForm(id);
}

// Accepts a form from either source. One made by GetDeletableForm is deleted, while one from
// GetOvForm is left alone, because the cache would otherwise keep handing out a dangling pointer.
void OvTopFormManager::DeleteForm(OvFormBase *form)
{
    if (!form)
        return;
    // The cache is keyed by id and only the pointer is known here, so the values are searched one
    // by one. Two forms of the same id are told apart this way, since the object is compared and
    // not its id.
    for (OvFormBase *cached : std::as_const(m_hashForm))
        if (cached == form)
            return;
    // The deletion is immediate, not deferred as with deleteLater, so no method of the form may
    // still be running and the caller's pointer is dead afterwards.
    delete form;
}

// Stops at the first cached form that refuses, so the forms after it are not asked. The hash has
// no fixed order, so a form cannot count on being asked before another. With no forms cached the
// answer is true.
bool OvTopFormManager::QueryFormShouldClose()
{
    // Null entries stand for ids without a form and are skipped. A form's answer must not lead to
    // the first GetOvForm of a new id, because that insert changes the hash while this loop walks
    // it.
    for (OvFormBase *form : std::as_const(m_hashForm))
        if (form && !form->formShouldClose())
            return false;
    return true;
}

// Tells every cached form to close without asking again; the question belongs to
// QueryFormShouldClose. The forms stay in the cache and are not deleted here. As in that loop, no
// new id may enter the cache meanwhile.
void OvTopFormManager::DoFormClose()
{
    for (OvFormBase *form : std::as_const(m_hashForm))
        if (form)
            form->DoFormClose();
}

// Brings the registry back to its empty state, so the next GetOvForm of any id builds a new form.
// Pointers obtained from GetOvForm before this call must not be used after it.
void OvTopFormManager::resetForTests()
{
    // Out of their containers first, while every form is whole: a container that
    // loses a page shows the next one, which must not be a form half deleted. Then
    // hidden, and deleted newest first.
    m_hashForm.clear();
    // The list is moved to a local and the member left empty, so the loops walk a list that
    // nothing else changes. Each QPointer turns null when its form is destroyed, which covers
    // forms already deleted elsewhere.
    const QList<QPointer<OvFormBase>> forms = std::exchange(m_madeForms, {});
    for (const QPointer<OvFormBase> &form : forms)
        if (form && form->parentWidget())
            form->setParent(nullptr);
    for (const QPointer<OvFormBase> &form : forms)
        if (form)
            form->hide();
    // With forms made in the order A, B, C this deletes C, B, A. If deleting C also destroys B,
    // the pointer to B is null by its turn and deleting null does nothing.
    for (auto form = forms.crbegin(); form != forms.crend(); ++form)
        delete form->data();
    // Names are gone as well, so InitFormName has to run again before GetFormObjName finds any.
    m_hashFormName.clear();
}
