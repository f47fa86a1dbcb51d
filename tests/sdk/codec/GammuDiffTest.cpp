// Differential test against an independent SMS coder (python3-gammu, run
// with the system's Python): it decodes the PDUs our encoder writes, and our
// decoder reads the PDUs it writes, for a few hundred generated texts across
// alphabets and lengths. Every known difference is listed in kExplained.
#include "TempRoot.h"
#include "codec/HexText.h"
#include "codec/SmsPduDecoder.h"
#include "codec/SmsPduEncoder.h"
#include "codec/Utf8Text.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Sends generated texts through both coders in both directions and compares what comes back. The
// fixture hands lines to a Python script through two files in a temporary directory and reads its
// answer lines. In one test our PDUs go out and decoded fields come back, matched to parts purely
// by line position. In the other the texts go out and PDUs come back, tagged with the index of
// their input line. Both tests call samples() again and rely on getting the same list order that
// their indices refer to.
extern char** environ;

namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Texts of one alphabet family.
struct Family {
    const char* name;
    std::wstring characters;
    bool unicode;  // gammu is asked for UCS-2
};

// Characters are drawn with equal chance per position, so one listed twice, such as the space,
// comes up more often. The first set holds line feed and carriage return, which is why texts cross
// the line-based files as hex. An emoji counts as one character here, which needs a 32-bit
// wchar_t.
const Family kFamilies[] = {
    {"GSM default", L"abcdefghijklmnopqrstuvwxyz ABCXYZ 0123456789 .,;:!?'\"()-+*/%&#=<> @\u00A3$\u00A5\u00E8\u00E9"
                    L"\u00F9\u00EC\u00F2\u00C7\u00D8\u00F8\u00C5\u00E5\u0394_\u03A6\u0393\u039B\u03A9\u03A0\u03A8"
                    L"\u03A3\u0398\u039E\u00C6\u00E6\u00DF\u00C9\u00A4\u00A1\u00C4\u00D6\u00D1\u00DC\u00A7\u00BF"
                    L"\u00E4\u00F6\u00F1\u00FC\u00E0\n\r",
     false},
    {"GSM with escapes", L"abc XYZ 123 {}[]~|\\^\u20AC", false},
    {"UCS-2", L"\u041F\u0440\u0438\u0432\u0435\u0442 \u4E2D\u6587\u5B57 \u0645\u0631\u062D\u0628\u0627 abc 123 \u00F1",
     true},
    {"UCS-2 with emoji", L"\U0001F600\U0001F44D ok \u00E9 \u4E2D", true},
};

// The values sit around the part limits: 160 septets or 70 UCS-2 units in a single message, and
// 153 or 67 in a part of a long one. So 134 is 2 * 67, 306 is 2 * 153 and 459 is 3 * 153, each
// with its neighbours where the split changes.
const size_t kLengths[] = {0, 1, 5, 69, 70, 71, 133, 134, 135, 152, 153, 154, 159, 160, 161, 200, 305, 306, 307, 459, 460, 700};

// Differences between the two coders, with why they are right on our side.
// Keyed by the family and direction; the test fails on any other difference.
const std::map<std::string, std::string> kExplained = {
    {"escape pairs",
     "the reference decoder's text is longer than the message by one character for every escape pair (it "
     "takes the septet count for the character count and fills the rest with U+0000 or stale memory, with its "
     "own PDUs too); each part it decodes is cut to the part's own character count"},
};

std::string utf8(const std::wstring& text) { return CODE_WideToUtf8(text); }

// The lead byte gives the sequence length and its payload mask: E4 B8 AD has two further bytes,
// keeps 4 from the lead, and builds 4, 0x138, 0x4E2D. Bytes are not validated.
std::wstring fromUtf8(const std::string& bytes) {
    std::wstring text;
    for (size_t i = 0; i < bytes.size();) {
        const u8 b = static_cast<u8>(bytes[i]);
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        u32 cp = extra == 0 ? b : b & (0x3F >> extra);
        // The size check ends a sequence that the input cuts short; the partial value is still
        // added, and the step past the end stops the outer loop.
        for (int k = 1; k <= extra && i + k < bytes.size(); ++k) cp = cp << 6 | (static_cast<u8>(bytes[i + k]) & 0x3F);
        text.push_back(static_cast<wchar_t>(cp));
        i += 1 + extra;
    }
    return text;
}

std::string hexOf(const std::string& bytes) {
    return CODE_Bytes2String(std::span(reinterpret_cast<const u8*>(bytes.data()), bytes.size()));
}

// Bad hex becomes an empty string, so it shows up as a text mismatch in the calling test.
std::string bytesOf(const std::string& hex) {
    const auto octets = CODE_String2Bytes(hex).value_or(std::vector<u8>{});
    return std::string(octets.begin(), octets.end());
}

// Empty fields between tabs are kept, so an empty text does not shift the columns after it, but an
// empty field at the very end of the line is not returned.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
    return fields;
}

struct Sample {
    std::string family;
    std::wstring text;
    // Passed to the reference coder alone; our splitter picks the alphabet from the text itself.
    bool unicode;
};

std::vector<Sample> samples() {
    // A fixed seed makes the texts repeat from run to run, so a reported failure can be
    // reproduced. Four families, 22 lengths and 3 variants give 264 samples.
    std::mt19937 random(20261213);
    std::vector<Sample> all;
    for (const auto& family : kFamilies) {
        for (const size_t length : kLengths) {
            for (int variant = 0; variant < 3; ++variant) {
                std::wstring text;
                // The distribution includes its upper bound, hence size() - 1.
                std::uniform_int_distribution<size_t> pick(0, family.characters.size() - 1);
                while (text.size() < length) text.push_back(family.characters[pick(random)]);
                all.push_back({family.name, text, family.unicode});
            }
        }
    }
    return all;
}

class GammuDiffTest : public pemtest::TempRootTest {
protected:
    void SetUp() override {
        // The interpreter is looked for first, so the import is tried only when there is something
        // to run. A non-zero exit of the import skips the test instead of failing it.
        if (access(kPython, X_OK) != 0 || run({"-c", "import gammu"}) != 0)
            GTEST_SKIP() << "python3-gammu is not installed";
    }

    // Returns the child's exit code, or -1 when it could not be started or was ended by a signal.
    // The arguments reach the script without a shell, so they need no quoting.
    static int run(std::vector<std::string> args) {
        args.insert(args.begin(), kPython);
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must not change until the spawn is
        // done.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, kPython, nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> reference(const char* mode, const std::vector<std::string>& input) {
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the child finds the whole file. A named stream still open at the spawn could leave it
        // short.
        std::ofstream(root.file("in.txt")) << [&] {
            std::string all;
            for (const auto& l : input) all += l + "\n";
            return all;
        }();
        EXPECT_EQ(run({PEM_GAMMU_SCRIPT, mode, root.file("in.txt"), root.file("out.txt")}), 0);
        std::vector<std::string> lines;
        std::ifstream out(root.file("out.txt"));
        for (std::string l; std::getline(out, l);) lines.push_back(l);
        return lines;
    }
};

TEST_F(GammuDiffTest, ReferenceDecodesWhatWeEncode) {
    const auto all = samples();
    struct Sent {
        size_t sample;
        int type;
        SmsSplit split;
    };
    std::vector<Sent> sent;
    std::vector<std::string> pdus;
    for (size_t i = 0; i < all.size(); ++i) {
        for (const int type : {KV_SMS_TYPE_SUBMIT, KV_SMS_TYPE_DELIVER}) {
            SmsEncodeRequest request;
            request.destination = "+4915551234";
            request.serviceCentre = "+4917100000";
            request.type = type;
            request.time = {2026, 12, 13, 10, 0, 0, 0, -300};
            SmsEncodeOptions options;
            // Wraps after 255, so sample 260 is sent with reference 4; the check below takes the
            // index modulo 256 to match.
            options.reference = static_cast<u8>(i);
            const SmsSplit split = SMS_SplitSmsContent(all[i].text, 0);
            const auto parts = SMS_EncodePdu(request, split, options);
            ASSERT_TRUE(parts);
            sent.push_back({i, type, split});
            for (const auto& p : *parts) pdus.push_back(p.pdu);
        }
    }
    const auto decoded = reference("decode", pdus);
    // Must stop the test, since the loop below indexes the answer lines by the running PDU count.
    ASSERT_EQ(decoded.size(), pdus.size());

    size_t line = 0, compared = 0;
    std::map<std::string, int> explained;
    for (const auto& s : sent) {
        const size_t count = s.split.parts.size();
        const std::string kind = std::string("ours->gammu ") + (s.type ? "DELIVER" : "SUBMIT") +
                                 (s.split.gsm7 ? " 7-bit" : " UCS-2") + (count > 1 ? " concatenated" : "");
        std::wstring joined;
        bool refused = false;
        // The line number advances in the loop header, so a refused part that is skipped still
        // uses up its line and later messages stay aligned.
        for (size_t p = 0; p < count; ++p, ++line) {
            const auto f = split(decoded[line]);
            if (f[0] != "OK") {
                refused = true;
                continue;
            }
            std::wstring text = fromUtf8(bytesOf(f[1]));
            const auto [begin, end] = s.split.parts[p];
            // An extension character takes two codes, 0x1B and its own: a part with the codes of
            // "a{" has 3 codes, 1 escape and 2 characters.
            const size_t escapes =
                s.split.gsm7 ? std::count(s.split.codes.begin() + begin, s.split.codes.begin() + end, 0x1B) : 0;
            // The part's characters: its septets less one per escape pair. What the
            // reference adds beyond them may end early at a U+0000 of its own.
            const size_t characters = (end - begin) - escapes;
            // Only surplus text is cut, and only in parts with escapes; a text that is too short
            // still fails the comparison below.
            if (escapes > 0 && text.size() > characters) {
                text.resize(characters);
                ++explained["escape pairs"];
            }
            joined += text;
            EXPECT_EQ(f[2], "+4915551234") << kind;
            EXPECT_EQ(f[3], "+4917100000") << kind;
            if (count > 1) {
                EXPECT_EQ(f[4], "ConcatenatedMessages") << kind;
                EXPECT_EQ(f[5], std::to_string(s.sample % 256)) << kind;
                EXPECT_EQ(f[6], std::to_string(p + 1)) << kind;
                EXPECT_EQ(f[7], std::to_string(count)) << kind;
            }
            if (s.type == KV_SMS_TYPE_DELIVER) {
                EXPECT_EQ(f[10], "2026-12-13 10:00:00") << kind;  // the binding drops the zone
            }
        }
        EXPECT_FALSE(refused) << kind << " refused: " << utf8(all[s.sample].text);
        EXPECT_EQ(joined, all[s.sample].text) << kind << " (" << all[s.sample].family << ")";
        ++compared;
    }
    // Guards against passing with hardly any work done: 264 samples in two message types should
    // give 528.
    EXPECT_GT(compared, 300u);
    for (const auto& [kind, n] : explained) {
        EXPECT_TRUE(kExplained.count(kind)) << kind;
        std::cout << "explained (" << n << " parts): " << kExplained.at(kind) << '\n';
    }
}

TEST_F(GammuDiffTest, WeDecodeWhatTheReferenceEncodes) {
    const auto all = samples();
    std::vector<std::string> input;
    for (const auto& s : all)
        for (const char* layout : {"Submit", "Deliver"})
            input.push_back(std::string(s.unicode ? "1" : "0") + "\t" + layout + "\t" + hexOf(utf8(s.text)));
    const auto encoded = reference("encode", input);
    std::map<size_t, std::vector<std::string>> parts;
    for (const auto& line : encoded) {
        const auto f = split(line);
        // A long text comes back as several lines with the same index; they are kept in output
        // order, which the sequence check below relies on.
        parts[std::stoul(f[0])].push_back(f[1]);
    }
    ASSERT_EQ(parts.size(), input.size());

    for (const auto& [index, pdus] : parts) {
        // Two layouts were queued per sample, Submit then Deliver, so index 7 is sample 3 as
        // Deliver, and odd indices are the ones with a time stamp to check.
        const Sample& s = all[index / 2];
        std::wstring joined;
        for (size_t p = 0; p < pdus.size(); ++p) {
            SMS_PDU_INFO_T info;
            ASSERT_TRUE(SMS_DecodePdu(pdus[p], info)) << pdus[p];
            joined += info.text;
            // For a Submit PDU this field holds the destination number. It keeps its plus sign,
            // while the service centre is given as bare digits.
            EXPECT_EQ(info.originator, "+4915551234");
            EXPECT_EQ(info.serviceCentre, "4917100000");
            if (pdus.size() > 1) {
                EXPECT_EQ(info.total, pdus.size());
                EXPECT_EQ(info.sequence, p + 1);
            }
            if (index % 2 == 1) {
                EXPECT_EQ(info.time.day, 13);
            }
        }
        EXPECT_EQ(joined, s.text) << s.family << " length " << s.text.size();
    }
}

}  // namespace
