// The operator list of a network scan (+COPS=?).
#include <algorithm>

#include "at/AtFieldScanner.h"
#include "at/AtParseCommon.h"
#include "at/AtParsers.h"
#include "pem/PemErrors.h"

using namespace pem::at;

int COPS_TestATResProcess(const AT_RES_T* response, AT_COPS_LIST_T* list)
{
    if (response == nullptr || list == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    // Each "(...)" group becomes one ";"-separated item; the trailing mode and
    // format lists become items too and read with status 0.
    std::string text(resultText(*response));
    rewriteBrackets(text);
    const auto items = splitItems(text, ";");
    const int count = std::min<int>(items->count, AT_COPS_LIST_MAX);
    int rc = PEM_ERROR_SUCCESS;
    for (int i = 0; i < count; ++i) {
        AT_COPS_ITEM_T& item = list->items[i];
        const std::string line = rewritten(items->items[i]);
        FieldScanner s(line);
        s.readInt(item.status) && s.readText(item.longName, sizeof(item.longName), 64) &&
            s.readText(item.shortName, sizeof(item.shortName)) &&
            s.readText(item.numeric, sizeof(item.numeric), 10) && s.readInt(item.act);
        restore(item.longName);
        restore(item.shortName);
        restore(item.numeric);
        if (s.overflowed()) rc = PEM_ERROR_FALSE;
    }
    list->count = count;
    return rc;
}
