#pragma once
// Helpers shared by the answer parsers.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "at/AtParamLine.h"
#include "at/AtParamList.h"
#include "at/AtRecords.h"

namespace pem::at {

inline std::string_view resultText(const AT_RES_T& response)
{
    return std::string_view(response.text, strnlen(response.text, sizeof(response.text)));
}

// A copy of the text, field-rewritten.
inline std::string rewritten(std::string_view text)
{
    std::string line(text);
    rewriteParaLine(line);
    return line;
}

// The items of a joined answer (the list record is 100 KB, so on the heap).
inline std::unique_ptr<AT_PARA_LIST_T> splitItems(std::string_view text, std::string_view separator)
{
    auto list = std::make_unique<AT_PARA_LIST_T>();
    list->count = 0;
    splitParaList(*list, text, separator);
    return list;
}

// Some modems append ",XXXXXXXX" to the PDU line; it moves into the trailer.
inline void splitPduTrailer(char* pdu, char* trailer, std::size_t trailerSize)
{
    const std::size_t n = std::strlen(pdu);
    if (n < 9 || pdu[n - 9] != ',' || trailerSize < 9) return;
    std::memcpy(trailer, pdu + n - 8, 9);
    pdu[n - 9] = 0;
}

template <std::size_t N>
void restore(char (&field)[N])
{
    restoreField(field, N);
}

} // namespace pem::at
