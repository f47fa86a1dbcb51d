// Ini text from a file: finding keys, editing, listing and erasing sections.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Public/IniText.h"

// Section offsets must lie inside the text, and a key that was set must read back with its new
// value, whatever the text held before.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& s : pem::ini::sections(text)) {
        // The last test also rejects empty sections; contentBegin may equal the text size.
        if (s.contentBegin > text.size() || s.end > text.size() || s.headerBegin >= s.end) __builtin_trap();
    }
    (void)pem::ini::findValue(text, "FEATURE", "WriteLog");
    const std::string edited = pem::ini::setValue(text, "FEATURE", "WriteLog", "3");
    const auto back = pem::ini::findValue(edited, "FEATURE", "WriteLog");
    if (!back || *back != "3") __builtin_trap();
    (void)pem::ini::eraseSection(text, "FEATURE");
    return 0;
}
