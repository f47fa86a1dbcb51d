#pragma once
// Pure readers of the vendor answers: the data of an "OK" answer in, the
// record out. Each reads the whole documented shape or nothing: it returns
// false and leaves the record untouched when a value is missing, is not a
// number where one is due, or does not fit its field. Values after the
// documented ones are ignored. Bounded by the data's length.
#include <cstddef>
#include <string_view>

#include "at/vendor/VendorRecords.h"
#include "pem/PemTypes.h"

namespace pem::at::vendor {

// The number of values in a comma-separated answer: commas outside double
// quotes plus one (an empty text counts as one value).
std::size_t valueCount(std::string_view data);

// Exactly `count` leading numbers ("1,2" / "1, 2" / "\"1\",2"); values after
// them are ignored.
bool readNumbers(std::string_view data, s32* values, std::size_t count);

// The numbers of an answer whose data keeps its "^NAME:" prefix (the CDMA
// answers without a blank after the colon); the prefix may also be missing.
bool readPrefixedNumbers(std::string_view data, std::string_view prefix, s32* values, std::size_t count);

// AT+ZRSSI: "<rssi>,<ecio>,<rscp>"; kind is left alone.
bool readZrssiAnswer(std::string_view data, _KV_RES_ZRSSI_T& out);
// AT+ZRSSI?: one value (rssi, kind 0), two (rscp then ecio, kind 1) or three
// and more (rsrp, lteSecond, sinr, kind 2).
bool readZrssiLteAnswer(std::string_view data, _KV_RES_ZRSSI_T& out);
// "<eci>,<pci>,\"<text>\"[,<extra>]"; extra 0 when absent.
bool readZcellinfoAnswer(std::string_view data, _KV_RES_ZCELLINFO_T& out);
// "\"<network type>\",\"<service domain>\"".
bool readZpasAnswer(std::string_view data, _KV_RES_ZPAS_T& out);
// Seven values, or ",,," and the three home values (serving fields and the
// roaming text then stay empty).
bool readZdonAnswer(std::string_view data, _KV_RES_ZDON_T& out);
// One or more comma-separated bands, quoted or not.
bool readZprefbandAnswer(std::string_view data, _KV_RES_ZPREFBAND_T& out);
// "<state>,\"<plmn>\",\"<technology>\",\"<release>\"".
bool readNwstateAnswer(std::string_view data, _KV_RES_NWSTATE_T& out);
// Two texts, each into a buffer of `size` bytes.
bool readTwoTexts(std::string_view data, char* first, char* second, std::size_t size);
// The first blank-free word into a buffer of `size` bytes.
bool readFirstWord(std::string_view data, char* out, std::size_t size);

// ^CPIN?: "<code>,<times>,<puk_times>,<pin_times>[,...]". The state is 1 when
// "SIM PIN" stands outside quotes, else 2 for "SIM PUK", else 0; the first
// counter is the fourth value, the second counter the third.
struct CdmaPinAnswer {
    s32 state = 0;
    s32 firstCounter = 0;
    s32 secondCounter = 0;
};
bool readCdmaPinAnswer(std::string_view data, CdmaPinAnswer& out);

} // namespace pem::at::vendor
