#pragma once
// Shared steps of the notice handlers: the notice text as fields, and the
// process-wide callback slots.
#include <atomic>
#include <cstddef>
#include <string>

#include "at/AtFieldScanner.h"
#include "at/AtRecords.h"

namespace pem::at::urc {

// The fields of one notice's text, read left to right. Normalised text has
// its comma-separated fields rewritten into blank-separated ones (quotes
// gone, blanks inside quotes masked, empty fields marked).
class NoticeFields {
public:
    enum class Text { AsSent, Normalised };
    NoticeFields(const AT_RES_T& result, Text form);

    // Values that do not parse stay 0 / empty, and so do all after them.
    s32 nextInt();
    // A text of at most size - 1 bytes, masks undone; a longer word reads as empty.
    void nextText(char* out, std::size_t size);

private:
    std::string line_;
    FieldScanner scanner_;
};

// A registered function: set only to a non-null function, read by the
// handlers on the unsolicited-result thread.
template <typename Fn>
class CallbackSlot {
public:
    int registerFn(Fn fn)
    {
        if (fn != nullptr) fn_.store(fn, std::memory_order_release);
        return 0;
    }
    Fn get() const { return fn_.load(std::memory_order_acquire); }

private:
    std::atomic<Fn> fn_{nullptr};
};

} // namespace pem::at::urc
