/*
 * Collects bytes in one buffer until a terminator turns them into an event. A carriage return ends
 * a command line; after expectBody, 0x1A or escape ends a body and feed falls back to line mode by
 * itself. Input over the limit is dropped, and the overflow is reported only at the terminator.
 */
#include "LineEngine.h"

#include <utility>

namespace modemsim {

namespace {
constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kBackspace = '\b';
constexpr char kCtrlZ = 0x1A;
constexpr char kEsc = 0x1B;
} // namespace

std::optional<LineEngine::Event> LineEngine::feed(char c)
{
    if (inBody_) {
        if (c == kCtrlZ || c == kEsc) {
            inBody_ = false;
            Event ev{c == kCtrlZ ? Event::Kind::Body : Event::Kind::BodyCancelled, std::move(buffer_)};
            buffer_.clear();
            // An overlong body is reported as Overflow even when it was cancelled, with only the
            // bytes that fitted.
            if (std::exchange(overflowed_, false))
                ev.kind = Event::Kind::Overflow;
            return ev;
        }
        // In a body, line breaks and backspaces are kept as data.
        if (buffer_.size() < kMaxBody)
            buffer_ += c;
        else
            overflowed_ = true;
        return std::nullopt;
    }

    switch (c) {
    case kCr: {
        Event ev{Event::Kind::Line, std::move(buffer_)};
        buffer_.clear();
        if (std::exchange(overflowed_, false))
            ev.kind = Event::Kind::Overflow;
        return ev;
    }
    case kLf:
        return std::nullopt; // line feeds between commands are ignored
    case kBackspace:
        if (!buffer_.empty())
            buffer_.pop_back();
        return std::nullopt;
    default:
        // Backspaces may make room again, but the overflow mark stays until the line ends.
        if (buffer_.size() < kMaxLine)
            buffer_ += c;
        else
            overflowed_ = true;
        return std::nullopt;
    }
}

void LineEngine::expectBody()
{
    inBody_ = true;
    buffer_.clear();
    overflowed_ = false;
}

void LineEngine::reset()
{
    buffer_.clear();
    inBody_ = false;
    overflowed_ = false;
}

} // namespace modemsim
