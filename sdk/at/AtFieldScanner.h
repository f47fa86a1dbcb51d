#pragma once
// Reads the blank-separated fields of a rewritten answer line one by one, as
// "%d" and "%<width>s" would, but a word that does not fit its buffer is an
// error instead of spilling into the next field. After the first failure
// nothing more is read, so only the fields that parsed are written.
#include <cstddef>
#include <string_view>

#include "pem/PemTypes.h"

namespace pem::at {

class FieldScanner {
public:
    explicit FieldScanner(std::string_view text) : text_(text) {}

    // A decimal number with optional sign; the word may go on (as with %d).
    bool readInt(s32& out);
    // One word of at most min(width, size - 1) bytes, zero-terminated.
    bool readText(char* out, std::size_t size, std::size_t width = static_cast<std::size_t>(-1));

    // A word was longer than its field.
    bool overflowed() const { return overflowed_; }
    bool failed() const { return failed_; }

private:
    void skipBlanks();

    std::string_view text_;
    std::size_t pos_ = 0;
    bool failed_ = false;
    bool overflowed_ = false;
};

} // namespace pem::at
