#pragma once
// Phonebook names to and from the hex text of the phonebook commands.
#include <pem/PemTypes.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The name as hex. asciiMode false: UCS-2, four digits a character, no
// prefix. asciiMode true: GSM codes, two digits each, when the name fits the
// default GSM tables, else "80" and UCS-2.
std::string PB_EncodeItem(std::wstring_view name, bool asciiMode);

// Type 1: the hex is an alpha text as it stands; any other type: plain UCS-2
// hex without the "80" marker. Nothing for text that does not decode.
std::optional<std::wstring> PB_DecodeItem(std::string_view hex, int type);

// Characters when the name fits the default GSM tables, else 4 a character.
size_t PB_PreEncodeItem(std::wstring_view name);

// Characters the hex name decodes to at most, plus one for the terminator.
size_t PB_PreDecodeItem(std::string_view hex);

// The phonebook type the caller last gave; kept, not interpreted.
using PbType = std::array<u8, 3>;
void PB_SetPBType(const PbType& type);
PbType PB_GetPBType();
