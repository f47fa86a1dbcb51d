/*
 * Lists the operators a network search found and registers the one the user picks. A click on a
 * row decides whether the select button is enabled; slotselectOneResult then checks the selected
 * row again, hands its entry to the network service and starts the animation on the network
 * settings form. The success and failure slots stop that animation and report the outcome. Table
 * rows and the read bean's m_SearchResult are matched by position, so both must keep the same
 * order.
 */
#include "OvFormSearchResult_R19K.h"

#include "FormSetting/OvFormSettingModule.h"
#include "OvFormNetworkSetting_R19K.h"
#include "OvFormSearchNetwork_R19K.h"
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {
constexpr int kStatusForbidden = 3;
}

OvFormSearchResult_R19K::OvFormSearchResult_R19K(QWidget *parent)
    : OvFormSearchResult(parent)
{
}

// Looked up on each call instead of being kept; the cast gives null when the form is absent or of
// another type, so callers test the result.
OvFormNetworkSetting_R19K *OvFormSearchResult_R19K::networkForm()
{
    return qobject_cast<OvFormNetworkSetting_R19K *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::NetworkSetting));
}

void OvFormSearchResult_R19K::bindFormCtrlToWidget()
{
    OvFormSearchResult::bindFormCtrlToWidget();
    m_pTable = child<QTableWidget>("tableWidgetSearchResult");
    m_pSelect = child<QPushButton>("pushButtonSelect");
    m_pBack = child<QPushButton>("pushButtonBack");
}

void OvFormSearchResult_R19K::bindCtrlSlot()
{
    OvFormSearchResult::bindCtrlSlot();
    if (m_pTable)
        connect(m_pTable, &QTableWidget::clicked, this, &OvFormSearchResult_R19K::slotResigterBtnStatus);
    if (m_pBack)
        connect(m_pBack, &QPushButton::clicked, this, &OvFormSearchResult_R19K::slotToMainSettingForm);
}

void OvFormSearchResult_R19K::initFormCtrl()
{
    OvFormSearchResult::initFormCtrl();
    if (m_pTable) {
        m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The narrow page shows every column: no row numbers, each column as wide as its
        // text and the operator's name taking what is left.
        m_pTable->verticalHeader()->hide();
        m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // Must follow the call for the whole header, which would otherwise set column 1 back to
        // ResizeToContents. Column 1 has to exist by now.
        m_pTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{m_pTable, m_pBack, m_pSelect})
        setWidgetFocusPolicy(w, Qt::NoFocus);
    SetCtrlEnabled(m_pSelect, false);
}

// A row outside the list counts as not forbidden: with 4 operators, row 4 gives false. Callers
// that go on to read the entry need their own range check, as slotselectOneResult has.
bool OvFormSearchResult_R19K::isForbiddenRow(int row) const
{
    const std::vector<OperatorInfo> &list = getNetworkReadBean()->m_SearchResult;
    return row >= 0 && row < int(list.size()) && list[std::size_t(row)].m_Status == kStatusForbidden;
}

void OvFormSearchResult_R19K::slotResigterBtnStatus(const QModelIndex &index)
{
    // A click on a forbidden row also turns the button off again after a usable row had enabled
    // it.
    const bool usable = index.row() >= 0 && index.column() >= 0 && index.model() && !isForbiddenRow(index.row());
    SetCtrlEnabled(m_pSelect, usable);
}

void OvFormSearchResult_R19K::slotselectOneResult()
{
    if (!m_pTable || !m_pTable->selectionModel())
        return;
    const QModelIndexList rows = m_pTable->selectionModel()->selectedRows();
    const std::vector<OperatorInfo> &list = getNetworkReadBean()->m_SearchResult;
    if (rows.isEmpty())
        return;
    const int row = rows.last().row();
    if (row < 0 || row >= int(list.size()))
        return;
    // Refused here: a forbidden operator is never sent to the modem.
    if (isForbiddenRow(row)) {
        notifyUser(QStringLiteral("Warning_Select_Failed_Str"));
        return;
    }
    // A copy, because list refers to the bean's own vector; the entry stays intact even if that
    // vector changes during the request.
    const OperatorInfo entry = list[std::size_t(row)];
    OvServiceNetworkInterface *service = getServiceNetwork();
    // Set before the request so that it already holds while processSetNetwork runs;
    // slotRegisterhNetworkFaied clears it.
    m_OperatorChosen = true;
    // A missing service or a request refused at once takes the same path as a failed registration,
    // so the animation is stopped there without having been started here.
    if (!service || !service->processSetNetwork(entry)) {
        slotRegisterhNetworkFaied();
        return;
    }
    if (auto *search = qobject_cast<OvFormSearchNetwork_R19K *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SearchNetwork))) {
        // Storing the id does not touch the label; the translateFormCtrl call that follows shows
        // it, before the animation starts.
        search->setSearchLabelTitle(QStringLiteral("NetworkSettings_labelRegistering_Str"));
        search->translateFormCtrl();
    }
    if (OvFormNetworkSetting_R19K *network = networkForm())
        network->startSearchAnimation();
}

void OvFormSearchResult_R19K::slotRegisterNetworkSuceess()
{
    if (OvFormNetworkSetting_R19K *network = networkForm()) {
        network->stopSearchAnimation();
        network->selectSettingSubForm(OvForms::SearchResult);
    }
    notifyUser(registeredWordingId());
    SetCtrlEnabled(m_pSelect, false);
    getSearchNetworkResult();
    SetCtrlEnabled(m_pSelect, false);
}

void OvFormSearchResult_R19K::slotRegisterhNetworkFaied()
{
    if (OvFormNetworkSetting_R19K *network = networkForm()) {
        network->stopSearchAnimation();
        network->setRegisterFailedStatus();
    }
    m_OperatorChosen = false;
    // Unlike a success, a failure leaves the table empty.
    clearSearchResult();
    notifyUser(QStringLiteral("Warning_Select_Failed_Str"));
    SetCtrlEnabled(m_pSelect, false);
}

// Only the table is emptied; m_SearchResult keeps its entries. With no rows left nothing can be
// selected, so slotselectOneResult returns early.
void OvFormSearchResult_R19K::clearSearchResult()
{
    if (m_pTable)
        m_pTable->setRowCount(0);
    SetCtrlEnabled(m_pSelect, false);
}

void OvFormSearchResult_R19K::slotToMainSettingForm()
{
    if (auto *module = qobject_cast<OvFormSettingModule *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::SettingModule)))
        module->goToSettingsMainForm();
}

void OvFormSearchResult_R19K::translateFormCtrl()
{
    OvFormSearchResult::translateFormCtrl();
    // Comes after the base translation, so the back button ends up with the Cancel wording.
    SetButtonText(m_pBack, GetWording(QStringLiteral("SystemSettings_pushButtonCancel_Str")));
}
