/*
 * Turns plain test values into the SDK's ConnectProfile and swaps in dial-up waits short enough
 * for tests. A test names just the ProfileValues members it cares about, as in makeProfile({.apn =
 * L"other"}), and the others keep their defaults.
 */
#pragma once
// Building connection profiles for the dial-up tests, and their short timing.
#include <chrono>
#include <cwchar>
#include <string>

#include "dataconn/ConnectObj.h"
#include "dataconn/DialupTiming.h"

namespace ppptest {

struct ProfileValues {
    std::wstring apn = L"internet";
    std::wstring dialNumber = L"*99#";
    std::wstring user = L"web";
    std::wstring password = L"s3cret";
    int authentication = 1; // PAP
    bool autoDns = true;
    std::wstring primaryDns = L"";
    std::wstring secondaryDns = L"";
};

// N is deduced from the array, so the bound follows the field. Text of N - 1 or more characters is
// cut there, and wcsncpy then writes no terminator, hence the explicit one.
template <std::size_t N>
void setText(wchar_t (&field)[N], const std::wstring& text)
{
    std::wcsncpy(field, text.c_str(), N - 1);
    field[N - 1] = L'\0';
}

inline ConnectProfile makeProfile(const ProfileValues& v = {})
{
    // Zeroed first, so members not set below are 0.
    ConnectProfile p{};
    setText(p.name, L"test");
    setText(p.apn, v.apn);
    setText(p.dialNumber, v.dialNumber);
    setText(p.user, v.user);
    setText(p.password, v.password);
    setText(p.primaryDns, v.primaryDns);
    setText(p.secondaryDns, v.secondaryDns);
    p.autoDns = v.autoDns ? 1 : 0;
    p.authentication = v.authentication;
    return p;
}

// Short monitor intervals and a one-second chat timeout.
inline void useShortDialupTiming()
{
    pem::dataconn::DialupTiming timing;
    timing.tick = std::chrono::milliseconds(20);
    timing.afterStart = std::chrono::milliseconds(20);
    timing.afterStop = std::chrono::milliseconds(0);
    timing.chatTimeoutSeconds = 1;
    pem::dataconn::setDialupTiming(timing);
}

} // namespace ppptest
