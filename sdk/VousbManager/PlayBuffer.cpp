/*
 * Collects incoming audio for playback as 16-bit samples, expanding mu-law input and copying PCM
 * input as it is.
 */
#include "VousbManager/PlayBuffer.h"

#include "VousbManager/SoundCode.h"

#include <algorithm>
#include <cstring>

namespace vousb {
namespace {

constexpr std::size_t kMuLawCapacitySamples = 10000;
constexpr std::size_t kPcmCapacityBytes = 2048;

} // namespace

PlayBuffer::PlayBuffer(PortCoding coding)
    : coding_(coding),
      data_(coding == PortCoding::MuLaw ? kMuLawCapacitySamples * 2 : kPcmCapacityBytes) {}

std::size_t PlayBuffer::room() const {
    // Counts in samples for mu-law, in bytes for PCM. Either way the result is how many input
    // bytes still fit.
    const std::size_t capacity = coding_ == PortCoding::MuLaw ? data_.size() / 2 : data_.size();
    return capacity - held_;
}

void PlayBuffer::add(const std::uint8_t* data, std::size_t size) {
    // Input beyond the free room is dropped.
    size = std::min(size, room());
    if (coding_ == PortCoding::Pcm16) {
        std::memcpy(data_.data() + held_, data, size);
        held_ += size;
        return;
    }
    for (std::size_t i = 0; i < size; ++i) {
        const auto sample = static_cast<std::uint16_t>(MulawData2PCMData(data[i]));
        // Low byte first, as S16_LE requires.
        data_[2 * held_] = static_cast<std::uint8_t>(sample & 0xFF);
        data_[2 * held_ + 1] = static_cast<std::uint8_t>(sample >> 8);
        ++held_;
    }
}

} // namespace vousb
