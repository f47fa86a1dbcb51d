#pragma once
// Cuts the byte stream a modem port receives into command lines and prompt
// bodies. Pure: it is fed one byte at a time and reports what completed.
#include <cstddef>
#include <optional>
#include <string>

namespace modemsim {

class LineEngine {
public:
    struct Event {
        enum class Kind { Line, Body, BodyCancelled, Overflow };
        Kind kind;
        std::string text; // the line without CR, or the body without 0x1A
    };

    static constexpr std::size_t kMaxLine = 4096;
    static constexpr std::size_t kMaxBody = 65536;

    // Feeds one byte; returns the event it completed, if any.
    std::optional<Event> feed(char c);

    // After a "> " prompt: collect a body up to 0x1A (ESC cancels).
    void expectBody();
    bool inBody() const { return inBody_; }
    void reset();

private:
    std::string buffer_;
    bool inBody_ = false;
    bool overflowed_ = false;
};

} // namespace modemsim
