#pragma once
// The contact file ("*.txt") the user chooses to save to or to read, in Qt's own file
// dialog, the same on every desktop, opening in the user's last or home folder; "" when
// the dialog is cancelled.
#include "OvFileDialogFolder.h"

inline QString OvChooseContactFile(QWidget *parent, bool save)
{
    return OvFileDialogFolder::chooseTextFile(parent, save);
}
