/*
 * Packs a message's place or concatenation reference into one 32-bit number and unpacks it again.
 * Bits 31-30 hold the kind, 29-28 the location, 27 the concatenation flag, which decides how both
 * methods use the rest.
 */
#include "Functor/SmsIndexTools.h"

uint32_t CSmsIndexTools::CreateSmsIndex(const SmsIndexInfo& info)
{
    uint32_t index = static_cast<uint32_t>(info.m_Kind & 0x3) << 30;
    index |= static_cast<uint32_t>(info.m_Concatenated ? 1 : 0) << 27;
    index |= static_cast<uint32_t>(info.m_Location & 0x3) << 28;
    if (info.m_Concatenated) {
        index |= info.m_Reference;
        index |= (static_cast<uint32_t>(ComputeSumForNumber(info.m_Number)) & 0x7FF) << 16;
    } else {
        // The storage index has 11 bits, 0 to 2047. Kind 1, location 0 and index 5 give
        // 0x40050000.
        index |= (info.m_StorageIndex & 0x7FF) << 16;
    }
    return index;
}

SmsIndexInfo CSmsIndexTools::ParseSmsIndex(unsigned long index)
{
    SmsIndexInfo info;
    info.m_Kind = static_cast<uint8_t>((index >> 30) & 0x3);
    info.m_Concatenated = static_cast<uint8_t>((index >> 27) & 0x1);
    info.m_Location = static_cast<uint8_t>((index >> 28) & 0x3);
    // The checksum is not handed back, so m_Number stays empty for a concatenated index.
    if (info.m_Concatenated)
        info.m_Reference = static_cast<uint16_t>(index & 0xFFFF);
    else
        info.m_StorageIndex = static_cast<uint32_t>((index >> 16) & 0x7FF);
    return info;
}

namespace {
template <class Text>
int checksum(const Text& number)
{
    int sum = 0;
    int last = 0;
    for (auto c : number) {
        // A leading "+" adds 0: "+12" gives 0+1+2 = 3, while "1-2" gives 1+1+2 = 4.
        if (c >= '0' && c <= '9') last = static_cast<int>(c - '0');
        sum += last;
    }
    return sum;
}
} // namespace

int CSmsIndexTools::ComputeSumForNumber(const std::wstring& number) { return checksum(number); }
int CSmsIndexTools::ComputeSumForSmsOA(const std::string& originator) { return checksum(originator); }
