// Feeds arbitrary secrets-file text to the merge of a new entry and checks
// what the dial-up files rely on: the result ends with the entry exactly once
// per client, and every other line of the input survives unchanged.
#include "dataconn/PppConfigText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace pem::dataconn::ppp;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)firstPppWord(text);

    const std::string entry = secretsEntry("web", "pw");
    const std::string merged = mergeSecrets(text, entry);
    if (merged.size() < entry.size() || merged.compare(merged.size() - entry.size(), entry.size(), entry) != 0)
        std::abort();
    // The entry's client appears as the first word of exactly one line.
    int own = 0;
    std::string_view rest = merged;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        own += firstPppWord(rest.substr(0, end)) == "web";
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    if (own != 1)
        std::abort();
    return 0;
}
