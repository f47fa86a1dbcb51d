// Stand-in for the optional notification library: records what it was given.
#include <string>

namespace {
std::string g_Registered;
std::string g_Sent;
void (*g_Callback)(const char *, const void *, int) = nullptr;
} // namespace

// C linkage keeps the names unmangled so that they can be resolved as plain strings, and default
// visibility exports them even from a build that hides symbols.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

STUB_EXPORT void RegisterMessage(const char *name) { g_Registered = name; }
STUB_EXPORT void RegisterMessageCallback(void (*cb)(const char *, const void *, int)) { g_Callback = cb; }
STUB_EXPORT void SendMessage(const char *name, const void *data, int length)
{
    // Exactly length bytes are copied, so data needs no terminator: "battery" with "low" and 3
    // gives "battery:low".
    g_Sent = std::string(name) + ":" + std::string(static_cast<const char *>(data), static_cast<size_t>(length));
    if (g_Callback)
        g_Callback(name, data, length);
}
// The pointer refers to the stored string and holds only until the next RegisterMessage.
STUB_EXPORT const char *StubRegistered() { return g_Registered.c_str(); }
STUB_EXPORT const char *StubSent() { return g_Sent.c_str(); }
