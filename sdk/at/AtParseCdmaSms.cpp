// A CDMA message read with ^HCMGR: header fields, then the body, which the
// receive path has already turned from UCS-2 into UTF-8 where it could.
#include <string_view>

#include "at/AtFieldScanner.h"
#include "at/AtParseCommon.h"
#include "at/AtParsers.h"
#include "at/AtText.h"
#include "pem/PemErrors.h"

using namespace pem::at;

namespace {

constexpr s32 kFormatUcs2 = 6;
constexpr std::size_t kCallerWidth = 36;
constexpr std::size_t kBodySize = 504;

} // namespace

int HCMGR_SetATResProcess(const AT_RES_T* response, _KV_CDMA_SMS_ITEM_T* item)
{
    if (response == nullptr || item == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    const std::string line = rewritten(resultText(*response));
    FieldScanner s(line);
    char body[kBodySize] = {};
    s.readText(item->strCallerID, sizeof(item->strCallerID), kCallerWidth) &&
        s.readText(item->strYear, sizeof(item->strYear)) && s.readText(item->strMonth, sizeof(item->strMonth)) &&
        s.readText(item->strDay, sizeof(item->strDay)) && s.readText(item->strHour, sizeof(item->strHour)) &&
        s.readText(item->strMinute, sizeof(item->strMinute)) &&
        s.readText(item->strSecond, sizeof(item->strSecond)) && s.readInt(item->dLang) &&
        s.readInt(item->dFormat) && s.readInt(item->dLength) && s.readInt(item->dPrt) && s.readInt(item->dPrv) &&
        s.readInt(item->dType) && s.readInt(item->dStat) && s.readText(body, sizeof(body));

    restore(item->strCallerID);
    restore(item->strYear);
    restore(item->strMonth);
    restore(item->strDay);
    restore(item->strHour);
    restore(item->strMinute);
    restore(item->strSecond);
    restore(body);

    std::string_view text(body);
    if (!text.empty() && text.back() == '\x1A') text.remove_suffix(1);

    int rc = s.overflowed() ? PEM_ERROR_FALSE : PEM_ERROR_SUCCESS;
    if (item->dFormat == kFormatUcs2 && item->dLength == static_cast<s32>(text.size())) {
        // The body is still raw UCS-2 (the receive path found no zero byte in it).
        if (ucs2BeToWide(text, item->strMsg, KV_CDMA_SMS_MSG_SIZE) < 0) rc = PEM_ERROR_FALSE;
    } else {
        utf8ToWide(text, item->strMsg, KV_CDMA_SMS_MSG_SIZE);
    }
    return rc;
}
