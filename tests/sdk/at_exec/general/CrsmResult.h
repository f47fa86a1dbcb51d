#pragma once
// A restricted SIM access result record with room for `Room` bytes of
// response text, laid out as the SDK's callers allocate it.
#include <cstddef>

#include "pem/PemSimAccess.h"

namespace pemtest::exec {

template <std::size_t Room>
struct CrsmResult {
    static constexpr u32 room = Room;
    alignas(_AT_CRSM_RES_T) unsigned char bytes[sizeof(_AT_CRSM_RES_T) + Room] = {};
    _AT_CRSM_RES_T& head() { return *reinterpret_cast<_AT_CRSM_RES_T*>(bytes); }
};

} // namespace pemtest::exec
