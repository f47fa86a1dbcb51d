// Composer: the SMIL document and the parts of the host's message. The
// document and part names grow as needed (no fixed buffers to overrun);
// the module lock is atomic.
#include "mms/MmsComposer.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "mms/MMS_Push.h"
#include "mms/MmsBody.h"
#include "mms/MmsCharset.h"
#include "mms/MmsHost.h"

namespace pem::mms {
namespace {

// Turns the slides and attachments of the host's message into an encoded body. fnCPS_NewMms takes
// a single module flag and lets the host prepare the message; fnCPS_Quit empties it and gives the
// flag back. fnCPS_GetMmsContentPdu runs the chain: CPSRes2StructLink gets the document from
// CPSCreateSmil and links the parts, and the multipart encoder makes one buffer of them. Document
// and parts come from separate passes over the same slides, so the stop condition, the video rule
// and the file names must stay alike in both.
std::atomic<bool> g_moduleTaken{false};

constexpr int32_t kDefaultDuration = 1000;
// Upper limit, in milliseconds, for any time that CPSMakeInteger2String writes.
constexpr uint32_t kMaxTime = 120000;

struct MediaName {
    const char* type;
    const char* format;
};
// The src values in the SMIL document and the part locations both come from this table through
// CPSMakeFileName. Types match exactly, and each format takes one int, the slide or attachment
// index. A type that is not listed gets an empty name.
constexpr MediaName baCPSMediaType[] = {
    {"text/plain", "text%d.txt"},   {"image/gif", "Image%d.gif"},     {"image/jpeg", "Image%d.jpg"},
    {"image/png", "Image%d.png"},   {"image/bmp", "Image%d.bmp"},     {"audio/wav", "Audio%d.wav"},
    {"audio/imelody", "Audio%d.mld"}, {"audio/mid", "Audio%d.mid"},   {"audio/amr", "Audio%d.amr"},
    {"audio/mp3", "Audio%d.mp3"},   {"video/mpeg", "Video%d.mpg"},
};

std::string hexColour(uint32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%x", colour);
    return text;
}

// Cuts the end to the slide's duration and the begin to 0 when not below
// the end, writing both back; returns the timing attributes.
std::string timing(int32_t& begin, int32_t& end, int32_t duration)
{
    // The end is cut first because the begin is compared with the cut value: in a slide of 3000, a
    // begin of 4000 and an end of 5000 become 0 and 3000.
    if (end > duration)
        end = duration;
    if (begin >= end)
        begin = 0;
    return " begin=\"" + CPSMakeInteger2String(begin) + "ms\" end=\"" + CPSMakeInteger2String(end) + "ms\" ";
}

MmsMediaPart* newPart(const char* type, const std::string& location, uint8_t* data, int32_t length)
{
    auto* part = static_cast<MmsMediaPart*>(std::calloc(1, sizeof(MmsMediaPart)));
    if (!part)
        return nullptr;
    // A null type is stored as empty text, so the comparison below has a string to read.
    part->contentType = strdup(type ? type : "");
    part->location = strdup(location.c_str());
    // One copy may have worked and the other not. free accepts null, so both are released alike.
    if (!part->contentType || !part->location) {
        std::free(part->contentType);
        std::free(part->location);
        std::free(part);
        return nullptr;
    }
    // The content owns the data of text parts; copy host data of that type.
    if (data && length > 0 && std::strcmp(part->contentType, "text/plain") == 0) {
        auto* copy = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length)));
        if (!copy) {
            std::free(part->contentType);
            std::free(part->location);
            std::free(part);
            return nullptr;
        }
        std::memcpy(copy, data, static_cast<size_t>(length));
        data = copy;
    }
    // Media of other types keep the host's pointer, so the host's buffer has to stay valid until
    // the body is encoded.
    part->data = data;
    part->dataLength = data ? length : 0;
    return part;
}

} // namespace

// Tests and sets the flag in one step, so of two callers at the same time just one gets true. It
// does not wait: the other gets false at once.
bool CPSGetModule()
{
    bool expected = false;
    return g_moduleTaken.compare_exchange_strong(expected, true);
}

// Clears the flag whoever calls it, so the call belongs to the holder of a successful
// CPSGetModule.
void CPSReleaseModule()
{
    g_moduleTaken = false;
}

// Returns -2 when the module is taken and -1 when there is no host; otherwise the result is that
// of the host's init, with 0 for success. After a success the flag stays set until fnCPS_Quit.
int fnCPS_NewMms()
{
    if (!CPSGetModule())
        return -2;
    const auto host = composerHost();
    const int result = host ? host->init() : -1;
    // A failed start gives the flag back; otherwise each later attempt would end in -2.
    if (result != 0)
        CPSReleaseModule();
    return result;
}

void fnCPS_GoToOneSlide(int index)
{
    const auto host = composerHost();
    // An index outside the slots is ignored and the current slide stays as it was. Whether the
    // chosen slide is present is not asked.
    if (host && index >= 0 && index < PEM_MMS_MAX_SLIDES)
        host->message->currentSlide = index;
}

void CPSEmptyNewMMStruct()
{
    const auto host = composerHost();
    if (!host)
        return;
    tCPS_NewMessageStruct& m = *host->message;
    m.first = 0;
    m.currentSlide = 0;
    // Each slot is reset and handed to the host for clearing, whether or not it was marked
    // present.
    for (int i = 0; i < PEM_MMS_MAX_SLIDES; ++i) {
        m.slidePresent[i] = 0;
        m.slideDuration[i] = kDefaultDuration;
        host->clearSlide(m.slides[i]);
    }
    // An emptied message still has slide 0, with the default duration. The loops that build the
    // message stop at the first absent slide, so without this mark they would find none.
    m.slidePresent[0] = 1;
    m.second = 1;
    for (int i = 0; i < PEM_MMS_MAX_ATTACHMENTS; ++i)
        host->clearAttachment(m.attachments[i]);
    m.attachmentCount = 0;
}

void fnCPS_Quit()
{
    // Emptying comes first, while the flag is still held, so that a new fnCPS_NewMms cannot begin
    // on a message that is being cleared.
    CPSEmptyNewMMStruct();
    CPSReleaseModule();
}

std::string CPSMakeInteger2String(int32_t value)
{
    // The cast turns a negative value into a very large one, which is then written as the limit:
    // 500 gives 500, while 150000 and -5 both give 120000.
    const uint32_t v = static_cast<uint32_t>(value);
    return std::to_string(v >= kMaxTime ? kMaxTime : v);
}

std::string CPSMakeFileName(int index, const char* contentType)
{
    if (!contentType)
        return {};
    for (const auto& media : baCPSMediaType) {
        if (std::strcmp(contentType, media.type) == 0) {
            char name[40];
            // The longest result is five letters, an int of up to 11 characters and a
            // four-character ending, 20 in all, well inside the 40.
            std::snprintf(name, sizeof name, media.format, index);
            return name;
        }
    }
    return {};
}

std::optional<std::string> CPSCreateSmil()
{
    const auto host = composerHost();
    if (!host)
        return std::nullopt;
    // This is the host's own record, not a copy: default durations and cut times below are written
    // back into it.
    tCPS_NewMessageStruct& m = *host->message;
    std::string smil =
        "<smil>\r\n<head>\r\n<meta name=\"title\" content=\"mms info\" />\r\n"
        "<meta name=\"author\" content=\"Tessaly System\" />\r\n"
        "<layout>\r\n<root-layout width=\"176\" height=\"220\"/>\r\n"
        "<region id=\"Image\" width=\"160\" height=\"170\" left=\"0\" top=\"0\" />\r\n"
        "<region id=\"Text\" width=\"160\" height=\"30\" left=\"0\" top=\"170\" />\r\n"
        "</layout>\r\n</head>\r\n<body>\r\n";
    // Slides run from 0 without gaps; the first slot not marked present ends the document.
    for (int i = 0; i < PEM_MMS_MAX_SLIDES && m.slidePresent[i]; ++i) {
        tCPS_Slide* slide = m.slides[i];
        // A slide marked present but without a record fails the whole document, and
        // CPSRes2StructLink then builds no content.
        if (!slide)
            return std::nullopt;
        if (m.slideDuration[i] < 1)
            m.slideDuration[i] = kDefaultDuration;
        const int32_t duration = m.slideDuration[i];
        smil += "<par dur=\"" + CPSMakeInteger2String(duration) + "ms\">\r\n";
        if (slide->hasBackgroundColor)
            smil += " <param name=\"background-color\" value=\"" + hexColour(slide->backgroundColor) + "\" />\r\n ";
        // Video is shown in the same region as an image and takes its place; the slide's separate
        // audio is left out too.
        if (slide->hasVideo) {
            smil += "<video src=\"" + CPSMakeFileName(i, slide->videoType) + "\" region=\"Image\"" +
                    timing(slide->videoBegin, slide->videoEnd, duration) + "/>\r\n";
        } else {
            if (slide->hasImage)
                smil += "<img src=\"" + CPSMakeFileName(i, slide->imageType) + "\" region=\"Image\"" +
                        timing(slide->imageBegin, slide->imageEnd, duration) + "/>\r\n";
            if (slide->hasAudio)
                smil += "<audio src=\"" + CPSMakeFileName(i, slide->audioType) + "\" " +
                        timing(slide->audioBegin, slide->audioEnd, duration) + "/>\r\n";
        }
        if (slide->hasText) {
            // The element is left open after the timing, so that a text colour can be added as a
            // child before it is closed.
            smil += "<text src=\"" + CPSMakeFileName(i, "text/plain") + "\" region=\"Text\"" +
                    timing(slide->textBegin, slide->textEnd, duration);
            if (slide->hasTextColor)
                smil += ">\r\n <param name=\"foreground-color\" value=\"" + hexColour(slide->textColor) +
                        "\" />\r\n </text>\r\n";
            else
                smil += "/>\r\n";
        }
        smil += "</par>\r\n";
    }
    smil += "</body>\r\n</smil>";
    return smil;
}

MmsContent* CPSRes2StructLink()
{
    const auto host = composerHost();
    if (!host || host->check() == 0)
        return nullptr;
    const auto smilText = CPSCreateSmil();
    if (!smilText)
        return nullptr;
    auto* content = static_cast<MmsContent*>(std::calloc(1, sizeof(MmsContent)));
    if (!content)
        return nullptr;
    content->smil = static_cast<MmsSmilPart*>(std::calloc(1, sizeof(MmsSmilPart)));
    // calloc left the remaining fields null, so fnMMS_FreeContentUnion can release a record that
    // is only partly filled. The document is duplicated because that function frees the SMIL data.
    if (!content->smil || !(content->smil->contentType = strdup("application/smil")) ||
        !(content->smil->data = reinterpret_cast<uint8_t*>(strdup(smilText->c_str())))) {
        fnMMS_FreeContentUnion(content);
        return nullptr;
    }
    // The length leaves out the terminating 0 that strdup added.
    content->smil->dataLength = static_cast<int32_t>(smilText->size());
    MmsMediaPart** tail = &content->parts;
    // tail points at the link to fill next, so parts keep the order in which they are appended.
    // The SMIL part is held apart from this list.
    auto append = [&tail](MmsMediaPart* part) {
        if (!part)
            return; // left out when memory runs short
        *tail = part;
        tail = &part->next;
    };
    tCPS_NewMessageStruct& m = *host->message;
    for (int i = 0; i < PEM_MMS_MAX_SLIDES && m.slidePresent[i]; ++i) {
        const tCPS_Slide* slide = m.slides[i];
        if (!slide)
            continue;
        if (slide->hasText && slide->text && slide->textLength > 0) {
            // textLength is only an upper limit: the text ends earlier at its first 0.
            const size_t count = wcsnlen(slide->text, static_cast<size_t>(slide->textLength));
            const auto utf8 = fnCharSet_EncodeLocalString2UTF8(std::wstring_view(slide->text, count));
            // When the host cannot convert the text, its part is left out and the rest of the
            // message is still built.
            if (utf8 && !utf8->empty()) {
                // The utf8 string ends with this block. Its pointer can be passed on because
                // newPart copies text/plain data.
                MmsMediaPart* part = newPart("text/plain", CPSMakeFileName(i, "text/plain"),
                                             reinterpret_cast<uint8_t*>(const_cast<char*>(utf8->data())),
                                             static_cast<int32_t>(utf8->size()));
                if (part) {
                    // Matches the conversion just made; the encoder writes it as the charset
                    // parameter 0x81 0xEA.
                    part->charset = kCharsetUtf8;
                    part->hasCharset = 1;
                }
                append(part);
            }
        }
        if (slide->hasVideo) {
            append(newPart(slide->videoType, CPSMakeFileName(i, slide->videoType), slide->videoData,
                           slide->videoLength));
            // Same rule as in CPSCreateSmil: the document does not name the image or audio of a
            // video slide, so they are not added.
            continue;
        }
        if (slide->hasImage)
            append(newPart(slide->imageType, CPSMakeFileName(i, slide->imageType), slide->imageData,
                           slide->imageLength));
        if (slide->hasAudio)
            append(newPart(slide->audioType, CPSMakeFileName(i, slide->audioType), slide->audioData,
                           slide->audioLength));
    }
    // Attachments follow the slide parts and are not named in the SMIL document. The second limit
    // keeps the index inside the array when the count is larger.
    for (int j = 0; j < m.attachmentCount && j < PEM_MMS_MAX_ATTACHMENTS; ++j) {
        const tCPS_Attachment* attachment = m.attachments[j];
        if (attachment)
            append(newPart(attachment->contentType, CPSMakeFileName(j, attachment->contentType), attachment->data,
                           attachment->length));
    }
    return content;
}

uint8_t* fnCPS_GetMmsContentPdu(int32_t* length)
{
    if (!length)
        return nullptr;
    MmsContent* content = CPSRes2StructLink();
    if (!content)
        return nullptr;
    uint8_t* body = fnMMS_MakeContentBodyPdu(content, length);
    // The encoder has written everything into its own buffer, so the content can go before the
    // result is looked at. Data of parts other than text/plain stays with the host.
    fnMMS_FreeContentUnion(content);
    if (!body)
        *length = 0;
    return body;
}

} // namespace pem::mms
