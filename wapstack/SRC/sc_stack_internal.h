#pragma once
// What the stack's modules share besides the exported interface. Hidden from
// the library's users.
#include "pem/Wapcore.h"

#include <string>

namespace wapcore {

// Longest status or header line the response parser holds; a longer one fails
// the request.
constexpr s32 kMaxHeadLine = 8192;
// Unread received bytes above which receiving pauses until the caller reads.
constexpr s32 kFlowLimit = 20480;
// Bytes moved by one send or receive call.
constexpr s32 kTransfer = 2048;
// Polls without progress before a request is given up.
constexpr s32 kMaxIdle = 3000;
constexpr s32 kMaxRedirects = 10;

// Time-out of a connect, a send and a receive, in milliseconds: the value set
// here, else the environment's PEM_WAPCORE_TIMEOUT_MS, else 30 s.
int ioTimeoutMs();
void setIoTimeoutMs(int ms); // 0 returns to the default

// True when the last send or receive on the handle failed by its time-out.
bool socketTimedOut(s32 handle);

// True when the text can travel in a request line or a header value: no
// control character (CR, LF, NUL, ...) and, unless blanksAllowed, no blank.
bool isSafeHeaderText(const char* text, bool blanksAllowed);

// A new owned copy (null for null), through the stack's allocator.
char* dup(const char* s);
char* dup(const std::string& s);

} // namespace wapcore
