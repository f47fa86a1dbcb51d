#pragma once
// The phone-number module's interface: the matching that needs the phone-number
// library (with its protocol-buffer and Abseil libraries) lives in a module the program
// opens when a number is first matched, so none of them is loaded at the program's start.

// The module's file, in the program folder.
inline constexpr char kOvPhoneMatchModule[] = "pemdash-phone.so";
// Its one entry: 1 when the two UTF-8 numbers are the same subscriber in `region` (a
// two-letter code, "ZZ" when unknown), else 0. Safe from any thread.
inline constexpr char kOvPhoneMatchEntry[] = "pemPhoneSameSubscriber";
using OvPhoneMatchFn = int (*)(const char *a, const char *b, const char *region);
