/*
 * Feeds text to a fresh response cutter as if a command were waiting, and turns its callbacks into
 * pieces that tests can compare. The Recorder gets the callbacks while feed runs and keeps them in
 * order of arrival. One helper returns that list, the other the last final record. Cutter and
 * recorder are local to each call, so nothing carries over.
 */
#include "AtTestSupport.h"

#include <cstring>
#include <ostream>

namespace pemtest::at {

std::ostream& operator<<(std::ostream& os, const Piece& p)
{
    os << p.what << " kind=" << p.kind << " id=" << p.id << " row=" << p.row << " text=\"";
    for (unsigned char c : p.text) {
        if (c == '\r') os << "\\r";
        else if (c == '\n') os << "\\n";
        else if (c < 0x20 || c >= 0x7F) os << "\\x" << std::hex << int(c) << std::dec;
        else os << c;
    }
    return os << '"';
}

static std::string textOf(const AT_RES_T& r)
{
    return std::string(r.text, r.length);
}

void Recorder::onFinal(const AT_RES_T& r)
{
    pieces.push_back({'F', r.kind, r.id, textOf(r)});
    // The whole record is copied, so it stays readable after the callback has returned.
    std::memcpy(lastFinal.get(), &r, sizeof(AT_RES_T));
}

void Recorder::onPrompt(const AT_RES_T& r)
{
    pieces.push_back({'P', r.kind, r.id, textOf(r)});
}

void Recorder::onUnsolicited(const AT_RES_T& r, const AT_END_FLAG_ITEM_T& row)
{
    // The subtraction gives a row index only because row refers into the table itself; a copy of
    // the row would make it meaningless.
    const int index = static_cast<int>(&row - KivWcdma_AtEndFlgTable);
    pieces.push_back({'U', r.kind, r.id, textOf(r), index});
}

AT_CMD_T waitingFor(u16 id, u8 form)
{
    AT_CMD_T cmd{};
    cmd.id = id;
    cmd.form = form;
    return cmd;
}

std::vector<Piece> cut(const std::vector<std::string>& chunks, u16 waitingId, u8 form, std::string* pending)
{
    pem::at::AtResponseCutter cutter;
    Recorder rec;
    AT_CMD_T waiting = waitingFor(waitingId, form);
    for (const auto& chunk : chunks) cutter.feed(chunk.data(), chunk.size(), waiting, rec);
    if (pending != nullptr) *pending = std::string(cutter.pending());
    return rec.pieces;
}

std::unique_ptr<AT_RES_T> answerOf(u16 id, u8 form, const std::string& answer)
{
    pem::at::AtResponseCutter cutter;
    Recorder rec;
    AT_CMD_T waiting = waitingFor(id, form);
    cutter.feed(answer.data(), answer.size(), waiting, rec);
    // Without a final result this is still the record allocated with the Recorder, not null.
    return std::move(rec.lastFinal);
}

} // namespace pemtest::at
