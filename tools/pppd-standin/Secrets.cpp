/*
 * Scans the words of a secrets file for a line whose first word matches the client.
 */
#include "Secrets.h"

#include "PppWords.h"

#include <vector>

namespace standin {

bool hasSecretFor(std::string_view secretsText, const std::string& client)
{
    const auto words = splitPppWords(secretsText);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!words[i].firstOnLine)
            continue;
        const bool clientMatches = words[i].text == client || words[i].text == "*";
        // The secret is the third word on the line: "bob * pw" qualifies, "bob *" does not.
        const bool hasSecret = i + 2 < words.size() && !words[i + 1].firstOnLine && !words[i + 2].firstOnLine;
        if (clientMatches && hasSecret)
            return true;
    }
    return false;
}

} // namespace standin
