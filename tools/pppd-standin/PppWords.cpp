/*
 * Splits text into words in one pass, dropping comments, resolving quotes and escapes, and marking
 * the word that comes first on each line. Callers can thus still tell where an entry begins after
 * the line breaks are gone.
 */
#include "PppWords.h"

#include <cctype>

namespace standin {

namespace {

char escaped(char c)
{
    switch (c) {
    case 'a': return '\a';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 's': return ' ';
    case 't': return '\t';
    default: return c;
    }
}

} // namespace

std::vector<Word> splitPppWords(std::string_view text)
{
    std::vector<Word> words;
    std::size_t i = 0;
    bool lineStart = true;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // Checked only between words, so "a#b" stays one word. The newline is left for the outer
        // loop, which sets lineStart.
        if (c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        Word word;
        word.firstOnLine = lineStart;
        lineStart = false;
        char quote = 0;
        for (; i < text.size(); ++i) {
            const char d = text[i];
            // Tested before the quotes, so an escaped quote or space joins the word. A backslash
            // ending the text is kept literally.
            if (d == '\\' && i + 1 < text.size()) {
                word.text += escaped(text[++i]);
            } else if (quote) {
                if (d == quote)
                    quote = 0;
                else
                    word.text += d;
            } else if (d == '"' || d == '\'') {
                quote = d;
            } else if (std::isspace(static_cast<unsigned char>(d))) {
                break;
            } else {
                word.text += d;
            }
        }
        // Pushed even when empty, so "" counts as a word.
        words.push_back(std::move(word));
    }
    return words;
}

} // namespace standin
