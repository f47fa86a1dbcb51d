// The SMIL parser: composed messages come back as the same slides, and
// presentations from other writers (seconds, cid: sources, upper-case tags,
// comments and declarations, a document cut short) are read or fall back to
// attachments.
#include "MmsTestHost.h"
#include "MmsTestParts.h"
#include "mms/MMS_Parser.h"
#include "mms/MmsBody.h"
#include "mms/MmsComposer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>

using namespace pem::mms;
using mmstest::join;
using mmstest::octets;

// The composer's message is one global struct. The test fills it directly, so it needs the
// declaration with C linkage.
extern "C" tCPS_NewMessageStruct tCPS_NewMessage;

namespace {

// Ties a parse to a scope: the constructor runs it and the destructor frees the result. The view
// itself is global, so only one ParsedView may be alive at a time, and pointers taken from the
// view end with it.
struct ParsedView {
    ParsedView(const Octets& body) : result(fnPAR_SmilParserEntry(body.data(), static_cast<int32_t>(body.size()))) {}
    ~ParsedView() { fnPAR_SmilFree(); }
    int result;
    const tSMIL_ViewStruct& view() const { return smilView(); }
};

// Builds a message body with the product's own encoder. It links the parts through their next
// pointers, which is why the vector is not const. An empty document or an empty list is passed as
// null, meaning that there is no such part.
Octets bodyOf(const std::string& smilDoc, std::vector<MmsMediaPart>& parts)
{
    // Written as i + 1 < size because size() - 1 would wrap around for an empty vector.
    for (size_t i = 0; i + 1 < parts.size(); ++i) parts[i].next = &parts[i + 1];
    MmsSmilPart smil{const_cast<char*>("application/smil"), reinterpret_cast<uint8_t*>(const_cast<char*>(smilDoc.data())),
                     static_cast<int32_t>(smilDoc.size())};
    MmsContent content{smilDoc.empty() ? nullptr : &smil, parts.empty() ? nullptr : parts.data()};
    int32_t length = 0;
    uint8_t* body = fnMMS_MakeContentBodyPdu(&content, &length);
    // The encoder's buffer is released with free, so the octets are first copied into a vector
    // that the caller can own.
    Octets out(body, body + length);
    std::free(body);
    return out;
}

std::vector<std::string> attachmentNames(const tSMIL_ViewStruct& view)
{
    std::vector<std::string> names;
    for (const tSMIL_Attachment* a = view.attachments; a; a = a->next) names.push_back(a->name);
    return names;
}

} // namespace

TEST(MmsSmilParser, ComposedSlidesComeBack)
{
    // State left by an earlier test is cleared first. Then the order is fnCPS_NewMms, filling the
    // slides, building the body, and fnCPS_Quit.
    mmstest::composer() = mmstest::ComposerState{};
    ASSERT_EQ(fnCPS_NewMms(), 0);
    const std::string jpeg = "JPEG", amr = "AMR", mpeg = "MPEG", zip = "PK";
    tCPS_Slide first{}, second{};
    first.hasText = first.hasImage = first.hasAudio = 1;
    first.text = const_cast<wchar_t*>(L"Hallo \u4E2D");
    // Counts characters, not octets: "Hallo " is 6 and the Chinese character is one more, although
    // it takes three octets in UTF-8.
    first.textLength = 7;
    first.textEnd = 2000;
    first.imageType = const_cast<char*>("image/jpeg");
    first.imageData = reinterpret_cast<uint8_t*>(const_cast<char*>(jpeg.data()));
    first.imageLength = 4;
    first.imageBegin = 500;
    first.imageEnd = 3000;
    first.audioType = const_cast<char*>("audio/amr");
    first.audioData = reinterpret_cast<uint8_t*>(const_cast<char*>(amr.data()));
    first.audioLength = 3;
    first.audioEnd = 3000;
    first.hasBackgroundColor = 1;
    first.backgroundColor = 0x102030;
    first.hasTextColor = 1;
    first.textColor = 0xFF0000;
    second.hasVideo = 1;
    second.videoType = const_cast<char*>("video/mpeg");
    second.videoData = reinterpret_cast<uint8_t*>(const_cast<char*>(mpeg.data()));
    second.videoLength = 4;
    second.videoEnd = 1500;
    // The message holds only pointers to the slides, and these point to the strings above, so all
    // of them must stay alive until the body has been built.
    tCPS_NewMessage.slides[0] = &first;
    tCPS_NewMessage.slideDuration[0] = 3000;
    tCPS_NewMessage.slides[1] = &second;
    // Set for the second slide only; the first one comes back without the test setting its flag.
    tCPS_NewMessage.slidePresent[1] = 1;
    tCPS_NewMessage.slideDuration[1] = 2000;
    tCPS_Attachment attachment{reinterpret_cast<uint8_t*>(const_cast<char*>(zip.data())), nullptr,
                               const_cast<char*>("application/zip"), 2};
    tCPS_NewMessage.attachments[0] = &attachment;
    tCPS_NewMessage.attachmentCount = 1;

    int32_t length = 0;
    uint8_t* body = fnCPS_GetMmsContentPdu(&length);
    ASSERT_NE(body, nullptr);
    // The body is copied and the composer closed before the parser runs, so the slides below can
    // only come from the encoded octets.
    const Octets bytes(body, body + length);
    std::free(body);
    fnCPS_Quit();

    ParsedView parsed(bytes);
    ASSERT_EQ(parsed.result, 1);
    const tSMIL_ViewStruct& view = parsed.view();
    EXPECT_EQ(view.rootWidth, 176);
    EXPECT_EQ(view.rootHeight, 220);
    const tSMIL_Par* slide = view.slides;
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->duration, 3000);
    EXPECT_EQ(slide->hasBackgroundColor, 1);
    EXPECT_EQ(slide->backgroundColor, 0x102030u);
    EXPECT_EQ(slide->hasTextColor, 1);
    EXPECT_EQ(slide->textColor, 0xFF0000u);
    ASSERT_TRUE(slide->texts && slide->images && slide->audios);
    EXPECT_STREQ(slide->texts->text, L"Hallo \u4E2D");
    EXPECT_EQ(slide->texts->end, 2000);
    // The image region is 170 high and the text region starts at 170, so of the root height of 220
    // the text has the lower 50.
    EXPECT_EQ(slide->texts->y, 170); // the Text region
    // Media data is compared by its size, since it is binary and need not end in a zero.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(slide->images->data), slide->images->size), jpeg);
    // The test gave no name for the image, so this one was made by the composer and survived the
    // trip.
    EXPECT_STREQ(slide->images->name, "Image0.jpg");
    EXPECT_EQ(slide->images->begin, 500);
    EXPECT_EQ(slide->images->height, 170);
    EXPECT_STREQ(slide->audios->contentType, "audio/amr");
    slide = slide->next;
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->duration, 2000);
    ASSERT_NE(slide->videos, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(slide->videos->data), slide->videos->size), mpeg);
    EXPECT_EQ(slide->videos->end, 1500);
    EXPECT_EQ(slide->next, nullptr);
    EXPECT_EQ(attachmentNames(view), std::vector<std::string>{""}); // outside the name table: empty name
    ASSERT_NE(view.attachments, nullptr);
    EXPECT_STREQ(view.attachments->contentType, "application/zip");

    // The developer's dump of the view names every slide and element.
    std::FILE* dump = std::tmpfile();
    ASSERT_NE(dump, nullptr);
    outputViewStruct(dump);
    // C requires a reposition between writing to a stream and reading from it; it also takes the
    // reader back to the start.
    std::rewind(dump);
    std::string text;
    // c is an int so that EOF stays different from every octet that can be read.
    for (int c; (c = std::fgetc(dump)) != EOF;) text += static_cast<char>(c);
    std::fclose(dump);
    // rfind with position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(text.rfind("******** begin to output View Struct content ********\nroot: 176 x 220\n", 0), 0u) << text;
    for (const char* line : {"slide 0: duration 3000 ms", "  image: image/jpeg \"Image0.jpg\" 4 octets", "  audio: audio/amr",
                             "slide 1: duration 2000 ms", "  video: video/mpeg 4 octets", "attachment: application/zip"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST(MmsSmilParser, PresentationsFromOtherWriters)
{
    const std::string text = "hi", gif = "GIF", wav = "RIFF";
    std::vector<MmsMediaPart> parts = {mmstest::mediaPart("text/plain", "T.TXT", text, 106),
                                       mmstest::mediaPart("audio/wav", "s.wav", wav)};
    // Tags, attributes and sources are in mixed case on purpose. The times cover whole and
    // fractional seconds, an upper-case unit, milliseconds and no unit at all.
    const std::string smilDoc =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE smil>\n<!-- another writer -->\n<SMIL><HEAD><LAYOUT>"
        "<ROOT-LAYOUT WIDTH=\"320\" HEIGHT=\"240\" BACKGROUND-COLOR=\"RED\"/>"
        "<REGION ID=\"Pic\" LEFT=\"10\" TOP=\"20\" WIDTH=\"50%\" HEIGHT=\"60\" FIT=\"meet\"/></LAYOUT></HEAD>"
        "<BODY><PAR DUR=\"5s\"><TEXT SRC=\"t.txt\" BEGIN=\"1.5s\"/><AUDIO SRC=\"S.WAV\" END=\"2S\"/></PAR>"
        "<par dur=\"500ms\"><video src=\"s.wav\" begin=\"2\"/></par></BODY></SMIL>";
    const Octets body = bodyOf(smilDoc, parts);

    ParsedView parsed(body);
    ASSERT_EQ(parsed.result, 1);
    const tSMIL_ViewStruct& view = parsed.view();
    EXPECT_EQ(view.rootWidth, 320);
    // A named colour comes back with its top octet set to FF, unlike one written in hex digits.
    EXPECT_EQ(view.backgroundColor, 0xFFFF0000u);
    ASSERT_NE(view.regions, nullptr);
    // The percent sign is dropped and the number kept: 50, not half of the root width of 320.
    EXPECT_EQ(view.regions->width, 50);
    const tSMIL_Par* slide = view.slides;
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->duration, 5000);
    ASSERT_NE(slide->texts, nullptr);
    EXPECT_STREQ(slide->texts->text, L"hi"); // "t.txt" matches "T.TXT" without regard to case
    // The fraction is cut off, so "1.5s" becomes 1000 and not 1500.
    EXPECT_EQ(slide->texts->begin, 1000);
    ASSERT_NE(slide->audios, nullptr);
    EXPECT_EQ(slide->audios->end, 2000);
    ASSERT_NE(slide->next, nullptr);
    ASSERT_NE(slide->next->videos, nullptr);
    EXPECT_EQ(slide->next->videos->begin, 2); // no unit: milliseconds
    // Both parts are used by a slide, and what a slide uses is not listed as an attachment.
    EXPECT_EQ(view.attachments, nullptr);
}

TEST(MmsSmilParser, ContentIdSourcesAndFallback)
{
    // Parts written by hand: an image known only by its Content-ID.
    const std::string smilDoc = "<smil><body><par dur=\"5\"><img src=\"cid:pic1\"/></par></body></smil>";
    // 0x11 is the length of the content type: 16 characters of name and the closing zero make 17.
    const Octets smilHeaders = join({octets({0x11}), octets("application/smil"), octets({0})});
    // 0x9D is the short code of image/gif, 0xC0 that of the Content-ID header, and 0x22 the quote
    // that opens its text. There is no name or location.
    const Octets imageHeaders = join({octets({0x9D, 0xC0, 0x22}), octets("<pic1>"), octets({0})});
    // After the content type and the count of 3, each part is its headers length, data length,
    // headers and data. The lengths are written as single octets, which holds only below 128; the
    // document has 66. The last part is one octet of text without a name.
    const Octets body = join({octets({0x84, 0xA3, 0x03}),
                              octets({static_cast<int>(smilHeaders.size()), static_cast<int>(smilDoc.size())}),
                              smilHeaders, octets(smilDoc),
                              octets({static_cast<int>(imageHeaders.size()), 0x03}), imageHeaders, octets("GIF"),
                              octets({0x01, 0x01, 0x83}), octets("x")});
    {
        // The inner scope frees this view before the second parse below uses the same global one.
        ParsedView parsed(body);
        ASSERT_EQ(parsed.result, 1);
        const tSMIL_Par* slide = parsed.view().slides;
        ASSERT_TRUE(slide && slide->images);
        EXPECT_EQ(slide->duration, 5);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(slide->images->data), slide->images->size), "GIF");
        // The angle brackets of the Content-ID are removed, which is also what lets "cid:pic1"
        // match it.
        EXPECT_STREQ(slide->images->name, "pic1");
        // The third part is used by no slide and has no name, so it is listed under this fixed
        // one.
        EXPECT_EQ(attachmentNames(parsed.view()), std::vector<std::string>{"unKnown"});
    }

    // Cut before </body>: the parse fails and every part becomes an attachment.
    const std::string text = "hi", gif = "GIF";
    std::vector<MmsMediaPart> parts = {mmstest::mediaPart("text/plain", "a.txt", text, 106),
                                       mmstest::mediaPart("image/gif", "b.gif", gif)};
    const Octets cut = bodyOf("<smil><body><par dur=\"1s\"><text src=\"a.txt\"/>", parts);
    ParsedView parsed(cut);
    // The result is still 1, because the message can be shown as attachments. The slide read
    // before the cut is dropped, so a.txt is listed too.
    EXPECT_EQ(parsed.result, 1);
    EXPECT_EQ(parsed.view().slides, nullptr);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(attachmentNames(parsed.view()), (std::vector<std::string>{"a.txt", "b.gif"}));
}

TEST(MmsSmilParser, NoPresentationTagsColoursAndTimes)
{
    const std::string a = "A", b = "B";
    std::vector<MmsMediaPart> parts = {mmstest::mediaPart("image/gif", "one.gif", a),
                                       mmstest::mediaPart("image/gif", "two.gif", b)};
    {
        ParsedView parsed(bodyOf("", parts));
        EXPECT_EQ(parsed.result, 1);
        EXPECT_EQ(parsed.view().slides, nullptr);
        EXPECT_EQ(attachmentNames(parsed.view()), (std::vector<std::string>{"one.gif", "two.gif"}));
    }
    // A missing body is the case that gives 0, even when the length claims octets.
    EXPECT_EQ(fnPAR_SmilParserEntry(nullptr, 4), 0);

    // Hex digits are taken as they stand, without filling up: "#ff" is 0xFF and "#" is 0. Names
    // match in upper case only, and "red" gives all bits set.
    EXPECT_EQ(ColorToInt("#FF0000"), 0x00FF0000u);
    EXPECT_EQ(ColorToInt("#ff"), 0xFFu);
    EXPECT_EQ(ColorToInt("#"), 0u);
    EXPECT_EQ(ColorToInt("RED"), 0xFFFF0000u);
    EXPECT_EQ(ColorToInt("red"), 0xFFFFFFFFu);
    EXPECT_EQ(SmilTime("5s"), 5000);
    EXPECT_EQ(SmilTime("500ms"), 500);
    EXPECT_EQ(SmilTime("5"), 5);
    EXPECT_EQ(SmilTime("1.5s"), 1000);

    // kind is 1 for an opening tag, 2 for a closing one and 3 for one that closes itself. Without
    // a space the slash stays in the name, hence "br/". An attribute with an empty value still
    // counts.
    struct Case {
        const char* raw;
        bool parsed;
        int kind;
        const char* name;
        size_t attributes;
    } cases[] = {
        {"<par dur=\"5s\">", true, 1, "par", 1},
        {"</par>", true, 2, "par", 0},
        {"<img src=\"a\" region=\"\"/>", true, 3, "img", 2},
        {"<br/>", true, 3, "br/", 0},
        {"<?xml version=\"1.0\"?>", false, 0, "", 0},
        {"<!-- note -->", false, 0, "", 0},
        {"par>", false, 0, "", 0},
    };
    for (const auto& c : cases) {
        const auto tag = SmilParseTag(c.raw);
        ASSERT_EQ(tag.has_value(), c.parsed) << c.raw;
        // Rows that are meant to be refused stop here, since there is no tag to look into.
        if (!tag) continue;
        EXPECT_EQ(tag->kind, c.kind) << c.raw;
        EXPECT_EQ(tag->name, c.name) << c.raw;
        EXPECT_EQ(tag->attributes.size(), c.attributes) << c.raw;
    }
    const auto img = SmilParseTag("<img src=\"a\" region=\"r\"/>");
    EXPECT_EQ(img->attributes.front().first, "region"); // the last written comes first
    // The answer is the position in the parser's tag table, found here from upper case; -1 means
    // that the name is not in it.
    EXPECT_EQ(SmilIsTag("ROOT-LAYOUT"), 7);
    EXPECT_EQ(SmilIsTag("br/"), -1);
}
