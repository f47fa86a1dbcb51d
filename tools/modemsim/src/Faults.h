#pragma once
// Faults a test switches on: split output, delays, silence, garbage and
// unsolicited lines placed inside an answer. Thread-safe.
#include "CommandLine.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace modemsim {

class Faults {
public:
    void setChunkSize(std::size_t n) { chunkSize_ = n; }
    // A line of more than one command is refused with ERROR.
    void setOneCommandPerLine(bool on) { oneCommandPerLine_ = on; }
    bool oneCommandPerLine() const { return oneCommandPerLine_; }
    std::size_t chunkSize() const { return chunkSize_; }
    // The modem takes every line and says nothing: no echo, no answer.
    void setSilent(bool on) { silent_ = on; }
    bool silent() const { return silent_; }

    void setDelay(const std::string& command, std::chrono::milliseconds delay);
    void setNoAnswer(const std::string& command, bool on);
    void failNext(const std::string& command, int times, std::string final);
    void addMidAnswer(const std::string& command, std::string line);
    void addGarbage(std::string bytes);
    void clear();

    // The longest delay of the line's commands.
    std::chrono::milliseconds delayFor(const std::vector<ParsedCommand>& commands) const;
    bool silences(const std::vector<ParsedCommand>& commands) const;
    // The final result that refuses this line in place of its answer, if one waits.
    std::optional<std::string> takeFailure(const std::vector<ParsedCommand>& commands);
    // Takes the unsolicited line meant for this answer, if one waits.
    std::optional<std::string> takeMidAnswer(const std::vector<ParsedCommand>& commands);
    std::string takeGarbage();

private:
    struct Rule {
        CommandKey key;
        std::chrono::milliseconds delay{0};
        bool noAnswer = false;
        int failures = 0;
        std::string failure;
    };
    struct Pending {
        CommandKey key;
        std::string line;
    };

    static bool matches(const CommandKey& key, const ParsedCommand& command);
    Rule& ruleFor(const std::string& command);

    std::atomic<std::size_t> chunkSize_{0};
    std::atomic<bool> oneCommandPerLine_{false};
    std::atomic<bool> silent_{false};
    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    std::vector<Pending> midAnswer_;
    std::string garbage_;
};

} // namespace modemsim
