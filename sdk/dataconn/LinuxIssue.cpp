// The distribution check from "/etc/issue".
#include "dataconn/LinuxIssue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pem/PemSysPath.h"

namespace pem::net {
namespace {

// Derives a distribution letter and a release code from the start of "/etc/issue".
// readDistroVersion reads the text, parseIssue picks the word holding the number, and codeOf looks
// it up in the distribution's table. getLinuxSystemVersion offers the same result through
// pointers, with -1 when the file cannot be opened.
constexpr s32 kAboveKnown = 65535;

struct Release {
    float low;
    float high;
    s32 code;
};

// The bounds lie on either side of the release because floats are not exact: 12.04 falls between
// 12.03 and 12.05 and gives 1204.
constexpr Release kUbuntu[] = {{11.03f, 11.05f, 1104}, {11.09f, 11.11f, 1110}, {12.03f, 12.05f, 1204}, {12.09f, 12.11f, 1210}};
constexpr float kUbuntuLast = 12.11f;
constexpr Release kFedora[] = {{14.09f, 15.01f, 15}, {15.09f, 16.01f, 16}, {16.09f, 17.01f, 17}, {17.09f, 18.01f, 18}};
constexpr float kFedoraLast = 18.01f;

// The blank-separated word at index (0 based), or an empty view.
std::string_view word(std::string_view text, int index)
{
    std::size_t pos = 0;
    for (int i = 0;; ++i) {
        pos = text.find_first_not_of(" \t\r\n", pos);
        if (pos == std::string_view::npos) return {};
        // For the last word the search returns npos, which min cuts to the text's length.
        const std::size_t end = std::min(text.find_first_of(" \t\r\n", pos), text.size());
        if (i == index) return text.substr(pos, end - pos);
        pos = end;
    }
}

// The leading decimal number of a word ("12.04.1" -> 12.04), nothing when it
// does not start with one.
std::optional<float> leadingNumber(std::string_view w)
{
    // strtof needs a terminated string, hence the copy.
    const std::string s(w);
    char* end = nullptr;
    const float value = std::strtof(s.c_str(), &end);
    if (end == s.c_str()) return std::nullopt;
    return value;
}

template <std::size_t N>
s32 codeOf(std::optional<float> number, const Release (&table)[N], float last)
{
    if (!number) return 0;
    for (const Release& r : table)
        if (*number > r.low && *number < r.high) return r.code;
    // 22.04 lies above 12.11 and gives 65535; 10.04, or 11.07 between two ranges, gives 0.
    return *number > last ? kAboveKnown : 0;
}

} // namespace

DistroVersion parseIssue(std::string_view text)
{
    DistroVersion v;
    if (text.starts_with("Ubuntu ")) {
        v.distro = 'U';
        v.code = codeOf(leadingNumber(word(text, 1)), kUbuntu, kUbuntuLast);
    } else if (text.starts_with("Fedora ")) {
        v.distro = 'F';
        // In "Fedora release 17" the number is word 2; in "Ubuntu 12.04" it is word 1.
        v.code = codeOf(leadingNumber(word(text, 2)), kFedora, kFedoraLast);
    }
    return v;
}

std::optional<DistroVersion> readDistroVersion()
{
    FILE* f = std::fopen(pem::sysPath("/etc/issue").c_str(), "re");
    if (f == nullptr) return std::nullopt;
    std::string text;
    // The size is tested before reading, so at most 64 bytes are taken.
    for (int c; text.size() < 64 && (c = std::fgetc(f)) != EOF && c != 255;) text.push_back(static_cast<char>(c));
    std::fclose(f);
    return parseIssue(text);
}

} // namespace pem::net

int getLinuxSystemVersion(char* distro, s32* version)
{
    const auto v = pem::net::readDistroVersion();
    if (!v) return -1;
    if (distro != nullptr) *distro = v->distro;
    // For an unrecognised distribution there is no code: version stays untouched and the result is
    // still 0.
    if (v->code && version != nullptr) *version = *v->code;
    return 0;
}
