/*
 * Shows the operators held in the network read-bean as a table and registers the modem on the row
 * the user picks. Rows and the bean's list share one order, so a row number is the index of its
 * operator. A request locks the buttons and raises the waiting pop-up; the outcome comes as a bean
 * signal, or at once when the request cannot start, and either way the lock is undone, a notice
 * appears and the dialog closes. Refresh closes the dialog too and hands the search back to the
 * settings page.
 */
#include "OvFormSearchResult.h"

#include "OvFormMessageBox.h"
#include "OvFormNetworkSetting.h"
#include "OvFormSearchNetwork.h"
#include "OvConfigValue.h"
#include "OvServiceManager.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceNetworkInterface.h"
#include "OvTopFormManager.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {
// Object-name id of "SearchResult".
constexpr FormNameId kSearchResultNameId = 57;
// Must stay the value that getNetworkStatus words as forbidden.
constexpr int kStatusForbidden = 3;
// In column order: insertNetworkSearchTableItem fills status, name, technology and code into
// columns 0 to 3, so a new order here needs the same one there.
const char *const kHeaderIds[4] = {"Network_Status_Str", "Network_Operator_Str", "Network_Type_Str",
                                   "Network_Code_Str"};

// Null when the manager returns no form or one of another type; a registration then still runs,
// only without the pop-up.
OvFormSearchNetwork *popup()
{
    return qobject_cast<OvFormSearchNetwork *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SearchNetwork));
}
} // namespace

OvFormSearchResult::OvFormSearchResult(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kSearchResultNameId));
    EnableDrag(true);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::Dialog);
    // Read once here, so a later change of the setting does not reach an existing dialog.
    m_ForbiddenNetAllowed = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("ForbiddenNetToReg")});
}

void OvFormSearchResult::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormSearchResult"),
                       QStringLiteral("OvFormSearchResult::GenerateFormCtrl load ui file failed"));
}

void OvFormSearchResult::bindFormCtrlToWidget()
{
    m_Close = child<QPushButton>("pushButtonClose");
    m_Refresh = child<QPushButton>("pushButtonRefresh");
    m_Select = child<QPushButton>("pushButtonSelect");
    m_Exit = child<QPushButton>("pushButtonExit");
    m_Table = child<QTableWidget>("tableWidgetSearchResult");
    m_Title = child<QLabel>("labelManualSelection");
}

void OvFormSearchResult::bindCtrlSlot()
{
    if (m_Close)
        connect(m_Close, &QPushButton::clicked, this, &OvFormSearchResult::slotSwitchNetworkSetting);
    if (m_Refresh)
        connect(m_Refresh, &QPushButton::clicked, this, &OvFormSearchResult::slotRefereshNetworkSearch);
    if (m_Select)
        connect(m_Select, &QPushButton::clicked, this, &OvFormSearchResult::slotselectOneResult);
    if (m_Exit)
        connect(m_Exit, &QPushButton::clicked, this, &OvFormSearchResult::slotSwitchNetworkSetting);
    if (m_Table) {
        connect(m_Table, &QTableWidget::clicked, this, &OvFormSearchResult::slotSelectOneRow);
        // A row chosen with the keyboard counts like a clicked one.
        connect(m_Table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &OvFormSearchResult::slotSelectOneRow);
    }
}

void OvFormSearchResult::bindServiceSignal()
{
    // The signals belong to the bean, so they also report registrations this page did not ask for;
    // m_OperatorChosen tells the two apart.
    OvServiceNetworkBeanForUiRead *bean = getNetworkReadBean();
    connect(bean, &OvServiceNetworkBeanForUiRead::signalNetworkRegisterSuccess, this,
            &OvFormSearchResult::slotRegisterNetworkSuceess);
    connect(bean, &OvServiceNetworkBeanForUiRead::signalNetworkRegisterFailed, this,
            &OvFormSearchResult::slotRegisterhNetworkFaied);
}

void OvFormSearchResult::initFormCtrl()
{
    setNetworkSearchTableHeader();
    SetCtrlEnabled(m_Select, false);
}

void OvFormSearchResult::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    // The header items exist only once setNetworkSearchTableHeader has run; before that they are
    // skipped, and they take their wording when created.
    for (int column = 0; column < 4; ++column) {
        if (m_Headers[column])
            m_Headers[column]->setText(GetWording(QLatin1String(kHeaderIds[column])));
    }
    SetButtonText(m_Refresh, GetWording(QStringLiteral("NetworkSearchResult_Refresh_Str")));
    SetButtonText(m_Select, GetWording(QStringLiteral("NetworkSearchResult_Select_Str")));
    SetButtonText(m_Exit, GetWording(QStringLiteral("NetworkSearchResult_Exit_Str")));
    SetLabelText(m_Title, GetWording(QStringLiteral("NetworkSearchResult_Title_Str")));
}

OvServiceNetworkInterface *OvFormSearchResult::getServiceNetwork()
{
    return qobject_cast<OvServiceNetworkInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceNetwork));
}

void OvFormSearchResult::notifyUser(const QString &wordingId)
{
    OvFormMessageBox::Information(GetWording(wordingId), kNoticeButtons, kNoticeMs);
}

void OvFormSearchResult::setNetworkSearchTableHeader()
{
    if (!m_Table)
        return;
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Table->setColumnCount(4);
    m_Table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < 4; ++column) {
        // The table owns the items; the pointers are kept so that translateFormCtrl can reword
        // them. A second run replaces item and pointer together, so no pointer outlives its item.
        m_Headers[column] = new QTableWidgetItem(GetWording(QLatin1String(kHeaderIds[column])));
        m_Table->setHorizontalHeaderItem(column, m_Headers[column]);
    }
}

QString OvFormSearchResult::getNetworkStatus(int status)
{
    switch (status) {
    case 0: return GetWording(QStringLiteral("NetworkStatus_Unknown_Str"));
    case 1: return GetWording(QStringLiteral("NetworkStatus_Available_Str"));
    case 2: return GetWording(QStringLiteral("NetworkStatus_Current_Str"));
    case 3: return GetWording(QStringLiteral("NetworkStatus_Forbidden_Str"));
    default: return QString::number(status);
    }
}

// Text that is not a decimal number, empty text included, counts as 0 and gets the 2G wording. A
// number without a case is shown as it came: "4" gives the 3G wording, "3" stays "3".
QString OvFormSearchResult::getNetworkType(const std::wstring &technology)
{
    const QString text = QString::fromStdWString(technology);
    bool ok = false;
    int value = text.toInt(&ok, 10);
    if (!ok)
        value = 0;
    switch (value) {
    case 0: return GetWording(QStringLiteral("NetworkType_2G_Str"));
    case 2:
    case 4:
    case 5: return GetWording(QStringLiteral("NetworkType_3G_Str"));
    case 7: return GetWording(QStringLiteral("NetworkType_4G_Str"));
    default: return text;
    }
}

void OvFormSearchResult::getSearchNetworkResult()
{
    insertNetworkSearchTableItem();
}

void OvFormSearchResult::insertNetworkSearchTableItem()
{
    if (!m_Table)
        return;
    const std::vector<OperatorInfo> &list = getNetworkReadBean()->m_SearchResult;
    // Dropped before refilling, because a row still selected from the previous search would now
    // stand for another operator.
    m_Table->clearSelection();
    m_Table->setRowCount(int(list.size()));
    for (int row = 0; row < int(list.size()); ++row) {
        const OperatorInfo &entry = list[std::size_t(row)];
        // setItem takes ownership and deletes the item it replaces, so refilling needs no
        // clean-up.
        m_Table->setItem(row, 0, new QTableWidgetItem(getNetworkStatus(entry.m_Status)));
        m_Table->setItem(row, 1, new QTableWidgetItem(QString::fromStdWString(entry.m_Name)));
        m_Table->setItem(row, 2, new QTableWidgetItem(getNetworkType(entry.m_AccessTechnology)));
        m_Table->setItem(row, 3, new QTableWidgetItem(QString::fromStdWString(entry.m_NumericCode)));
    }
    // Clearing an empty selection emits no signal, so the state of Select is set explicitly.
    slotSelectOneRow();
}

// Recomputes the state from the selection instead of toggling it, so running twice for one click,
// through clicked and selectionChanged, gives the same result.
void OvFormSearchResult::slotSelectOneRow()
{
    const bool selected = m_Table && m_Table->selectionModel() && !m_Table->selectionModel()->selectedRows().isEmpty();
    SetCtrlEnabled(m_Select, selected);
}

void OvFormSearchResult::slotselectOneResult()
{
    if (!m_Table || !m_Table->selectionModel())
        return;
    const QModelIndexList rows = m_Table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    const int row = rows.first().row();
    const std::vector<OperatorInfo> &list = getNetworkReadBean()->m_SearchResult;
    // The list is read from the bean again, so the row is checked against its present size: with 3
    // operators, rows 0 to 2 pass.
    if (row < 0 || row >= int(list.size()))
        return;
    // A copy, so the entry stays valid even if the bean's list is replaced during the request.
    const OperatorInfo entry = list[std::size_t(row)];
    // Refused before anything is locked, and the dialog stays open so that the user can choose
    // another row.
    if (entry.m_Status == kStatusForbidden && !m_ForbiddenNetAllowed) {
        notifyUser(QStringLiteral("Warning_Select_Failed_Str"));
        return;
    }
    // Lock and flag come before the request, so an outcome reported from inside processSetNetwork
    // already finds both in place.
    startRegisterNetwork();
    m_OperatorChosen = true;
    OvServiceNetworkInterface *service = getServiceNetwork();
    // A registration that cannot start sends no outcome signal: it ends here as a
    // failed one, so the pop-up never stays up with the buttons disabled.
    if (!service || !service->processSetNetwork(entry))
        slotRegisterhNetworkFaied();
}

void OvFormSearchResult::setRegistingCtrlsEnabled(bool enabled)
{
    SetCtrlEnabled(m_Select, enabled);
    SetCtrlEnabled(m_Exit, enabled);
    SetCtrlEnabled(m_Refresh, enabled);
    // Enabling must not leave Select on without a selected row, so the selection has the last
    // word.
    if (enabled)
        slotSelectOneRow();
}

void OvFormSearchResult::startRegisterNetwork()
{
    setRegistingCtrlsEnabled(false);
    OvFormSearchNetwork *wait = popup();
    if (!wait)
        return;
    wait->initFormUi();
    wait->setSearchingLabelText(GetWording(QStringLiteral("NetWorkSearch_Register_Str")));
    // Modality takes effect only when a window is shown, so it is set before show. Unlike exec,
    // show returns at once, and the caller goes on to send the request.
    wait->setModal(true);
    wait->show();
    wait->startRegisteringMovie();
}

void OvFormSearchResult::finishRegisterNetwork()
{
    // Comes before the pop-up check, so the buttons return even when there is no pop-up.
    setRegistingCtrlsEnabled(true);
    OvFormSearchNetwork *wait = popup();
    if (!wait)
        return;
    wait->initFormUi();
    // Hidden first, then no longer modal (see OvFormNetworkSetting::stopSearchAnimation).
    wait->hide();
    if (wait->isModal())
        wait->setModal(false);
    wait->stopRegisteringMovie();
}

// Reading the wording also clears the flag, so call this once per success: a second call would
// return the automatic wording.
QString OvFormSearchResult::registeredWordingId()
{
    const bool chosen = m_OperatorChosen;
    m_OperatorChosen = false;
    return chosen ? QStringLiteral("Warning_Select_successful_Str") : QStringLiteral("Warning_AutoSelect_successful_Str");
}

void OvFormSearchResult::slotRegisterNetworkSuceess()
{
    finishRegisterNetwork();
    notifyUser(registeredWordingId());
    accept();
}

// Serves both the bean's signal and a request that did not start. The flag is cleared here because
// registeredWordingId is not called on failure; left set, it would make a later automatic
// registration read as a chosen one.
void OvFormSearchResult::slotRegisterhNetworkFaied()
{
    m_OperatorChosen = false;
    finishRegisterNetwork();
    notifyUser(QStringLiteral("Warning_Select_Failed_Str"));
    reject();
}

void OvFormSearchResult::slotRefereshNetworkSearch()
{
    if (isVisible())
        reject();
    if (auto *page = qobject_cast<OvFormNetworkSetting *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::NetworkSetting))) {
        page->initFormUi();
        page->manualSearchNetwork();
    }
}

// Close and Exit share this slot, so leaving by either gives the same rejected result as a failed
// registration.
void OvFormSearchResult::slotSwitchNetworkSetting()
{
    reject();
}
