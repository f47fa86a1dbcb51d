/*
 * Switches the phonebook's sub-pages inside one stacked widget and puts off building a page until
 * it is asked for. generateFormByUiFile creates the stack, initFormCtrl fills it with empty
 * placeholders, and the slots all go through selectPhonebookSubForm, which first swaps a waiting
 * placeholder for its real page. m_Placeholders maps form ids to the widgets still waiting, so an
 * id leaves it when its page is built or removed.
 */
#include "OvFormPhonebookModule.h"

#include "OvConfigValue.h"
#include "OvSubPages.h"
#include "OvTopFormManager.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Object-name id of "PhonebookModule".
constexpr FormNameId kPhonebookModuleNameId = 27;

const OvConfigEntry kClassicMode{OvConfigSection::Public, QStringLiteral("DisplayClassicPBMode")};

} // namespace

bool OvFormPhonebookModule::classicModeConfigured()
{
    // An unsigned number other than 0; a text that is no number counts as 0 (list mode).
    bool ok = false;
    // A text of " 2 " is trimmed and read as 2, which means the classic page, while "0" and "abc"
    // mean the list mode. The fallback text "1" stands for the classic page.
    const uint mode = OvConfig::text(kClassicMode, QStringLiteral("1")).trimmed().toUInt(&ok);
    return ok && mode != 0;
}

namespace {

OvFormBase *phonebookModuleForm(int formId)
{
    return OvTopFormManager::GetInstance()->GetOvForm(formId);
}

} // namespace

OvFormPhonebookModule::OvFormPhonebookModule(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kPhonebookModuleNameId));
}

OvFormPhonebookModule::~OvFormPhonebookModule()
{
    // The empty widgets are the module's own; the built pages belong to the registry.
    for (QWidget *placeholder : std::as_const(m_Placeholders))
        delete placeholder;
    m_Placeholders.clear();
    OvSubPages::release(m_pStack);
}

OvFormPhonebookModule *OvFormPhonebookModule::instance()
{
    return qobject_cast<OvFormPhonebookModule *>(phonebookModuleForm(OvForms::PhonebookModule));
}

void OvFormPhonebookModule::generateFormByUiFile()
{
    m_pStack = new QStackedWidget(this);
    m_pStack->setObjectName(QStringLiteral("stackedWidgetPhonebook"));
}

void OvFormPhonebookModule::initFormCtrl()
{
    addStackedWidget();
    // Each sub-page reads its .ui file and style sheet when built: only the one shown
    // now is built, the others keep their places until first shown.
    for (int id : {OvForms::PhoneBook, OvForms::CreateContact, OvForms::PbPhoto, OvForms::PhoneBookListMode,
                   OvForms::ContactCapacity})
        addStackedWidgetPlaceholder(id);
    // Both possible start pages have placeholders by now, so this call finds one to replace:
    // PhoneBook at index 0 or PhoneBookListMode at index 3.
    selectPhonebookSubForm(classicModeConfigured() ? OvForms::PhoneBook : OvForms::PhoneBookListMode);
}

void OvFormPhonebookModule::translateFormCtrl()
{
    if (OvFormBase *shown = phonebookModuleForm(m_CurrentFormId))
        shown->translateFormCtrl();
}

void OvFormPhonebookModule::addStackedWidget()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pStack);
}

void OvFormPhonebookModule::addStackedWidgetSubForm(int formId)
{
    if (m_pStack)
        OvSubPages::add(m_pStack, formId);
}

void OvFormPhonebookModule::addStackedWidgetPlaceholder(int formId)
{
    // A second call for a form still waiting changes nothing. The map no longer holds a form once
    // it is built, so reserve places before the form is first shown.
    if (!m_pStack || m_Placeholders.contains(formId))
        return;
    auto *placeholder = new QWidget;
    placeholder->setObjectName(QStringLiteral("phonebookPagePlace%1").arg(formId));
    m_pStack->addWidget(placeholder);
    m_Placeholders.insert(formId, placeholder);
}

void OvFormPhonebookModule::buildPlaceholderForm(int formId)
{
    QWidget *placeholder = m_Placeholders.value(formId);
    OvFormBase *page = placeholder ? phonebookModuleForm(formId) : nullptr;
    if (!page)
        return; // no such form: its place stays empty, the indexes stay as they are
    // The entry goes before the page is built, so a nested request for the same form finds no
    // placeholder and does not build it twice.
    m_Placeholders.remove(formId);
    OvSubPages::buildIn(m_pStack, page);
    // The index is read while the placeholder still holds it, and inserting the page there keeps
    // the order of the others. removeWidget only takes a widget out of the stack, hence the
    // separate delete.
    const int place = m_pStack->indexOf(placeholder);
    m_pStack->removeWidget(placeholder);
    delete placeholder;
    m_pStack->insertWidget(place, page);
}

void OvFormPhonebookModule::removeSubForm(int formId)
{
    if (QWidget *placeholder = m_Placeholders.take(formId)) {
        m_pStack->removeWidget(placeholder);
        delete placeholder;
        return;
    }
    OvFormBase *page = phonebookModuleForm(formId);
    if (!page || !m_pStack)
        return;
    page->initFormUi();
    m_pStack->removeWidget(page);
}

void OvFormPhonebookModule::selectPhonebookSubForm(int formId)
{
    // Comes before the show so that the page is in the stack by then. It does nothing for a form
    // without a placeholder, such as one built earlier.
    buildPlaceholderForm(formId);
    OvSubPages::show(m_pStack, formId);
    m_CurrentFormId = formId;
}

void OvFormPhonebookModule::slotToPhonebookForm() { selectPhonebookSubForm(OvForms::PhoneBook); }
void OvFormPhonebookModule::slotToPhonebookListModeForm() { selectPhonebookSubForm(OvForms::PhoneBookListMode); }
void OvFormPhonebookModule::slotToCreateContacts() { selectPhonebookSubForm(OvForms::CreateContact); }
void OvFormPhonebookModule::slotToContactsGroupList() { selectPhonebookSubForm(OvForms::PhonebookGroup); }
void OvFormPhonebookModule::slotToPbPhoto() { selectPhonebookSubForm(OvForms::PbPhoto); }
void OvFormPhonebookModule::slotToPbCapacity() { selectPhonebookSubForm(OvForms::ContactCapacity); }
