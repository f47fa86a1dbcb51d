// The USSD answer notice: status, text and data coding scheme.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "at/AtParamLine.h"
#include "at/urc/AtNotifyMessages.h"
#include "at/urc/MessageSlots.h"

using namespace pem::at::urc;

namespace {

constexpr std::size_t kDcsSize = 10;

struct UssdNotice {
    char status = 0;
    std::string text;
    std::string dcs;
};

// Walks the rewritten notice field by field: the last character of the first
// field is the status, the second field the text, the third the data coding
// scheme; further fields are ignored.
UssdNotice scan(std::string_view line)
{
    UssdNotice n;
    int state = 0;
    for (char c : line) {
        if (c == ' ') {
            ++state;
            continue;
        }
        switch (state) {
        case 0: n.status = c; break;
        case 1: n.text += c; break;
        case 2: n.dcs += c; break;
        default: break;
        }
    }
    return n;
}

s32 decimal(const std::string& text) { return static_cast<s32>(std::strtol(text.c_str(), nullptr, 10)); }

} // namespace

int RegUSSDCallBack(UssdEventCallBack callback) { return messageSlots().ussd.assign(callback); }

int CUSD_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    std::string line(noticeText(*result));
    if (!line.empty() && !pem::at::rewriteParaLine(line)) return 1;
    const UssdNotice n = scan(line);
    if (n.text.size() >= AT_USSD_TEXT_SIZE || n.dcs.size() >= kDcsSize) return 1;
    char text[AT_USSD_TEXT_SIZE] = {};
    std::memcpy(text, n.text.data(), n.text.size());
    pem::at::restoreField(text, sizeof(text));
    const s32 status = n.status == 0 ? 0 : decimal(std::string(1, n.status));
    if (auto fn = messageSlots().ussd.get()) fn(status, static_cast<s32>(std::strlen(text)) + 1, text, decimal(n.dcs));
    return 0;
}
