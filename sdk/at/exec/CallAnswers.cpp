// Readers of the call commands' answers: call list, call waiting, call
// forwarding and emergency numbers. Pure: answer text in, record out.
#include <cstring>
#include <memory>
#include <string>

#include "Public/TextCopy.h"
#include "at/AtParamList.h"
#include "at/exec/AtExecutor.h"
#include "at/exec/KivWcdma_Call_AtWrapper.h"

namespace pem::at::exec {

namespace {

// The answer's lines, at most `max` of them.
template <typename Each>
u32 forEachLine(std::string_view data, u32 max, Each each)
{
    auto lines = std::make_unique<AT_PARA_LIST_T>();
    splitParaList(*lines, data, ";");
    u32 n = 0;
    for (s32 i = 0; i < lines->count && n < max; ++i) {
        // An empty item takes no index, so the callback sees 0, 1, 2 without gaps, and n < max
        // keeps that index inside the caller's array.
        if (lines->items[i][0] == 0) continue;
        each(n++, std::string_view(lines->items[i]));
    }
    return n;
}

} // namespace

bool readCallList(std::string_view data, _KV_RES_CALLSTAT_T& list)
{
    _KV_RES_CALLSTAT_T read{};
    read.count = forEachLine(data, KV_CALL_LIST_MAX, [&](u32 i, std::string_view line) {
        _KV_CALLSTAT_ITEM_T& c = read.calls[i];
        NormalisedFields f(line);
        // The chain stops at the first field that does not read, and the later ones keep the zeros
        // of read{}. The line "1,0,0,0,0" still counts as a call, with an empty number.
        f.readInt(c.id) && f.readInt(c.direction) && f.readInt(c.state) && f.readInt(c.mode) &&
            f.readInt(c.multiparty) && f.readText(c.number) && f.readInt(c.numberType) && f.readInt(c.value8) &&
            f.readInt(c.value9);
    });
    // Filling a local record first means that an answer without calls leaves the caller's list as
    // it was.
    if (read.count == 0) return false;
    list = read;
    return true;
}

void readCallWaiting(std::string_view data, _KV_RES_CCWA_T& list)
{
    list.count = forEachLine(data, KV_CCWA_LIST_MAX, [&](u32 i, std::string_view line) {
        NormalisedFields f(line);
        f.readInt(list.items[i].status) && f.readInt(list.items[i].serviceClass);
    });
}

void readForwarding(std::string_view data, _KV_RES_CCFC_T& list)
{
    list.count = forEachLine(data, KV_CCFC_LIST_MAX, [&](u32 i, std::string_view line) {
        _KV_CCFC_ITEM_T& e = list.items[i];
        NormalisedFields f(line);
        // A line may end after the class: "0,1" sets status 0 and class 1, and the number and its
        // type are not written.
        f.readInt(e.status) && f.readInt(e.serviceClass) && f.readText(e.number) && f.readInt(e.numberType);
    });
}

void readEmergencyNumbers(std::string_view data, _KV_RES_ZECC_T& list)
{
    auto pieces = std::make_unique<AT_PARA_LIST_T>();
    splitParaList(*pieces, data, ",");
    list.count = 0;
    for (s32 i = 0; i < pieces->count && list.count < KV_ZECC_LIST_MAX; ++i) {
        std::string piece(pieces->items[i]);
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        // The pieces "112" in quotes, an empty pair of quotes and a bare 911 give two numbers, 112
        // and 911.
        if (piece.size() >= 2 && piece.front() == '"' && piece.back() == '"') piece = piece.substr(1, piece.size() - 2);
        if (piece.empty()) continue;
        pem::copyCut(piece, list.numbers[list.count++], KV_EMERGENCY_NUMBER_SIZE);
    }
}

bool isDialString(const char* number)
{
    if (number == nullptr) return false;
    // 41 is one more than the longest number allowed, so n of 41 means too long or unterminated
    // and the length test stops before strspn. "12 34" fails because strspn gives 2 while n is 5.
    const std::size_t n = strnlen(number, 41);
    return n >= 1 && n <= 40 && std::strspn(number, "0123456789*#+pPwW,") == n;
}

} // namespace pem::at::exec
