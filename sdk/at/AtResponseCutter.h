#pragma once
// Cutting received modem text into results: final results (with the waiting
// command's answer gathered), unsolicited results and the "> " prompt.
//
// The cutter is a pure function of an explicit buffer and the snapshot of the
// waiting command; it does no I/O and keeps no state of its own.
#include "at/AtRecords.h"
#include "at/AtTable.h"
#include "pem/PemTypes.h"

PEM_BEGIN_C

#define AT_RES_BUFFER_SIZE 102400

// The accumulation buffer of received text. data[length] is always 0; the
// text may hold other zero bytes (UCS-2 bodies).
typedef struct AT_RES_BUFFER_T {
    u32 length;
    char data[AT_RES_BUFFER_SIZE + 1];
} AT_RES_BUFFER_T;

// Cuts the next result out of the buffer using the engine's tables. The
// response must be cleared by the caller; snapshot id 0 means nothing waits.
//   0 (PEM_ERROR_SUCCESS)       the response holds a result to dispatch
//   23 (PEM_ERROR_BK_PARSE_FAIL) a piece was consumed, nothing to dispatch
//   19 (PEM_ERROR_BK_FAIL)       no complete result yet
//   20 (PEM_ERROR_BK_INVALID_ARG) a NULL argument
int Bk_Parse_At_Res(AT_RES_BUFFER_T* buffer, AT_RES_T* response, const AT_CMD_T* snapshot);

PEM_END_C

#ifdef __cplusplus
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "at/AtOkGather.h"

namespace pem::at {

// The end flags of a table as the search needs them: their lengths, the
// bytes they can start with and a tree of their bytes, so one walk along the
// text finds every flag that stands there; worked out once.
struct FlagIndex {
    explicit FlagIndex(const AtTables& tables);
    // The lowest row whose whole flag stands at text[at], -1 for none; a flag
    // ending in ": " also stands there without its blank ("+CREG:1", as some
    // modems send it). *length: the flag's length as it stands. *open: the
    // text ended before the walk did, so more text could put a flag (or a
    // lower row) there; otherwise what stands at text[at] is settled.
    // *settledBy: how many bytes from text[at] the walk looked at when a byte
    // ended it (any text that begins with them gives the same answer); 0 when
    // the text ended it.
    int matchAt(std::string_view text, std::size_t at, std::size_t* length = nullptr, bool* open = nullptr,
                std::size_t* settledBy = nullptr) const;

    std::vector<std::string_view> flags; // by row; empty for an empty flag
    std::array<bool, 256> starts{};
    // What a byte means to the search: kStart (a flag can begin with it),
    // kQuote, or 0.
    enum : unsigned char { kStart = 1, kQuote = 2 };
    std::array<unsigned char, 256> byteKind{};
    int onlyStart = -1; // the byte every flag starts with, when they share one
    std::size_t longest = 0;
    std::size_t shortest = 0; // of the non-empty flags

    // A node stands for the bytes on the way to it from the root.
    struct Node {
        int whole = -1;     // the lowest row whose flag is these bytes
        int noBlank = -1;   // the lowest row whose flag is these bytes + " " and ends in ": "
        int firstChild = -1;
        int nextSibling = -1;
        int fanOut = -1; // of a node with more than one child: its row in `children`
        unsigned char byte = 0;
    };
    std::vector<Node> tree; // tree[0] is the root
    // The child of a branching node for each byte (-1: none), so the walk
    // takes one step per byte there instead of going along the siblings.
    std::vector<std::array<std::int16_t, 256>> children;
};

// What a cutter remembers of one stream between two cuts, so text that was
// searched once is not searched again when more of it arrives: the search
// resumes at the first place where the text ended before it could tell
// whether a flag stands there, with the quote state it had there. While
// scanFrom is not 0 the text begins with its first line end.
struct CutMemo {
    explicit CutMemo(const AtTables& tables);
    void forget() { scanFrom = 0, inQuotes = false; }
    FlagIndex index;
    std::size_t scanFrom = 0;
    bool inQuotes = false;
    std::string gathered; // room for a gathered answer, kept between cuts
    // The row of the OK in "\r\n\r\nOK\r\n" when it is the first flag of
    // that text and ends it, worked out once (-1: it is not, and every answer
    // takes the general road).
    int okTailRow = -1;
    // The bytes the line of a one-line answer cannot hold on the short road:
    // CR, LF, a quote and every byte a flag can begin with.
    std::array<bool, 256> offLine{};
    // The name the waiting command's answers came under last.
    AnswerNameMemo answerName;
    // The first bytes of the last one-line answer, as far as the flag search
    // had to look to find no flag there (empty: none noted).
    std::array<char, 16> plainStart{};
    std::size_t plainStartLength = 0;
};

// Bk_Parse_At_Res with explicit tables; *row receives the end-flag row that
// was found (-1 when none). With a memo the buffer must have changed only by
// appends since the memo's last cut (forget() it otherwise); the result is
// the same as without one. With a memo, an answer of one line that stands
// whole in the buffer ("\r\n+CSQ: 20,99\r\n\r\nOK\r\n", an echo before it)
// is cut without the general search.
int cutNextResult(AT_RES_BUFFER_T& buffer, AT_RES_T& response, const AT_CMD_T& snapshot,
                  const AtTables& tables, int* row = nullptr, CutMemo* memo = nullptr);

// Appends a received chunk: false (and the buffer emptied, the chunk dropped)
// when the text would exceed AT_RES_BUFFER_SIZE; false for an empty chunk.
bool appendChunk(AT_RES_BUFFER_T& buffer, const char* data, std::size_t length);

// The text a waiting caller receives with a final result: when it holds a
// blank line (CR LF CR LF outside quotes) but not "\r\n\r\nOK", what stands
// before the blank line's second CR LF goes, then everything up to and
// including the first ':' outside quotes. The sink gets finals untrimmed.
void trimFinalText(AT_RES_T& response);

// Receiver of the pieces cut out of the stream.
class AtResultSink {
public:
    virtual ~AtResultSink() = default;
    // Kinds 1, 2, 3, 4 and 13; id/form are the answered command's when one waited.
    virtual void onFinal(const AT_RES_T& result) = 0;
    virtual void onPrompt(const AT_RES_T& result) = 0;
    // Kind 12 with the parameter text; row is the end-flag row that matched.
    virtual void onUnsolicited(const AT_RES_T& result, const AT_END_FLAG_ITEM_T& row) = 0;
};

// The receive side of the engine without the I/O: owns the accumulation buffer,
// runs the ^HCMGR rewrite while ^HCMGR waits, cuts and classifies.
class AtResponseCutter {
public:
    explicit AtResponseCutter(AtTables tables = builtinTables());

    // Feeds one chunk. `waiting` is the snapshot of the waiting command (id 0:
    // none); after a final result or a prompt its id is cleared, so later
    // results of the same chunk count as unrequested. While the read form of
    // +CREG waits, its first "+CREG: " line becomes the text of its final OK;
    // while a line of several commands waits, the first line of each notice
    // its read commands answer with ("+CREG?") is added to the text of its OK.
    // Fed while nothing waits, complete lines that hold no known flag (a
    // notice this modem has and the table does not) are dropped, so they
    // never become part of the next command's answer.
    // false when the chunk was refused (empty, or the buffer overflowed and was
    // emptied).
    bool feed(const char* data, std::size_t length, AT_CMD_T& waiting, AtResultSink& sink);

    // Drops the complete lines pending that no flag claims (an unknown
    // notice); `beforeCommand`: everything pending but a flag under way (what
    // an ERROR left of its answer too), called before the next command is
    // written, since none of it can be that command's answer.
    // Inline for its common case, nothing pending: it runs before every command.
    void dropUnclaimedLines(bool beforeCommand)
    {
        if (beforeCommand) {
            // What a line given up on had kept is no answer of the next command.
            lineAnswers_.clear();
            lineRows_.clear();
        }
        if (buffer_->length == 0) {
            memo_.forget(); // as the search of an empty text leaves it
            return;
        }
        dropUnclaimedText(beforeCommand);
    }

    std::string_view pending() const;
    void clear();

private:

    AtTables tables_;
    CutMemo memo_;
    std::unique_ptr<AT_RES_BUFFER_T> buffer_;
    std::unique_ptr<AT_RES_T> scratch_;
    std::optional<std::string> ownLine_;

    // dropUnclaimedLines on a text that is not empty.
    void dropUnclaimedText(bool beforeCommand);
    // A notice line that answers a read of the waiting line: kept (true) for its OK.
    bool keepLineAnswer(const AT_RES_T& notice, int row, const AT_CMD_T& line);
    void appendLineAnswers(AT_RES_T& final);
    std::string lineAnswers_; // "\r\n+CREG: ...\r\n" of each kept notice line
    std::vector<int> lineRows_;
};

} // namespace pem::at
#endif
