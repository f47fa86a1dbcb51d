#pragma once
// The line check of a message backup: a line is taken only when it has the fifteen
// fields of an SMS row, names (as numbers) the SIM or the PC store and a kind that some box of
// that store shows (a stored row of any other kind would sit in no box).
#include "OvSmsRecord.h"

#include <QStringList>

namespace OvSmsBackupLine {

// Fills the row from the line and gives true when the line passes the check;
// otherwise the row is left as it was.
bool read(const QStringList &fields, OvSmsRecord &row);

} // namespace OvSmsBackupLine
