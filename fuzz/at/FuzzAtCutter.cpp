// Feeds arbitrary modem output, cut into arbitrary chunks, through the
// response cutter while various commands wait; and checks that cutting with
// the cutter's memo of what it searched already (and its short road for a
// whole one-line answer, which only a cut with a memo takes) gives exactly
// what cutting from scratch gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "at/AtResponseCutter.h"
#include "pem/PemErrors.h"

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

bool sameResult(const AT_RES_T& a, const AT_RES_T& b)
{
    return a.id == b.id && a.kind == b.kind && a.form == b.form && a.length == b.length &&
           std::memcmp(a.text, b.text, a.length) == 0;
}

// The same chunks through two buffers, one cut with a memo and one without.
void compareWithMemo(const uint8_t* data, std::size_t size, std::size_t chunk, const AT_CMD_T& waiting,
                     pem::at::CutMemo& memo)
{
    static auto withMemo = std::make_unique<AT_RES_BUFFER_T>();
    static auto scratch = std::make_unique<AT_RES_BUFFER_T>();
    static auto a = std::make_unique<AT_RES_T>();
    static auto b = std::make_unique<AT_RES_T>();
    const pem::at::AtTables tables = pem::at::builtinTables();
    memo.forget();
    withMemo->length = scratch->length = 0;
    for (std::size_t at = 0; at < size; at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        const bool appended = pem::at::appendChunk(*withMemo, reinterpret_cast<const char*>(data + at), n);
        pem::at::appendChunk(*scratch, reinterpret_cast<const char*>(data + at), n);
        if (!appended) memo.forget();
        for (;;) {
            std::memset(a.get(), 0, offsetof(AT_RES_T, text));
            std::memset(b.get(), 0, offsetof(AT_RES_T, text));
            const int ra = pem::at::cutNextResult(*withMemo, *a, waiting, tables, nullptr, &memo);
            const int rb = pem::at::cutNextResult(*scratch, *b, waiting, tables);
            if (ra != rb || withMemo->length != scratch->length ||
                std::memcmp(withMemo->data, scratch->data, scratch->length) != 0) {
                std::abort();
            }
            if (ra == PEM_ERROR_SUCCESS && !sameResult(*a, *b)) std::abort();
            if (ra != PEM_ERROR_SUCCESS && ra != PEM_ERROR_BK_PARSE_FAIL) break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const Waiting w = kWaiting[data[0] % (sizeof(kWaiting) / sizeof(kWaiting[0]))];
    const std::size_t chunk = 1 + data[1] % 64;
    data += 2;
    size -= 2;
    AT_CMD_T waiting{};
    waiting.id = w.id;
    waiting.form = w.form;

    // Twice with one memo: the second pass starts with what the first left
    // in it of the answers' names and starts.
    pem::at::CutMemo memo(pem::at::builtinTables());
    compareWithMemo(data, size, chunk, waiting, memo);
    compareWithMemo(data, size, chunk, waiting, memo);

    static pem::at::AtResponseCutter cutter;
    cutter.clear();
    Checker sink;
    for (std::size_t at = 0; at < size; at += chunk) {
        const std::size_t n = size - at < chunk ? size - at : chunk;
        cutter.feed(reinterpret_cast<const char*>(data + at), n, waiting, sink);
        if (cutter.pending().size() > AT_RES_BUFFER_SIZE) std::abort();
        if (w.id != 0 && waiting.id == 0 && (data[0] & 0x80) != 0) waiting.id = w.id; // the next command
    }
    return 0;
}
