/*
 * Works out how many SMS parts a text takes and how a phonebook text is coded. The SMS figures
 * come from the SDK's codec, which is given the text after its special characters are folded; the
 * phonebook coding is chosen here from the range of character codes, and the length follows from
 * it.
 */
#include "Functor/CodecFunctor.h"

#include "Functor/SpecialChars.h"
#include "SdkApi/SdkApiTables.h"

#include <algorithm>

SmsSpliteCountInfo CCodecFunctor::GetSmsSpliteCountEx(const std::wstring& text) const
{
    SmsSpliteCountInfo info;
    if (qCodecApi.KV_TestSmsLength == nullptr) return info;
    const std::wstring folded = DisposeSmsSpecialChar(text);
    s32 parts = 0, last = 0, total = 0;
    if (SdkSlot<s32 (*)(const wchar_t*, s32*, s32*, s32*)>(qCodecApi.KV_TestSmsLength)(folded.c_str(), &parts, &last,
                                                                                        &total) != 0)
        return info;
    info.m_Parts = parts;
    info.m_LastPartChars = last;
    info.m_TotalLength = total;
    return info;
}

int CCodecFunctor::GetSmsSpliteCount(const std::wstring& text) const { return GetSmsSpliteCountEx(text).m_Parts; }

void CCodecFunctor::GetMaxMinCharFromString(const std::wstring& text, uint16_t& max, uint16_t& min) const
{
    for (wchar_t c : text) {
        const auto code = static_cast<uint16_t>(c);
        max = std::max(max, code);
        min = std::min(min, code);
    }
}

PhoneBookCodecType CCodecFunctor::ChoosePhoneBookTextCodecType(const std::wstring& text) const
{
    if (text.empty()) return PB_CODEC_GSM;
    uint16_t high = 0, low = 0xFFFF;
    GetMaxMinCharFromString(text, high, low);
    if (high <= 127) {
        if (text.find_first_of(L"^{}[]\\|~") != std::wstring::npos) return PB_CODEC_UCS2_80;
        if (text.find(L'`') != std::wstring::npos) return PB_CODEC_UCS2_81;
        return PB_CODEC_GSM;
    }
    std::wstring wide;
    // Characters below 128 are left out, since codings 81 and 82 offset only the others from a
    // base.
    for (wchar_t c : text)
        if (static_cast<uint16_t>(c) >= 128) wide.push_back(c);
    high = 0;
    low = 0xFFFF;
    GetMaxMinCharFromString(wide, high, low);
    if (high - low >= 128) return PB_CODEC_UCS2_80;
    // The one-byte base of coding 81 cannot express bit 15, so high codes need the two-byte base
    // of 82.
    if (low >= 0x8000) return PB_CODEC_UCS2_82;
    // Coding 81 needs one block of 128 codes: 0x0410 and 0x044F both shift to 8.
    if ((high >> 7) == (low >> 7)) return PB_CODEC_UCS2_81;
    return PB_CODEC_UCS2_82;
}

int CCodecFunctor::GetPhoneBookCodedTextLength(const std::wstring& text, PhoneBookCodecType& coding) const
{
    coding = ChoosePhoneBookTextCodecType(text);
    const int n = static_cast<int>(text.size());
    switch (coding) {
    case PB_CODEC_GSM: return n;
    // Coding 80 takes a marker and two bytes per character; 81 adds three bytes and 82 four. Three
    // characters give 7, 6 and 7.
    case PB_CODEC_UCS2_80: return 2 * n + 1;
    case PB_CODEC_UCS2_81: return n + 3;
    default: return n + 4;
    }
}
