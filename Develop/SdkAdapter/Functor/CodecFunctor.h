#pragma once
// Text questions asked before sending or storing: SMS parts of a text, and
// the coding and length of a phonebook text on the SIM. Keeps no state.
#include "Interface/ITeleFunctors.h"

class CCodecFunctor : public ICodecFunctor {
public:
    int GetSmsSpliteCount(const std::wstring& text) const override;
    SmsSpliteCountInfo GetSmsSpliteCountEx(const std::wstring& text) const override;
    int GetPhoneBookCodedTextLength(const std::wstring& text, PhoneBookCodecType& coding) const override;

    PhoneBookCodecType ChoosePhoneBookTextCodecType(const std::wstring& text) const;
    // Widens max and narrows min by the text's characters (unsigned 16-bit).
    void GetMaxMinCharFromString(const std::wstring& text, uint16_t& max, uint16_t& min) const;
};
