#include "at/AtResponseCutter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include <strings.h>

#include "at/AtHcmgrRewrite.h"
#include "at/AtOkGather.h"
#include "at/AtQuoteSearch.h"
#include "pem/PemErrors.h"

namespace pem::at {
namespace {

constexpr u16 kCmdCreg = 63;
constexpr u32 kFlagCreg = 64; // the "+CREG: " notice row
constexpr u16 kCmdCusd = 96;
constexpr u32 kFlagCusd = 97; // the "+CUSD: " notice row

// The notice row whose line is the waiting command's own answer: the +CREG
// read, and a USSD request whose device answers inside the response.
u32 ownNoticeRow(const AT_CMD_T& waiting)
{
    if (waiting.id == kCmdCreg && waiting.form == AT_FORM_READ) return kFlagCreg;
    if (waiting.id == kCmdCusd && waiting.form == AT_FORM_SET) return kFlagCusd;
    return 0;
}

constexpr u16 kCmdHcmgr = 8218;

// Whether a line of several commands reads the command whose notice is this
// row: the row's flag is "\r\n<name>: " and the line holds "<name>?" as one of
// its commands. Such a notice line is that command's answer.
bool lineReads(const AT_CMD_T& line, std::string_view flag)
{
    constexpr std::string_view kLead = "\r\n", kTail = ": ";
    if (flag.size() <= kLead.size() + kTail.size() || flag.substr(0, kLead.size()) != kLead ||
        flag.substr(flag.size() - kTail.size()) != kTail) {
        return false;
    }
    const std::string_view name = flag.substr(kLead.size(), flag.size() - kLead.size() - kTail.size());
    std::string_view rest(line.parameters, strnlen(line.parameters, sizeof line.parameters));
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view command = rest.substr(0, end);
        if (command.size() == name.size() + 1 && command.back() == '?' &&
            strncasecmp(command.data(), name.data(), name.size()) == 0) {
            return true;
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

std::string_view flagText(const AT_END_FLAG_ITEM_T& row)
{
    return std::string_view(row.flag, strnlen(row.flag, AT_END_FLAG_SIZE));
}

void erase(AT_RES_BUFFER_T& buffer, std::size_t at, std::size_t count)
{
    count = std::min<std::size_t>(count, buffer.length - at);
    const std::size_t after = buffer.length - at - count;
    if (after > 0) std::memmove(buffer.data + at, buffer.data + at + count, after);
    buffer.length -= static_cast<u32>(count);
    // Nothing consumed stays behind the text (answers can carry codes).
    std::memset(buffer.data + buffer.length, 0, count);
}

// A text without a line end: all but its last byte goes (it may be the CR of
// a line end split between reads), and the next search starts afresh.
void keepLastByte(AT_RES_BUFFER_T& buffer, CutMemo* memo)
{
    if (buffer.length > 1) erase(buffer, 0, buffer.length - 1);
    if (memo != nullptr) memo->forget();
}

void setText(AT_RES_T& response, std::string_view text)
{
    const std::size_t n = std::min(text.size(), sizeof(response.text) - 1);
    std::memcpy(response.text, text.data(), n);
    response.text[n] = 0;
    response.length = static_cast<u32>(n);
}

struct FlagHit {
    std::size_t pos = npos;
    int row = -1;
    std::size_t length = 0; // of the flag as it stands in the text
};

// Where the next search must begin: the first place whose flag the text cut
// short, else the end of the text with the quote state there.
struct ScanResume {
    std::size_t at = npos;
    bool inQuotes = false;
    void settle(std::size_t end, bool quotesAtEnd)
    {
        if (at == npos) at = end, inQuotes = quotesAtEnd;
    }
};

void remember(CutMemo* memo, const ScanResume& resume)
{
    if (memo != nullptr) memo->scanFrom = resume.at, memo->inQuotes = resume.inQuotes;
}

// Looks for a flag at a candidate outside quotes; notes it when the text
// ends before the walk can tell.
int flagAt(std::string_view text, const FlagIndex& index, std::size_t at, std::size_t* length, ScanResume& resume,
           std::size_t* settledBy = nullptr)
{
    // Too little text for any flag: none stands here yet, and the next
    // search looks again (a line end at the end of a read, mostly).
    bool open = text.size() - at < index.shortest;
    const int r = open ? -1 : index.matchAt(text, at, length, &open, settledBy);
    if (open && resume.at == npos) resume.at = at, resume.inQuotes = false;
    return r;
}

// The search of findNextFlag when every flag begins with the same byte: it
// jumps from one such byte to the next, and from quote to quote, with
// memchr; the same result as the walk byte by byte.
FlagHit findFlagByJumps(std::string_view text, const FlagIndex& index, CutMemo* memo, std::size_t from,
                        bool fromInQuotes)
{
    const char* const data = text.data();
    const std::size_t size = text.size();
    const auto nextQuote = [&](std::size_t at) {
        const void* q = at < size ? std::memchr(data + at, '"', size - at) : nullptr;
        return q != nullptr ? static_cast<std::size_t>(static_cast<const char*>(q) - data) : size;
    };
    const char start = static_cast<char>(index.onlyStart);
    ScanResume resume;
    bool inQuotes = fromInQuotes;
    std::size_t quote = nextQuote(from);
    for (std::size_t i = from; i < size;) {
        const void* hit = std::memchr(data + i, start, size - i);
        const std::size_t at = hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - data) : size;
        while (quote < at) {
            inQuotes = !inQuotes;
            quote = nextQuote(quote + 1);
        }
        if (at == size) break;
        if (!inQuotes) {
            std::size_t length = 0;
            const int r = flagAt(text, index, at, &length, resume);
            if (r >= 0) {
                resume.settle(at, false);
                remember(memo, resume);
                return {at, r, length};
            }
        }
        i = at + 1;
    }
    resume.settle(size, inQuotes);
    remember(memo, resume);
    return {};
}

// Drops what stands before the first line end, then finds the earliest end
// flag outside quotes; on equal positions the lower row wins. With a memo the
// search starts where the last one could not yet decide, and records where
// the next one must start.
FlagHit findNextFlag(AT_RES_BUFFER_T& buffer, const FlagIndex& index, CutMemo* memo)
{
    std::string_view text(buffer.data, buffer.length);
    // A text searched before begins with its first line end already.
    if (memo == nullptr || memo->scanFrom == 0) {
        // Without a LF (an echo, mostly) no line end stands anywhere.
        const bool lf = std::memchr(text.data(), '\n', text.size()) != nullptr;
        const std::size_t lineEnd = lf ? findOutsideQuotes(text, "\r\n") : npos;
        if (lineEnd == npos) {
            keepLastByte(buffer, memo);
            return {};
        }
        if (lineEnd > 0) {
            erase(buffer, 0, lineEnd);
            if (memo != nullptr) memo->forget();
        }
        text = std::string_view(buffer.data, buffer.length);
    }

    std::size_t i = memo != nullptr ? std::min(memo->scanFrom, text.size()) : 0;
    bool inQuotes = memo != nullptr && i > 0 && memo->inQuotes;
    // Jumps pay off past a few dozen bytes; a short text is walked.
    if (index.onlyStart >= 0 && text.size() - i > 64) return findFlagByJumps(text, index, memo, i, inQuotes);
    ScanResume resume;
    for (; i < text.size(); ++i) {
        const unsigned char kind = index.byteKind[static_cast<unsigned char>(text[i])];
        if (kind == 0) continue;
        if ((kind & FlagIndex::kStart) != 0 && !inQuotes) {
            std::size_t length = 0;
            const int r = flagAt(text, index, i, &length, resume);
            if (r >= 0) {
                // A flag that began before it may still be cut off by the
                // end of the text, so the next search starts at whichever
                // comes first.
                resume.settle(i, false);
                remember(memo, resume);
                return {i, r, length};
            }
        }
        if ((kind & FlagIndex::kQuote) != 0) inQuotes = !inQuotes;
    }
    resume.settle(text.size(), inQuotes);
    remember(memo, resume);
    return {};
}

// Where the parameters of a row end (relative to their start), npos when
// they are not complete yet. The notices of a new message or report carry the
// PDU (or text body) on the line after their header line.
std::size_t parametersEnd(std::string_view params, std::string_view flag)
{
    const std::size_t headerEnd = findOutsideQuotes(params, "\r\n");
    // A cell broadcast or class-0 message carries its PDU on the next line
    // when the header holds only the length, else after a comma on the same line.
    const bool lengthOnly = headerEnd != npos && params.substr(0, headerEnd).find(',') == npos;
    const bool pduNextLine = (flag.find("CBM:") != npos || flag.find("ZCLAS:") != npos) && lengthOnly;
    const bool withBody = flag.find("CMT:") != npos || flag.find("CDS:") != npos || pduNextLine;
    if (!withBody || headerEnd == npos) return headerEnd;
    const std::size_t bodyStart = headerEnd + 2;
    if (flag.find('^') != npos) {
        // CDMA notices: the body ends with 0x1A and may hold line ends itself.
        const std::size_t z = params.find(std::string_view("\x1A\r\n", 3), bodyStart);
        return z == npos ? npos : z + 1;
    }
    return params.find("\r\n", bodyStart);
}

} // namespace

FlagIndex::FlagIndex(const AtTables& tables)
{
    flags.reserve(tables.flagCount);
    tree.emplace_back();
    // The child of a node for a byte, made when missing.
    const auto childOf = [this](int node, unsigned char byte) {
        int* link = &tree[static_cast<std::size_t>(node)].firstChild;
        while (*link >= 0 && tree[static_cast<std::size_t>(*link)].byte != byte) {
            link = &tree[static_cast<std::size_t>(*link)].nextSibling;
        }
        if (*link >= 0) return *link;
        const int made = static_cast<int>(tree.size());
        *link = made; // before the vector grows: link points into it
        tree.emplace_back();
        tree.back().byte = byte;
        return made;
    };
    const auto lowest = [](int& slot, int row) {
        if (slot < 0 || row < slot) slot = row;
    };
    for (u32 r = 0; r < tables.flagCount; ++r) {
        const std::string_view flag = flagText(tables.flags[r]);
        flags.push_back(flag);
        if (flag.empty()) continue;
        starts[static_cast<unsigned char>(flag[0])] = true;
        longest = std::max(longest, flag.size());
        shortest = shortest == 0 ? flag.size() : std::min(shortest, flag.size());
        int node = 0;
        for (std::size_t i = 0; i < flag.size(); ++i) {
            if (i + 1 == flag.size() && flag.size() > 2 && flag.substr(flag.size() - 2) == ": ") {
                lowest(tree[static_cast<std::size_t>(node)].noBlank, static_cast<int>(r));
            }
            node = childOf(node, static_cast<unsigned char>(flag[i]));
        }
        lowest(tree[static_cast<std::size_t>(node)].whole, static_cast<int>(r));
    }
    int startCount = 0;
    for (int c = 0; c < 256; ++c) {
        if (starts[static_cast<std::size_t>(c)]) ++startCount, onlyStart = c;
    }
    if (startCount != 1 || onlyStart == '"') onlyStart = -1;
    for (int c = 0; c < 256; ++c) {
        if (starts[static_cast<std::size_t>(c)]) byteKind[static_cast<std::size_t>(c)] |= kStart;
    }
    byteKind['"'] |= kQuote;
    // Nodes are numbered in 16 bits in those tables; a tree too big for them
    // is walked along its sibling lists alone.
    const bool numbered = tree.size() <= static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max());
    for (Node& n : tree) {
        int count = 0;
        for (int c = n.firstChild; c >= 0; c = tree[static_cast<std::size_t>(c)].nextSibling) ++count;
        if (count <= 1 || !numbered) continue;
        n.fanOut = static_cast<int>(children.size());
        children.emplace_back();
        children.back().fill(-1);
        for (int c = n.firstChild; c >= 0; c = tree[static_cast<std::size_t>(c)].nextSibling) {
            children.back()[tree[static_cast<std::size_t>(c)].byte] = static_cast<std::int16_t>(c);
        }
    }
}

int FlagIndex::matchAt(std::string_view text, std::size_t at, std::size_t* length, bool* open,
                       std::size_t* settledBy) const
{
    // One walk down the tree along the text: every flag standing here ends
    // on the way; the lowest row wins. Rows compare unsigned, so "none" (-1)
    // loses to every row.
    auto best = static_cast<unsigned>(-1);
    std::size_t bestLength = 0;
    const auto consider = [&](int row, std::size_t matched) {
        if (static_cast<unsigned>(row) < best) best = static_cast<unsigned>(row), bestLength = matched;
    };
    if (settledBy != nullptr) *settledBy = 0;
    const Node* const nodes = tree.data();
    const char* const bytes = text.data() + at;
    const std::size_t available = text.size() - at;
    bool cutShort = false;
    int node = 0;
    for (std::size_t k = 0;; ++k) {
        const Node& n = nodes[node];
        consider(n.whole, k);
        const bool more = k < available;
        // A flag ending in ": " without its blank ("+CREG:1"): a byte must
        // follow, and a blank would be the whole flag.
        if (n.noBlank >= 0 && more && bytes[k] != ' ') [[unlikely]] consider(n.noBlank, k);
        if (!more) {
            // A longer flag may still arrive, unless nothing goes on from here.
            cutShort = n.firstChild >= 0 || n.noBlank >= 0;
            break;
        }
        const auto c = static_cast<unsigned char>(bytes[k]);
        if (n.fanOut >= 0) {
            node = children[static_cast<std::size_t>(n.fanOut)][c];
        } else {
            node = n.firstChild;
            while (node >= 0 && nodes[node].byte != c) node = nodes[node].nextSibling;
        }
        if (node < 0) {
            if (settledBy != nullptr) *settledBy = k + 1;
            break;
        }
    }
    if (length != nullptr) *length = bestLength;
    if (open != nullptr) *open = cutShort;
    return static_cast<int>(best);
}

namespace {

// How a one-line answer ends: a blank line and OK.
constexpr std::string_view kOkTail = "\r\n\r\nOK\r\n";

// The row of the first flag the search finds in the OK tail alone, when it
// is an OK without parameters at the tail's last line end and ends the tail.
// Every flag that stands in the tail at the end of a text is that one.
int okOfTail(const FlagIndex& index, const AtTables& tables)
{
    ScanResume ignored;
    for (std::size_t at = 0; at < kOkTail.size(); ++at) {
        if ((index.byteKind[static_cast<unsigned char>(kOkTail[at])] & FlagIndex::kStart) == 0) continue;
        std::size_t length = 0;
        const int r = flagAt(kOkTail, index, at, &length, ignored);
        if (r < 0) continue;
        const AT_END_FLAG_ITEM_T& row = tables.flags[r];
        const bool endsTail = at == 2 && at + length == kOkTail.size();
        return endsTail && row.kind == AT_KIND_OK && row.hasParameters == 0 ? r : -1;
    }
    return -1;
}

// Whether a text ends as an answer of one line does, with a blank line and OK.
bool endsAsOneLineAnswer(std::string_view text)
{
    // A fixed-size compare, made in place rather than by a call.
    return text.size() > kOkTail.size() &&
           std::memcmp(text.data() + text.size() - kOkTail.size(), kOkTail.data(), kOkTail.size()) == 0;
}

// Whether the text begins with the bytes the last one-line answer's flag
// search looked at (a short compare, byte by byte).
bool startsAsBefore(std::string_view text, const CutMemo& memo)
{
    if (text.size() < memo.plainStartLength) return false;
    for (std::size_t i = 0; i < memo.plainStartLength; ++i) {
        if (text[i] != memo.plainStart[i]) return false;
    }
    return true;
}

// The common answer, whole in the buffer: an echo (or nothing) up to the
// first line end, one information line, and the OK tail, whether it came in
// one read or several. Cut as the general
// road cuts it (the same response, row, buffer and memo afterwards); false,
// with nothing touched, for any other text. It is the same because no quote
// stands anywhere, no byte of the line can begin a flag, no flag stands at
// the line end before it, and the tail's first flag was worked out once.
// The text is cut where it stands: the caller consumes it.
bool cutOneLineText(std::string_view text, AT_RES_T& response, const AT_CMD_T& snapshot, const AtTables& tables,
                    int* rowOut, CutMemo& memo)
{
    if (memo.okTailRow < 0 || snapshot.id == 0 || snapshot.form == AT_FORM_LINE) return false;
    if (!endsAsOneLineAnswer(text)) return false;
    const char* const data = text.data();
    const std::size_t size = text.size();
    // One walk along the text: the echo up to the first line end (the tail
    // holds one) without a quote, then the line, none of whose bytes may be
    // off it, with its first ": ".
    std::size_t lineEnd = 0;
    for (; data[lineEnd] != '\r' || data[lineEnd + 1] != '\n'; ++lineEnd) {
        if (data[lineEnd] == '"') return false;
    }
    const std::size_t lineStart = lineEnd + 2, tailStart = size - kOkTail.size();
    if (lineStart >= tailStart) return false;
    std::size_t colon = npos;
    for (std::size_t i = lineStart; i < tailStart; ++i) {
        if (memo.offLine[static_cast<unsigned char>(data[i])]) return false;
        if (data[i] == ':' && data[i + 1] == ' ' && colon == npos) colon = i - lineStart;
    }
    const std::string_view answer(data + lineEnd, size - lineEnd); // "\r\n<line>\r\n\r\nOK\r\n"
    const std::string_view line(data + lineStart, tailStart - lineStart);
    const FlagIndex& index = memo.index;
    // Places before the memo's resume point were searched and hold no flag
    // (an answer whose last line end came in the read before), and neither
    // does a place that begins as the last answer did, as far as its search
    // looked.
    ScanResume ignored;
    for (std::size_t at = lineEnd == 0 ? memo.scanFrom : 0; at < 2; ++at) {
        if ((index.byteKind[static_cast<unsigned char>(answer[at])] & FlagIndex::kStart) == 0) continue;
        if (memo.plainStartLength > 0 && startsAsBefore(answer.substr(at), memo)) continue;
        std::size_t settledBy = 0;
        if (flagAt(answer, index, at, nullptr, ignored, &settledBy) >= 0) return false;
        if (settledBy > 0 && settledBy <= memo.plainStart.size()) {
            std::memcpy(memo.plainStart.data(), answer.data() + at, settledBy);
            memo.plainStartLength = settledBy;
        }
    }

    // What gatherOkBody makes of a body of one line.
    const auto name = colon != npos ? std::optional<std::string_view>(line.substr(0, colon)) : std::nullopt;
    const std::string_view body = answer.substr(0, answer.size() - kOkTail.size() + 2);
    const std::string_view gathered = name ? line.substr(colon + 2) : line;
    setText(response, bodyAnswersWaiting(name, snapshot, tables, &memo.answerName) ? gathered : body);
    response.id = snapshot.id;
    response.kind = static_cast<u8>(tables.flags[memo.okTailRow].kind);
    response.form = snapshot.form;
    if (rowOut != nullptr) *rowOut = memo.okTailRow;
    return true;
}

// The same on the whole buffer, which it consumes.
bool cutOneLineAnswer(AT_RES_BUFFER_T& buffer, AT_RES_T& response, const AT_CMD_T& snapshot,
                      const AtTables& tables, int* rowOut, CutMemo& memo)
{
    if (!cutOneLineText(std::string_view(buffer.data, buffer.length), response, snapshot, tables, rowOut, memo)) {
        return false;
    }
    erase(buffer, 0, buffer.length);
    memo.forget();
    return true;
}

} // namespace

CutMemo::CutMemo(const AtTables& tables) : index(tables), okTailRow(okOfTail(index, tables))
{
    for (std::size_t c = 0; c < offLine.size(); ++c) offLine[c] = index.byteKind[c] != 0 || c == '\r' || c == '\n';
}

int cutNextResult(AT_RES_BUFFER_T& buffer, AT_RES_T& response, const AT_CMD_T& snapshot,
                  const AtTables& tables, int* rowOut, CutMemo* memo)
{
    if (rowOut != nullptr) *rowOut = -1;
    if (buffer.length > AT_RES_BUFFER_SIZE) {
        buffer.length = AT_RES_BUFFER_SIZE;
        if (memo != nullptr) memo->forget();
    }
    buffer.data[buffer.length] = 0;
    if (memo != nullptr && cutOneLineAnswer(buffer, response, snapshot, tables, rowOut, *memo)) return PEM_ERROR_SUCCESS;

    const std::optional<FlagIndex> ownIndex = memo == nullptr ? std::optional<FlagIndex>(tables) : std::nullopt;
    const FlagHit hit = findNextFlag(buffer, memo != nullptr ? memo->index : *ownIndex, memo);
    if (hit.row < 0) return PEM_ERROR_BK_FAIL;
    if (rowOut != nullptr) *rowOut = hit.row;

    const AT_END_FLAG_ITEM_T& row = tables.flags[hit.row];
    const std::string_view flag = flagText(row);
    const std::string_view text(buffer.data, buffer.length);
    const bool waiting = snapshot.id != 0;
    response.id = static_cast<u16>(row.id);
    response.kind = static_cast<u8>(row.kind);

    if (row.hasParameters != 0) {
        const std::size_t start = hit.pos + hit.length;
        const std::string_view params = text.substr(start);
        const std::size_t end = parametersEnd(params, flag);
        if (end == npos) return PEM_ERROR_BK_FAIL; // the memo resumes at this flag
        if (memo != nullptr) memo->forget();
        setText(response, params.substr(0, end));
        // The line end that closes the notice also opens a line that follows at
        // once (modems that send notices one line after the other, without an
        // empty line between): it stays for that line, whose flag begins with it.
        const std::size_t after = start + end + 2;
        const bool lineFollows = after < text.size() && text[after] != '\r';
        erase(buffer, hit.pos, hit.length + end + (lineFollows ? 0 : 2));
        return PEM_ERROR_SUCCESS;
    }

    // Everything below consumes text from the flag or before it.
    if (memo != nullptr) memo->forget();

    auto answerWaiting = [&]() {
        if (!waiting) return PEM_ERROR_BK_PARSE_FAIL;
        response.id = snapshot.id;
        response.form = snapshot.form;
        return PEM_ERROR_SUCCESS;
    };

    if (row.kind == AT_KIND_UNSOLICITED) {
        // A notice complete in its flag (+ZEND): its own id, waiting or not.
        erase(buffer, hit.pos, hit.length);
        return PEM_ERROR_SUCCESS;
    }

    if (row.kind != AT_KIND_OK || hit.pos == 0) {
        // ERROR, the prompt, "not support", or an OK without body: the flag
        // alone; text before it stays for the next cut.
        erase(buffer, hit.pos, hit.length);
        return answerWaiting();
    }

    if (!waiting) {
        erase(buffer, 0, hit.pos + hit.length);
        return PEM_ERROR_BK_PARSE_FAIL;
    }
    // The body is read where it stands and consumed once copied out.
    const std::string_view body = text.substr(0, hit.pos);
    std::string ownGathered;
    std::string& gathered = memo != nullptr ? memo->gathered : ownGathered;
    // A line of several commands takes its lines as they stand; its reader splits them.
    const bool asSent = snapshot.form == AT_FORM_LINE ||
                        !gatherOkBody(body, snapshot, tables, gathered, memo != nullptr ? &memo->answerName : nullptr);
    setText(response, asSent ? body : std::string_view(gathered));
    gathered.clear();
    erase(buffer, 0, hit.pos + hit.length);
    return answerWaiting();
}

void trimFinalText(AT_RES_T& response)
{
    std::string_view text(response.text, strnlen(response.text, sizeof(response.text)));
    // Most answers hold no line end at all.
    if (std::memchr(text.data(), '\r', text.size()) == nullptr) return;
    const std::size_t blank = findOutsideQuotes(text, "\r\n\r\n");
    if (blank == npos || findOutsideQuotes(text, "\r\n\r\nOK") != npos) return;
    text.remove_prefix(blank + 2);
    const std::size_t colon = findOutsideQuotes(text, ":");
    if (colon != npos) text.remove_prefix(colon + 1);
    const std::string rest(text);
    setText(response, rest);
}

bool appendChunk(AT_RES_BUFFER_T& buffer, const char* data, std::size_t length)
{
    if (data == nullptr || length == 0) return false;
    if (buffer.length > AT_RES_BUFFER_SIZE || length > AT_RES_BUFFER_SIZE - buffer.length) {
        buffer.length = 0;
        buffer.data[0] = 0;
        return false;
    }
    std::memcpy(buffer.data + buffer.length, data, length);
    buffer.length += static_cast<u32>(length);
    buffer.data[buffer.length] = 0;
    return true;
}

// The buffer's and the scratch record's 100 KB each are not cleared: clear() and
// clearResponseHead() set what is read, and only the pages an answer reaches become
// resident (cleared, the two stayed resident for the channel's life).
AtResponseCutter::AtResponseCutter(AtTables tables)
    : tables_(tables), memo_(tables), buffer_(std::make_unique_for_overwrite<AT_RES_BUFFER_T>()),
      scratch_(std::make_unique_for_overwrite<AT_RES_T>())
{
    clear();
}

void AtResponseCutter::clear()
{
    buffer_->length = 0;
    buffer_->data[0] = 0;
    memo_.forget();
}

void AtResponseCutter::dropUnclaimedText(bool beforeCommand)
{
    if (findNextFlag(*buffer_, memo_.index, &memo_).row >= 0) return; // a notice still arriving
    // No whole flag stands in the text: one may still be arriving at its end,
    // beginning with a line end. Between commands the lines before it, or
    // before the last line end, are no one's; before a command is written,
    // nothing but a flag under way is kept (a bare line end is not one yet).
    const std::string_view text = pending();
    const std::size_t shortest = beforeCommand ? 3 : 1;
    const auto mayBecomeAFlag = [&](std::size_t at) {
        const std::string_view rest = text.substr(at);
        if (rest.size() < shortest) return false;
        for (const std::string_view flag : memo_.index.flags) {
            if (flag.size() > rest.size() && flag.substr(0, rest.size()) == rest) return true;
        }
        return false;
    };
    std::size_t keep = beforeCommand ? text.size() : 0;
    for (std::size_t at = findOutsideQuotes(text, "\r\n"); at != npos; at = findOutsideQuotes(text, "\r\n", at + 2)) {
        if (!beforeCommand) keep = at;
        if (text.size() - at < memo_.index.longest && mayBecomeAFlag(at)) {
            keep = at;
            break;
        }
    }
    if (keep > 0) {
        erase(*buffer_, 0, keep);
        memo_.forget();
    }
}

bool AtResponseCutter::keepLineAnswer(const AT_RES_T& notice, int row, const AT_CMD_T& line)
{
    const std::string_view flag = flagText(tables_.flags[row]);
    if (std::find(lineRows_.begin(), lineRows_.end(), row) != lineRows_.end() || !lineReads(line, flag)) return false;
    lineRows_.push_back(row);
    lineAnswers_.append(flag);
    lineAnswers_.append(notice.text, ::strnlen(notice.text, sizeof notice.text));
    lineAnswers_.append("\r\n");
    return true;
}

void AtResponseCutter::appendLineAnswers(AT_RES_T& final)
{
    const std::size_t length = ::strnlen(final.text, sizeof final.text);
    const std::size_t room = sizeof final.text - 1 - length;
    const std::size_t n = std::min(room, lineAnswers_.size());
    std::memcpy(final.text + length, lineAnswers_.data(), n);
    final.text[length + n] = 0;
    final.length = static_cast<u32>(length + n);
}

std::string_view AtResponseCutter::pending() const
{
    return std::string_view(buffer_->data, buffer_->length);
}

bool AtResponseCutter::feed(const char* data, std::size_t length, AT_CMD_T& waiting, AtResultSink& sink)
{
    const bool noneWaited = waiting.id == 0;
    // The everyday answer: the whole of it in one read, nothing pending
    // before it. It is cut where it stands, as the buffer would have cut it,
    // and never copied into the buffer.
    if (buffer_->length == 0 && !noneWaited && waiting.id != kCmdHcmgr && ownNoticeRow(waiting) == 0 &&
        data != nullptr && length <= AT_RES_BUFFER_SIZE && endsAsOneLineAnswer(std::string_view(data, length))) {
        memo_.forget(); // as the search of the empty text leaves it
        AT_RES_T& res = *scratch_;
        clearResponseHead(res);
        if (cutOneLineText(std::string_view(data, length), res, waiting, tables_, nullptr, memo_)) {
            ownLine_.reset();
            waiting.id = 0;
            sink.onFinal(res);
            return true;
        }
    }
    if (!appendChunk(*buffer_, data, length)) {
        memo_.forget();
        return false;
    }
    // While a command waits, a text without a LF (its echo, mostly) holds no
    // line end, so no result: what the cut would make of it, without the cut.
    if (!noneWaited && waiting.id != kCmdHcmgr && memo_.scanFrom == 0 &&
        std::memchr(buffer_->data, '\n', buffer_->length) == nullptr) {
        keepLastByte(*buffer_, &memo_);
        return true;
    }

    for (;;) {
        if (buffer_->length == 0 && waiting.id != kCmdHcmgr) {
            // All was cut: what a search of the empty text would conclude.
            memo_.forget();
            return true;
        }
        AT_RES_T& res = *scratch_;
        clearResponseHead(res);
        // The whole pending text, so an answer that came in several reads is
        // rewritten once its trailer is there.
        if (waiting.id == kCmdHcmgr) {
            _DisposeSpecialHcmgr(buffer_->length, buffer_.get());
            memo_.forget(); // the rewrite may move text anywhere
        }

        int row = -1;
        const int rc = cutNextResult(*buffer_, res, waiting, tables_, &row, &memo_);
        if (rc == PEM_ERROR_BK_PARSE_FAIL) continue;
        if (rc != PEM_ERROR_SUCCESS) {
            if (row < 0 && noneWaited) dropUnclaimedLines(false);
            return true;
        }

        // While the read form of +CREG waits, its "+CREG: " line looks like the
        // registration notice. It is kept as the answer's text, and the read
        // ends on its own final result, so a late OK can never be taken for the
        // next command's answer. A "+CUSD: " line before the OK of a USSD
        // request is likewise that request's answer (the executor passes it on).
        if (waiting.form == AT_FORM_LINE && waiting.id != 0) {
            if (res.kind == AT_KIND_UNSOLICITED) {
                if (keepLineAnswer(res, row, waiting)) continue;
            } else {
                if (res.kind == AT_KIND_OK) appendLineAnswers(res);
                lineAnswers_.clear();
                lineRows_.clear();
            }
        }
        const u32 ownRow = ownNoticeRow(waiting);
        const bool ownAnswer = ownRow != 0;
        if (!ownAnswer) ownLine_.reset();
        if (res.kind == AT_KIND_UNSOLICITED) {
            if (ownAnswer && !ownLine_ && tables_.flags[row].id == ownRow) {
                ownLine_ = std::string(res.text, ::strnlen(res.text, sizeof res.text));
                continue;
            }
            sink.onUnsolicited(res, tables_.flags[row]);
            continue;
        }
        if (ownAnswer && res.kind == AT_KIND_OK && ownLine_) {
            std::memcpy(res.text, ownLine_->data(), ownLine_->size());
            res.text[ownLine_->size()] = 0;
            res.length = static_cast<u32>(ownLine_->size());
        }
        ownLine_.reset();
        waiting.id = 0;
        if (res.kind == AT_KIND_PROMPT) {
            sink.onPrompt(res);
        } else {
            sink.onFinal(res);
        }
    }
}

} // namespace pem::at

int Bk_Parse_At_Res(AT_RES_BUFFER_T* buffer, AT_RES_T* response, const AT_CMD_T* snapshot)
{
    if (buffer == nullptr || response == nullptr || snapshot == nullptr) return PEM_ERROR_BK_INVALID_ARG;
    return pem::at::cutNextResult(*buffer, *response, *snapshot, pem::at::engineTables());
}
