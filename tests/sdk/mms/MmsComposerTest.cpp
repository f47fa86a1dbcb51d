// The composer over the test host's message: the SMIL document as written,
// the parts with their generated names, the module lock, and the round trip
// of a composed body through the splitter.
#include "MmsTestHost.h"
#include "mms/MmsBody.h"
#include "mms/MmsComposer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace pem::mms;

// Runs the composer on the one global message record that the tests fill directly and the composer
// reads. Each test starts with an open message: the fixture resets the host's recorded state,
// takes the module lock with fnCPS_NewMms and gives it back with fnCPS_Quit. Slides and
// attachments belong to the fixture, while the global record holds only raw pointers to them. From
// there the tests compare the SMIL text, the generated names and the limits, and finally split a
// composed body again to look at its parts.
extern "C" tCPS_NewMessageStruct tCPS_NewMessage;

namespace {

class Composer : public ::testing::Test {
protected:
    // Held by unique_ptr so that a record keeps its address when the vector grows; tCPS_NewMessage
    // points straight at it. The vectors are destroyed after TearDown, so the records still exist
    // while fnCPS_Quit runs.
    std::vector<std::unique_ptr<tCPS_Slide>> slides;
    std::vector<std::unique_ptr<tCPS_Attachment>> attachments;

    void SetUp() override
    {
        // The reset comes before the open, so the counters and results a test reads start from
        // their defaults and not from the previous test.
        mmstest::composer() = mmstest::ComposerState{};
        ASSERT_EQ(fnCPS_NewMms(), 0);
    }
    void TearDown() override { fnCPS_Quit(); }

    tCPS_Slide& slide(int index, int32_t duration)
    {
        slides.push_back(std::make_unique<tCPS_Slide>());
        tCPS_NewMessage.slides[index] = slides.back().get();
        tCPS_NewMessage.slidePresent[index] = 1;
        tCPS_NewMessage.slideDuration[index] = duration;
        return *slides.back();
    }

    // Stores pointers into the caller's type and data without copying either, so both must outlive
    // every composer call of the test; a temporary string would leave a.data dangling. The slot is
    // the current attachmentCount, which then moves on by one.
    tCPS_Attachment& attachment(const char* type, const std::string& data)
    {
        attachments.push_back(std::make_unique<tCPS_Attachment>());
        tCPS_Attachment& a = *attachments.back();
        a.contentType = const_cast<char*>(type);
        a.data = reinterpret_cast<uint8_t*>(const_cast<char*>(data.data()));
        a.length = static_cast<int32_t>(data.size());
        tCPS_NewMessage.attachments[tCPS_NewMessage.attachmentCount++] = &a;
        return a;
    }
};

// Compared octet for octet, so the CRLFs and the space before some of the closing slashes are part
// of the expectation.
const std::string kHead =
    "<smil>\r\n<head>\r\n<meta name=\"title\" content=\"mms info\" />\r\n<meta name=\"author\" content=\"Tessaly "
    "System\" />\r\n<layout>\r\n<root-layout width=\"176\" height=\"220\"/>\r\n<region id=\"Image\" width=\"160\" "
    "height=\"170\" left=\"0\" top=\"0\" />\r\n<region id=\"Text\" width=\"160\" height=\"30\" left=\"0\" "
    "top=\"170\" />\r\n</layout>\r\n</head>\r\n<body>\r\n";

// Slide 0 has duration 0, which becomes 1000, and its image end of 10000 and text end of 3000 are
// cut to that. Slide 2 asks for 150000 and gets 120000, its video end likewise.
TEST_F(Composer, SmilDocumentAsWritten)
{
    tCPS_Slide& first = slide(0, 0);
    first.hasImage = 1;
    first.imageType = const_cast<char*>("image/jpeg");
    first.imageEnd = 10000;
    first.hasText = 1;
    first.textEnd = 3000;
    tCPS_Slide& second = slide(1, 4000);
    second.hasImage = 1;
    second.imageType = const_cast<char*>("image/gif");
    // An interval that begins where it ends is not written as such: the begin falls back to 0,
    // giving 0ms to 2000ms.
    second.imageBegin = second.imageEnd = 2000;
    second.hasAudio = 1;
    second.audioType = const_cast<char*>("audio/amr");
    second.audioEnd = 4000;
    second.hasBackgroundColor = 1;
    second.backgroundColor = 0xFF0000;
    second.hasText = 1;
    second.textEnd = 4000;
    second.hasTextColor = 1;
    // Colours are written in hex without padding, so 0x00ff comes out as #ff and not #0000ff.
    second.textColor = 0x00ff;
    tCPS_Slide& third = slide(2, 150000);
    // With both flags set only the video element is written, which is why this slide needs no
    // image type.
    third.hasVideo = third.hasImage = 1;
    third.videoType = const_cast<char*>("video/mpeg");
    third.videoEnd = 200000;
    slide(4, 1000).hasText = 1; // after the absent slide 3: not written

    EXPECT_EQ(CPSCreateSmil(),
              kHead +
                  "<par dur=\"1000ms\">\r\n"
                  "<img src=\"Image0.jpg\" region=\"Image\" begin=\"0ms\" end=\"1000ms\" />\r\n"
                  "<text src=\"text0.txt\" region=\"Text\" begin=\"0ms\" end=\"1000ms\" />\r\n"
                  "</par>\r\n"
                  "<par dur=\"4000ms\">\r\n"
                  " <param name=\"background-color\" value=\"#ff0000\" />\r\n "
                  "<img src=\"Image1.gif\" region=\"Image\" begin=\"0ms\" end=\"2000ms\" />\r\n"
                  "<audio src=\"Audio1.amr\"  begin=\"0ms\" end=\"4000ms\" />\r\n"
                  "<text src=\"text1.txt\" region=\"Text\" begin=\"0ms\" end=\"4000ms\" >\r\n"
                  " <param name=\"foreground-color\" value=\"#ff\" />\r\n </text>\r\n"
                  "</par>\r\n"
                  "<par dur=\"120000ms\">\r\n"
                  "<video src=\"Video2.mpg\" region=\"Image\" begin=\"0ms\" end=\"120000ms\" />\r\n"
                  "</par>\r\n"
                  "</body>\r\n</smil>");
    // CPSCreateSmil changes the message it reads: the corrected times stay in the records after
    // the call.
    EXPECT_EQ(tCPS_NewMessage.slideDuration[0], 1000); // written back
    EXPECT_EQ(first.imageEnd, 1000);
    EXPECT_EQ(second.imageBegin, 0);

    // slidePresent[1] is still 1 here. An absent slide just ends the list, but a present one with
    // a null record makes the whole document fail.
    tCPS_NewMessage.slides[1] = nullptr; // a present slide without record
    EXPECT_FALSE(CPSCreateSmil().has_value());
}

// Types are matched with case, so audio/AMR does not get the name audio/amr does. Times above
// 120000 and negative ones both become 120000, while 119999 passes unchanged.
TEST_F(Composer, NamesNumbersAndLock)
{
    EXPECT_EQ(CPSMakeFileName(2, "audio/amr"), "Audio2.amr");
    EXPECT_EQ(CPSMakeFileName(0, "audio/AMR"), "");
    EXPECT_EQ(CPSMakeFileName(7, "text/plain"), "text7.txt");
    EXPECT_EQ(CPSMakeInteger2String(150000), "120000");
    EXPECT_EQ(CPSMakeInteger2String(-5), "120000");
    EXPECT_EQ(CPSMakeInteger2String(119999), "119999");

    EXPECT_EQ(fnCPS_NewMms(), -2); // already open
    // Slide indexes run from 0 to 39; 40 is ignored and the current slide stays as it was.
    fnCPS_GoToOneSlide(39);
    EXPECT_EQ(tCPS_NewMessage.currentSlide, 39);
    fnCPS_GoToOneSlide(40);
    EXPECT_EQ(tCPS_NewMessage.currentSlide, 39);
    fnCPS_Quit();
    EXPECT_EQ(tCPS_NewMessage.currentSlide, 0);
    // Slide 17 was never touched, so its 1000 shows that the default duration reaches slides
    // beyond those in use.
    EXPECT_EQ(tCPS_NewMessage.slideDuration[17], 1000);
    EXPECT_EQ(mmstest::composer().clearedSlides, 40);
    EXPECT_EQ(mmstest::composer().clearedAttachments, 40);
    mmstest::composer().initResult = 7;
    EXPECT_EQ(fnCPS_NewMms(), 7); // the host's error; the lock is free again
    mmstest::composer().initResult = 0;
    // Had the failed open kept the lock, this call would return -2. It also leaves a message open
    // for TearDown to close.
    EXPECT_EQ(fnCPS_NewMms(), 0);
}

TEST_F(Composer, PartsOfSlidesAndAttachments)
{
    const std::string jpeg = "JPEGDATA", amr = "#!AMR", mpeg = "MPEG", note = "note", blob = "??";
    tCPS_Slide& first = slide(0, 5000);
    first.hasText = 1;
    first.text = const_cast<wchar_t*>(L"Gr\u00FC\u00DFe");
    // Counts wide characters, not encoded octets: these five become seven octets of UTF-8 in the
    // part.
    first.textLength = 5;
    first.hasImage = 1;
    first.imageType = const_cast<char*>("image/jpeg");
    first.imageData = reinterpret_cast<uint8_t*>(const_cast<char*>(jpeg.data()));
    first.imageLength = static_cast<int32_t>(jpeg.size());
    first.hasAudio = 1;
    first.audioType = const_cast<char*>("audio/amr");
    first.audioData = reinterpret_cast<uint8_t*>(const_cast<char*>(amr.data()));
    first.audioLength = static_cast<int32_t>(amr.size());
    tCPS_Slide& second = slide(1, 3000);
    second.hasText = 1; // empty text: an element in the document but no part
    second.hasVideo = second.hasImage = 1;
    second.videoType = const_cast<char*>("video/mpeg");
    second.videoData = reinterpret_cast<uint8_t*>(const_cast<char*>(mpeg.data()));
    second.videoLength = static_cast<int32_t>(mpeg.size());
    attachment("text/plain", note);
    attachment("application/octet-stream", blob);

    // The -1 is a marker: a successful call overwrites it, and the refused call at the end must
    // leave it alone.
    int32_t length = -1;
    uint8_t* body = fnCPS_GetMmsContentPdu(&length);
    ASSERT_NE(body, nullptr);
    std::unique_ptr<MmsContent, void (*)(MmsContent*)> back(fnMMS_GetMediaDataFromPdu(body, length),
                                                            fnMMS_FreeMediaData);
    ASSERT_TRUE(back && back->smil);
    const std::string smil(reinterpret_cast<char*>(back->smil->data), back->smil->dataLength);
    EXPECT_NE(smil.find("<text src=\"text1.txt\""), std::string::npos);
    struct Expected {
        const char *type, *location;
        std::string data;
        // A positive value expects hasCharset to be set, -1 expects it to be clear.
        int charset;
    };
    // Slides come first, in order, each with text before image before audio, then the attachments.
    // An attachment is numbered by its own index, so the note shares the name text0.txt with the
    // first slide's text. The literal is split before the final e because a hex escape would
    // otherwise take that letter in as another digit.
    const std::vector<Expected> expected = {
        {"text/plain", "text0.txt", "Gr\xC3\xBC\xC3\x9F" "e", 106},
        {"image/jpeg", "Image0.jpg", jpeg, -1},
        {"audio/amr", "Audio0.amr", amr, -1},
        {"video/mpeg", "Video1.mpg", mpeg, -1},
        {"text/plain", "text0.txt", note, -1},
        {"application/octet-stream", "", blob, -1},
    };
    const MmsMediaPart* part = back->parts;
    for (const auto& e : expected) {
        ASSERT_NE(part, nullptr) << e.location;
        EXPECT_STREQ(part->contentType, e.type);
        EXPECT_STREQ(part->location, e.location);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(part->data), part->dataLength), e.data) << e.location;
        EXPECT_EQ(part->hasCharset, e.charset > 0 ? 1 : 0) << e.location;
        part = part->next;
    }
    // The list must end here, so a part made for the empty text of slide 1 would be noticed.
    EXPECT_EQ(part, nullptr);
    std::free(body);

    mmstest::composer().checkResult = 0;
    length = -1;
    EXPECT_EQ(fnCPS_GetMmsContentPdu(&length), nullptr);
    EXPECT_EQ(length, -1);
}

} // namespace
