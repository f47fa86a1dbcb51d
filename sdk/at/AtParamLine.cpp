/*
 * Rewrites answer lines between the modem's comma and quote syntax and a blank-separated form, and
 * builds command parameters. The C++ functions work on strings; the C entry points copy a bounded
 * line into a string, call them and copy the result back. A line goes through the field rewriter
 * before its fields are read, and each text field is restored after that, since the masks stand
 * for characters that would split it.
 */
#include "at/AtParamLine.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "at/AtRecords.h"
#include "pem/PemErrors.h"

namespace pem::at {

// Single pass with a quote flag: 5,,"x,y" becomes 5, the empty mark and x,y, separated by blanks,
// as the quoted comma is copied unchanged.
bool rewriteParaLine(std::string& line, std::size_t maxLength)
{
    if (line.empty() || line.size() > maxLength) return false;
    std::string out;
    out.reserve(line.size() + 8);
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const bool last = i + 1 == line.size();
        if (c == '"') {
            inQuotes = !inQuotes;
            if (!last && line[i + 1] == '"') out += AT_MASK_EMPTY;
        } else if (inQuotes) {
            out += c == ' ' ? AT_MASK_BLANK : c == '\t' ? AT_MASK_TAB : c;
        } else if (c == ',') {
            out += ' ';
            if (last || line[i + 1] == ',') out += AT_MASK_EMPTY;
        } else {
            out += c;
        }
    }
    // Checked again because empty fields add bytes: three commas alone become six bytes. The line
    // is replaced only after this test, so a failure leaves it whole.
    if (out.size() > maxLength) return false;
    line = std::move(out);
    return true;
}

void restoreField(char* field, std::size_t size)
{
    if (field == nullptr || size == 0) return;
    const std::size_t n = strnlen(field, size);
    // Only a field that is exactly this one byte counts as empty; inside longer text the byte
    // stays.
    if (n == 1 && field[0] == AT_MASK_EMPTY) {
        field[0] = 0;
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (field[i] == AT_MASK_BLANK) field[i] = ' ';
        else if (field[i] == AT_MASK_TAB) field[i] = '\t';
    }
}

// For example, (0,1),(2-5) becomes 0,1;2-5. The output never grows, so the C wrapper can copy it
// back into the same buffer.
void rewriteBrackets(std::string& line)
{
    std::string out;
    out.reserve(line.size());
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') inQuotes = !inQuotes;
        if (inQuotes || (c != '(' && c != ')')) {
            out += c;
        } else if (c == ')' && i + 1 < line.size() && line[i + 1] == ',') {
            out += ';';
            ++i;
        }
    }
    line = std::move(out);
}

} // namespace pem::at

int ATCodec_TranslateToCmdPara(char* parameters, const char* format, ...)
{
    if (parameters == nullptr || format == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(parameters, AT_CMD_PARAM_SIZE, format, args);
    va_end(args);
    // The length test must come first, so that strpbrk searches only a complete result. Double
    // quotes are allowed here, as formats may need them around parameters.
    if (n < 0 || n >= AT_CMD_PARAM_SIZE || std::strpbrk(parameters, "\r\n\x1A\x1B") != nullptr) {
        std::memset(parameters, 0, AT_CMD_PARAM_SIZE);
        return PEM_ERROR_INVALID_PARAMETER;
    }
    return PEM_ERROR_SUCCESS;
}

void ATCodec_PreProc_Res_ParaLine(char* line)
{
    if (line == nullptr) return;
    const std::size_t n = strnlen(line, AT_PARA_LINE_SIZE);
    if (n >= AT_PARA_LINE_SIZE) return;
    std::string text(line, n);
    if (pem::at::rewriteParaLine(text)) std::memcpy(line, text.c_str(), text.size() + 1);
}

int ATCodec_Restore_String_Para(char* field)
{
    if (field == nullptr) return 0;
    pem::at::restoreField(field, std::strlen(field) + 1);
    return static_cast<int>(std::strlen(field));
}

void ATCodec_ProcRes_ParaLineEx(char* line)
{
    if (line == nullptr) return;
    const std::size_t n = strnlen(line, AT_PARA_LINE_SIZE);
    if (n >= AT_PARA_LINE_SIZE) return;
    std::string text(line, n);
    pem::at::rewriteBrackets(text);
    std::memcpy(line, text.c_str(), text.size() + 1);
}

int ATCodec_DecodeUcs2(const u8* bytes, wchar_t* wide, int length)
{
    if (bytes == nullptr || wide == nullptr || length < 0) return -1;
    const int units = length / 2;
    // High byte first: 4F 60 gives 0x4F60. An odd last byte is ignored, and surrogate halves stay
    // separate elements.
    for (int k = 0; k < units; ++k) wide[k] = static_cast<wchar_t>((bytes[2 * k] << 8) | bytes[2 * k + 1]);
    wide[units] = 0;
    return units;
}
