// Network registration notices.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "at/urc/AtNotifyStatus.h"
#include "at/urc/NoticeFields.h"
#include "at/urc/StatusSlots.h"

using pem::at::urc::NoticeFields;
using Text = NoticeFields::Text;

namespace {
constexpr std::size_t kCregTextSize = 36;

// Some modems repeat the read answer as the notice, "<n>,<stat>[,<lac>,<ci>
// [,<AcT>...]]" instead of "<stat>[,<lac>,<ci>[,<AcT>...]]", and either may
// carry further fields. The position tells them apart: in the read form the
// second field is the state, a short unquoted number; in the notice it is
// the location, quoted or four hex digits. Two fields are only ever the read
// form, three only the notice.
bool inReadForm(std::string_view text)
{
    std::vector<std::string_view> fields;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '"') quoted = !quoted;
        if (i == text.size() || (text[i] == ',' && !quoted)) {
            fields.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (fields.size() == 2) return true;
    if (fields.size() < 4) return false;
    std::string_view second = fields[1];
    while (!second.empty() && second.front() == ' ') second.remove_prefix(1);
    while (!second.empty() && second.back() == ' ') second.remove_suffix(1);
    return !second.empty() && second.size() <= 2 &&
           second.find_first_not_of("0123456789") == std::string_view::npos;
}
} // namespace

int RegCregNotifyCallBack(CregNotifyCallBack callback) { return pem::at::urc::slots().creg.registerFn(callback); }

int CREG_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    // Every field is a number or hexadecimal digits: blanks some modems
    // put inside an area code or cell id ("00 C3") go.
    std::string text(result->text, strnlen(result->text, std::min<std::size_t>(result->length, AT_RES_TEXT_SIZE)));
    std::erase(text, ' ');
    NoticeFields fields(text, Text::Normalised);
    if (inReadForm(std::string_view(text).substr(0, text.find_first_of("\r\n")))) fields.nextInt(); // the <n> of the read form
    const s32 status = fields.nextInt();
    char lac[kCregTextSize];
    char cellId[kCregTextSize];
    fields.nextText(lac, sizeof(lac));
    fields.nextText(cellId, sizeof(cellId));
    if (auto fn = pem::at::urc::slots().creg.get()) fn(status, lac, cellId);
    return 0;
}

int ZDONR_Notify(AT_RES_T*) { return 0; }
int ZPASR_Notify(AT_RES_T*) { return 0; }

int ZUNSUPPORT_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    NoticeFields(*result, Text::Normalised).nextInt(); // nothing uses it
    return 0;
}

int ZMTIME_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    NoticeFields(*result, Text::Normalised).nextInt(); // nothing uses it
    return 0;
}
