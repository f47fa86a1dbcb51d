#pragma once
// Front end of the SDK log used by every module, and the interface trace of
// the SDK entry points ("FUN:", " InParam:", " OutParam:", " Result:").
//
// PINs, PUKs, passwords and lock codes are passed to the trace wrapped in
// pem::log::secret(...) and are written as "***".
#include "Public/CLog.h"

// Log types: where a line goes.
enum KvLogType {
    KVLOG_TYPE_DATACARD = 2,  // "DataCard.txt": modem traffic, data connection
    KVLOG_TYPE_INTERFACE = 3, // "KvsInterface.txt": the interface trace
    KVLOG_TYPE_INTERFACE_EX = 4
};

#define KVLOG_SECRET_TEXT "***"

PEM_BEGIN_C
// Formats (at most 2047 characters) and writes to the type's file.
void KVLOG_Interface(int type, int level, const char* format, ...) __attribute__((format(printf, 3, 4)));
// Level 5: "<name>:<pointer in hex>" or "<name>:NULL".
void KVLOG_PARA_CB(int type, const char* name, const void* pointer);
// Level 5: "<name>:<*value>" or "<name>:NULL".
void KVLOG_PARA_P(int type, const char* name, const int* value);
// As KVLOG_PARA_P, printing the low 32 bits of a 64-bit value.
void KVLOG_PARA_P64(int type, const char* name, const void* value);
// "<name> Result:<code>,<code's name>"; returns code.
int KVLOG_RETURN(int type, int level, const char* name, int code);
void KVLOG_OUTPUTERROR(const char* text);
void KVLOG_OUTPUTWARNING(const char* text);
void KVLOG_OUTPUTINFO(const char* text);
PEM_END_C

#ifdef __cplusplus
#include <concepts>
#include <string>
#include <string_view>

namespace pem::log {

// Marks a value that must never reach a log in clear text.
struct Secret {
    const char* text;
};
inline Secret secret(const char* text) { return Secret{text}; }

// The interface trace of one SDK entry point:
//   Trace t("KVS_VerifyPIN");                 // FUN:KVS_VerifyPIN
//   t.in("pinType", type);                    // FUN:KVS_VerifyPIN InParam:pinType:1
//   t.in("pin", pem::log::secret(pin));       // FUN:KVS_VerifyPIN InParam:pin:***
//   t.out("retries", n);                      // FUN:KVS_VerifyPIN OutParam:retries:3
//   return t.result(code);                    // FUN:KVS_VerifyPIN Result:0,PEM_ERROR_SUCCESS
class Trace {
public:
    explicit Trace(const char* function, int type = KVLOG_TYPE_INTERFACE);

    template <std::integral T>
    void in(const char* name, T value) const { if (paramsOn()) param(" InParam:", name, number(value)); }
    void in(const char* name, const char* text) const { if (paramsOn()) param(" InParam:", name, clear(text)); }
    void in(const char* name, const std::string& text) const { if (paramsOn()) param(" InParam:", name, text); }
    void in(const char* name, Secret) const { if (paramsOn()) param(" InParam:", name, KVLOG_SECRET_TEXT); }
    void inPointer(const char* name, const void* p) const { if (paramsOn()) param(" InParam:", name, pointer(p)); }

    template <std::integral T>
    void out(const char* name, T value) const { if (paramsOn()) param(" OutParam:", name, number(value)); }
    void out(const char* name, const char* text) const { if (paramsOn()) param(" OutParam:", name, clear(text)); }
    void out(const char* name, const std::string& text) const { if (paramsOn()) param(" OutParam:", name, text); }
    void out(const char* name, Secret) const { if (paramsOn()) param(" OutParam:", name, KVLOG_SECRET_TEXT); }

    // Writes the result line and returns code.
    int result(int code) const;

private:
    template <std::integral T>
    static std::string number(T v) { return std::to_string(v); }
    static std::string clear(const char* text) { return text ? std::string(text) : std::string("NULL"); }
    static std::string pointer(const void* p);
    void param(const char* direction, const char* name, std::string_view value) const;
    // Whether parameter lines are written (their values are built only then).
    bool paramsOn() const;

    std::string function_;
    int type_;
};

} // namespace pem::log
#endif
