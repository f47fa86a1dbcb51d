// The template picker (see the header).
#include "OvFormSmsMasterplate.h"

#include "FormSms/OvFormNewSmsBox.h"
#include "OvServiceSmsBeanForUiRead.h"
#include "OvSmsFormServices.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

namespace {
// Object-name id of "SmsMasterplateForm".
constexpr FormNameId kSmsMasterplateNameId = 8;
// These are indexes into the stacked widget, so they have to match the order of its pages in the
// ui file.
enum { ListPage = 0, EditPage = 1 };
} // namespace

OvFormSmsMasterplate::OvFormSmsMasterplate(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSmsMasterplateNameId));
}

void OvFormSmsMasterplate::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSmsMasterplate"),
                       QStringLiteral("OvFormSmsMasterplate::GenerateFormCtrl load ui file failed"));
}

// There are two sets of OK and cancel buttons: the plain names serve the template list, the Page2
// names the editor page together with lineEditPage2.
void OvFormSmsMasterplate::bindFormCtrlToWidget()
{
    m_pButtonOK = child<QPushButton>("pushButtonOK");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonOKPage2 = child<QPushButton>("pushButtonOKPage2");
    m_pButtonCancelPage2 = child<QPushButton>("pushButtonCancelPage2");
    m_pButtonEdit = child<QPushButton>("pushButtonEdit");
    m_pButtonAdd = child<QPushButton>("pushButtonAdd");
    m_pButtonDelete = child<QPushButton>("pushButtonDelete");
    m_pLineEditTemplate = child<QLineEdit>("lineEditTemplate");
    m_pLineEditPage2 = child<QLineEdit>("lineEditPage2");
    m_pTableTemplates = child<QTableView>("tableViewSmsMasterplate");
    m_pStackedTemplate = child<QStackedWidget>("stackedWidgetTemplate");
}

void OvFormSmsMasterplate::bindCtrlSlot()
{
    const std::pair<QPushButton *, void (OvFormSmsMasterplate::*)()> buttons[] = {
        {m_pButtonCancel, &OvFormSmsMasterplate::slotCancelButtonClicked},
        {m_pButtonOK, &OvFormSmsMasterplate::slotOKButtonClicked},
        {m_pButtonCancelPage2, &OvFormSmsMasterplate::slotCancel2ButtonClicked},
        {m_pButtonOKPage2, &OvFormSmsMasterplate::slotOK2ButtonClicked},
        {m_pButtonEdit, &OvFormSmsMasterplate::slotEditButtonClicked},
        {m_pButtonAdd, &OvFormSmsMasterplate::slotAddButtonClicked},
        {m_pButtonDelete, &OvFormSmsMasterplate::slotDeleteButtonClicked},
    };
    // The slot is copied into the lambda under its own name because a structured binding cannot be
    // captured directly before C++20. The lambda also drops the checked flag of clicked, which the
    // slots do not take.
    for (const auto &[button, slot] : buttons)
        if (button)
            connect(button, &QPushButton::clicked, this, [this, slot = slot] { (this->*slot)(); });
    if (m_pTableTemplates)
        connect(m_pTableTemplates, &QTableView::doubleClicked, this, [this] { slotSelectSmsTemplate(); });
}

// The window flags have to be set before the form is shown, because Qt hides a visible widget when
// its flags change.
void OvFormSmsMasterplate::initFormCtrl()
{
    setTemplateTableViewModel();
    showPage(ListPage);
    EnableDrag(true);
    setObjectName(OvTopFormManager::GetFormObjName(kSmsMasterplateNameId));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
}

void OvFormSmsMasterplate::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    UpdateWordingTableHeader();
}

void OvFormSmsMasterplate::showPage(int index)
{
    if (m_pStackedTemplate)
        m_pStackedTemplate->setCurrentIndex(index);
}

// Sets plain English headers, which UpdateWordingTableHeader replaces with the translated ones.
// The model belongs to the bean and the view only points to it, so the bean has to outlive the
// view's use of it.
void OvFormSmsMasterplate::setTemplateTableViewModel()
{
    OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (OvServiceSmsInterface *sms = OvSmsForms::smsService())
        sms->translateTemplateTableHeader({QStringLiteral("No."), QStringLiteral("Context")});
    if (!m_pTableTemplates || !bean)
        return;
    m_pTableTemplates->setModel(&bean->m_TemplateModel);
    m_pTableTemplates->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several adjacent rows can be selected. Delete takes them all, while OK and Edit use only the
    // first id of the list.
    m_pTableTemplates->setSelectionMode(QAbstractItemView::ContiguousSelection);
}

// Headers are set through the service, not on the view, so this runs again at each translation of
// the form. Setting the model here too makes the table work whether or not
// setTemplateTableViewModel has run.
void OvFormSmsMasterplate::UpdateWordingTableHeader()
{
    if (OvServiceSmsInterface *sms = OvSmsForms::smsService())
        sms->translateTemplateTableHeader({GetWording(QStringLiteral("SMSFormSmsMasterPlate_FirstColumn_Str")),
                                           GetWording(QStringLiteral("SMSFormSmsMasterPlate_SecondColumn_Str"))});
    OvServiceSmsBeanForUiRead *bean = getSmsReadBean();
    if (m_pTableTemplates && bean)
        m_pTableTemplates->setModel(&bean->m_TemplateModel);
}

// The id is read back from the text shown in the first column, so that column has to keep showing
// the template's id and not, say, a row number. Text that is no number would give 0. Without a
// table or selection the list is empty, which callers take as nothing chosen.
QVector<int> OvFormSmsMasterplate::GetSelectedContactsIdList() const
{
    QVector<int> ids;
    if (!m_pTableTemplates || !m_pTableTemplates->selectionModel())
        return ids;
    for (const QModelIndex &row : m_pTableTemplates->selectionModel()->selectedRows(0))
        ids << row.data(Qt::DisplayRole).toInt();
    return ids;
}

// The template is read first because insertTemplate is handed neither id nor text. With nothing
// selected the picker stays open; otherwise it closes as accepted, even when no compose form was
// found to insert into.
void OvFormSmsMasterplate::slotOKButtonClicked()
{
    const QVector<int> ids = GetSelectedContactsIdList();
    if (ids.isEmpty())
        return;
    if (OvServiceSmsInterface *sms = OvSmsForms::smsService())
        sms->readSmsTemplate(ids.first());
    if (auto *compose = qobject_cast<OvFormNewSmsBox *>(GetFormManager()->GetOvForm(OvForms::NewSmsBox)))
        compose->insertTemplate();
    clearLineEdit(m_pLineEditTemplate);
    accept();
}

void OvFormSmsMasterplate::slotCancelButtonClicked()
{
    reject();
}

void OvFormSmsMasterplate::slotAddButtonClicked()
{
    // Saved on the service's store thread: the list shows the template once it is
    // written, and the line is cleared then.
    if (OvServiceSmsInterface *sms = OvSmsForms::smsService()) {
        m_PendingText = getLineEditText(m_pLineEditTemplate);
        // Text and kind are noted before the service is called, so slotTemplatesSaved finds them
        // however soon the answer comes.
        m_Pending = Pending::Add;
        sms->addSmsTemplate(m_PendingText);
    }
}

// Nothing is marked as pending, since a delete has no typed text to clear or put back. An empty
// selection is passed on as an empty list.
void OvFormSmsMasterplate::slotDeleteButtonClicked()
{
    if (OvServiceSmsInterface *sms = OvSmsForms::smsService())
        sms->deleteSmsTemplate(GetSelectedContactsIdList());
}

// Finishes an add or edit once the store has answered. Text typed in the meantime wins: if "Hello"
// was saved but the line now reads "Hello 2", it stays, and after a failed add "Hello" returns
// only if the line is empty.
void OvFormSmsMasterplate::slotTemplatesSaved(bool written)
{
    // Taking the value and resetting it in one step lets each request be settled once; a later
    // signal with nothing pending changes no field.
    const Pending pending = std::exchange(m_Pending, Pending::None);
    if (pending == Pending::Add) {
        if (written && getLineEditText(m_pLineEditTemplate) == m_PendingText)
            clearLineEdit(m_pLineEditTemplate);
        else if (!written && getLineEditText(m_pLineEditTemplate).isEmpty())
            setLineEditText(m_pLineEditTemplate, m_PendingText);
    } else if (pending == Pending::Edit && !written) {
        // slotOK2ButtonClicked has already emptied the line and gone back to the list, so a failed
        // edit puts the text back and reopens the editor page.
        setLineEditText(m_pLineEditPage2, m_PendingText);
        showPage(EditPage);
    }
}

// The slot is connected as a member function, not a lambda, so UniqueConnection can work and a
// repeated call adds no second connection.
void OvFormSmsMasterplate::bindServiceSignal()
{
    if (OvServiceSmsBeanForUiRead *bean = getSmsReadBean())
        connect(bean, &OvServiceSmsBeanForUiRead::signalSmsTemplatesSaved, this,
                &OvFormSmsMasterplate::slotTemplatesSaved, Qt::UniqueConnection);
}

// The content is taken from the bean straight after the read, so this relies on readSmsTemplate
// having filled m_TemplateContent by the time it returns.
void OvFormSmsMasterplate::slotEditButtonClicked()
{
    const QVector<int> ids = GetSelectedContactsIdList();
    if (ids.isEmpty())
        return;
    if (OvServiceSmsInterface *sms = OvSmsForms::smsService())
        sms->readSmsTemplate(ids.first());
    if (const OvServiceSmsBeanForUiRead *bean = getSmsReadBean())
        setLineEditText(m_pLineEditPage2, bean->m_TemplateContent);
    showPage(EditPage);
}

// The id is taken from the list's selection again, not remembered from when the editor opened, so
// the selection has to last while the editor page is up. The list returns without waiting for the
// store; slotTemplatesSaved brings the editor back if the write fails.
void OvFormSmsMasterplate::slotOK2ButtonClicked()
{
    const QVector<int> ids = GetSelectedContactsIdList();
    if (!ids.isEmpty()) {
        if (OvServiceSmsInterface *sms = OvSmsForms::smsService()) {
            // The text is copied before the line is cleared below, as it is the only copy left to
            // restore from.
            m_PendingText = getLineEditText(m_pLineEditPage2);
            m_Pending = Pending::Edit;
            sms->editSmsTemplate(ids.first(), m_PendingText);
        }
        showPage(ListPage);
    }
    clearLineEdit(m_pLineEditPage2);
}

void OvFormSmsMasterplate::slotCancel2ButtonClicked()
{
    clearLineEdit(m_pLineEditPage2);
    showPage(ListPage);
}

// Reached by a double click, this opens the cell for editing in place and neither inserts the
// template nor closes the picker. It uses the second column, which holds the text, and the last
// selected row; Qt opens an editor only if the model marks that cell editable.
void OvFormSmsMasterplate::slotSelectSmsTemplate()
{
    if (!m_pTableTemplates || !m_pTableTemplates->selectionModel())
        return;
    const QModelIndexList rows = m_pTableTemplates->selectionModel()->selectedRows(1);
    if (!rows.isEmpty())
        m_pTableTemplates->edit(rows.last());
}
