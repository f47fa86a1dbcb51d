// Host conversions over iconv: code page 65001 is UTF-8, code page 0 the
// locale's charset; wide characters are 32-bit (WCHAR_T).
#include "MmsTestHost.h"

#include <iconv.h>
#include <langinfo.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Plays the composing host for the library under test by exporting its functions from the test
// program under plain C names. Tests steer it through two pieces of shared state: g_present makes
// both text conversions answer 0, and the record behind composer() holds the answers to give and
// the calls counted. Both conversions pass through convertAll into a temporary string and follow
// one protocol: a null target asks for the size, a target too small gets nothing and 0. The CPS
// functions do not look at g_present.
std::atomic<bool> g_present{true};

const char* charsetOf(uint32_t codePage)
{
    return codePage == 65001 ? "UTF-8" : nl_langinfo(CODESET);
}

// Converts all of the input or fails; returns the output octets.
bool convertAll(const char* to, const char* from, const char* in, size_t inBytes, std::string& out)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // The largest growth is one octet becoming a 32-bit wide character, hence four times the
    // input; 16 octets are spare.
    out.assign(inBytes * 4 + 16, '\0');
    char* src = const_cast<char*>(in);
    char* dst = out.data();
    size_t room = out.size();
    const size_t rc = iconv(cd, &src, &inBytes, &dst, &room);
    iconv_close(cd);
    // An incomplete character at the end also gives -1, so cut input fails instead of converting
    // in part.
    if (rc == static_cast<size_t>(-1))
        return false;
    // iconv lowers room by what it wrote; the remainder is cut off.
    out.resize(out.size() - room);
    return true;
}

} // namespace

namespace mmstest {
void setHostPresent(bool present) { g_present = present; }
ComposerState& composer()
{
    static ComposerState state;
    return state;
}
} // namespace mmstest

#define HOST_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" {
__attribute__((visibility("default"))) tCPS_NewMessageStruct tCPS_NewMessage{};
}

HOST_EXPORT int CPSInitNewMMStruct(void)
{
    // A refused initialisation leaves the message record as it was.
    if (mmstest::composer().initResult == 0) {
        tCPS_NewMessage = tCPS_NewMessageStruct{};
        tCPS_NewMessage.slidePresent[0] = 1;
        tCPS_NewMessage.second = 1;
    }
    return mmstest::composer().initResult;
}

HOST_EXPORT int CPSCheckNewMMStruct(void) { return mmstest::composer().checkResult; }

HOST_EXPORT void CPSClearSlideStruct(tCPS_Slide*) { ++mmstest::composer().clearedSlides; }

HOST_EXPORT void CPSClearAttachment(tCPS_Attachment*) { ++mmstest::composer().clearedAttachments; }

extern "C" __attribute__((visibility("default"))) int MultiByteToWideChar(uint32_t codePage, uint32_t, const char* bytes,
                                                                          int byteCount, wchar_t* wide, int wideCount)
{
    if (!g_present || !bytes)
        return 0;
    // A negative count takes the terminator along, so "ab" answers 3.
    const size_t n = byteCount < 0 ? std::strlen(bytes) + 1 : static_cast<size_t>(byteCount);
    std::string out;
    if (!convertAll("WCHAR_T", charsetOf(codePage), bytes, n, out))
        return 0;
    const int count = static_cast<int>(out.size() / sizeof(wchar_t));
    if (!wide)
        return count;
    if (count > wideCount)
        return 0;
    std::memcpy(wide, out.data(), out.size());
    return count;
}

extern "C" __attribute__((visibility("default"))) int WideCharToMultiByte(uint32_t codePage, uint32_t, const wchar_t* wide,
                                                                          int wideCount, char* bytes, int byteCount,
                                                                          const char*, int*)
{
    if (!g_present || !wide)
        return 0;
    const size_t n = wideCount < 0 ? std::wcslen(wide) + 1 : static_cast<size_t>(wideCount);
    std::string out;
    if (!convertAll(charsetOf(codePage), "WCHAR_T", reinterpret_cast<const char*>(wide), n * sizeof(wchar_t), out))
        return 0;
    // Counts octets, not characters: one u-umlaut in UTF-8 answers 2.
    const int count = static_cast<int>(out.size());
    if (!bytes)
        return count;
    if (count > byteCount)
        return 0;
    std::memcpy(bytes, out.data(), out.size());
    return count;
}
