#pragma once
// What this machine is, as the program reports it to the updater and shows in its
// diagnostics: operating system, word size, processor architecture and the language
// of the system locale, all taken from the running system. Tests may pin them.
#include <QString>

struct OvSystemFacts {
    QString operatingSystem;  // "<kernel>-<version>-<product><version digits>", e.g. "Linux-12-debian12"
    QString wordSize;         // "64bit"
    QString architecture;     // "x86_64"
    QString language;         // "English"

    // The facts of this machine, or the pinned ones.
    static OvSystemFacts Current();
    // Replaces what Current() gives until Unpin() (tests).
    static void Pin(const OvSystemFacts &facts);
    static void Unpin();
};
