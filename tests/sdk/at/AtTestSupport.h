#pragma once
// Runs modem text through the response cutter and records what comes out.
#include <memory>
#include <string>
#include <vector>

#include "at/AtResponseCutter.h"

namespace pemtest::at {

// Command ids of the SDK's command table the tests refer to.
namespace cmd {
constexpr u16 kCsq = 9, kCgsn = 20, kCmgd = 30, kCpms = 31, kCmgs = 33, kCmgl = 35, kCmgr = 36, kCpin = 41,
              kCpbr = 57, kCops = 61, kCreg = 63, kCusd = 96, kZcpbr = 4140, kHcmgl = 8217, kHcmgr = 8218,
              kCcmgr = 8221, kCdmaCpbr = 8225;
} // namespace cmd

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
