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
#include "FormWeb/OvFormSmsWeb.h"
#include "FormSmall/OvFormUpdateHttpRequest.h"
#include "FormSmall/OvFormWelcome.h"
#include "OvFormInputMsgBox.h"
#include "OvFormMessageBox.h"
#include "OvFormTable.h"
#include "OvFormToolbar.h"
#include "OvLog.h"

#include <QPointer>

#include <algorithm>
#include <iterator>
#include <utility>

// Hands out the program's form objects by id and the widget object names by name id. GetOvForm
// answers from m_hashForm or goes through the virtual CreateForm, which checks the id against
// OvFormTable and then runs the matching row of kFormFactories. GetDeletableForm uses the same
// creation step but leaves the result out of the cache, and DeleteForm takes such objects back.
// The two close methods walk the cached forms only. The name table is static, so it is shared by
// all registry objects, and it must be filled through InitFormName before the first lookup.
QHash<FormNameId, QString> OvTopFormManager::m_hashFormName;

namespace {

// Written into the log records as plain text; it is not derived from the file's real location, so
// moving the file leaves the records unchanged.
const QString kTopFormManagerSourceFile = QStringLiteral("Develop/Form/OvTopFormManager");
// Line numbers of the not-implemented records, as the registry has always written them.
constexpr int kNoFormLine = 152;
// Used for two cases in CreateForm, an id without a table row and a table row without a factory,
// so the record alone does not tell them apart.
constexpr int kUnknownFormLine = 299;
constexpr int kUnknownNameLine = 400;

// How each form of the base table is made; ids without a row have no form.
using FormFactory = OvFormBase *(*)();
// A lambda without captures converts to a plain function pointer, so the table holds only ids and
// pointers and no form is built until its row is called. The search takes the first match, so a
// second row for the same id would never run. Several ids may share a class: the three message box
// ids get three separate objects in the cache. A new form needs a row here and one in OvFormTable,
// because CreateForm checks that table first.
const std::pair<FormId, FormFactory> kFormFactories[] = {
    {OvForms::MessageBox, []() -> OvFormBase * { return new OvFormMessageBox(nullptr); }},
    {OvForms::MessageBoxNewSms, []() -> OvFormBase * { return new OvFormMessageBox(nullptr); }},
    {OvForms::MessageBoxSentReport, []() -> OvFormBase * { return new OvFormMessageBox(nullptr); }},
    {OvForms::InputMsgBox, []() -> OvFormBase * { return new OvFormInputMsgBox(nullptr); }},
    {OvForms::Toolbar, []() -> OvFormBase * { return new OvFormToolbar(nullptr, OvForms::kToolbarNameId); }},
    {OvForms::InputPin, []() -> OvFormBase * { return new OvFormInputPin; }},
    {OvForms::InputPuk, []() -> OvFormBase * { return new OvFormInputPuk; }},
    {OvForms::InputLockNetCode, []() -> OvFormBase * { return new OvFormInputLockNetCode; }},
    {OvForms::ChangePin, []() -> OvFormBase * { return new OvFormChangePin; }},
    {OvForms::Main, []() -> OvFormBase * {
         // Runs before the main form's constructor, on every call of this row: once for the cached
         // form, and again for each GetDeletableForm of the same id.
         OvSystemTrayIcon::installOnMainWindows();
         return new OvFormMain(nullptr);
     }},
    {OvForms::Connect, []() -> OvFormBase * { return new OvFormConnect; }},
    {OvForms::DeviceStatus, []() -> OvFormBase * { return new OvFormDeviceStatus(nullptr); }},
    {OvForms::ConnectStatus, []() -> OvFormBase * { return new OvFormConnectStatus(nullptr); }},
    {OvForms::ConnectLog, []() -> OvFormBase * { return new OvFormConnectLog; }},
    {OvForms::ConnectModule, []() -> OvFormBase * { return new OvFormConnectModule; }},
    {OvForms::ConnectSetting, []() -> OvFormBase * { return new OvFormConnectSetting; }},
    {OvForms::ApnSetting, []() -> OvFormBase * { return new OvFormApnSetting; }},
    {OvForms::ConnectIPV4V6, []() -> OvFormBase * { return new OvFormConnectIPV4V6; }},
    {OvForms::Home, []() -> OvFormBase * { return new OvFormHome(nullptr); }},
    {OvForms::EasterEgg, []() -> OvFormBase * { return new OvFormEasterEgg(nullptr); }},
    {OvForms::MiniMain, []() -> OvFormBase * { return new OvFormMiniMain(nullptr); }},
    {OvForms::SmsWeb, []() -> OvFormBase * { return new OvFormSmsWeb(nullptr); }},
    {OvForms::GuideBox, []() -> OvFormBase * { return new OvFormGuideBox(nullptr); }},
    {OvForms::UpdateHttpRequest, []() -> OvFormBase * { return new OvFormUpdateHttpRequest(nullptr); }},
    {OvForms::Welcome, []() -> OvFormBase * { return new OvFormWelcome(nullptr); }},
    {OvForms::About, []() -> OvFormBase * { return new OvFormAbout(nullptr); }},
    {OvForms::ConnectDataGraph, []() -> OvFormBase * { return new OvFormConnectDataGraph(nullptr); }},
    {OvForms::DataModule, []() -> OvFormBase * { return new OvFormDataModule(nullptr); }},
    {OvForms::DataLimitSetting, []() -> OvFormBase * { return new OvFormDataLimitSetting(nullptr); }},
    {OvForms::Setting, []() -> OvFormBase * { return new OvFormSetting(nullptr); }},
    {OvForms::SettingModule, []() -> OvFormBase * { return new OvFormSettingModule(nullptr); }},
    {OvForms::LanguageChange, []() -> OvFormBase * { return new OvFormLanguageChange(nullptr); }},
    {OvForms::NetworkSetting, []() -> OvFormBase * { return new OvFormNetworkSetting(nullptr); }},
    {OvForms::SearchNetwork, []() -> OvFormBase * { return new OvFormSearchNetwork(nullptr); }},
    {OvForms::SearchResult, []() -> OvFormBase * { return new OvFormSearchResult(nullptr); }},
    {OvForms::SecuritySetting, []() -> OvFormBase * { return new OvFormSecuritySetting(nullptr); }},
    {OvForms::SystemSetting, []() -> OvFormBase * { return new OvFormSystemSetting(nullptr); }},
    {OvForms::AlertSetting, []() -> OvFormBase * { return new OvFormAlertSetting(nullptr); }},
    {OvForms::UpdateSetting, []() -> OvFormBase * { return new OvFormUpdateSetting(nullptr); }},
    {OvForms::SmsSetting, []() -> OvFormBase * { return new OvFormSmsSetting(nullptr); }},
    {OvForms::Stk, []() -> OvFormBase * { return new OvFormStk(nullptr); }},
    {OvForms::UssdModule, []() -> OvFormBase * { return new OvFormUssdModule(nullptr); }},
    {OvForms::UssdSend, []() -> OvFormBase * { return new OvFormUssdSend(nullptr); }},
    {OvForms::UssdEdit, []() -> OvFormBase * { return new OvFormUssdEdit(nullptr); }},
    {OvForms::CallSetting, []() -> OvFormBase * { return new OvFormCallSetting(nullptr); }},
    {OvForms::Diagnose, []() -> OvFormBase * { return new OvFormDiagnose(nullptr); }},
    {OvForms::Sms, []() -> OvFormBase * { return new OvFormSms(nullptr); }},
    {OvForms::SmsMasterplate, []() -> OvFormBase * { return new OvFormSmsMasterplate(nullptr); }},
    {OvForms::SmsBox, []() -> OvFormBase * { return new OvFormSmsBox(nullptr); }},
    {OvForms::SmsCount, []() -> OvFormBase * { return new OvFormSmsCount(nullptr); }},
    {OvForms::SmsChat, []() -> OvFormBase * { return new OvFormSmsChat(nullptr); }},
    {OvForms::SmsChatSession, []() -> OvFormBase * { return new OvFormSmsChatSession(nullptr); }},
    {OvForms::SmsSimList, []() -> OvFormBase * { return new OvFormSmsSimList(nullptr); }},
    {OvForms::NewSmsBox, []() -> OvFormBase * { return new OvFormNewSmsBox(nullptr); }},
    {OvForms::SmsRead, []() -> OvFormBase * { return new OvFormSmsRead(nullptr); }},
    {OvForms::SmsCapacity, []() -> OvFormBase * { return new OvFormSmsCapacity(nullptr); }},
    {OvForms::SelectContact, []() -> OvFormBase * { return new OvFormSelectContact(nullptr); }},
    {OvForms::PhonebookModule, []() -> OvFormBase * { return new OvFormPhonebookModule(nullptr); }},
    {OvForms::PhoneBook, []() -> OvFormBase * { return new OvFormPhoneBook(nullptr); }},
    {OvForms::Progress, []() -> OvFormBase * { return new OvFormProgress(nullptr); }},
    {OvForms::ContactCapacity, []() -> OvFormBase * { return new OvFormContactCapacity(nullptr); }},
    {OvForms::PhonebookGroup, []() -> OvFormBase * { return new OvFormPhonebookGroup(nullptr); }},
    {OvForms::PhoneBookListMode, []() -> OvFormBase * { return new OvFormPhoneBookListMode(nullptr); }},
    {OvForms::CreateContact, []() -> OvFormBase * { return new OvFormCreateContact(nullptr); }},
    {OvForms::PbPhoto, []() -> OvFormBase * { return new OvFormPbPhoto(nullptr); }},
    {OvForms::PbPhotoDefault, []() -> OvFormBase * { return new OvFormPbPhotoDefault(nullptr); }},
    {OvForms::PbPhotoOption, []() -> OvFormBase * { return new OvFormPbPhotoOption(nullptr); }},
    {OvForms::CallModule, []() -> OvFormBase * { return new OvFormCallModule(nullptr); }},
    {OvForms::Call, []() -> OvFormBase * { return new OvFormCall(nullptr); }},
    {OvForms::CallLog, []() -> OvFormBase * { return new OvFormCallLog(nullptr); }},
    {OvForms::CallRecord, []() -> OvFormBase * { return new OvFormCallRecord(nullptr); }},
    {OvForms::CallRecordView, []() -> OvFormBase * { return new OvFormCallRecordView(nullptr); }},
};

} // namespace

OvTopFormManager::OvTopFormManager(QObject *parent)
    : QObject(parent)
{
}

// Releases the cache only: forms live until the program ends.
OvTopFormManager::~OvTopFormManager() = default;

// Creates nothing itself: it passes on the object from GetFormManager, so callers get the subclass
// in use and its virtual overrides.
OvTopFormManager *OvTopFormManager::GetInstance()
{
    return GetFormManager();
}

// Static entry point that still reaches the virtual method, so the registry in use decides how the
// names are filled in.
void OvTopFormManager::InitFormName()
{
    GetFormManager()->CreateFormNameHash();
}

void OvTopFormManager::CreateFormNameHash()
{
    // Replaces the whole table, so calling it again leaves no old entries behind. The member is
    // private, so an override in a subclass has to call this version to get the names stored.
    m_hashFormName = OvFormTable::objectNames();
}

// An id that is not in the table gives an empty string and one log record per call; the lookup
// adds no entry for it.
QString OvTopFormManager::GetFormObjName(FormNameId id)
{
    const auto found = m_hashFormName.constFind(id);
    if (found == m_hashFormName.constEnd()) {
        OvWriteNotImplementLog(kTopFormManagerSourceFile, kUnknownNameLine, QString::number(id));
        return {};
    }
    return *found;
}

// The registry keeps the returned form, so callers must not delete it. For example, the first
// request for Home misses, creates the form and stores it; the second finds the entry and returns
// the same pointer. The result can be null.
OvFormBase *OvTopFormManager::GetOvForm(FormId id)
{
    const auto found = m_hashForm.constFind(id);
    // A stored null counts as found too, so an id that cannot be created is logged on its first
    // request and afterwards gives null silently.
    if (found != m_hashForm.constEnd())
        return *found;
    // The id enters the cache only after its constructor has returned. A form must therefore not
    // request its own id while it is being built, or the lookup would miss again and start a
    // second creation. Requests for other ids are fine, since the iterator found above is no
    // longer used.
    OvFormBase *form = CreateForm(id);
    m_hashForm.insert(id, form);
    // Nulls stay out of this list. A form requested inside another form's constructor is appended
    // before the outer one, so the order is that of finished construction.
    if (form)
        m_madeForms.append(form);
    return form;
}

// Returns a new object on each successful call and knows nothing of the cache; storing or deleting
// the result is up to the caller. Each path that ends in null writes one log record.
OvFormBase *OvTopFormManager::CreateForm(FormId id)
{
    // This id is turned away before the table is consulted, and its record carries its own line
    // number.
    if (id == 1) {
        OvWriteNotImplementLog(kTopFormManagerSourceFile, kNoFormLine, QString::number(id));
        return nullptr;
    }
    // Only the presence of the row matters here. An id without one gives null even if a factory
    // exists for it.
    const auto entry = OvFormTable::entry(id);
    if (!entry) {
        OvWriteNotImplementLog(kTopFormManagerSourceFile, kUnknownFormLine, QString::number(id));
        return nullptr;
    }
    const auto factory = std::find_if(std::begin(kFormFactories), std::end(kFormFactories),
                                      [id](const auto &row) { return row.first == id; });
    if (factory != std::end(kFormFactories))
        return factory->second();
    // A table row without its factory: the registry and the table disagree.
    OvWriteNotImplementLog(kTopFormManagerSourceFile, kUnknownFormLine, QString::number(id));
    return nullptr;
}

// Builds a separate object even when the cache already holds a form of this id. GetCachedForm, the
// two close methods and resetForTests never see it, so the caller must hand it to DeleteForm when
// done.
OvFormBase *OvTopFormManager::GetDeletableForm(FormId id)
{
    return CreateForm(id);
}

void OvTopFormManager::DeleteForm(OvFormBase *form)
{
    if (!form)
        return;
    // Compares pointers, not ids, so a second object of a cached id can still be deleted. A cached
    // form is left alone, because deleting it would leave a dangling pointer in the hash for the
    // next GetOvForm.
    for (OvFormBase *cached : std::as_const(m_hashForm))
        if (cached == form)
            return;
    // Deletes at once rather than through the event loop, so a form must not pass itself here and
    // then go on using its members.
    delete form;
}

// Stops at the first form that refuses. The hash has no fixed order, so which forms were asked
// before the refusal can vary. With no forms cached the answer is true.
bool OvTopFormManager::QueryFormShouldClose()
{
    for (OvFormBase *form : std::as_const(m_hashForm))
        if (form && !form->formShouldClose())
            return false;
    return true;
}

// Tells the cached forms to close without asking them first; a caller that respects refusals calls
// QueryFormShouldClose beforehand. The forms are neither deleted nor dropped from the cache.
void OvTopFormManager::DoFormClose()
{
    for (OvFormBase *form : std::as_const(m_hashForm))
        if (form)
            form->DoFormClose();
}

void OvTopFormManager::resetForTests()
{
    // Out of their containers first, while every form is whole: a container that
    // loses a page shows the next one, which must not be a form half deleted. Then
    // hidden, and deleted newest first.
    m_hashForm.clear();
    // Empties the member before any form is deleted. The guarded pointers turn null when a form
    // dies along with another one, which the checks below rely on.
    const QList<QPointer<OvFormBase>> forms = std::exchange(m_madeForms, {});
    for (const QPointer<OvFormBase> &form : forms)
        if (form && form->parentWidget())
            form->setParent(nullptr);
    // Losing its parent already hides a widget, so this pass matters for forms that had none.
    for (const QPointer<OvFormBase> &form : forms)
        if (form)
            form->hide();
    // Forms made in the order A, B, C are deleted as C, B, A. One that is already gone yields
    // null, and deleting null does nothing.
    for (auto form = forms.crbegin(); form != forms.crend(); ++form)
        delete form->data();
    // Cleared last, so names can still be looked up while the forms are destroyed. InitFormName
    // must run again before new forms need their names.
    m_hashFormName.clear();
}
