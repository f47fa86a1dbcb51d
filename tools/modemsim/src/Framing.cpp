/*
 * Wraps reply text in pairs of carriage return and line feed, one string per piece. frameReply
 * puts the reply's lines through frameLine and picks the closing piece from its final result.
 */
#include "Framing.h"

namespace modemsim {

std::string frameLine(std::string_view line)
{
    std::string out;
    // Room for the two line breaks, two bytes each.
    out.reserve(line.size() + 4);
    out += "\r\n";
    out += line;
    out += "\r\n";
    return out;
}

std::vector<std::string> frameReply(const Reply& reply)
{
    std::vector<std::string> pieces;
    for (const auto& line : reply.lines)
        pieces.push_back(frameLine(line));
    switch (reply.final) {
    case Reply::Final::Ok: pieces.push_back(frameLine("OK")); break;
    case Reply::Final::Error: pieces.push_back(frameLine("ERROR")); break;
    case Reply::Final::CmeError: pieces.push_back(frameLine("+CME ERROR: " + reply.finalText)); break;
    case Reply::Final::CmsError: pieces.push_back(frameLine("+CMS ERROR: " + reply.finalText)); break;
    case Reply::Final::Text: pieces.push_back(frameLine(reply.finalText)); break;
    // The prompt has no closing line break, because the body follows on the same line.
    case Reply::Final::Prompt: pieces.push_back("\r\n> "); break;
    case Reply::Final::None: break;
    }
    for (const auto& line : reply.after)
        pieces.push_back(frameLine(line));
    return pieces;
}

} // namespace modemsim
