#ifndef PEM_PEMMMS_H
#define PEM_PEMMMS_H

/* PemMms.so: the MMS build of the SDK.
 *
 * The host program that loads PemMms supplies the message being composed and
 * two text conversions under the names below, defined in its global scope
 * (an executable linked with -rdynamic, or a library loaded RTLD_GLOBAL).
 * PemMms looks them up at run time, so it loads in any host; without them
 * the composer answers failure and text that needs them is not converted.
 *
 * Wide text is an array of 32-bit characters (wchar_t here) ending with 0. */
#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#include "pem/PemTypes.h"

PEM_BEGIN_C

/* Code pages the MMS code asks the host for. */
#define PEM_MMS_CP_LOCAL 0u
#define PEM_MMS_CP_UTF8 65001u

/* MultiByteToWideChar(codePage, flags, bytes, byteCount, wide, wideCount):
 * byteCount -1 means "up to and including the terminating 0". Returns the
 * number of wide characters written, or needed when wide is null; 0 on failure. */
typedef int (*PemMmsMultiByteToWideCharFn)(uint32_t codePage, uint32_t flags, const char* bytes,
                                           int byteCount, wchar_t* wide, int wideCount);
/* WideCharToMultiByte(codePage, flags, wide, wideCount, bytes, byteCount,
 * defaultChar, usedDefault): returns octets written, or needed when bytes is null. */
typedef int (*PemMmsWideCharToMultiByteFn)(uint32_t codePage, uint32_t flags, const wchar_t* wide,
                                           int wideCount, char* bytes, int byteCount,
                                           const char* defaultChar, int* usedDefault);

PEM_END_C

#endif
