#pragma once
// The concatenation reference counter of long messages, kept in config.ini
// ([SMS_FEATURE] ConcatenateReferenceIndex) so it goes on across restarts.
#include "pem/PemTypes.h"

// Reads the counter v, writes v + 1 back and returns the reference v mod
// 256. The read and the write happen under one lock, so two encodings never
// take the same value.
u8 SMS_TakeConcatReference();
