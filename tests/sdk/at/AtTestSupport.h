#pragma once
// Runs modem text through the response cutter and records what comes out.
#include <memory>
#include <string>
#include <vector>

#include "at/AtResponseCutter.h"

namespace pemtest::at {

// One piece the cutter emitted, in a form that compares and prints well.
struct Piece {
    char what; // 'F' final, 'P' prompt, 'U' unsolicited
    int kind;
    int id;
    std::string text;
    int row = -1; // end-flag row of an unsolicited result

    bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Piece& p);

class Recorder : public pem::at::AtResultSink {
public:
    void onFinal(const AT_RES_T& r) override;
    void onPrompt(const AT_RES_T& r) override;
    void onUnsolicited(const AT_RES_T& r, const AT_END_FLAG_ITEM_T& row) override;

    std::vector<Piece> pieces;
    std::unique_ptr<AT_RES_T> lastFinal = std::make_unique<AT_RES_T>();
};

AT_CMD_T waitingFor(u16 id, u8 form);

// Feeds the chunks one after the other while the command waits.
std::vector<Piece> cut(const std::vector<std::string>& chunks, u16 waitingId = 0, u8 form = AT_FORM_EXEC,
                       std::string* pending = nullptr);

// The final response a waiting command receives for a whole answer.
std::unique_ptr<AT_RES_T> answerOf(u16 id, u8 form, const std::string& answer);

} // namespace pemtest::at
