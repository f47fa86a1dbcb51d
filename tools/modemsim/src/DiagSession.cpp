/*
 * Answers file-system requests that arrive as framed bytes on a port. onInput gathers bytes until
 * a flag closes a frame, undoes the escapes, checks the sequence and hands the bare payload to
 * onFrame. There the request acts on the DiagFiles inside the modem state, under the modem's lock,
 * and a reply is built. The reply leaves through diagFrame and the port's output after that lock
 * is released.
 */
#include "DiagSession.h"

#include "Modem.h"
#include "Output.h"

#include <cstring>

namespace modemsim {

namespace {

constexpr std::uint8_t kFlag = 0x7E;
constexpr std::uint8_t kEscape = 0x7D;

// CRC-16/X.25, bit by bit: the register starts at 0xFFFF, the sequence is its complement.
std::uint16_t fcs16(const std::uint8_t* p, std::size_t n)
{
    // An empty payload skips the loop and gives 0x0000, so the frame 00 00 7E passes the check.
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0x8408) : static_cast<std::uint16_t>(crc >> 1);
    }
    return static_cast<std::uint16_t>(~crc);
}

// Reads a little-endian number: the bytes 01 02 00 00 give 513. A payload too short for all four
// bytes is read as if the field were 0.
std::int32_t le32(const std::vector<std::uint8_t>& p, std::size_t at)
{
    if (p.size() < at + 4)
        return 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[at + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(v);
}

void put32(std::vector<std::uint8_t>& out, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

// Stops at a zero byte, at the limit or at the end of the payload, so a path without a terminator
// is still bounded.
std::string cText(const std::vector<std::uint8_t>& p, std::size_t at, std::size_t limit)
{
    std::string s;
    for (std::size_t i = at; i < p.size() && i < at + limit && p[i] != 0; ++i)
        s.push_back(static_cast<char>(p[i]));
    return s;
}

} // namespace

std::string diagFrame(const std::vector<std::uint8_t>& payload, bool corrupt)
{
    std::vector<std::uint8_t> raw = payload;
    std::uint16_t fcs = fcs16(payload.data(), payload.size());
    // Flipping the lowest bit of both check bytes makes the check fail. It is done before the
    // stuffing, so the frame itself stays well formed.
    if (corrupt)
        fcs ^= 0x0101;
    raw.push_back(static_cast<std::uint8_t>(fcs & 0xFF));
    raw.push_back(static_cast<std::uint8_t>(fcs >> 8));
    std::string out;
    for (std::uint8_t b : raw) {
        // The check bytes pass through here too, since they can also equal a flag or an escape.
        // 0x7E goes out as 7D 5E and 0x7D as 7D 5D, which leaves the closing flag as the only
        // 0x7E.
        if (b == kFlag || b == kEscape) {
            out.push_back(static_cast<char>(kEscape));
            out.push_back(static_cast<char>(b ^ 0x20));
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    out.push_back(static_cast<char>(kFlag));
    return out;
}

void DiagSession::onInput(std::string_view bytes)
{
    pending_.append(bytes);
    std::size_t flag;
    // The frame is cut at the flag before escapes are undone, because an unescaped 0x7E is data.
    // One call may complete several frames, and a partial one stays in pending_ for the next call.
    while ((flag = pending_.find(static_cast<char>(kFlag))) != std::string::npos) {
        std::vector<std::uint8_t> raw;
        for (std::size_t i = 0; i < flag; ++i) {
            auto b = static_cast<std::uint8_t>(pending_[i]);
            if (b == kEscape && i + 1 < flag)
                b = static_cast<std::uint8_t>(pending_[++i]) ^ 0x20;
            raw.push_back(b);
        }
        pending_.erase(0, flag + 1);
        // Two flags in a row leave nothing between them; there is no room for a check sequence, so
        // the gap is skipped.
        if (raw.size() < 2)
            continue;
        const std::uint16_t got = static_cast<std::uint16_t>(raw[raw.size() - 2] | (raw[raw.size() - 1] << 8));
        raw.resize(raw.size() - 2);
        if (got != fcs16(raw.data(), raw.size()))
            continue; // a damaged request: no reply
        onFrame(raw);
    }
}

void DiagSession::onFrame(const std::vector<std::uint8_t>& p)
{
    std::vector<std::uint8_t> reply;
    bool corrupt = false;
    bool silent = false;
    ctx_.modem.withState([&](ModemState& state) {
        DiagFiles& fs = state.diagFiles;
        silent = fs.silent;
        // The corruption is good for one request: it is taken and cleared here, even when silence
        // means no reply goes out.
        corrupt = fs.corruptNextReply;
        fs.corruptNextReply = false;
        if (p.size() < 4 || p[0] != 0x4B || p[1] != 0x13) {
            reply.assign(19, 0);
            reply[0] = 0x13; // bad command
            return;
        }
        reply.assign(p.begin(), p.begin() + 4); // the header is echoed
        switch (p[2]) {
        case 0x02: { // open: flags, mode, path
            const std::string path = cText(p, 12, 256);
            // An open gets a new descriptor even for a path that is already open. try_emplace
            // creates an empty file only if the path is new, so existing content stays.
            const int fd = fs.nextDescriptor++;
            fs.open[fd] = path;
            fs.files.try_emplace(path);
            put32(reply, fd);
            put32(reply, 0);
            break;
        }
        case 0x03: { // close: descriptor
            // Only the descriptor goes; the content stays in fs.files.
            const bool known = fs.open.erase(le32(p, 4)) == 1;
            put32(reply, known ? 0 : 9); // EBADF
            break;
        }
        case 0x05: { // write: descriptor, offset, data
            const std::int32_t fd = le32(p, 4);
            const auto offset = static_cast<std::uint32_t>(le32(p, 8));
            const std::size_t length = p.size() > 12 ? p.size() - 12 : 0;
            const auto it = fs.open.find(fd);
            std::int32_t written = 0;
            std::int32_t error = 9;
            if (it != fs.open.end()) {
                auto& file = fs.files[it->second];
                // A short write is reported with the smaller count and no error: 10 bytes with
                // writeShortBy 3 store 7. A shortfall as large as the data stores none.
                const std::size_t take = length > static_cast<std::size_t>(fs.writeShortBy)
                                             ? length - static_cast<std::size_t>(fs.writeShortBy)
                                             : 0;
                // Writing past the end grows the file first and fills the gap with zeros: 3 bytes
                // at offset 4 of an empty file make it 7 long. A write inside the file does not
                // shorten it.
                if (file.size() < offset + take)
                    file.resize(offset + take);
                std::memcpy(file.data() + offset, p.data() + 12, take);
                written = static_cast<std::int32_t>(take);
                error = 0;
            }
            put32(reply, fd);
            put32(reply, static_cast<std::int32_t>(offset));
            put32(reply, written);
            put32(reply, error);
            break;
        }
        case 0x08: // remove directory
            fs.removedDirectories.push_back(cText(p, 4, 256));
            put32(reply, 0);
            break;
        default:
            // Replaces the header echoed above; an error reply carries no echo.
            reply.assign(19, 0);
            reply[0] = 0x14; // bad parameters
            break;
        }
    });
    // Written outside withState, so a slow reader on this port does not hold up other users of the
    // modem state.
    if (!silent)
        ctx_.output.write(diagFrame(reply, corrupt));
}

} // namespace modemsim
