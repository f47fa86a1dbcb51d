/*
 * Takes numbers and words from a text at a moving position: each read skips blanks, checks the
 * field, and stores it and moves on only if it fits. The first failure is remembered, so later
 * reads return false and leave their outputs alone.
 */
#include "at/AtFieldScanner.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace pem::at {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

void FieldScanner::skipBlanks()
{
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
}

bool FieldScanner::readInt(s32& out)
{
    if (failed_) return false;
    skipBlanks();
    std::size_t i = pos_;
    bool negative = false;
    if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) negative = text_[i++] == '-';
    const std::size_t digits = i;
    long long value = 0;
    while (i < text_.size() && text_[i] >= '0' && text_[i] <= '9') {
        value = value * 10 + (text_[i++] - '0');
        // The limit is one above the s32 maximum because the sign is applied later: 2147483648
        // passes here but survives only as -2147483648.
        if (value > static_cast<long long>(std::numeric_limits<s32>::max()) + 1) {
            failed_ = true;
            return false;
        }
    }
    if (i == digits) {
        failed_ = true;
        return false;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<s32>::max()) {
        failed_ = true;
        return false;
    }
    out = static_cast<s32>(value);
    pos_ = i;
    return true;
}

bool FieldScanner::readText(char* out, std::size_t size, std::size_t width)
{
    if (failed_ || out == nullptr || size == 0) {
        failed_ = true;
        return false;
    }
    skipBlanks();
    std::size_t end = pos_;
    while (end < text_.size() && !isBlank(text_[end])) ++end;
    const std::size_t n = end - pos_;
    if (n == 0 || n > std::min(width, size - 1)) {
        // A missing word fails too, but only one that is too long counts as overflow: with size 4,
        // "abcd" exceeds the limit of 3.
        overflowed_ = n != 0;
        failed_ = true;
        return false;
    }
    std::memcpy(out, text_.data() + pos_, n);
    out[n] = 0;
    pos_ = end;
    return true;
}

} // namespace pem::at
