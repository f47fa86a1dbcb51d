#pragma once
// The complex index of a stored SMS: kind, location, concatenation flag and
// either the storage index or the reference with a number checksum, packed
// in 32 bits. Location and storage index together identify a single
// message, so a SIM message never collides with a message of the device.
#include <cstdint>
#include <string>

#include "Interface/ISettingFunctors.h"

struct SmsIndexInfo {
    uint8_t m_Kind = 1;
    uint8_t m_Concatenated = 0;
    uint16_t m_Reference = 0;
    uint32_t m_StorageIndex = 0;
    uint8_t m_Location = LOCATION_SIM;
    std::wstring m_Number;
};

// The key of a stored message: where it is and its index there.
struct SmsStoreKey {
    LOCATION_TYPE m_Location = LOCATION_SIM;
    uint32_t m_Index = 0;
    bool operator<(const SmsStoreKey& other) const
    {
        return m_Location != other.m_Location ? m_Location < other.m_Location : m_Index < other.m_Index;
    }
    bool operator==(const SmsStoreKey& other) const
    {
        return m_Location == other.m_Location && m_Index == other.m_Index;
    }
};

class CSmsIndexTools {
public:
    static uint32_t CreateSmsIndex(const SmsIndexInfo& info);
    static SmsIndexInfo ParseSmsIndex(unsigned long index);
    // Each digit adds its value; any other character adds the last digit read.
    static int ComputeSumForNumber(const std::wstring& number);
    static int ComputeSumForSmsOA(const std::string& originator);
};
