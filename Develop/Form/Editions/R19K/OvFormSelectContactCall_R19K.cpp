// The R19K call contact picker (see the header).
#include "OvFormSelectContactCall_R19K.h"

#include "OvContactRecordListModel.h"
#include "OvFormSlotByName.h"
#include "OvR19KSmsRules.h"
#include "OvSelectContactListDelegate_R19K.h"
#include "OvServicePhoneBookBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QCheckBox>
#include <QCursor>
#include <QTableView>
#include <QTextEdit>

namespace {
// Object-name id of "SelectContactForm" for the call picker (the same .ui file).
constexpr FormNameId kCallPickerNameId = 20;
} // namespace

OvFormSelectContactCall_R19K::OvFormSelectContactCall_R19K(QWidget *parent)
    : OvFormSelectContact_R19K(parent)
{
    // Runs after the base constructors, so this name replaces one they may have set.
    setObjectName(OvTopFormManager::GetFormObjName(kCallPickerNameId));
    m_pCallDelegate = new OvSelectContactListDelegate_R19K(this, OvSelectContactListDelegate_R19K::ForCall);
}

void OvFormSelectContactCall_R19K::setSelectContactTableAttr()
{
    SetCtrlVisible(m_pCheckBoxSelectAll, false);
    // Uses m_SelectListModelB where the SMS picker uses m_SelectListModelA, so a mark set in one
    // picker does not show up in the other.
    OvServicePhoneBookBeanForUiRead *bean = getPhoneBookReadBean();
    attachTable(bean ? &bean->m_SelectListModelB : nullptr, m_pCallDelegate);
}

// The whole line counts as the hit area, not just a check box. The base's clickedLineRole calls
// this for each number line, so this override alone changes what a click hits.
bool OvFormSelectContactCall_R19K::isInSelectCheckBoxRect(const QModelIndex &index, int lineTop)
{
    return m_pTableAll && OvR19KSmsRules::callLineRect(globalCell(index), lineTop).contains(QCursor::pos());
}

// Clears the three number marks of every row. Only marks that are set are written, which spares
// the model a setData call, and whatever it triggers, for each unmarked number.
void OvFormSelectContactCall_R19K::resetAllContactTableView()
{
    QAbstractItemModel *model = m_pTableAll ? m_pTableAll->model() : nullptr;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        for (int role : {int(OvContactRecordListModel::MobileSelectedRole), int(OvContactRecordListModel::OfficeSelectedRole),
                         int(OvContactRecordListModel::HomeSelectedRole)})
            if (index.data(role).toBool())
                model->setData(index, false, role);
    }
}

void OvFormSelectContactCall_R19K::slotSelectTableClicked(const QModelIndex &index)
{
    const int role = index.isValid() ? clickedLineRole(index) : 0;
    if (!role)
        return;
    // Read before the reset, which would wipe it. Clicking the marked number gives wasMarked true,
    // so it is written back as false and nothing stays marked; clicking another number moves the
    // mark there.
    const bool wasMarked = index.data(role).toBool();
    resetAllContactTableView();
    m_pTableAll->model()->setData(index, !wasMarked, role);
    setSelectContactText();
    setCheckBoxAllState();
}

// This class declares its own signal with the same name as the base's, so the override is what
// makes OK emit the one that call page listeners connect to.
void OvFormSelectContactCall_R19K::emitSelectFinished(const OvSelectContactItemList &items)
{
    emit signalSelectCotactFinished(items);
}

void OvFormSelectContactCall_R19K::slotPushButtonCancelClicked()
{
    // The slot is given by name as a string, so the compiler will not notice if it is renamed. OK
    // ends here too, through the base's slotPushButtonOKClicked.
    OvCallFormSlot(OvForms::CallModule, "slotToVoiceCall");
    clearSearchAndPicks();
}
