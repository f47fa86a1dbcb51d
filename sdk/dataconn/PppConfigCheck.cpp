/*
 * Accepts or refuses single profile values by their length and characters, changing nothing and
 * keeping no state. The checks do not depend on each other; an empty access point name passes,
 * while an empty dial number, address or device path does not.
 */
#include "dataconn/PppConfigCheck.h"

#include <algorithm>
#include <arpa/inet.h>
#include <string>

namespace pem::dataconn::ppp {

namespace {

bool isAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool isSafeSecretText(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would count as control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == '"' || c == '\'';
    });
}

bool isValidApn(std::string_view apn)
{
    if (apn.empty())
        return true;
    if (apn.size() > 100)
        return false;
    // Counts the characters since the last dot: ".a" and "a..b" fail at a dot, "a." at the final
    // check.
    std::size_t labelLength = 0;
    for (char c : apn) {
        if (c == '.') {
            if (labelLength == 0)
                return false;
            labelLength = 0;
        } else if (isAsciiAlnum(c) || c == '-') {
            ++labelLength;
        } else {
            return false;
        }
    }
    return labelLength > 0;
}

bool isValidDialNumber(std::string_view number)
{
    if (number.empty() || number.size() > 40)
        return false;
    return std::all_of(number.begin(), number.end(), [](char c) {
        return (c >= '0' && c <= '9') || c == '*' || c == '#' || c == '+';
    });
}

bool isValidIpv4(std::string_view text)
{
    if (text.empty() || text.size() > 15)
        return false;
    // inet_pton needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    in_addr address{};
    return inet_pton(AF_INET, copy.c_str(), &address) == 1;
}

bool isValidDevicePath(std::string_view path)
{
    if (path.size() < 2 || path.front() != '/')
        return false;
    return std::all_of(path.begin(), path.end(), [](char c) {
        return isAsciiAlnum(c) || c == '/' || c == '_' || c == '.' || c == '-';
    });
}

} // namespace pem::dataconn::ppp
