// Runs arbitrary answer data through the readers of the general, network and
// packet-domain executors, the operator parameter builder and the split of a
// command line's answers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "at/exec/AtAnswerReaders.h"
#include "at/exec/AtCommandLine.h"

using namespace pem::at::exec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 10) {
    case 0: {
        _KV_RES_CREG_T creg{};
        readCregAnswer(text, creg);
        break;
    }
    case 1: {
        _KV_COPS_PARA_T cops{};
        readCopsAnswer(text, cops);
        break;
    }
    case 2: {
        alignas(_AT_CRSM_RES_T) unsigned char bytes[sizeof(_AT_CRSM_RES_T) + 16] = {};
        readCrsmAnswer(text, *reinterpret_cast<_AT_CRSM_RES_T*>(bytes), 16);
        break;
    }
    case 3: {
        s32 values[2] = {};
        readTwoNumbers(text, values);
        readCgregAnswer(text, values);
        imeiOfAnswer(text);
        s32 rssi = 0;
        readCsqAnswer(text, rssi);
        break;
    }
    case 4: {
        u8 flag = 0;
        readCgattAnswer(text, flag);
        readConStatusAnswer(text, flag);
        break;
    }
    case 5: {
        char a[AT_IP_TEXT_SIZE] = {}, b[AT_IP_TEXT_SIZE] = {};
        readIpv4Info(text, a, b);
        break;
    }
    case 6: {
        char a[AT_IP_TEXT_SIZE] = {}, b[AT_IP_TEXT_SIZE] = {}, g[AT_IP_TEXT_SIZE] = {};
        readIpv6Info(text, a, b, g);
        break;
    }
    case 7: {
        // The answers of a line of several commands, split by name.
        for (std::string_view name : {"+CSQ", "+CREG", "+ZPAS", "+CPMS", ""}) linesNamed(text, name);
        break;
    }
    default: {
        // The operator record from the input, unterminated texts included.
        _KV_COPS_PARA_T cops{};
        std::memcpy(&cops, text.data(), std::min(text.size(), sizeof(cops)));
        std::string params;
        copsSetParams(cops, (data[0] & 0x80) != 0, params);
        break;
    }
    }
    return 0;
}
