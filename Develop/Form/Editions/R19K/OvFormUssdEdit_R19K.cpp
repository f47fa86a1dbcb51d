// The R19K USSD shortcut editor (see the header).
#include "OvFormUssdEdit_R19K.h"

#include "OvServiceUssdBeanForUiRead.h"
#include "OvServiceUssdInterface.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

OvFormUssdEdit_R19K::OvFormUssdEdit_R19K(QWidget *parent)
    : OvFormUssdEdit(parent)
{
}

void OvFormUssdEdit_R19K::translateFormCtrl() { OvFormUssdEdit::translateFormCtrl(); }
void OvFormUssdEdit_R19K::generateFormByUiFile() { OvFormUssdEdit::generateFormByUiFile(); }
void OvFormUssdEdit_R19K::bindFormCtrlToWidget() { OvFormUssdEdit::bindFormCtrlToWidget(); }
void OvFormUssdEdit_R19K::bindServiceSignal() { OvFormUssdEdit::bindServiceSignal(); }
// Shortcuts are edited in place: the base's separate edit step has no button here.
void OvFormUssdEdit_R19K::initFormCtrl()
{
    // The base goes first, so whatever it does to the edit button is settled before the button is
    // hidden.
    OvFormUssdEdit::initFormCtrl();
    SetCtrlVisible(m_pButtonEdit, false);
}

void OvFormUssdEdit_R19K::bindCtrlSlot()
{
    OvFormUssdEdit::bindCtrlSlot();
    // These come on top of the base's connections. A field that is missing is skipped, and the
    // lambda drops the text that textChanged carries, since the slot takes no argument.
    for (QLineEdit *edit : {m_pLineEditName, m_pLineEditCode})
        if (edit)
            connect(edit, &QLineEdit::textChanged, this, [this] { slotSetApplyButtonEnabled(); });
    if (m_pTextEditInfo)
        connect(m_pTextEditInfo, &QTextEdit::textChanged, this, [this] { slotSetApplyButtonEnabled(); });
}

void OvFormUssdEdit_R19K::slotSetApplyButtonEnabled()
{
    // The enabled state of the name field stands for the lock on all the fields, so this relies on
    // setUssdEditEnabled switching that field. Text set by code while it is disabled leaves Apply
    // as it was.
    if (m_pLineEditName && m_pLineEditName->isEnabled())
        SetCtrlEnabled(m_pButtonApply, true);
}

void OvFormUssdEdit_R19K::slotSelectUssdRowChanged()
{
    const int row = currentRow();
    // Without a current row the fields and buttons stay as they are.
    if (row < 0)
        return;
    OvServiceUssdInterface *ussd = getServiceUssdInterface();
    const OvServiceUssdBeanForUiRead *bean = getUssdReadBean();
    if (!ussd || !bean)
        return;
    // Locked while the fields are filled, so that filling is no change.
    setUssdEditEnabled(false);
    showRecord(row);
    // The permissions come from the bean's current record and not from the row number, so they are
    // read after showRecord(row).
    const OvUssdRecord &record = bean->m_CurrentRecord;
    SetCtrlEnabled(m_pButtonDelete, record.getDeleteStatus());
    setUssdEditEnabled(record.getEditStatus());
    // Comes after the fill and the unlocking, so a newly picked record starts with nothing to
    // apply until the user types.
    SetCtrlEnabled(m_pButtonApply, false);
    setAddorDeleteItemStatus(false);
}
