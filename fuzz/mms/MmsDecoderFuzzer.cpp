// Every MMS decoder over arbitrary octets: primitives, content types, bodies,
// confirmations, the character sets and the SMIL parser (the octets as a
// received body, and as the presentation of a body with one part). None may
// read past the input.
#include "mms/MMS_Decoder.h"
#include "mms/MMS_Interface.h"
#include "mms/MMS_Parser.h"
#include "mms/MMS_Push.h"
#include "mms/MmsBody.h"
#include "mms/MmsCharset.h"
#include "mms/MmsContentType.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace pem::mms;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy so any read past the end is caught.
    std::vector<uint8_t> input(data, data + size);
    const uint8_t* begin = input.data();
    const uint8_t* end = begin + size;
    const auto length = static_cast<int32_t>(size);

    for (int which = 0; which < 10; ++which) {
        Cursor cur{begin, end};
        switch (which) {
        case 0: OctetsToUintvar(cur); break;
        case 1: GetLengthValue(cur); break;
        case 2: OctetsToLongInt(cur); break;
        case 3: MyDecodeTextString(cur); break;
        case 4: MyDecodeMessageIdString(cur); break;
        case 5: MyDecodeTransactionIdString(cur); break;
        case 6: DecodeAddressString(cur); break;
        case 7: DecodeEncodedString(cur); break;
        case 8: GetContentType(cur); break;
        case 9: ParseContentTypeWithParam(cur); break;
        }
    }
    fnMMS_FreeMediaData(fnMMS_GetMediaDataFromPdu(begin, length));
    fnMMS_FreeMessageMem(fnMMS_ParseSendConf(begin, length), MMS_KIND_SEND_CONF);
    fnMMS_FreeMessageMem(fnMMS_ParseRetrieveConf(begin, length), MMS_KIND_RETRIEVE_CONF);
    fnMMS_RecvSendConfData(begin, length);

    fnPAR_SmilParserEntry(begin, length);
    fnPAR_SmilFree();
    static uint8_t image[] = {'G', 'I', 'F'};
    MmsMediaPart part{};
    part.location = const_cast<char*>("a.gif");
    part.contentType = const_cast<char*>("image/gif");
    part.data = image;
    part.dataLength = 3;
    MmsSmilPart smil{const_cast<char*>("application/smil"), input.data(), length};
    MmsContent content{&smil, &part};
    int32_t bodyLength = 0;
    if (uint8_t* body = fnMMS_MakeContentBodyPdu(&content, &bodyLength)) {
        std::vector<uint8_t> exact(body, body + bodyLength);
        std::free(body);
        fnPAR_SmilParserEntry(exact.data(), bodyLength);
        fnPAR_SmilFree();
    }

    const std::string_view bytes(reinterpret_cast<const char*>(begin), size);
    GB2312toUCS2(bytes);
    UTF8toUCS2(bytes);
    BigEndianUCS2toGB2312(bytes);
    fnCharSet_DecodeString2Local(kCharsetUcs2, bytes);
    return 0;
}
