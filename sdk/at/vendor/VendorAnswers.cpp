/*
 * Turns the text of vendor answers into numbers and records. Most record readers walk the values
 * from left to right into a zeroed local and assign it to the caller's record after the last value
 * was accepted, which is what keeps a refused answer from leaving half a record. Numeric values go
 * through one strict integer reader, and the readers for plain number lists build on readNumbers.
 * Since every read moves on to the next value, the order of the reads has to follow the order in
 * the answer.
 */
#include "at/vendor/VendorAnswers.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "at/AtParseCommon.h"
#include "at/AtQuoteSearch.h"
#include "at/exec/AtExecutor.h"

namespace pem::at::vendor {

using exec::NormalisedFields;

namespace {

// One whole field as a decimal number with an optional sign: "12abc" or an
// empty field is no number.
bool readWholeInt(NormalisedFields& fields, s32& out)
{
    // The longest s32 text, -2147483648, takes 11 characters, so 15 and a terminator leave room to
    // spare.
    char word[16] = {};
    if (!fields.readText(word)) return false;
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is stepped over
    // here.
    const char* begin = word[0] == '+' ? word + 1 : word;
    const char* end = word + std::strlen(word);
    s32 value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // For "12abc" the parse stops after the 2, before end, and the field is refused; 3000000000
    // does not fit s32 and comes back as an error.
    if (error != std::errc() || stop != end || begin == end) return false;
    out = value;
    return true;
}

} // namespace

std::size_t valueCount(std::string_view data)
{
    std::size_t count = 1;
    // The search resumes one past the comma just found, a place that is itself outside quotes. For
    // 1,"a,b",3 it finds two commas and the count is 3.
    for (std::size_t at = findOutsideQuotes(data, ","); at != npos; at = findOutsideQuotes(data, ",", at + 1))
        ++count;
    return count;
}

bool readNumbers(std::string_view data, s32* values, std::size_t count)
{
    s32 read[8] = {};
    // The local array holds eight values; a larger count is refused before anything is read.
    if (count > std::size(read)) return false;
    NormalisedFields fields(data);
    for (std::size_t i = 0; i < count; ++i)
        if (!readWholeInt(fields, read[i])) return false;
    // Copied only now, so "1,x" with count 2 leaves values untouched even though the 1 was read.
    std::copy_n(read, count, values);
    return true;
}

bool readPrefixedNumbers(std::string_view data, std::string_view prefix, s32* values, std::size_t count)
{
    const std::string_view rest = exec::afterPrefix(data, prefix);
    // An empty rest is taken to mean that the prefix is missing, and the data is then read as it
    // stands.
    return readNumbers(rest.empty() ? data : rest, values, count);
}

bool readZrssiAnswer(std::string_view data, _KV_RES_ZRSSI_T& out)
{
    s32 v[3];
    if (!readNumbers(data, v, 3)) return false;
    out.rssi = v[0];
    out.ecio = v[1];
    out.rscp = v[2];
    return true;
}

bool readZrssiLteAnswer(std::string_view data, _KV_RES_ZRSSI_T& out)
{
    // Capped at 3, so an answer of five values is read as the three-value shape. valueCount gives
    // at least 1, so an empty answer asks for one number and fails on it.
    const std::size_t count = std::min<std::size_t>(valueCount(data), 3);
    s32 v[3];
    // Only the first count elements of v are set here, so each case below may use no more than
    // that many.
    if (!readNumbers(data, v, count)) return false;
    switch (count) {
    case 1:
        out.kind = KV_ZRSSI_ONE_VALUE;
        out.rssi = v[0];
        break;
    case 2:
        out.kind = KV_ZRSSI_TWO_VALUES;
        // Two values start with rscp, whereas the three of readZrssiAnswer start with rssi and end
        // with rscp.
        out.rscp = v[0];
        out.ecio = v[1];
        break;
    default:
        out.kind = KV_ZRSSI_THREE_VALUES;
        out.rsrp = v[0];
        out.lteSecond = v[1];
        out.sinr = v[2];
        break;
    }
    return true;
}

bool readZcellinfoAnswer(std::string_view data, _KV_RES_ZCELLINFO_T& out)
{
    const std::size_t count = valueCount(data);
    _KV_RES_ZCELLINFO_T cell{};
    NormalisedFields fields(data);
    if (count < 3 || !readWholeInt(fields, cell.eci) || !readWholeInt(fields, cell.pci) ||
        !fields.readText(cell.cellText))
        return false;
    // The fourth value may be absent, but one that is present and not a number refuses the whole
    // answer.
    if (count > 3 && !readWholeInt(fields, cell.extra)) return false;
    out = cell;
    return true;
}

bool readZpasAnswer(std::string_view data, _KV_RES_ZPAS_T& out)
{
    _KV_RES_ZPAS_T zpas{};
    NormalisedFields fields(data);
    if (!fields.readText(zpas.networkType) || !fields.readText(zpas.serviceDomain)) return false;
    out = zpas;
    return true;
}

bool readZdonAnswer(std::string_view data, _KV_RES_ZDON_T& out)
{
    _KV_RES_ZDON_T zdon{};
    constexpr std::string_view kNoServing = ",,,";
    // substr shortens its length to what is there, so data of fewer than three characters simply
    // does not match. With ,,,"Home","123","45" the three commas are skipped and the home name,
    // MCC and MNC are read from the rest.
    if (data.substr(0, kNoServing.size()) == kNoServing) {
        NormalisedFields fields(data.substr(kNoServing.size()));
        if (!fields.readText(zdon.homeName) || !fields.readText(zdon.homeMcc) || !fields.readText(zdon.homeMnc))
            return false;
    } else {
        NormalisedFields fields(data);
        if (!fields.readText(zdon.servingName) || !fields.readText(zdon.servingMcc) ||
            !fields.readText(zdon.servingMnc) || !fields.readText(zdon.homeName) || !fields.readText(zdon.homeMcc) ||
            !fields.readText(zdon.homeMnc) || !fields.readText(zdon.roamStatus))
            return false;
    }
    out = zdon;
    return true;
}

bool readZprefbandAnswer(std::string_view data, _KV_RES_ZPREFBAND_T& out)
{
    const auto items = splitItems(data, ",");
    if (items->count <= 0) return false;
    _KV_RES_ZPREFBAND_T bands{};
    // Bands beyond KV_PREFBAND_STORED are dropped without being read.
    const int stored = std::min(items->count, KV_PREFBAND_STORED);
    for (int i = 0; i < stored; ++i) {
        NormalisedFields fields(items->items[i]);
        if (!fields.readText(bands.band[i])) return false;
    }
    // This is the number of bands in the answer, not the number stored, so it can exceed
    // KV_PREFBAND_STORED; a loop over band must be limited by both.
    bands.count = static_cast<u32>(items->count);
    out = bands;
    return true;
}

bool readNwstateAnswer(std::string_view data, _KV_RES_NWSTATE_T& out)
{
    _KV_RES_NWSTATE_T nw{};
    NormalisedFields fields(data);
    if (!readWholeInt(fields, nw.state) || !fields.readText(nw.plmn) || !fields.readText(nw.technology) ||
        !fields.readText(nw.radioRelease))
        return false;
    out = nw;
    return true;
}

bool readTwoTexts(std::string_view data, char* first, char* second, std::size_t size)
{
    // The two locals hold AT_PARA_LINE_SIZE bytes, so a larger size would let the reads and copies
    // run past them.
    if (first == nullptr || second == nullptr || size == 0 || size > AT_PARA_LINE_SIZE) return false;
    char a[AT_PARA_LINE_SIZE] = {};
    char b[AT_PARA_LINE_SIZE] = {};
    NormalisedFields fields(data);
    if (!fields.readText(a, size) || !fields.readText(b, size)) return false;
    // Copies size bytes whatever the length of the text, so both caller buffers must really be
    // that large.
    std::memcpy(first, a, size);
    std::memcpy(second, b, size);
    return true;
}

bool readFirstWord(std::string_view data, char* out, std::size_t size)
{
    exec::RawFields fields(data);
    // Goes straight into out without a local copy, so what out holds after a failure is decided by
    // readText.
    return fields.readText(out, size);
}

bool readCdmaPinAnswer(std::string_view data, CdmaPinAnswer& out)
{
    const auto items = splitItems(data, ",");
    CdmaPinAnswer pin;
    // The counters cross over: for 1,2,10,3 the third value, 10, becomes secondCounter and the
    // fourth, 3, firstCounter.
    if (items->count < 4 || !readNumbers(items->items[2], &pin.secondCounter, 1) ||
        !readNumbers(items->items[3], &pin.firstCounter, 1))
        return false;
    // The search covers the whole answer, not just its first value, and "SIM PIN" wins when both
    // texts occur.
    if (findOutsideQuotes(data, "SIM PIN") != npos)
        pin.state = 1;
    else if (findOutsideQuotes(data, "SIM PUK") != npos)
        pin.state = 2;
    out = pin;
    return true;
}

} // namespace pem::at::vendor
