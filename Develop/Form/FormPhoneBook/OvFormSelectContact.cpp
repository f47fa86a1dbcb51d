/*
 * Lets the user pick contacts by moving them from a table of candidates to a table of picked ones,
 * then hands their mobile numbers to the call page or the new-message page. Both tables show
 * models that live in the phonebook read-bean; this form does not change their rows itself but
 * asks the phonebook service to load, search and move them, and the views follow. Selecting rows
 * also sets their check state through the model. m_SingleSelect decides between one number for a
 * call and a list for a message, and m_ResultText keeps the outcome.
 */
#include "OvFormSelectContact.h"

#include "OvFormSlotByName.h"
#include "OvPbColumns.h"
#include "OvPhoneBookDelegate.h"
#include "OvServiceManager.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "OvTopFormManager.h"
#include "Types/OvStoreTypes.h"

#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Object-name id of "SelectContactForm".
constexpr FormNameId kSelectContactNameId = 19;

// Columns the picker does not show: record id, other numbers, e-mail, group, sound,
// portrait.
constexpr int kHiddenColumns[] = {OvPbColumns::Id,    OvPbColumns::Home,  OvPbColumns::Office, OvPbColumns::Email,
                                  OvPbColumns::Group, OvPbColumns::Sound, OvPbColumns::Picture};

} // namespace

OvFormSelectContact::OvFormSelectContact(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSelectContactNameId));
    // The delegates are made here, ahead of the set-up steps, because setTableViewProperty hands
    // the row delegate to both tables. QTableView does not take ownership of a delegate, so the
    // form is the parent.
    m_pRowDelegate = new OvPhoneBookDelegate(this);
    m_pHeaderDelegate = new OvPhoneBookHeaderDelegate(this);
    EnableDrag(true);
    setWindowTitle(GetWording(QStringLiteral("MainForm_mainformTitle_Str")));
}

OvFormSelectContact::~OvFormSelectContact() = default;

// Gives null when the service manager has no module of this type, so callers test the result
// before using it.
OvServicePhonebookInterface *OvFormSelectContact::getServicePhoneBookInterface()
{
    return qobject_cast<OvServicePhonebookInterface *>(
        OvServiceManager::GetInstance()->GetServiceModule(ServicePhoneBook));
}

void OvFormSelectContact::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSelectContact"),
                       QStringLiteral("OvFormSelectContact::GenerateFormCtrl load ui file failed"));
}

void OvFormSelectContact::bindFormCtrlToWidget()
{
    m_pLineEditSearch = child<QLineEdit>("lineEditSearch");
    m_pComboBoxLocation = child<QComboBox>("comboBoxLocation");
    m_pTableSelected = child<QTableView>("tableViewSelectedContact");
    m_pTableAll = child<QTableView>("tableViewAllContact");
    m_pButtonOK = child<QPushButton>("pushButtonOK");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonRightMove = child<QPushButton>("pushButtonRightMove");
    m_pButtonLeftMove = child<QPushButton>("pushButtonLeftMove");
    m_pButtonClose = child<QPushButton>("pushButtonClose");
}

void OvFormSelectContact::bindCtrlSlot()
{
    if (m_pLineEditSearch)
        connect(m_pLineEditSearch, &QLineEdit::textChanged, this, &OvFormSelectContact::slotSearchFilterChanged);
    // Both tables share one slot, which tells them apart by the model of the index. The entered
    // signal needs mouse tracking, which setTableViewProperty turns on.
    for (QTableView *table : {m_pTableAll, m_pTableSelected})
        if (table)
            connect(table, &QTableView::entered, this, &OvFormSelectContact::slotMouseEntered);
    if (m_pButtonOK)
        connect(m_pButtonOK, &QPushButton::clicked, this, &OvFormSelectContact::slotPushButtonOKClicked);
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, &OvFormSelectContact::slotPushButtonCancelClicked);
    // The title bar's close button is a Cancel.
    if (m_pButtonClose)
        connect(m_pButtonClose, &QPushButton::clicked, this, &OvFormSelectContact::slotPushButtonCancelClicked);
    if (m_pButtonRightMove)
        connect(m_pButtonRightMove, &QPushButton::clicked, this, &OvFormSelectContact::slotContactRightMove);
    if (m_pButtonLeftMove)
        connect(m_pButtonLeftMove, &QPushButton::clicked, this, &OvFormSelectContact::slotContactLeftMove);
    if (m_pComboBoxLocation)
        connect(m_pComboBoxLocation, &QComboBox::currentIndexChanged, this,
                &OvFormSelectContact::slotContactLocationChanged);
}

void OvFormSelectContact::bindServiceSignal()
{
    OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    if (!bean)
        return;
    connect(bean, &OvServicePhoneBookBeanForUiRead::signalSimStatusReady, this,
            &OvFormSelectContact::slotPhonebookReady);
    connect(bean, &OvServicePhoneBookBeanForUiRead::signalSimStatusRemoved, this,
            &OvFormSelectContact::slotSimCardRemoved);
}

void OvFormSelectContact::initFormCtrl()
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowCloseButtonHint);
    OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    // The models go in before anything else is done with the tables. setModel gives a view a new
    // selection model, so a connection to selectionModel() made earlier would be lost, and a
    // header has no columns to size or hide without a model. The views do not own these models;
    // they belong to the bean.
    if (bean && m_pTableAll)
        m_pTableAll->setModel(&bean->m_ChoseContactsModel);
    if (bean && m_pTableSelected)
        m_pTableSelected->setModel(&bean->m_SelectedContactsModel);
    setTableViewProperty(m_pTableSelected);
    setTableViewProperty(m_pTableAll);
    if (m_pTableSelected)
        connect(m_pTableSelected->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &OvFormSelectContact::slotSelectViewSelectionChanged);
    if (m_pTableAll)
        connect(m_pTableAll->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &OvFormSelectContact::slotAllViewSelectionChanged);
    fillLocationBox();
}

void OvFormSelectContact::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    // Both lists carry the contact table's translated column titles.
    QStringList titles;
    for (const char *id : OvPbColumns::kHeaderWordings)
        titles << GetWording(QLatin1String(id));
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface()) {
        service->translateChoseHeader(titles);
        service->translateSelectedHeader(titles);
    }
    for (QTableView *table : {m_pTableAll, m_pTableSelected})
        if (table)
            table->horizontalHeader()->reset();
    if (m_pLineEditSearch)
        m_pLineEditSearch->setPlaceholderText(GetWording(QStringLiteral("SelectContactForm_lineEditSearch_Tip")));
    // A count of 2 means fillLocationBox has run, with PC at index 0 and SIM at index 1. Only the
    // texts are replaced, so the location stored with each entry and the current choice stay, and
    // no contacts are loaded again.
    if (m_pComboBoxLocation && m_pComboBoxLocation->count() == 2) {
        m_pComboBoxLocation->setItemText(0, GetWording(QStringLiteral("PhoneBook_PC_Str")));
        m_pComboBoxLocation->setItemText(1, GetWording(QStringLiteral("PhoneBook_SIM_Str")));
    }
}

void OvFormSelectContact::fillLocationBox()
{
    if (!m_pComboBoxLocation)
        return;
    // Clearing and refilling the box changes its current index, which would run
    // slotContactLocationChanged and load contacts during the set-up. The signals stay blocked
    // until this method returns.
    const QSignalBlocker quiet(m_pComboBoxLocation);
    m_pComboBoxLocation->clear();
    m_pComboBoxLocation->setEditable(false);
    // The location travels as item data, so slotContactLocationChanged depends neither on the
    // entry's position nor on its translated text.
    m_pComboBoxLocation->addItem(GetWording(QStringLiteral("PhoneBook_PC_Str")), int(LOCATION_PC));
    m_pComboBoxLocation->addItem(GetWording(QStringLiteral("PhoneBook_SIM_Str")), int(LOCATION_SIM));
    m_pComboBoxLocation->setCurrentIndex(0);
    OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    // Without a ready SIM the PC is the only store to choose, so the box is disabled until
    // slotPhonebookReady enables it.
    SetCtrlEnabled(m_pComboBoxLocation, bean && bean->m_SimReady);
}

void OvFormSelectContact::setTableViewProperty(QTableView *table)
{
    if (!table)
        return;
    table->setItemDelegate(m_pRowDelegate);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->verticalHeader()->hide();
    table->setColumnWidth(OvPbColumns::Check, 20);
    table->setColumnWidth(OvPbColumns::Name, 100);
    table->setColumnWidth(OvPbColumns::Mobile, 100);
    for (int column : kHiddenColumns)
        table->setColumnHidden(column, true);
    // Only the starting mode: slotMouseEntered sets it again as the mouse moves over the cells.
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setMouseTracking(true);
}

void OvFormSelectContact::resetModel()
{
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->loadSelectContactsModel(LOCATION_PC, true);
}

void OvFormSelectContact::setContactSelectionMode(bool single)
{
    const auto mode = single ? QAbstractItemView::SingleSelection : QAbstractItemView::ContiguousSelection;
    for (QTableView *table : {m_pTableAll, m_pTableSelected})
        if (table)
            table->setSelectionMode(mode);
}

void OvFormSelectContact::showEvent(QShowEvent *event)
{
    // Each opening starts at the PC entry, whichever store was chosen last time.
    setComboBoxCurrentIndex(m_pComboBoxLocation, 0);
    OvFormBase::showEvent(event);
}

void OvFormSelectContact::slotContactLocationChanged(int index)
{
    // QComboBox reports index -1 when it has no current entry. Its missing item data would turn
    // into the number 0 and be taken for a location.
    if (!m_pComboBoxLocation || index < 0)
        return;
    const int location = m_pComboBoxLocation->itemData(index, Qt::UserRole).toInt();
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->loadSelectContactsModel(location, false);
}

void OvFormSelectContact::slotSearchFilterChanged(const QString &text)
{
    // Clearing the search keeps the last result on show.
    if (text.isEmpty())
        return;
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->searchSelectContacts(text);
}

void OvFormSelectContact::slotMouseEntered(const QModelIndex &index)
{
    OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    // The index tells which table the mouse is over: one from the picked model means the picked
    // table, and anything else, also a missing bean, means the candidates.
    QTableView *table = bean && index.model() == &bean->m_SelectedContactsModel ? m_pTableSelected : m_pTableAll;
    if (!table)
        return;
    // Over the check column a click toggles one row; elsewhere rows extend as usual.
    table->setSelectionMode(index.column() == OvPbColumns::Check ? QAbstractItemView::MultiSelection
                                                                 : QAbstractItemView::ExtendedSelection);
}

// Carries a change of selection over to the check state. The two lists hold only what changed, not
// the whole selection, so newly deselected cells must be written as well or their ticks would
// remain. As rows are selected whole, one row appears once per column and its model gets the same
// state several times. Cells of the check column are passed over when selecting but not when
// deselecting.
void OvFormSelectContact::setTableSelectionState(QTableView *table, const QItemSelection &selected,
                                                 const QItemSelection &deselected)
{
    if (!table || !table->model())
        return;
    QAbstractItemModel *model = table->model();
    for (const QModelIndex &index : selected.indexes())
        if (index.column() != OvPbColumns::Check)
            model->setData(index, true, Qt::CheckStateRole);
    for (const QModelIndex &index : deselected.indexes())
        model->setData(index, false, Qt::CheckStateRole);
}

void OvFormSelectContact::slotAllViewSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    setTableSelectionState(m_pTableAll, selected, deselected);
}

void OvFormSelectContact::slotSelectViewSelectionChanged(const QItemSelection &selected,
                                                         const QItemSelection &deselected)
{
    setTableSelectionState(m_pTableSelected, selected, deselected);
}

// Reduces the selected cells to row numbers, each listed once: with rows 2 and 5 selected across
// several columns the result holds just 2 and 5. They come in the order in which the selection
// model lists them, which need not be ascending. A table without a selection model gives an empty
// list.
QVector<int> OvFormSelectContact::selectedRows(QTableView *table)
{
    QVector<int> rows;
    if (!table || !table->selectionModel())
        return rows;
    for (const QModelIndex &index : table->selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows.append(index.row());
    return rows;
}

// Puts a semicolon after each number, the last one included: rows with 555 and 777 give
// "555;777;". A contact without a mobile number still adds its semicolon, and no rows give an
// empty text.
QString OvFormSelectContact::numbersOf(QTableView *table, const QVector<int> &rows)
{
    QString text;
    if (!table || !table->model())
        return text;
    for (int row : rows)
        text += table->model()->index(row, OvPbColumns::Mobile).data().toString() + QLatin1Char(';');
    return text;
}

void OvFormSelectContact::slotContactRightMove()
{
    QVector<int> rows = selectedRows(m_pTableAll);
    if (rows.isEmpty())
        return;
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->moveSelectContactsData(rows, Move_ToSelected);
    // Counted after the service has been asked to move the rows. In single mode one picked contact
    // is enough, so the button that would add another is disabled until the pick is moved back or
    // the form is closed.
    if (m_SingleSelect && m_pTableSelected && m_pTableSelected->model()->rowCount() == 1)
        SetCtrlEnabled(m_pButtonRightMove, false);
}

void OvFormSelectContact::slotContactLeftMove()
{
    QVector<int> rows = selectedRows(m_pTableSelected);
    if (rows.isEmpty())
        return;
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->moveSelectContactsData(rows, Move_ToCandidates);
    // The counterpart of slotContactRightMove: with the picked table empty again, another contact
    // may be chosen.
    if (m_SingleSelect && m_pTableSelected && m_pTableSelected->model()->rowCount() == 0)
        SetCtrlEnabled(m_pButtonRightMove, true);
}

void OvFormSelectContact::slotSelectRows()
{
    // Reads the rows selected among the candidates without moving them to the picked table.
    m_ResultText = numbersOf(m_pTableAll, selectedRows(m_pTableAll));
}

void OvFormSelectContact::slotDoubleClickedAction(const QModelIndex &index)
{
    m_ResultText = numbersOf(m_pTableAll, {index.row()});
    slotPushButtonOKClicked();
}

void OvFormSelectContact::slotPushButtonOKClicked()
{
    // The result is built anew from the picked table, so a text left by an earlier call does not
    // reach the target page.
    m_ResultText.clear();
    QAbstractItemModel *picked = m_pTableSelected ? m_pTableSelected->model() : nullptr;
    const int rows = picked ? picked->rowCount() : 0;
    // A call gets the first picked number with no semicolon, for example "555"; a message gets all
    // picked rows from top to bottom, for example "555;777;". With nothing picked the target page
    // is still called, with an empty text.
    if (m_SingleSelect) {
        if (rows > 0)
            m_ResultText = picked->index(0, OvPbColumns::Mobile).data().toString();
        // The target slot is given by name and its argument by Q_ARG, so renaming the slot or
        // changing its parameter on that page still builds here; both places have to be changed
        // together.
        OvCallFormSlot(OvForms::Call, "addContactsToNewCallNumber", Q_ARG(QString, m_ResultText));
    } else {
        QVector<int> all;
        for (int row = 0; row < rows; ++row)
            all.append(row);
        m_ResultText = numbersOf(m_pTableSelected, all);
        OvCallFormSlot(OvForms::NewSmsBox, "addContactsToNewSMSNumber", Q_ARG(QString, m_ResultText));
    }
    // Emptying the search box starts no new search, since slotSearchFilterChanged ignores an empty
    // text.
    clearLineEdit(m_pLineEditSearch);
    // A pick may have disabled the button, so it is enabled again for the next opening.
    if (m_SingleSelect)
        SetCtrlEnabled(m_pButtonRightMove, true);
    accept();
}

void OvFormSelectContact::slotPushButtonCancelClicked()
{
    // After a cancel the result is empty, even if numbers had been stored before. The rows in the
    // picked table are left as they are.
    m_ResultText.clear();
    clearLineEdit(m_pLineEditSearch);
    if (m_SingleSelect)
        SetCtrlEnabled(m_pButtonRightMove, true);
    reject();
}

void OvFormSelectContact::slotPhonebookReady()
{
    // Only makes the SIM entry available; its contacts are loaded once the user chooses it.
    SetCtrlEnabled(m_pComboBoxLocation, true);
}

void OvFormSelectContact::slotSimCardRemoved()
{
    // The SIM's contacts are gone: back to the PC store, whose list is loaded anew.
    setComboBoxCurrentIndex(m_pComboBoxLocation, 0);
    // Disabled after the switch to the PC, so the box cannot be left standing on a store that is
    // gone.
    SetCtrlEnabled(m_pComboBoxLocation, false);
}
