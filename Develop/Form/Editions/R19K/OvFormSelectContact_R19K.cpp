// The R19K SMS contact picker (see the header).
#include "OvFormSelectContact_R19K.h"

#include "FormSms/OvFormSms.h"
#include "OvContactRecordListModel.h"
#include "OvFormWatercolour.h"
#include "OvR19KSearchHint.h"
#include "OvR19KSmsRules.h"
#include "OvRowsInSight.h"
#include "OvSelectContactListDelegate_R19K.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvServicePhonebookInterface.h"
#include "FormSms/OvSmsFormServices.h"

#include <QCheckBox>
#include <QCursor>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

namespace {

// Maps a number line to the model role that holds its mark. 0 means no line; it is also the value
// of Qt::DisplayRole, so callers must test for it before using the result as a role.
int roleOf(OvR19KSmsRules::NumberLine line)
{
    switch (line) {
    case OvR19KSmsRules::NumberLine::Mobile: return OvContactRecordListModel::MobileSelectedRole;
    case OvR19KSmsRules::NumberLine::Office: return OvContactRecordListModel::OfficeSelectedRole;
    case OvR19KSmsRules::NumberLine::Home: return OvContactRecordListModel::HomeSelectedRole;
    }
    return 0;
}

} // namespace

OvFormSelectContact_R19K::OvFormSelectContact_R19K(QWidget *parent)
    : OvFormSelectContact(parent)
{
    EnableDrag(false);
}

OvFormSelectContact_R19K::~OvFormSelectContact_R19K() = default;

void OvFormSelectContact_R19K::bindFormCtrlToWidget()
{
    OvFormSelectContact::bindFormCtrlToWidget();
    m_pCheckBoxSelectAll = child<QCheckBox>("checkBoxSelectAll");
    m_pTextEditSelected = child<QTextEdit>("textEditSelectContact");
    m_pButtonDelSearch = child<QPushButton>("pushButtonDelSearchContent");
}

void OvFormSelectContact_R19K::bindCtrlSlot()
{
    OvFormSelectContact::bindCtrlSlot();
    // The lambda calls a virtual slot, so the call picker's override receives its clicks through
    // this connection and needs none of its own.
    if (m_pTableAll)
        connect(m_pTableAll, &QTableView::clicked, this, [this](const QModelIndex &i) { slotSelectTableClicked(i); });
    if (m_pCheckBoxSelectAll)
        connect(m_pCheckBoxSelectAll, &QCheckBox::stateChanged, this, &OvFormSelectContact_R19K::slotSelectAllContacts);
    if (m_pButtonDelSearch)
        connect(m_pButtonDelSearch, &QPushButton::clicked, this, [this] { slotDeleteSearchContent(); });
}

void OvFormSelectContact_R19K::initFormCtrl()
{
    // Virtual: the call picker attaches its own model and delegate here and hides the select-all
    // box.
    setSelectContactTableAttr();
    waterSearchLineEdit();
    if (m_pTextEditSelected)
        m_pTextEditSelected->setReadOnly(true);
}

void OvFormSelectContact_R19K::translateFormCtrl()
{
    OvFormSelectContact::translateFormCtrl();
    // The hint over the search box comes from m_pWatercolour, so a placeholder left by the base
    // translation would show together with it. The hint may not exist yet if translation runs
    // before initFormCtrl.
    if (m_pLineEditSearch)
        m_pLineEditSearch->setPlaceholderText(QString());
    if (m_pWatercolour)
        m_pWatercolour->translateWatercolourText();
}

// Shared by both pickers, and may be called again with another model. A null model is accepted and
// leaves the table empty; the delegate is set without taking ownership, as Qt views do.
void OvFormSelectContact_R19K::attachTable(QAbstractItemModel *model, OvSelectContactListDelegate_R19K *painter)
{
    if (!m_pTableAll)
        return;
    // Has to happen before setModel, while the table still knows its old model. Otherwise
    // attaching the same model twice would run slotTableModelReset twice for each reset. Only
    // connections to this form are cut; the view keeps its own.
    if (m_pTableAll->model())
        disconnect(m_pTableAll->model(), &QAbstractItemModel::modelReset, this, nullptr);
    m_pTableAll->setModel(model);
    m_pTableAll->setItemDelegate(painter);
    // Picks live in the model's selected roles, one for each number, so the view's row selection
    // is switched off and cannot be mistaken for them.
    m_pTableAll->setSelectionMode(QAbstractItemView::NoSelection);
    m_pTableAll->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTableAll->setMouseTracking(true);
    m_pTableAll->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pTableAll->horizontalHeader()->hide();
    m_pTableAll->verticalHeader()->hide();
    m_pTableAll->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_pTableAll->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (model)
        connect(model, &QAbstractItemModel::modelReset, this, [this] { slotTableModelReset(); });
    // Rows are sized as they come into sight: a keystroke of the search costs a screenful.
    OvRowsInSight::follow(m_pTableAll, OvR19KSmsRules::kLineHeight * 2);
}

void OvFormSelectContact_R19K::setSelectContactTableAttr()
{
    // Created on first use and kept, so attaching again reuses it. The call picker overrides this
    // method and brings its own delegate.
    if (!m_pListDelegate)
        m_pListDelegate = new OvSelectContactListDelegate_R19K(this, OvSelectContactListDelegate_R19K::ForSms);
    OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    attachTable(bean ? &bean->m_SelectListModelA : nullptr, m_pListDelegate);
}

void OvFormSelectContact_R19K::waterSearchLineEdit()
{
    // Attached once; a second call must not put another hint on the same line edit.
    if (!m_pWatercolour)
        m_pWatercolour = OvR19KSearchHint::attach(m_pLineEditSearch, m_pButtonDelSearch);
}

// ---------------------------------------------------------------- search and reload

void OvFormSelectContact_R19K::slotSearchFilterChanged(const QString &text)
{
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->searchSelectContactsList(text);
}

void OvFormSelectContact_R19K::slotDeleteSearchContent()
{
    clearLineEdit(m_pLineEditSearch);
}

void OvFormSelectContact_R19K::initSelctContactData()
{
    if (OvServicePhonebookInterface *service = getServicePhoneBookInterface())
        service->loadSelectContactsListModel();
}

void OvFormSelectContact_R19K::slotPhonebookReady()
{
    initSelctContactData();
}

// Brings the form in line with a model that has just been reset: the pick list, the text and the
// select-all box are all emptied together.
void OvFormSelectContact_R19K::slotTableModelReset()
{
    // A reload drops every mark, so the picks of an earlier opening go with them.
    m_PickedList.clear();
    if (m_pTextEditSelected)
        m_pTextEditSelected->clear();
    if (m_pCheckBoxSelectAll) {
        // Without the blocker, unchecking would fire stateChanged and send slotSelectAllContacts
        // through the whole freshly loaded model.
        const QSignalBlocker quiet(m_pCheckBoxSelectAll);
        m_pCheckBoxSelectAll->setChecked(false);
    }
}

// ---------------------------------------------------------------- marks

QRect OvFormSelectContact_R19K::globalCell(const QModelIndex &index) const
{
    if (!m_pTableAll)
        return {};
    const QPoint origin = m_pTableAll->viewport()->mapToGlobal(
        QPoint(m_pTableAll->columnViewportPosition(index.column()), m_pTableAll->rowViewportPosition(index.row())));
    return QRect(origin, QSize(m_pTableAll->columnWidth(index.column()), m_pTableAll->rowHeight(index.row())));
}

// lineTop is the offset of one number line within the cell, so a contact with several numbers has
// a separate box to hit for each.
bool OvFormSelectContact_R19K::isInSelectCheckBoxRect(const QModelIndex &index, int lineTop)
{
    return m_pTableAll && OvR19KSmsRules::checkBoxRect(globalCell(index), lineTop).contains(QCursor::pos());
}

// Finds the number line under the pointer and returns the role of its mark, or 0 when the click
// missed them all. It uses the pointer's present position, not one carried by the click signal, so
// it is meant to be called straight from a click.
int OvFormSelectContact_R19K::clickedLineRole(const QModelIndex &index)
{
    for (const OvR19KSmsRules::PickerLine &line : OvR19KSmsRules::pickerLines(index.data(Qt::DisplayRole).toMap()))
        if (isInSelectCheckBoxRect(index, line.top))
            return roleOf(line.line);
    return 0;
}

void OvFormSelectContact_R19K::slotSelectTableClicked(const QModelIndex &index)
{
    const int role = index.isValid() ? clickedLineRole(index) : 0;
    if (!role)
        return;
    // Toggles just the clicked number; the other numbers of the same contact keep their marks. The
    // text and the select-all box are derived from the model, so they are refreshed after this
    // write.
    m_pTableAll->model()->setData(index, !index.data(role).toBool(), role);
    setSelectContactText();
    setCheckBoxAllState();
}

// Appends to items without clearing it, so setSelectContactText empties the list first. The picks
// come out in row order, not in the order they were clicked.
void OvFormSelectContact_R19K::getSelectContactList(QList<QVariant> &items) const
{
    const QAbstractItemModel *model = m_pTableAll ? m_pTableAll->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row)
        items += model->index(row, 0).data(OvContactRecordListModel::SelectedNumbersRole).toList();
}

QString OvFormSelectContact_R19K::getSelectContactString(const QList<QVariant> &items)
{
    QString text;
    for (const QVariant &item : items) {
        const QVariantMap map = item.toMap();
        // Each pick becomes the value under key 0 with the value under key 1 in brackets: Ann and
        // 555 give "Ann(555);". Passing both to one arg call keeps a %2 inside the first value
        // from being replaced.
        text += QStringLiteral("%1(%2);").arg(map.value(QStringLiteral("0")).toString(),
                                               map.value(QStringLiteral("1")).toString());
    }
    return text;
}

// Rebuilds m_PickedList from the model's marks and shows it. Call it after every change of marks,
// because OK sends m_PickedList and does not read the model again.
void OvFormSelectContact_R19K::setSelectContactText()
{
    m_PickedList.clear();
    getSelectContactList(m_PickedList);
    if (m_pTextEditSelected)
        m_pTextEditSelected->setPlainText(getSelectContactString(m_PickedList));
}

// Counts number lines, not contacts: two contacts with two lines and one line give 3.
// getSelectNumberCount walks the same lines, which is what makes the two totals comparable.
int OvFormSelectContact_R19K::getTotalNumberCount() const
{
    int total = 0;
    const QAbstractItemModel *model = m_pTableAll ? m_pTableAll->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row)
        total += int(OvR19KSmsRules::pickerLines(model->index(row, 0).data().toMap()).size());
    return total;
}

int OvFormSelectContact_R19K::getSelectNumberCount() const
{
    int marked = 0;
    const QAbstractItemModel *model = m_pTableAll ? m_pTableAll->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        for (const OvR19KSmsRules::PickerLine &line : OvR19KSmsRules::pickerLines(index.data().toMap()))
            marked += index.data(roleOf(line.line)).toBool() ? 1 : 0;
    }
    return marked;
}

void OvFormSelectContact_R19K::setCheckBoxAllState()
{
    if (!m_pCheckBoxSelectAll)
        return;
    const int total = getTotalNumberCount();
    const int marked = getSelectNumberCount();
    // With 3 numbers, 3 marks check the box and 2 leave it unchecked. The test for total above 0
    // keeps an empty list, where 0 equals 0, from showing as fully selected.
    if (marked == total && total > 0) {
        // Signals stay on here, so a change of state runs slotSelectAllContacts; it marks numbers
        // that are all marked already and leaves the picks as they were.
        m_pCheckBoxSelectAll->setChecked(true);
        return;
    }
    // Unchecked without unmarking what is still marked.
    const QSignalBlocker quiet(m_pCheckBoxSelectAll);
    m_pCheckBoxSelectAll->setChecked(false);
}

// Runs on each unblocked change of the box: checked marks every number line in the model, another
// state unmarks them all. Code that only wants to change how the box looks must block its signals.
void OvFormSelectContact_R19K::slotSelectAllContacts(int state)
{
    const bool mark = state == Qt::Checked;
    QAbstractItemModel *model = m_pTableAll ? m_pTableAll->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        for (const OvR19KSmsRules::PickerLine &line : OvR19KSmsRules::pickerLines(index.data().toMap()))
            model->setData(index, mark, roleOf(line.line));
    }
    // Done once after the loop, so the text is not rebuilt for every number.
    setSelectContactText();
}

// ---------------------------------------------------------------- OK and Cancel

void OvFormSelectContact_R19K::clearSearchAndPicks()
{
    clearLineEdit(m_pLineEditSearch);
    if (m_pTextEditSelected)
        m_pTextEditSelected->clear();
}

void OvFormSelectContact_R19K::emitSelectFinished(const OvSelectContactItemList &items)
{
    emit signalSelectCotactFinished(items);
}

// With nothing picked, OK behaves just like Cancel and emits no signal.
void OvFormSelectContact_R19K::slotPushButtonOKClicked()
{
    if (!m_PickedList.isEmpty()) {
        // Sent before the cancel step, which changes the page and clears the search; a model reset
        // caused by that would empty m_PickedList.
        emitSelectFinished(m_PickedList);
        if (m_pTextEditSelected)
            m_pTextEditSelected->clear();
    }
    // Both this and emitSelectFinished are virtual, so the call picker reuses this method and
    // still returns to its own page.
    slotPushButtonCancelClicked();
}

void OvFormSelectContact_R19K::slotPushButtonCancelClicked()
{
    // The page is switched only if the SMS form exists; the search and the text are cleared either
    // way.
    if (OvFormSms *page = OvSmsForms::smsPage())
        page->setFrontWidget(OvForms::NewSmsBox);
    clearSearchAndPicks();
}
