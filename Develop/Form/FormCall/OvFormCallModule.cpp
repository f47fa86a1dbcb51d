// The call page of the main window (see the header).
#include "OvFormCallModule.h"

#include "FormCall/OvFormCall.h"
#include "FormCall/OvFormCallRecord.h"
#include "FormCall/OvFormCallRecordView.h"
#include "FormMain/OvFormMain.h"
#include "OvFormSlotByName.h"
#include "OvSubPages.h"
#include "OvTopFormManager.h"

#include <QStackedWidget>

namespace {

// Object-name id of "CallModuleForm".
constexpr FormNameId kCallModuleNameId = 38;

OvFormBase *form(int formId)
{
    return OvTopFormManager::GetInstance()->GetOvForm(formId);
}

} // namespace

OvFormCallModule::OvFormCallModule(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kCallModuleNameId));
}

OvFormCallModule::~OvFormCallModule() { OvSubPages::release(m_pStack); }

void OvFormCallModule::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormCallModule"),
                       QStringLiteral("OvFormCallModule::GenerateFormCtrl load ui file failed"));
}

void OvFormCallModule::bindFormCtrlToWidget()
{
    m_pStack = child<QStackedWidget>("stackedWidgetCall");
}

void OvFormCallModule::initFormCtrl()
{
    initCallStackedForm();
}

// Only the dial pad is built with the page: the call log, its detail view and the
// number picker are built when first shown, so the first incoming call, which
// brings the page up, does not wait for pages it does not show.
void OvFormCallModule::initCallStackedForm()
{
    addStackedWidgetSubForm(OvForms::Call);
    if (m_pStack) {
        if (OvFormBase *dialPad = form(OvForms::Call); dialPad && m_pStack->indexOf(dialPad) >= 0)
            m_pStack->setCurrentWidget(dialPad);
    }
}

void OvFormCallModule::addStackedWidgetSubForm(int formId)
{
    OvSubPages::add(m_pStack, formId);
}

void OvFormCallModule::translateFormCtrl()
{
    if (OvFormBase *shown = form(m_CurrentFormId))
        shown->translateFormCtrl();
}

void OvFormCallModule::selectCallSubForm(int formId)
{
    if (!m_pStack)
        return;
    // A page the registry did not give is not in the stack: the shown one stays, and
    // so does the id that decides which page a language change translates.
    OvFormBase *page = form(formId);
    if (page && m_pStack->indexOf(page) < 0)
        page = OvSubPages::add(m_pStack, formId);
    if (!page || m_pStack->indexOf(page) < 0)
        return;
    m_pStack->setCurrentWidget(page);
    m_CurrentFormId = formId;
}

void OvFormCallModule::slotToVoiceCall() { selectCallSubForm(OvForms::Call); }

void OvFormCallModule::slotToCallLog()
{
    selectCallSubForm(OvForms::CallRecord);
    if (auto *history = qobject_cast<OvFormCallRecord *>(form(OvForms::CallRecord)))
        history->loadRecordInfoByCurRecordType();
    if (auto *main = qobject_cast<OvFormMain *>(GetFormManager()->GetCachedForm(OvForms::Main)))
        main->setMissCallButtonStatus();
}

void OvFormCallModule::slotToSelectNumber() { selectCallSubForm(OvForms::SelectContactForCall); }

void OvFormCallModule::slotToRecordDetailView(QString strName, QString strNumber)
{
    selectCallSubForm(OvForms::CallRecordView);
    if (auto *detail = qobject_cast<OvFormCallRecordView *>(form(OvForms::CallRecordView)))
        detail->initRecordViewListData(strName, strNumber);
}

void OvFormCallModule::slotCreateVoiceCallButtonClicked(QString strNumber)
{
    slotToVoiceCall();
    if (auto *dialPad = qobject_cast<OvFormCall *>(form(OvForms::Call)))
        dialPad->initVoiceCallPhoneNumber(strNumber);
}
