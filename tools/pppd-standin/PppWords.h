#pragma once
// Reading pppd's files (options, secrets) the way pppd does: words separated
// by white space, double or single quotes, backslash escapes, and '#' at the
// start of a word begins a comment to the end of the line.
#include <string>
#include <string_view>
#include <vector>

namespace standin {

struct Word {
    std::string text;
    bool firstOnLine = false; // the first word of its line
};

std::vector<Word> splitPppWords(std::string_view text);

} // namespace standin
