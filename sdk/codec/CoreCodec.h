#pragma once
// The CODE_ functions in one include: alphabets, septets, UCS-2, hex text and
// SIM alpha identifiers.
#include "codec/AlphaId.h"
#include "codec/CodecTable.h"
#include "codec/Gsm7Alphabet.h"
#include "codec/HexText.h"
#include "codec/SeptetPacking.h"
#include "codec/TextOut.h"
#include "codec/Ucs2Text.h"
