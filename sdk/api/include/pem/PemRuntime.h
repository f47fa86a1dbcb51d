#ifndef PEM_RUNTIME_H
#define PEM_RUNTIME_H

/* Runtime functions every SDK library exports: thread cancellation and the
 * SDK log. The result codes and KV_GetErrorString are in PemErrors.h. */
#include <pthread.h>

#include "pem/PemErrors.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

/* Asks the thread to cancel and waits at most 7.5 s for its end. A joinable
 * thread that ends in time is joined here (the caller must not join it again).
 * 0 when the cancel request failed, else 1, whether or not the thread ended. */
PEM_EXPORT s32 KV_CancelThread(pthread_t thread);

/* Log levels: 0 modem traffic, 1 errors, 2 warnings, 3 information,
 * 4 function entry and result, 5 parameters. */
enum KvLogLevel {
    KVLOG_LEVEL_AT = 0,
    KVLOG_LEVEL_ERROR = 1,
    KVLOG_LEVEL_WARNING = 2,
    KVLOG_LEVEL_INFO = 3,
    KVLOG_LEVEL_FUNCTION = 4,
    KVLOG_LEVEL_PARAM = 5
};

/* Appends one line to the dated log file fileName ("KvsInterface.txt",
 * "DataCard.txt") in the log directory, when the level passes the filter. */
PEM_EXPORT void KV_log(const char* fileName, s32 level, const char* text);

/* printf-style KV_log; the text is cut to 2047 characters. */
PEM_EXPORT void KV_Log_format(const char* fileName, s32 level, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

/* Kept for callers of the interface; writes nothing. */
PEM_EXPORT void KV_OutputDebugStringA(const char* text);

/* Trace hook of the AT command executors, kept for callers of the
 * interface; writes nothing. */
PEM_EXPORT void KV_OutputDebugStringHex(const char* bytes, s32 length);

PEM_END_C

#endif
