#pragma once
// Callers speak of levels 0-100; the mixer elements are driven on 0-9.
#include <algorithm>

namespace vousb {

inline constexpr long kMixerLevelMax = 9;

// 100 -> 9, 50 -> 4, 12 -> 1, 11 -> 0; out-of-range levels are clamped.
constexpr long toMixerLevel(int level) {
    return static_cast<long>(static_cast<unsigned>(std::clamp(level, 0, 100)) * 9U / 100U);
}

// 9 -> 100, 4 -> 44.
constexpr int fromMixerLevel(long value) {
    return static_cast<int>(static_cast<unsigned>(std::clamp(value, 0L, kMixerLevelMax)) * 100U / 9U);
}

} // namespace vousb
