#include "Public/KV_LOG.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Public/CLog.h"
#include "Public/PemVariant.h"
#include "Public/TypedLog.h"
#include "pem/PemErrors.h"

namespace {

// The file a log type writes to; NULL for types that write nothing. The MMS
// build writes only the two interface kinds.
const char* fileOfType(int type) {
    if constexpr (pem::variant::kMms) {
        if (type == KVLOG_TYPE_INTERFACE) return KVLOG_FILE_INTERFACE;
        if (type == KVLOG_TYPE_INTERFACE_EX) return KVLOG_FILE_KVM_INTERFACE;
        return nullptr;
    }
    switch (type) {
    case KVLOG_TYPE_DATACARD:
        return KVLOG_FILE_DATACARD;
    case KVLOG_TYPE_INTERFACE:
    case KVLOG_TYPE_INTERFACE_EX:
        return KVLOG_FILE_INTERFACE;
    default:
        return nullptr;
    }
}

// Whether a line of this type and level would be written: the callers skip
// building lines that would not (the getters that a poll asks every 2 s trace
// every call, and the shipped level writes none of it).
bool wouldWrite(int type, int level) {
    if (!fileOfType(type)) return false;
    if constexpr (pem::variant::kMms) {
        return true; // its own switch decides, line by line
    }
    return pem::log::processLog().enabled(level);
}

void writeTyped(int type, int level, const char* text) {
    const char* file = fileOfType(type);
    if (!file) return;
    if constexpr (pem::variant::kMms) {
        // No levels here: "LogOutputType" picks the kind.
        KVTYPELOG(file, KVLOG_TYPE_DATACARD, type, "%s", text);
        return;
    }
    KV_log(file, level, text);
}

} // namespace

void KVLOG_Interface(int type, int level, const char* format, ...) {
    if (!format || !wouldWrite(type, level)) return;
    va_list args;
    va_start(args, format);
    const std::string text = pem::log::formatText(format, args);
    va_end(args);
    writeTyped(type, level, text.c_str());
}

void KVLOG_PARA_CB(int type, const char* name, const void* pointer) {
    if (pointer) {
        KVLOG_Interface(type, KVLOG_LEVEL_PARAM, "%s:%" PRIxPTR, name, reinterpret_cast<uintptr_t>(pointer));
    } else {
        KVLOG_Interface(type, KVLOG_LEVEL_PARAM, "%s:NULL", name);
    }
}

void KVLOG_PARA_P(int type, const char* name, const int* value) {
    if (value) {
        KVLOG_Interface(type, KVLOG_LEVEL_PARAM, "%s:%d", name, *value);
    } else {
        KVLOG_Interface(type, KVLOG_LEVEL_PARAM, "%s:NULL", name);
    }
}

void KVLOG_PARA_P64(int type, const char* name, const void* value) {
    if (value) {
        uint64_t v = 0;
        std::memcpy(&v, value, sizeof v);
        KVLOG_Interface(type, KVLOG_LEVEL_PARAM, "%s:%d", name, static_cast<int32_t>(static_cast<uint32_t>(v)));
    } else {
        KVLOG_Interface(type, KVLOG_LEVEL_PARAM, "%s:NULL", name);
    }
}

int KVLOG_RETURN(int type, int level, const char* name, int code) {
    KVLOG_Interface(type, level, "%s Result:%d,%s", name ? name : "", code, KV_GetErrorString(code));
    return code;
}

void KVLOG_OUTPUTERROR(const char* text) { KV_log(KVLOG_FILE_INTERFACE, KVLOG_LEVEL_ERROR, text); }
void KVLOG_OUTPUTWARNING(const char* text) { KV_log(KVLOG_FILE_INTERFACE, KVLOG_LEVEL_WARNING, text); }
void KVLOG_OUTPUTINFO(const char* text) { KV_log(KVLOG_FILE_INTERFACE, KVLOG_LEVEL_INFO, text); }

namespace pem::log {

Trace::Trace(const char* function, int type) : function_(function ? function : ""), type_(type) {
    if (wouldWrite(type_, KVLOG_LEVEL_FUNCTION)) writeTyped(type_, KVLOG_LEVEL_FUNCTION, ("FUN:" + function_).c_str());
}

std::string Trace::pointer(const void* p) {
    if (!p) return "NULL";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%" PRIxPTR, reinterpret_cast<uintptr_t>(p));
    return buf;
}

bool Trace::paramsOn() const { return wouldWrite(type_, KVLOG_LEVEL_PARAM); }

void Trace::param(const char* direction, const char* name, std::string_view value) const {
    std::string line = "FUN:" + function_ + direction + (name ? name : "") + ":";
    line += value;
    writeTyped(type_, KVLOG_LEVEL_PARAM, line.c_str());
}

int Trace::result(int code) const {
    if (!wouldWrite(type_, KVLOG_LEVEL_FUNCTION)) return code;
    return KVLOG_RETURN(type_, KVLOG_LEVEL_FUNCTION, ("FUN:" + function_).c_str(), code);
}

} // namespace pem::log
