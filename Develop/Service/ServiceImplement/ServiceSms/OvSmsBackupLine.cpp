#include "OvSmsBackupLine.h"

#include "OvSmsBoxKinds.h"

namespace {

// Kind and store must be written as numbers: a text that reads as 0 would
// otherwise name the SIM or no kind.
bool isNumber(const QString &text)
{
    bool ok = false;
    text.toInt(&ok, 10);
    return ok;
}

} // namespace

bool OvSmsBackupLine::read(const QStringList &fields, OvSmsRecord &row)
{
    OvSmsRecord line(OvSmsRecord::Unstamped{});
    if (!line.fromStringList(fields) || !isNumber(fields.at(4)) || !isNumber(fields.at(5)))
        return false;
    if (!OvSmsBoxKinds::isShownKind(line.getExtendBoxType(), line.getLocation()))
        return false;
    const int id = row.getID();
    row = line;
    row.setID(id);
    return true;
}
