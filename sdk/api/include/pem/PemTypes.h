#ifndef PEM_TYPES_H
#define PEM_TYPES_H

/* Fixed-width types used by every record that crosses the SDK's C interface. */
#include <stdint.h>

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef int8_t s8;
typedef int16_t s16;
typedef int32_t s32;

#ifdef __cplusplus
#define PEM_EXTERN_C extern "C"
#define PEM_BEGIN_C extern "C" {
#define PEM_END_C }
#else
#define PEM_EXTERN_C
#define PEM_BEGIN_C
#define PEM_END_C
#endif

/* PEM_BUILD_MMS (0 or 1) selects the ABI of PemMms.so: a host built against
 * that library defines it to 1, as the library's own sources are. */
#ifndef PEM_BUILD_MMS
#define PEM_BUILD_MMS 0
#endif

/* Marks a function of the exported interface (visible from the .so). */
#define PEM_EXPORT __attribute__((visibility("default")))

#endif
