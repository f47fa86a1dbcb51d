#pragma once
// The read half of the executor pattern for the vendor executors: one
// transaction, then the answer goes through a pure reader, and only a whole
// answer reaches the caller's outputs.
#include <array>
#include <cstddef>
#include <string_view>

#include "at/exec/AtExecutor.h"
#include "at/vendor/VendorAnswers.h"
#include "pem/PemErrors.h"

namespace pem::at::vendor {

// Runs the command; PEM_ERROR_SUCCESS when it ended in "OK" and
// read(data) accepted the answer, else PEM_ERROR_FALSE.
template <typename Reader>
int queryAnswer(u16 id, AtCmdForm form, Reader&& read)
{
    exec::AtExchange exchange(id, form);
    if (exchange.run() != PEM_ERROR_SUCCESS) return PEM_ERROR_FALSE;
    return read(exchange.data()) ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE;
}

// The leading numbers of the answer into the outputs, in order: all of them
// or none. PEM_ERROR_INVALID_PARAMETER (nothing sent) for a NULL output.
template <std::size_t N>
int queryNumbers(u16 id, AtCmdForm form, std::array<s32*, N> outputs, std::string_view prefix = {})
{
    for (s32* out : outputs)
        if (out == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    return queryAnswer(id, form, [&](std::string_view data) {
        s32 values[N];
        const bool whole = prefix.empty() ? readNumbers(data, values, N) : readPrefixedNumbers(data, prefix, values, N);
        if (!whole) return false;
        for (std::size_t i = 0; i < N; ++i) *outputs[i] = values[i];
        return true;
    });
}

// A record filled by a reader into a copy: the caller's record changes only
// when the whole answer was read.
template <typename Record, typename Reader>
int queryRecord(u16 id, AtCmdForm form, Record* out, Reader read)
{
    if (out == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    return queryAnswer(id, form, [&](std::string_view data) {
        Record record = *out;
        if (!read(data, record)) return false;
        *out = record;
        return true;
    });
}

} // namespace pem::at::vendor
