#pragma once
// The long-SMS part store: the PDUs of a concatenated message wait in the
// SQLite file "PemSdk.db" (working directory) until every part has arrived.
// Every operation opens the file, runs in one transaction and closes it, so
// parts survive restarts and several processes can share the file; two parts
// stored at once are both kept. All values are bound, never pasted into SQL.
#include "codec/SmsPdu.h"

#include <optional>
#include <string>
#include <string_view>

// The part record built for each decoded message.
struct SmsBufferInfo {
    u32 m_SmsIndex = 0;        // the message key
    u8 m_IsConcatenated = 0;   // 1 for a part of a message of two or more parts
    u16 m_RefNum = 0;
    u16 m_AllPieceNum = 0;
    u16 m_PduIndex = 0;        // this part's number, from 1
    s32 m_KeyGroup = 0;
    std::string m_PduBuf;      // the part's PDU hex as given to the decoder
    std::string m_Originator;  // tells apart messages whose keys coincide
    u8 m_MessageType = 0;      // TP-MTI
};

// The database file, relative to the working directory.
inline constexpr const char* SMB_DATABASE_FILE = "PemSdk.db";

// The starting key of a message: TP-MTI + reference + 128 × group + the
// digit sum of the originator (a non-digit adds the last digit again).
u32 SMB_ComputeKey(u8 firstOctet, u16 reference, s32 keyGroup, std::string_view originator);

// Fills the record; returns the starting key for a concatenated message,
// else the announced total (0 or 1). The stored key may differ (see
// SMB_AddConcatenatedSms).
u32 SMB_CreateSmsBufferInfo(const SMS_PDU_INFO_T& info, s32 keyGroup, std::string_view pduHex, SmsBufferInfo& out);

// Stores the part and returns the number of distinct parts of its message
// stored after the call (0 when the store cannot be written). A part that
// comes again replaces its PDU. When the starting key already holds another
// message (other originator, reference, total or type), the next free key is
// taken; m_SmsIndex is updated to the key used.
int SMB_AddConcatenatedSms(SmsBufferInfo& info);

// Parts stored under the key; 0 when none or the store cannot be read.
int SMB_GetSmsBufferPDUCount(u32 key);

// The PDU of one part; nothing when it is not stored.
std::optional<std::string> SMB_GetSmsBufferPDU(u32 key, int sequence);

// The total the message announced; 0 when unknown.
int SMB_GetSmsBufferConcatSmsCount(u32 key);

// Removes the parts of the key (the total row stays). False when the store
// cannot be written.
bool SMB_DeleteSmsBuffer(u32 key);
