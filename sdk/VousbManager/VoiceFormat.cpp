/*
 * Turns the SDK's mu-law setting into the voice port's sample coding.
 */
#include "VousbManager/VoiceFormat.h"

#include "Public/SdkConfig.h"

namespace vousb {

PortCoding configuredPortCoding() {
    return SDKCFG_IsVousbSupportMulawData() ? PortCoding::MuLaw : PortCoding::Pcm16;
}

} // namespace vousb
