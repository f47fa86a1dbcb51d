// SIM toolkit records and the readers of menus and star-command parameters.
// Fields are words of the rewritten line; a word longer than its field is cut
// to the field and terminated.
#include "at/AtStk.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "at/AtParseCommon.h"

// Static storage starts these records zeroed. ProcessReq_IceraSTK_ProParam writes
// g_DisplayText_para, g_GetInput_para, g_SubMenu_para and g_tstmenu_rsp, overwriting fields in
// place without taking a lock.
_AT_STK_TEXT_PARA_T g_DisplayText_para;
_AT_STK_TEXT_PARA_T g_DisplayTextZSMSR_para;
_AT_STK_TEXT_PARA_T g_GetInputKey_para;
_AT_STK_INPUT_PARA_T g_GetInput_para;
_AT_STK_MENU_LIST_PARA_T g_MainMenu_para;
_AT_STK_MENU_LIST_PARA_T g_SubMenu_para;
_AT_STK_ICERA_MENU_T g_tstmenu_rsp;

using namespace pem::at;

namespace {

// One header line plus the item lines, so the highest index i - 1 in the loops below is
// AT_STK_MENU_ITEMS - 1.
constexpr int kMenuLines = AT_STK_MENU_ITEMS + 1;

// The blank-separated words of a rewritten line, masks still in place.
class Words {
public:
    explicit Words(std::string_view item) : line_(rewritten(item))
    {
        std::size_t i = 0;
        while (i < line_.size()) {
            while (i < line_.size() && line_[i] == ' ') ++i;
            const std::size_t start = i;
            while (i < line_.size() && line_[i] != ' ') ++i;
            // Runs of blanks yield no empty words, so positions count only the words present: "7
            // ab" gives word 0 "7" and word 1 "ab".
            if (i > start) words_.emplace_back(line_.data() + start, i - start);
        }
    }
    std::size_t size() const { return words_.size(); }
    // Word n as a number (0 when missing or not a number), in the given base.
    s32 number(std::size_t n, int base = 10) const
    {
        if (n >= words_.size()) return 0;
        // strtol needs a terminated string, and a view into line_ has no terminator of its own.
        // Leading digits are enough: "12ab" reads as 12, while "ab" in base 10 leaves end at the
        // start and gives 0.
        const std::string word(words_[n]);
        char* end = nullptr;
        const long v = std::strtol(word.c_str(), &end, base);
        return end == word.c_str() ? 0 : static_cast<s32>(v);
    }
    // Word n, restored, cut to size - 1 bytes; empty when missing.
    void text(std::size_t n, char* out, std::size_t size) const
    {
        // Clearing the whole field first supplies both the terminator and the empty result for a
        // missing word. size must be at least 1, or size - 1 wraps round.
        std::memset(out, 0, size);
        if (n >= words_.size()) return;
        const std::size_t len = std::min(words_[n].size(), size - 1);
        std::memcpy(out, words_[n].data(), len);
        // Restoring comes after the cut, so the limit of size - 1 applies to the bytes as masked.
        restoreField(out, size);
    }

private:
    std::string line_;
    // These are views into line_. Pass a Words by reference, since a copy's views would still
    // point into the original's text.
    std::vector<std::string_view> words_;
};

template <std::size_t N>
void textOf(const Words& w, std::size_t n, char (&out)[N])
{
    w.text(n, out, N);
}

u32 cappedCount(s32 count)
{
    // Clamped while still signed: -1 cast straight to u32 would become a huge count.
    return static_cast<u32>(std::clamp<s32>(count, 0, AT_STK_MENU_ITEMS));
}

void readDisplayText(const Words& header)
{
    // "%x %d %s %d %d %d %d %d": the text is the third value.
    textOf(header, 2, g_DisplayText_para.text);
}

void readGetInput(const Words& header)
{
    // "%x %d %s %d %d %d %d %d %d %d".
    g_GetInput_para.value1 = header.number(1);
    textOf(header, 2, g_GetInput_para.text);
    // The order crosses here: value2 takes word 7 and value3 takes word 6, counting from 0.
    g_GetInput_para.value2 = header.number(7);
    g_GetInput_para.value3 = header.number(6);
}

void readSelectItem(const AT_PARA_LIST_T& parts)
{
    const int count = std::min<int>(parts.count, AT_STK_MENU_ITEMS);
    for (int i = 0; i < count; ++i) {
        const Words item(parts.items[i]);
        g_SubMenu_para.items[i].itemId = static_cast<u32>(item.number(0));
        textOf(item, 1, g_SubMenu_para.items[i].itemText);
    }
    // Rows past this count keep what an earlier menu left there, so itemCount tells a reader where
    // the list ends.
    g_SubMenu_para.itemCount = cappedCount(parts.count);
}

void readSetUpMenu(const Words& header, const AT_PARA_LIST_T& parts)
{
    // "%x %d %d %d %s %d %s %d %d": the second to fourth values are kept.
    g_tstmenu_rsp.header1 = header.number(1);
    g_tstmenu_rsp.header2 = header.number(2);
    g_tstmenu_rsp.header3 = header.number(3);
    // Rows past the last part keep their earlier contents, as do the record's title and each
    // itemValue4.
    const int count = std::min<int>(parts.count, AT_STK_MENU_ITEMS);
    for (int i = 0; i < count; ++i) {
        const Words item(parts.items[i]);
        g_tstmenu_rsp.items[i].itemId = item.number(0);
        textOf(item, 1, g_tstmenu_rsp.items[i].itemText);
        g_tstmenu_rsp.items[i].itemValue2 = item.number(2);
        g_tstmenu_rsp.items[i].itemValue3 = item.number(3);
    }
}

} // namespace

int GetStkMenu(_AT_STK_MENU_LIST_PARA_T* menu, const AT_RES_T* response)
{
    if (menu == nullptr || response == nullptr) return 1;
    const auto lines = splitItems(resultText(*response), ";");
    const int count = std::min(lines->count, kMenuLines);
    // An answer without lines counts as success and leaves the record as the caller passed it.
    if (count <= 0) return 0;
    const Words header(lines->items[0]);
    // Taken from the header, not from the lines read: a header of 5 followed by 3 items gives
    // itemCount 5 and fills items[0] to items[2].
    menu->itemCount = cappedCount(header.number(0));
    textOf(header, 1, menu->title);
    for (int i = 1; i < count; ++i) {
        const Words item(lines->items[i]);
        menu->items[i - 1].itemId = static_cast<u32>(item.number(0));
        textOf(item, 1, menu->items[i - 1].itemText);
    }
    return 0;
}

int GetStkIceraMenu(_AT_STK_ICERA_MENU_T* menu, const AT_RES_T* response)
{
    if (menu == nullptr || response == nullptr) return 1;
    const auto lines = splitItems(resultText(*response), ";");
    const int count = std::min(lines->count, kMenuLines);
    if (count <= 0) return 0;
    const Words header(lines->items[0]);
    menu->header1 = header.number(0);
    menu->header2 = header.number(1);
    menu->header3 = header.number(2);
    menu->header4 = header.number(3);
    textOf(header, 4, menu->title);
    menu->header6 = header.number(5);
    menu->header7 = header.number(6);
    for (int i = 1; i < count; ++i) {
        const Words item(lines->items[i]);
        _AT_STK_ICERA_MENU_ITEM_T& out = menu->items[i - 1];
        out.itemId = item.number(0);
        textOf(item, 1, out.itemText);
        out.itemValue2 = item.number(2);
        out.itemValue3 = item.number(3);
        // Base 16, so "1F" gives 31 and "10" gives 16.
        out.itemValue4 = item.number(4, 16);
    }
    return 0;
}

int ProcessReq_IceraSTK_ProParam(s32 type, const AT_RES_T* response, void*)
{
    if (response == nullptr) return 1;
    const std::string_view text = resultText(*response);
    const std::size_t marker = text.find("*STGC:");
    // Without a marker find returns npos, and substr then keeps the whole text as the header.
    const Words header(text.substr(0, marker));
    auto parts = std::make_unique<AT_PARA_LIST_T>();
    parts->count = 0;
    splitIceraParaList(*parts, text);
    switch (type) {
    case AT_STK_ICERA_DISPLAY_TEXT: readDisplayText(header); break;
    case AT_STK_ICERA_GET_INPUT: readGetInput(header); break;
    case AT_STK_ICERA_SELECT_ITEM: readSelectItem(*parts); break;
    case AT_STK_ICERA_SET_UP_MENU: readSetUpMenu(header, *parts); break;
    default: break;
    }
    return 0;
}
