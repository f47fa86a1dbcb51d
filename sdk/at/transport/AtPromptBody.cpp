/*
 * Turns the parameter block inside a command record into the two texts of a prompted exchange: the
 * parameters on the command line and the body sent after the prompt. The public functions choose
 * the block layout by command id, copy the block out and keep no state between calls. Forbidden
 * characters are looked for only while the line is built, so a body should be written only for a
 * record whose line parameters were accepted.
 */
#include "at/transport/AtPromptBody.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "at/transport/AtPromptBlocks.h"

namespace pem::at {
namespace {

constexpr u16 kCmgs = 33, kCmgw = 34, kCcmgw = 8219, kHcmgs = 8215, kHcmgw = 8216;
constexpr char kCtrlZ = 0x1A;
// Counts the terminator too. The longest body field has 506 bytes, so the present blocks stay well
// below it.
constexpr std::size_t kBodyLimit = 1024;
constexpr s32 kUcs2Format = 6;

template <typename Block>
Block blockOf(const AT_CMD_T& command)
{
    // Copied rather than cast, because the parameter bytes need not be aligned for a block. The
    // size field is not consulted here.
    Block b;
    std::memcpy(&b, command.parameters, sizeof(b));
    return b;
}

// A fixed text field, read up to its terminator or its end.
template <std::size_t N>
std::string_view field(const char (&text)[N])
{
    // A field filled to its last byte has no terminator: five characters in strYear give a view of
    // five.
    return std::string_view(text, strnlen(text, N));
}

bool safeInLine(std::string_view text)
{
    return text.find_first_of(std::string_view("\r\n\x1A\x1B\"", 5)) == std::string_view::npos;
}

bool safeTextBody(std::string_view body)
{
    // CR and LF pass here, unlike in a line, since message text may contain them.
    return body.find_first_of(std::string_view("\x1A\x1B", 2)) == std::string_view::npos;
}

template <std::size_t N>
std::string_view binaryBody(const char (&body)[N], s32 length)
{
    // UCS-2 text contains zero bytes, so the length decides, not a terminator. It is held to the
    // field: -1 gives an empty body, 600 on a 504-byte field gives 504.
    return std::string_view(body, static_cast<std::size_t>(std::clamp<s32>(length, 0, N)));
}

std::string textBodyOf(std::string_view text)
{
    std::string out(text.substr(0, kBodyLimit - 1));
    out += kCtrlZ;
    return out;
}

std::string binaryBodyOf(std::string_view bytes)
{
    std::string out(bytes.substr(0, kBodyLimit - 2));
    out += '\0';
    out += kCtrlZ;
    return out;
}

} // namespace

std::optional<u16> promptBlockSize(u16 id)
{
    switch (id) {
    case kCmgs: return sizeof(AT_CMGS_BLOCK_T);
    case kCmgw:
    case kCcmgw: return sizeof(AT_CMGW_BLOCK_T);
    case kHcmgs: return sizeof(AT_HCMGS_BLOCK_T);
    case kHcmgw: return sizeof(AT_HCMGW_BLOCK_T);
    default: return std::nullopt;
    }
}

bool carriesPromptBlock(const AT_CMD_T& command)
{
    // Every block has a size: a record without one (every command but a
    // message's) is not looked up.
    if (command.size == 0) return false;
    const auto size = promptBlockSize(command.id);
    // For id 33, size 608 matches and 612 does not; an id without a block never matches.
    return size && command.size == *size;
}

std::optional<std::string> promptLineParameters(const AT_CMD_T& command)
{
    // The body is checked here although only the line is returned, so a bad one is refused before
    // anything is written. With pduLength 23 and stat 1, +CMGW yields "23,1".
    switch (command.id) {
    case kCmgs: {
        const auto b = blockOf<AT_CMGS_BLOCK_T>(command);
        if (!safeTextBody(field(b.pdu))) return std::nullopt;
        return std::to_string(b.pduLength);
    }
    case kCmgw:
    case kCcmgw: {
        const auto b = blockOf<AT_CMGW_BLOCK_T>(command);
        if (!safeTextBody(field(b.pdu))) return std::nullopt;
        return std::to_string(b.pduLength) + "," + std::to_string(b.stat);
    }
    case kHcmgs: {
        const auto b = blockOf<AT_HCMGS_BLOCK_T>(command);
        if (!safeInLine(field(b.strDa))) return std::nullopt;
        if (b.textFlag != 0 && !safeTextBody(field(b.body))) return std::nullopt;
        return "\"" + std::string(field(b.strDa)) + "\"";
    }
    case kHcmgw: {
        const auto b = blockOf<AT_HCMGW_BLOCK_T>(command);
        const std::string_view texts[] = {field(b.strYear), field(b.strMonth), field(b.strDay),
                                          field(b.strHour), field(b.strMinute), field(b.strSecond)};
        if (!safeInLine(field(b.strOaDa))) return std::nullopt;
        if (b.dFormat != kUcs2Format && !safeTextBody(field(b.body))) return std::nullopt;
        std::string out = "\"" + std::string(field(b.strOaDa)) + "\"";
        for (s32 v : {b.dTooaToda, b.dStat, b.dPtr, b.dType, b.dFormat, b.dLang}) out += "," + std::to_string(v);
        for (std::string_view t : texts) {
            // These texts go out unquoted, so a comma inside one would shift the parameters after
            // it. An empty text still gets its comma, which keeps the count at thirteen.
            if (!safeInLine(t) || t.find(',') != std::string_view::npos) return std::nullopt;
            out += ",";
            out += t;
        }
        return out;
    }
    default: return std::nullopt;
    }
}

std::string promptBody(const AT_CMD_T& command)
{
    switch (command.id) {
    case kCmgs: return textBodyOf(field(blockOf<AT_CMGS_BLOCK_T>(command).pdu));
    case kCmgw:
    case kCcmgw: return textBodyOf(field(blockOf<AT_CMGW_BLOCK_T>(command).pdu));
    case kHcmgs: {
        const auto b = blockOf<AT_HCMGS_BLOCK_T>(command);
        // This choice must match the textFlag test in promptLineParameters, or text could go out
        // unchecked.
        return b.textFlag == 0 ? binaryBodyOf(binaryBody(b.body, b.bodyLength)) : textBodyOf(field(b.body));
    }
    case kHcmgw: {
        const auto b = blockOf<AT_HCMGW_BLOCK_T>(command);
        return b.dFormat == kUcs2Format ? binaryBodyOf(binaryBody(b.body, b.bodyLength)) : textBodyOf(field(b.body));
    }
    default: return {};
    }
}

} // namespace pem::at
