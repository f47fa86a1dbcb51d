/*
 * Switches a stacked widget between two portrait sub-pages by means of two radio buttons. The
 * sub-pages are forms of their own: initFormCtrl puts them into the stack, and from then on they
 * are found again by object name. m_CurrentSubForm follows the selection by form id, so that a
 * translation of this page also reaches the sub-page last selected. InitForm brings an already
 * built page back to its starting state.
 */
#include "OvFormPbPhoto.h"

#include "OvFormPbPhotoOption.h"
#include "OvSubPages.h"
#include "OvTopFormManager.h"

#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

// Object-name ids of "PbPhotoForm", "PbPhotoDefaultForm" and "PbPhotoOptionForm".
constexpr FormNameId kPbPhotoNameId = 24;
constexpr FormNameId kDefaultNameId = 25;
constexpr FormNameId kOptionNameId = 26;

OvFormBase *pbPhotoForm(int id)
{
    return OvTopFormManager::GetInstance()->GetOvForm(id);
}

} // namespace

OvFormPbPhoto::OvFormPbPhoto(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kPbPhotoNameId));
}

// The base destructor deletes the child widgets only after this body, so the stack still exists
// here.
OvFormPbPhoto::~OvFormPbPhoto() { OvSubPages::release(m_pStack); }

void OvFormPbPhoto::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvPbphoto"), QStringLiteral("OvPbphoto::GenerateFormCtrl load ui file failed"));
}

void OvFormPbPhoto::bindFormCtrlToWidget()
{
    m_pRadioDefault = child<QRadioButton>("radioButtonDefault");
    m_pRadioOption = child<QRadioButton>("radioButtonOption");
    m_pStack = child<QStackedWidget>("stackedWidgetPbPhoto");
}

void OvFormPbPhoto::bindCtrlSlot()
{
    if (m_pRadioDefault)
        connect(m_pRadioDefault, &QRadioButton::clicked, this, &OvFormPbPhoto::slotToPbPhotoDefaultForm);
    if (m_pRadioOption)
        connect(m_pRadioOption, &QRadioButton::clicked, this, &OvFormPbPhoto::slotToPbPhotoOptionForm);
}

void OvFormPbPhoto::initFormCtrl()
{
    // The sub-pages must be in the stack before slotToPbPhotoDefaultForm below, which searches for
    // its page among this form's descendants.
    for (int id : {int(OvForms::PbPhotoDefault), int(OvForms::PbPhotoOption)})
        OvSubPages::add(m_pStack, id);
    SetButtonChecked(m_pRadioDefault, true);
    setWidgetFocusPolicy(m_pRadioDefault, Qt::NoFocus);
    setWidgetFocusPolicy(m_pRadioOption, Qt::NoFocus);
    slotToPbPhotoDefaultForm();
}

// An unknown name, a missing stack or a page not yet added leaves the stack on the page it shows.
void OvFormPbPhoto::selectPhonebookSubForm(int nameId)
{
    const QString name = OvTopFormManager::GetFormObjName(nameId);
    if (!m_pStack || name.isEmpty())
        return;
    if (auto *page = findChild<QWidget *>(name))
        m_pStack->setCurrentWidget(page);
}

void OvFormPbPhoto::slotToPbPhotoDefaultForm()
{
    selectPhonebookSubForm(kDefaultNameId);
    m_CurrentSubForm = OvForms::PbPhotoDefault;
}

void OvFormPbPhoto::slotToPbPhotoOptionForm()
{
    selectPhonebookSubForm(kOptionNameId);
    m_CurrentSubForm = OvForms::PbPhotoOption;
}

void OvFormPbPhoto::InitForm()
{
    SetButtonChecked(m_pRadioDefault, true);
    if (auto *crop = qobject_cast<OvFormPbPhotoOption *>(pbPhotoForm(OvForms::PbPhotoOption)))
        crop->initDefaultPhoto();
    // Checking a radio button from code emits no clicked signal, and only that signal is connected
    // to the slots, so the page has to be switched by a direct call.
    slotToPbPhotoDefaultForm();
}

void OvFormPbPhoto::translateFormCtrl()
{
    SetLabelText(child<QLabel>("labelTitle"), GetWording(QStringLiteral("PbPhotoForm_labelTitle_Str")));
    SetButtonText(m_pRadioDefault, GetWording(QStringLiteral("FormPhonebook_DefaultPhoto_Str")));
    SetButtonText(m_pRadioOption, GetWording(QStringLiteral("FormPhonebook_UserDefinedPhoto_Str")));
    translateCurrentSubForm(m_CurrentSubForm);
}

void OvFormPbPhoto::translateCurrentSubForm(int formId)
{
    if (OvFormBase *page = pbPhotoForm(formId))
        page->translateFormCtrl();
}
