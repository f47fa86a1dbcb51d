// Feeds arbitrary modem output, cut into arbitrary chunks, through the
// response cutter while various commands wait.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "at/AtResponseCutter.h"

namespace {

struct Checker : pem::at::AtResultSink {
    void check(const AT_RES_T& r)
    {
        if (r.length >= sizeof(r.text) || r.text[r.length] != 0) std::abort();
    }
    void onFinal(const AT_RES_T& r) override { check(r); }
    void onPrompt(const AT_RES_T& r) override { check(r); }
    void onUnsolicited(const AT_RES_T& r, const AT_END_FLAG_ITEM_T&) override { check(r); }
};

struct Waiting {
    u16 id;
    u8 form;
};

constexpr Waiting kWaiting[] = {
    {0, 0}, {9, AT_FORM_EXEC}, {63, AT_FORM_READ}, {8218, AT_FORM_SET}, {35, AT_FORM_SET},
    {61, AT_FORM_TEST}, {20, AT_FORM_EXEC}, {33, AT_FORM_SET},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const Waiting w = kWaiting[data[0] % (sizeof(kWaiting) / sizeof(kWaiting[0]))];
    const std::size_t chunk = 1 + data[1] % 64;
    data += 2;
    size -= 2;

    static pem::at::AtResponseCutter cutter;
    cutter.clear();
    Checker sink;
    AT_CMD_T waiting{};
    waiting.id = w.id;
    waiting.form = w.form;
    for (std::size_t at = 0; at < size; at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        cutter.feed(reinterpret_cast<const char*>(data + at), n, waiting, sink);
        if (cutter.pending().size() > AT_RES_BUFFER_SIZE) std::abort();
        if (w.id != 0 && waiting.id == 0 && (data[0] & 0x80) != 0) waiting.id = w.id; // the next command
    }
    return 0;
}
