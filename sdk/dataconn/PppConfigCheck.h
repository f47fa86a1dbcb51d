#pragma once
// Checks of the profile values that end up in pppd's option file, its secrets
// files, the chat script and the resolver file. A value that passes cannot
// add an option, a secrets entry or a chat step, whatever quoting follows.
// Pure text work.
#include <string_view>

namespace pem::dataconn::ppp {

// User names and passwords: any text without control characters (CR, LF,
// NUL, TAB ...), DEL or quotes of either kind.
bool isSafeSecretText(std::string_view text);

// An access point name: empty, or labels of letters, digits and '-'
// separated by single dots (at most 100 characters).
bool isValidApn(std::string_view apn);

// A dial string: 1 to 40 characters of "0123456789*#+".
bool isValidDialNumber(std::string_view number);

// Four dotted decimal numbers 0-255 ("10.0.0.1").
bool isValidIpv4(std::string_view text);

// A modem port name as the port monitor gives it: an absolute path of
// letters, digits, '/', '_', '.' and '-'.
bool isValidDevicePath(std::string_view path);

} // namespace pem::dataconn::ppp
