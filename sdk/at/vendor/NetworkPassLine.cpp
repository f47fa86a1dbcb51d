/*
 * Gathers the readings of one network pass with a single command line and takes the answers apart
 * by their position in it. The commands are added in a fixed order, the line runs once, and the
 * readers then fill a local record that is copied out at the end. A refused answer does not fail
 * the pass; its fields stay at their defaults.
 */
#include "at/vendor/NetworkPassLine.h"

#include <string>

#include "at/exec/AtAnswerReaders.h"
#include "at/exec/AtCommandLine.h"
#include "at/vendor/VendorAnswers.h"
#include "pem/PemErrors.h"

namespace pem::at::vendor {
namespace {

// Rows of the command table.
constexpr u16 kPassCsq = 9;
constexpr u16 kPassCreg = 63;
constexpr u16 kPassZdon = 4128;
constexpr u16 kPassZpas = 4132;
constexpr u16 kPassZrssi = 4144;
constexpr u16 kPassZcellinfo = 4163;

// A record read as queryRecord reads it: whole, or left zeroed.
template <typename Record, typename Reader>
bool readWhole(std::string_view data, Record& out, Reader read)
{
    Record record{};
    if (!read(data, record)) return false;
    out = record;
    return true;
}

} // namespace

int NetworkPassLine_Exec(bool lte, s32 cregMode, NetworkPassAnswers* answers)
{
    if (answers == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    exec::AtCommandLine line;
    line.add(kPassCsq, AT_FORM_EXEC);
    // Mode 2 makes the +CREG? that follows report the location area and cell as well, so it has to
    // come before that read.
    line.add(kPassCreg, AT_FORM_SET, "2");
    // Positions count the add calls from 0, so a command inserted earlier shifts this index and
    // the later ones.
    const std::size_t creg = 2;
    line.add(kPassCreg, AT_FORM_READ);
    // The one parameter that comes from the caller, hence the checked result; nothing has been
    // sent yet at this point.
    if (!line.add(kPassCreg, AT_FORM_SET, std::to_string(cregMode))) return PEM_ERROR_INVALID_PARAMETER;
    const std::size_t zpas = 4;
    line.add(kPassZpas, AT_FORM_READ);
    if (lte) line.add(kPassZcellinfo, AT_FORM_READ);
    // On LTE the cell query takes position 5, which moves +ZDON to 6 and +ZRSSI to 7; otherwise
    // they stand at 5 and 6.
    const std::size_t zdon = lte ? 6 : 5;
    line.add(kPassZdon, AT_FORM_READ);
    line.add(kPassZrssi, lte ? AT_FORM_READ : AT_FORM_EXEC);
    if (line.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;

    NetworkPassAnswers read;
    exec::readCsqAnswer(line.answer(0), read.rssi);
    exec::readCregAnswer(line.answer(creg), read.creg);
    read.zpasRead = readWhole(line.answer(zpas), read.zpas, readZpasAnswer);
    if (lte) readWhole(line.answer(zpas + 1), read.cell, readZcellinfoAnswer);
    read.zdonRead = readWhole(line.answer(zdon), read.zdon, readZdonAnswer);
    readWhole(line.answer(zdon + 1), read.zrssi, lte ? readZrssiLteAnswer : readZrssiAnswer);
    *answers = read;
    return PEM_ERROR_SUCCESS;
}

} // namespace pem::at::vendor
