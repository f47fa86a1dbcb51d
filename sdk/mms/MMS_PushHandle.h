#pragma once
// A WAP push stored by the host as hexadecimal text in one file per SMS:
// reading the files of its parts, reassembly and decoding into the host's
// notification record.
#include <string>

#include "pem/PemMms.h"

namespace pem::mms {

inline constexpr int kPushParsed = 1;
inline constexpr int kPushUndecodable = 0;
inline constexpr int kPushNotReassembled = 3;

// The file of the part after the one in name: the hexadecimal digit before
// ".mms" plus one, so the name keeps its length. Empty when name has no such
// digit or it is already f.
std::string nextPartFileName(const std::string& name);

// Reads the push whose first part is in fileName (a push in several parts
// goes on in the files nextPartFileName names; fileName ends holding the
// last one read), decodes it, and for a notification fills info. kind gets
// 1 (notification) or 3 (delivery report). 1 parsed, 0 not decodable, 3 not
// reassembled (a file missing, unreadable or too long, a part out of order).
int PushFileParse(char* fileName, MMSPushInfo* info, int* kind);

} // namespace pem::mms
