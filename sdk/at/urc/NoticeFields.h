#pragma once
// Shared steps of the notice handlers: the notice text as fields, and the
// process-wide callback slots.
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "at/AtFieldScanner.h"
#include "at/AtRecords.h"

namespace pem::at::urc {

// The fields of one notice's text, read left to right. Normalised text has
// its comma-separated fields rewritten into blank-separated ones (quotes
// gone, blanks inside quotes masked, empty fields marked).
// The text of a notice as the transport queued it.
std::string_view noticeText(const AT_RES_T& result);

class NoticeFields {
public:
    enum class Text { AsSent, Normalised };
    NoticeFields(const AT_RES_T& result, Text form);
    NoticeFields(std::string_view text, Text form);

    // Values that do not parse stay 0 / empty, and so do all after them.
    s32 nextInt();
    // A text of at most size - 1 bytes, masks undone; a longer word reads as empty.
    void nextText(char* out, std::size_t size);
    // A hexadecimal number (0 when missing or not one).
    s32 nextHex();

    // The notice does not fit what its handler reads: the text was too long
    // to be rewritten into fields, or a word was longer than its buffer.
    bool overlong() const { return tooLong_ || scanner_.overflowed(); }

private:
    std::string line_;
    bool tooLong_ = false;
    FieldScanner scanner_;
};

// A registered function, read by the handlers on the unsolicited-result
// thread. registerFn keeps the function registered before when given NULL.
template <typename Fn>
class CallbackSlot {
public:
    int registerFn(Fn fn)
    {
        if (fn != nullptr) fn_.store(fn, std::memory_order_release);
        return 0;
    }
    // Stores fn, NULL included (the slot is then empty again).
    int assign(Fn fn)
    {
        fn_.store(fn, std::memory_order_release);
        return 0;
    }
    Fn get() const { return fn_.load(std::memory_order_acquire); }

private:
    std::atomic<Fn> fn_{nullptr};
};

} // namespace pem::at::urc
