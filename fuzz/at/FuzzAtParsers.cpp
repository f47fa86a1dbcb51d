// Runs arbitrary answer texts through the field rewriter, the splitters and
// every answer parser.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "at/AtHcmgrRewrite.h"
#include "at/AtParamLine.h"
#include "at/AtParamList.h"
#include "at/AtParsers.h"
#include "at/AtResponseCutter.h"

namespace {

// Allocates the record on first use and zeroes it on every call, so no parser sees what an earlier
// input left behind. The memset limits T to plain records without constructors or owned members.
template <typename T>
T& fresh(std::unique_ptr<T>& p)
{
    if (!p) p = std::make_unique<T>();
    std::memset(p.get(), 0, sizeof(T));
    return *p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    // The low four bits pick the case, which leaves the high bits free to vary arguments, as case
    // 11 does with 0x10.
    const int which = data[0] % 16;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    static std::unique_ptr<AT_RES_T> res;
    static std::unique_ptr<AT_SMS_ITEM_T> sms;
    static std::unique_ptr<AT_CCMGR_ITEM_T> ccmgr;
    static std::unique_ptr<_KV_CDMA_SMS_ITEM_T> cdma;
    static std::unique_ptr<AT_SMS_LIST_T> smsList;
    static std::unique_ptr<AT_HCMGL_LIST_T> hcmgl;
    static std::unique_ptr<AT_PB_LIST_T> pb;
    static std::unique_ptr<AT_COPS_LIST_T> cops;
    static std::unique_ptr<AT_CMGD_LIST_T> cmgd;
    static std::unique_ptr<AT_PARA_LIST_T> para;
    static std::unique_ptr<AT_RES_BUFFER_T> buffer;

    AT_RES_T& r = fresh(res);
    // One byte is held back: fresh() zeroed the record, so the text stays terminated even when the
    // input is cut to fit.
    const std::size_t n = length < sizeof(r.text) - 1 ? length : sizeof(r.text) - 1;
    std::memcpy(r.text, text, n);
    r.length = static_cast<u32>(n);

    switch (which) {
    case 0: CMGR_SetATResProcess(&r, &fresh(sms)); break;
    case 1: CCMGR_SetATResProcess(&r, &fresh(ccmgr)); break;
    case 2: HCMGR_SetATResProcess(&r, &fresh(cdma)); break;
    case 3: CMGL_SetATResProcess(&r, &fresh(smsList)); break;
    case 4: HCMGL_SetATResProcess(&r, &fresh(hcmgl)); break;
    case 5: CPBR_SetATResProcessFor(&r, &fresh(pb), 0); break;
    case 6: CPBR_SetATResProcessFor(&r, &fresh(pb), 1); break;
    case 7: CPBF_SetATResProcess(&r, &fresh(pb)); break;
    case 8: ZCPBR_SetATResProcess(&r, &fresh(pb)); break;
    case 9: CDMA_CPBR_SetATResProcess(&r, &fresh(pb)); break;
    case 10:
        COPS_TestATResProcess(&r, &fresh(cops));
        // Unlike the call above, this reader gets the raw input, neither shortened nor terminated,
        // and must rely on the length. The list is zeroed again so that it starts empty.
        COPS_ReadOperatorScan(text, static_cast<u32>(length), &fresh(cops));
        break;
    case 11: CMGD_TestATResProcessFor(&r, &fresh(cmgd), data[0] & 0x10); break;
    case 12: {
        // The zeroed array supplies the terminator for a copy of at most size - 1 bytes. The three
        // passes share this one line, so each works on whatever the previous one left in it.
        char line[AT_PARA_LINE_SIZE] = {};
        std::memcpy(line, text, length < sizeof(line) - 1 ? length : sizeof(line) - 1);
        ATCodec_PreProc_Res_ParaLine(line);
        ATCodec_Restore_String_Para(line);
        ATCodec_ProcRes_ParaLineEx(line);
        break;
    }
    case 13: {
        // The list is cleared once and not between the three splitters, so the later ones also run
        // over a list that is already filled.
        AT_PARA_LIST_T& list = fresh(para);
        ATCodec_PreProc_Res_ParaList(&list, r.text);
        ATCodec_PreProc_Res_ParaList_Special(&list, r.text);
        ATCodec_PreProc_Res_Icera_ParaList(&list, r.text);
        break;
    }
    case 14: {
        char item[AT_PARA_ITEM_SIZE] = {};
        // The index runs from 1 to 7: selector byte 14 gives 1 + 0 = 1, and byte 30 gives 1 + 2 =
        // 3.
        ATCodec_FindSubStrByIndex(r.text, item, 1 + data[0] % 7, ",");
        ATCodec_GetSubStrCountByToken(r.text, ";");
        break;
    }
    default: {
        // Reached only for remainder 15. The buffer is offered the whole input, not the shortened
        // copy in r.
        AT_RES_BUFFER_T& b = fresh(buffer);
        pem::at::appendChunk(b, text, length);
        _DisposeSpecialHcmgr(static_cast<u32>(length), &b);
        break;
    }
    }
    return 0;
}
