// The call page of the main window (see the header).
#include "OvFormCallModule.h"

#include "FormCall/OvFormCall.h"
#include "FormMain/OvFormMain.h"
#include "OvFormSlotByName.h"
#include "OvTopFormManager.h"

#include <QStackedWidget>

namespace {

// Object-name id of "CallModuleForm".
constexpr FormNameId kObjectNameId = 38;

OvFormBase *form(int formId)
{
    return OvTopFormManager::GetInstance()->GetOvForm(formId);
}

} // namespace

OvFormCallModule::OvFormCallModule(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kObjectNameId));
}

// The sub-pages belong to the registry: they leave the stack before the page goes.
OvFormCallModule::~OvFormCallModule()
{
    if (!m_pStack)
        return;
    while (m_pStack->count() > 0) {
        QWidget *page = m_pStack->widget(0);
        m_pStack->removeWidget(page);
        page->setParent(nullptr);
    }
}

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

void OvFormCallModule::initCallStackedForm()
{
    for (int id : {OvForms::Call, OvForms::CallRecord, OvForms::SelectContactForCall, OvForms::CallRecordView})
        addStackedWidgetSubForm(id);
    if (m_pStack) {
        if (OvFormBase *dialPad = form(OvForms::Call); dialPad && m_pStack->indexOf(dialPad) >= 0)
            m_pStack->setCurrentWidget(dialPad);
    }
}

void OvFormCallModule::addStackedWidgetSubForm(int formId)
{
    OvFormBase *page = form(formId);
    if (!page)
        return;
    page->initFormUi();
    if (m_pStack)
        m_pStack->addWidget(page);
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
    if (!page || m_pStack->indexOf(page) < 0)
        return;
    m_pStack->setCurrentWidget(page);
    m_CurrentFormId = formId;
}

void OvFormCallModule::slotToVoiceCall() { selectCallSubForm(OvForms::Call); }

void OvFormCallModule::slotToCallLog()
{
    selectCallSubForm(OvForms::CallRecord);
    OvCallUnbuiltFormSlot(OvForms::CallRecord, "loadRecordInfoByCurRecordType");
    if (auto *main = qobject_cast<OvFormMain *>(GetFormManager()->GetCachedForm(OvForms::Main)))
        main->setMissCallButtonStatus();
}

void OvFormCallModule::slotToSelectNumber() { selectCallSubForm(OvForms::SelectContactForCall); }

void OvFormCallModule::slotToRecordDetailView(QString strName, QString strNumber)
{
    selectCallSubForm(OvForms::CallRecordView);
    OvCallUnbuiltFormSlot(OvForms::CallRecordView, "initRecordViewListData", Q_ARG(QString, strName),
                          Q_ARG(QString, strNumber));
}

void OvFormCallModule::slotCreateVoiceCallButtonClicked(QString strNumber)
{
    slotToVoiceCall();
    if (auto *dialPad = qobject_cast<OvFormCall *>(form(OvForms::Call)))
        dialPad->initVoiceCallPhoneNumber(strNumber);
}
