#pragma once
// The CDMA ^HCMGR answer carries its message body as raw UCS-2 inside the
// text stream. Before cutting, the body is turned into UTF-8 so the zero bytes
// do not end the text early.
#include "at/AtResponseCutter.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C
// Rewrites within the first chunkLength bytes of the buffer (the cutter
// passes the whole pending text): a 0x00 0x1A pair becomes 0x1A; a UCS-2 body
// between its header line and the 0x1A CR LF trailer becomes UTF-8. The text
// after the trailer is kept. Nothing changes when the result would not fit.
void _DisposeSpecialHcmgr(u32 chunkLength, AT_RES_BUFFER_T* buffer);
PEM_END_C
