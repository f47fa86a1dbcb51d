#pragma once
// Multipart message bodies: a message content to the Content-Type header and
// WSP multipart body, and a received body back into parts that point into it.
#include <cstdint>

#include "pem/PemMms.h"

namespace pem::mms {

// New buffer (malloc) with the Content-Type header and the body; none
// without a length address or when memory runs out. No content gives an
// empty multipart/mixed body (84 A3 00, length 3).
uint8_t* fnMMS_MakeContentBodyPdu(const MmsContent* content, int32_t* length);
// New content whose part data point into body, or none.
MmsContent* fnMMS_GetMediaDataFromPdu(const uint8_t* body, int32_t length);
// A composed content: its texts, the SMIL document and the data of
// "text/plain" parts are owned and released.
void fnMMS_FreeContentUnion(MmsContent* content);
// A received content: records and texts are released, the data left.
void fnMMS_FreeMediaData(MmsContent* content);

} // namespace pem::mms
