// The push road over arbitrary input: the input as the hexadecimal text of a
// push SMS file (to octets, time stamp, reassembly with the context kept
// between inputs, WSP push and MMS decoding), and as a WSP push PDU itself.
// None may read past the input or the reassembly area.
#include "mms/MMS_Push.h"
#include "mms/MmsPushDecode.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

using namespace pem::mms;

namespace {

void decode(const uint8_t* data, size_t length)
{
    int kind = 0;
    void* record = mmiDecodePushData(data, length, kind);
    fnMMS_FreeMessageMem(record, kind == kPushKindDeliveryReport ? MMS_KIND_DELIVERY_REPORT : MMS_KIND_NOTIFICATION);
}

PushConcatenateContext gContext;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), std::min(size, kPushTextMax));
    PushTimeStamp stamp;
    GetTimeStamp(text, stamp);
    const std::vector<uint8_t> octets = ConvertAscIIToHex(text);
    if (mmiPushConcatenate(gContext, octets.data(), octets.size()) == kPushComplete)
        decode(gContext.data.data(), gContext.dataLength);

    const std::vector<uint8_t> exact(data, data + size);
    decode(exact.data(), exact.size());
    return 0;
}
