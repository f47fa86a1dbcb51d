// SMIL presentation parser. The scanner reads only within the SMIL part's
// length; a document cut short fails the parse and the message falls back
// to a list of attachments.
#include "mms/MMS_Parser.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <strings.h>
#include <type_traits>

#include "mms/MMS_Push.h"
#include "mms/MmsBody.h"
#include "mms/MmsCharset.h"

namespace pem::mms {

// The presentation text is traced while this is set (the error lines always are).
int parser_debug = 1;
namespace {

// Each value is the index of its name in kTagNames, and SmilIsTag returns that index, so the two
// lists must keep the same order when a tag is added.
enum Tag { kSmil, kHead, kBody, kLayout, kMeta, kPar, kRegion, kRootLayout, kText, kImg, kAudio, kRef, kVideo, kParam };
constexpr const char* kTagNames[] = {"smil", "head",        "body", "layout", "meta", "par",   "region",
                                     "root-layout", "text", "img",  "audio",  "ref",  "video", "param"};
// The form of a tag: <par>, </par>, or one closed in itself such as <img src="a.gif"/>.
// SmilParseTag sets it, and the section parsers use it to decide whether children follow.
constexpr int kOpening = 1, kClosing = 2, kEmpty = 3;

// One parse at a time lives here. The view owns its elements and their strings but borrows the
// media octets from content, and input is a window onto the SMIL part's data, so content has to
// live as long as both.
struct ParserState {
    tSMIL_ViewStruct view{};
    MmsContent* content = nullptr;
    int smilCount = 0;
    std::string_view input;
    size_t pos = 0;
};
ParserState g_state;

// The sizes are compared first, so strncasecmp stays inside both views, which need not end in a
// zero.
bool equalNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// strdup must not be given null, so an absent string stays absent. The copy belongs to the view
// and is released by freeView.
char* dupText(const char* text) { return text ? strdup(text) : nullptr; }

// Skips blanks, takes an optional sign and then digits, and ignores what follows: "176px" gives
// 176, " -5" gives -5, and text without leading digits gives 0.
int32_t leadingInt(std::string_view value)
{
    size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    int64_t n = 0;
    // n never exceeds INT32_MAX between steps, so the 64-bit product cannot overflow, and an
    // overlong number stays at INT32_MAX instead of wrapping.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = std::min<int64_t>(n * 10 + (value[i] - '0'), INT32_MAX);
    return static_cast<int32_t>(negative ? -n : n);
}

// The result points into the tag and is valid only while the tag lives. SmilParseTag puts later
// attributes in front, so of two with the same name the last one written is found.
const std::string* attribute(const SmilTag& tag, std::string_view name)
{
    for (const auto& [key, value] : tag.attributes)
        if (equalNoCase(key, name))
            return &value;
    return nullptr;
}

// The next tag's text from "<" to ">", or none at the end of the input.
std::optional<std::string_view> nextTag()
{
    // Text between tags is skipped, since the search starts at pos and goes straight to the next
    // "<".
    const size_t open = g_state.input.find('<', g_state.pos);
    if (open == std::string_view::npos) {
        g_state.pos = g_state.input.size();
        return std::nullopt;
    }
    const size_t close = g_state.input.find('>', open);
    if (close == std::string_view::npos) {
        // A tag cut off before its ">" counts as the end of the input. Moving pos to the end makes
        // further calls return none as well.
        g_state.pos = g_state.input.size();
        return std::nullopt;
    }
    g_state.pos = close + 1;
    return g_state.input.substr(open, close - open + 1);
}

// Next tag: a parsed tag (declarations and comments come back as none but
// set `more`); more = false at the end of the input.
std::optional<SmilTag> readTag(bool& more)
{
    // An empty result has two meanings, and only more tells them apart. The section loops
    // therefore use continue on an empty result and let their own condition on more end them.
    const auto raw = nextTag();
    more = raw.has_value();
    return raw ? SmilParseTag(*raw) : std::nullopt;
}

// Finds the part a src value refers to and marks it as used, which later keeps it out of the
// attachment list. With no content or no match it returns null, and the callers treat that as a
// failed parse.
MmsMediaPart* SmilGetElementById(std::string_view id)
{
    if (!g_state.content)
        return nullptr;
    for (MmsMediaPart* part = g_state.content->parts; part; part = part->next) {
        bool match = false;
        // Only the first identifier that is not null is compared: location, then name, then
        // content id.
        if (part->location) {
            match = equalNoCase(id, part->location);
        } else if (part->name) {
            match = equalNoCase(id, part->name);
        } else if (part->contentId) {
            // A src may give the content id bare or as a URL, so both "pic1" and "cid:pic1" match
            // the content id "pic1". The size test asks for at least one character after the
            // prefix.
            match = equalNoCase(id, part->contentId) ||
                    (id.size() > 4 && equalNoCase(id.substr(0, 4), "cid:") && equalNoCase(id.substr(4), part->contentId));
        }
        if (match) {
            part->referenced = 1;
            ++g_state.smilCount;
            return part;
        }
    }
    return nullptr;
}

// Unlike the lookup above, this passes over empty strings as well as null ones. The pointer still
// belongs to the part, so addMedia copies it.
const char* partName(const MmsMediaPart& part)
{
    for (const char* n : {part.location, part.name, part.contentId})
        if (n && *n)
            return n;
    return nullptr;
}

// Ids are compared with case, unlike tag and attribute names. Regions are added at the front of
// the list, so if an id is declared twice the later declaration is found.
const tSMIL_Region* SmilGetRegionDataById(std::string_view id)
{
    for (const tSMIL_Region* r = g_state.view.regions; r; r = r->next)
        if (r->id && id == r->id)
            return r;
    return nullptr;
}

// Copies the geometry at the moment the element is read, so the layout has to be parsed before the
// body. Without a known region the four fields keep the zeros from newElement.
template <typename Element>
void placeInRegion(Element& element, const SmilTag& tag)
{
    const std::string* region = attribute(tag, "region");
    if (const tSMIL_Region* r = region ? SmilGetRegionDataById(*region) : nullptr) {
        element.x = r->left;
        element.y = r->top;
        element.width = r->width;
        element.height = r->height;
    }
}

// An absent attribute leaves the field at 0, so a missing end cannot be told from an end of zero.
template <typename Element>
void timesOf(Element& element, const SmilTag& tag)
{
    if (const std::string* begin = attribute(tag, "begin")) element.begin = SmilTime(*begin);
    if (const std::string* end = attribute(tag, "end")) element.end = SmilTime(*end);
}

// Zeroed memory lets freeView release an element that was only partly filled, because its unset
// pointers are null. The elements are released with free, so they must stay plain structs without
// constructors or destructors.
template <typename Element>
Element* newElement()
{
    return static_cast<Element*>(std::calloc(1, sizeof(Element)));
}

// Adds a text element to the current slide, with its octets converted to wide characters. Returns
// false without memory, without a slide, or when src names no part, and that fails the whole
// parse.
bool addText(const SmilTag& tag)
{
    tSMIL_Par* slide = g_state.view.currentSlide;
    auto* text = newElement<tSMIL_Text>();
    if (!slide || !text) {
        std::free(text);
        return false;
    }
    // Linked before anything else can fail, so that freeView finds the element after an early
    // return. Adding at the front leaves the list in reverse document order.
    text->next = slide->texts;
    slide->texts = text;
    if (const std::string* src = attribute(tag, "src")) {
        const MmsMediaPart* part = SmilGetElementById(*src);
        if (!part)
            return false;
        const std::string_view octets(reinterpret_cast<const char*>(part->data), static_cast<size_t>(part->dataLength));
        // A part that declares a charset is decoded by it, and one without is read in the local
        // code page. If decoding gives nothing, the text stays null but the element is kept.
        const auto wide = part->hasCharset ? fnCharSet_DecodeString2Local(static_cast<uint32_t>(part->charset), octets)
                                           : LocalToUnicode(octets);
        text->text = wide ? copyWide(wide->c_str()) : nullptr;
    }
    if (const std::string* alt = attribute(tag, "alt")) text->alt = strdup(alt->c_str());
    placeInRegion(*text, tag);
    timesOf(*text, tag);
    return true;
}

// Inside an opening text element: its foreground colour, up to the text tag.
bool SmilParseText()
{
    // Reads up to the next text tag of whatever form. The current slide is set here, because
    // SmilParsePar calls this only after addText has succeeded, which needs a slide.
    for (bool more = true; more;) {
        const auto tag = readTag(more);
        if (!tag)
            continue;
        const int id = SmilIsTag(tag->name);
        if (id == kText)
            return true;
        const std::string* name = id == kParam ? attribute(*tag, "name") : nullptr;
        if (name && *name == "foreground-color") {
            const std::string* value = attribute(*tag, "value");
            // The colour is stored on the slide, not on the text element, so with several coloured
            // texts on a slide the last one read decides.
            g_state.view.currentSlide->hasTextColor = 1;
            g_state.view.currentSlide->textColor = ColorToInt(value ? *value : "");
        }
    }
    return false;
}

// Shared by images, audio and video. The list is passed by reference so that the new element
// becomes its head, and as in addText it is linked before src is looked up, so a failure loses no
// memory.
template <typename Element>
bool addMedia(const SmilTag& tag, Element*& list)
{
    tSMIL_Par* slide = g_state.view.currentSlide;
    auto* element = newElement<Element>();
    if (!slide || !element) {
        std::free(element);
        return false;
    }
    element->next = list;
    list = element;
    if (const std::string* src = attribute(tag, "src")) {
        const MmsMediaPart* part = SmilGetElementById(*src);
        if (!part)
            return false;
        // The octets are borrowed from the part and not copied, so freeView must not free them.
        // The content type and name are copies the element owns.
        element->data = part->data;
        element->size = part->dataLength;
        element->contentType = dupText(part->contentType);
        // The test is made at compile time, so the element type for video needs no name member.
        // The same device below frees audio from having a position.
        if constexpr (!std::is_same_v<Element, tSMIL_Video>)
            element->name = dupText(partName(*part));
    }
    if (const std::string* alt = attribute(tag, "alt")) element->alt = strdup(alt->c_str());
    if constexpr (!std::is_same_v<Element, tSMIL_Audio>)
        placeInRegion(*element, tag);
    timesOf(*element, tag);
    return true;
}

// Fills the slide SmilAddPar has just made current, up to the next par tag. Reaching the end of
// the input first returns false.
bool SmilParsePar()
{
    for (bool more = true; more;) {
        const auto tag = readTag(more);
        if (!tag)
            continue;
        const int id = SmilIsTag(tag->name);
        if (id == kPar)
            return true;
        // This also drops closing tags such as </img>, which carry no attributes and would
        // otherwise add a second, empty element. The par test has to come before it, because
        // </par> has none either.
        if (tag->attributes.empty())
            continue;
        tSMIL_Par* slide = g_state.view.currentSlide;
        switch (id) {
        case kText:
            if (!addText(*tag))
                return false;
            // Only the opening form has children to read. After <text src="a.txt"/> the next tag
            // already belongs to the slide.
            if (tag->kind == kOpening && !SmilParseText()) {
                std::printf("SmilParseText error\n");
                return false;
            }
            break;
        case kImg:
            if (!addMedia(*tag, slide->images)) {
                std::printf("SmilAddImg error\n");
                return false;
            }
            break;
        case kAudio:
            if (!addMedia(*tag, slide->audios))
                return false;
            break;
        case kVideo:
            if (!addMedia(*tag, slide->videos))
                return false;
            break;
        // A param met here sits directly in the slide and sets its background. Those inside an
        // opening text element have already been consumed by SmilParseText.
        case kParam: {
            const std::string* name = attribute(*tag, "name");
            if (name && *name == "background-color") {
                const std::string* value = attribute(*tag, "value");
                slide->hasBackgroundColor = 1;
                slide->backgroundColor = ColorToInt(value ? *value : "");
            }
            break;
        }
        default:
            break;
        }
    }
    return false;
}

// Appends at the tail, so slides stay in document order, and makes the new slide current for the
// elements that follow. The duration is in milliseconds, 0 when none was given.
bool SmilAddPar(int32_t duration)
{
    auto* slide = newElement<tSMIL_Par>();
    if (!slide)
        return false;
    slide->duration = duration;
    tSMIL_Par** tail = &g_state.view.slides;
    tSMIL_Par* previous = nullptr;
    while (*tail) {
        previous = *tail;
        tail = &(*tail)->next;
    }
    slide->previous = previous;
    *tail = slide;
    g_state.view.currentSlide = slide;
    return true;
}

bool SmilParseBody()
{
    for (bool more = true; more;) {
        const auto tag = readTag(more);
        if (!tag)
            continue;
        const int id = SmilIsTag(tag->name);
        if (id == kBody)
            return true;
        // Only the opening form starts a slide. After <par dur="5s"/> there is no closing tag to
        // come, and SmilParsePar would take the tags that follow as its children.
        if (id == kPar && tag->kind == kOpening) {
            const std::string* dur = attribute(*tag, "dur");
            // For dur="5s" the slide gets 5000.
            if (!SmilAddPar(dur ? SmilTime(*dur) : 0))
                return false;
            if (!SmilParsePar()) {
                std::printf("SmilParsePar error\n");
                return false;
            }
        }
    }
    return false;
}

// Collects regions and the root size up to </layout>. It has no result to return: if the input
// ends here, the loops above it find no more tags and SmilParseSmil reports the failure.
void SmilParseLayout()
{
    for (bool more = true; more;) {
        const auto tag = readTag(more);
        if (!tag)
            continue;
        const int id = SmilIsTag(tag->name);
        if (id == kLayout && tag->kind == kClosing)
            return;
        if (id == kRegion) {
            auto* region = newElement<tSMIL_Region>();
            if (!region)
                return;
            if (const std::string* v = attribute(*tag, "id")) region->id = strdup(v->c_str());
            if (const std::string* v = attribute(*tag, "fit")) region->fit = strdup(v->c_str());
            if (const std::string* v = attribute(*tag, "left")) region->left = leadingInt(*v);
            if (const std::string* v = attribute(*tag, "top")) region->top = leadingInt(*v);
            if (const std::string* v = attribute(*tag, "width")) region->width = leadingInt(*v);
            if (const std::string* v = attribute(*tag, "height")) region->height = leadingInt(*v);
            // The region is linked once its attributes are read, and from then on freeView owns it
            // along with its id and fit strings.
            region->next = g_state.view.regions;
            g_state.view.regions = region;
        } else if (id == kRootLayout) {
            if (const std::string* v = attribute(*tag, "width")) g_state.view.rootWidth = leadingInt(*v);
            if (const std::string* v = attribute(*tag, "height")) g_state.view.rootHeight = leadingInt(*v);
            const std::string* colour = attribute(*tag, "background-color");
            // Both spellings are accepted, and since attribute ignores case, "backgroundColor" is
            // found too.
            if (!colour) colour = attribute(*tag, "backgroundcolor");
            if (colour) {
                g_state.view.hasBackgroundColor = 1;
                g_state.view.backgroundColor = ColorToInt(*colour);
            }
        }
    }
}

void SmilParseHead()
{
    for (bool more = true; more;) {
        const auto tag = readTag(more);
        if (!tag)
            continue;
        const int id = SmilIsTag(tag->name);
        if (id == kHead)
            return;
        if (id == kLayout)
            SmilParseLayout();
        else if (id == kBody)
            SmilParseBody();
    }
}

// Hands each section to its own parser, which consumes the input through the closing tag. The
// second smil tag ends the document with success. If the input ends without one, the result is
// true only when a complete body was read.
bool SmilParseSmil()
{
    bool seenSmil = false, bodyOk = false;
    for (bool more = true; more;) {
        const auto tag = readTag(more);
        if (!tag)
            continue;
        switch (SmilIsTag(tag->name)) {
        case kSmil:
            if (seenSmil)
                return true;
            seenSmil = true;
            break;
        case kHead:
            SmilParseHead();
            break;
        case kBody:
            bodyOk = SmilParseBody();
            if (!bodyOk)
                return false;
            break;
        default:
            break;
        }
    }
    return bodyOk;
}

// Releases the elements and the strings they own, but not the data pointers, which belong to the
// content. The final assignment also clears currentSlide, which would otherwise point to a freed
// slide.
void freeView(tSMIL_ViewStruct& view)
{
    for (tSMIL_Region* r = view.regions; r;) {
        tSMIL_Region* next = r->next;
        std::free(r->id), std::free(r->fit), std::free(r);
        r = next;
    }
    for (tSMIL_Par* p = view.slides; p;) {
        tSMIL_Par* next = p->next;
        for (tSMIL_Text* t = p->texts; t;) { tSMIL_Text* n = t->next; std::free(t->text), std::free(t->alt), std::free(t); t = n; }
        for (tSMIL_Image* e = p->images; e;) {
            tSMIL_Image* n = e->next;
            std::free(e->contentType), std::free(e->alt), std::free(e->name), std::free(e);
            e = n;
        }
        for (tSMIL_Audio* e = p->audios; e;) {
            tSMIL_Audio* n = e->next;
            std::free(e->contentType), std::free(e->alt), std::free(e->name), std::free(e);
            e = n;
        }
        for (tSMIL_Video* e = p->videos; e;) { tSMIL_Video* n = e->next; std::free(e->contentType), std::free(e->alt), std::free(e); e = n; }
        std::free(p);
        p = next;
    }
    for (tSMIL_Attachment* a = view.attachments; a;) {
        tSMIL_Attachment* next = a->next;
        std::free(a->name), std::free(a->contentType), std::free(a->alt), std::free(a);
        a = next;
    }
    view = tSMIL_ViewStruct{};
}

// Every part no element refers to becomes an attachment, in part order.
bool SmilParserNoSmilMMS()
{
    // Expects an empty attachment list, as the first new entry becomes its head. If memory runs
    // out, the entries made so far stay in the view and go with the next freeView.
    tSMIL_Attachment* last = nullptr;
    for (const MmsMediaPart* part = g_state.content->parts; part; part = part->next) {
        if (part->referenced)
            continue;
        auto* attachment = newElement<tSMIL_Attachment>();
        if (!attachment)
            return false;
        // The first name that is not null is taken, even if it is empty. Only a part with none of
        // the three gets the fixed text.
        const char* name = part->location ? part->location : part->name ? part->name
                                                          : part->contentId ? part->contentId : "unKnown";
        attachment->data = part->data;
        attachment->size = part->dataLength;
        attachment->contentType = dupText(part->contentType);
        attachment->name = strdup(name);
        attachment->previous = last;
        (last ? last->next : g_state.view.attachments) = attachment;
        last = attachment;
    }
    return true;
}

} // namespace

// Gives the Tag value for a name, without regard to case, or -1 for an unknown one, which the
// section parsers pass over.
int SmilIsTag(std::string_view name)
{
    for (int i = 0; i < static_cast<int>(std::size(kTagNames)); ++i)
        if (equalNoCase(name, kTagNames[i]))
            return i;
    return -1;
}

// Splits one tag as delivered by nextTag. <img src="a.gif" region="Image"/> gives the name "img",
// the attributes region and src in that order, and kEmpty. Declarations and comments, which start
// with "?" or "!", give none.
std::optional<SmilTag> SmilParseTag(std::string_view raw)
{
    if (raw.size() < 2 || raw.front() != '<' || raw.back() != '>')
        return std::nullopt;
    size_t i = 1;
    if (raw[i] == '?' || raw[i] == '!')
        return std::nullopt;
    SmilTag tag;
    tag.kind = kOpening;
    if (raw[i] == '/') {
        tag.kind = kClosing;
        ++i;
    }
    auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    while (i < raw.size() && blank(raw[i])) ++i;
    const size_t nameStart = i;
    while (i < raw.size() && !blank(raw[i]) && raw[i] != '>') ++i;
    tag.name = std::string(raw.substr(nameStart, i - nameStart));
    for (;;) {
        while (i < raw.size() && blank(raw[i])) ++i;
        if (i >= raw.size() || raw[i] == '/' || raw[i] == '>')
            break;
        const size_t keyStart = i;
        while (i < raw.size() && !blank(raw[i]) && raw[i] != '=' && raw[i] != '>') ++i;
        std::string key(raw.substr(keyStart, i - keyStart));
        while (i < raw.size() && blank(raw[i])) ++i;
        // A key without "=", or a value that does not start with a double quote or is never
        // closed, ends the attributes. The tag is still returned with those read before it.
        if (i >= raw.size() || raw[i] != '=')
            break;
        ++i;
        while (i < raw.size() && blank(raw[i])) ++i;
        if (i >= raw.size() || raw[i] != '"')
            break;
        const size_t close = raw.find('"', i + 1);
        if (close == std::string_view::npos)
            break;
        tag.attributes.insert(tag.attributes.begin(), {std::move(key), std::string(raw.substr(i + 1, close - i - 1))});
        i = close + 1;
    }
    // A slash just before ">" marks the empty form. A tag that began with "</" keeps its closing
    // kind.
    if (tag.kind != kClosing && raw.size() >= 2 && raw[raw.size() - 2] == '/')
        tag.kind = kEmpty;
    return tag;
}

// "#RRGGBB" gives the colour with a zero top byte, while the names carry 0xFF there: "#FF0000" is
// 0x00FF0000 but "RED" is 0xFFFF0000.
uint32_t ColorToInt(std::string_view value)
{
    if (!value.empty() && value.front() == '#') {
        uint32_t result = 0, weight = 1;
        // Goes from the last digit to the first with weights 1, 16, 256 and so on, stopping before
        // the "#". The mask afterwards keeps 24 bits, so of a longer hex number only the last six
        // digits count.
        for (size_t i = value.size() - 1; i >= 1; --i, weight *= 16) {
            const char c = value[i];
            const uint32_t digit = c >= '0' && c <= '9' ? c - '0'
                                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                          : static_cast<uint8_t>(c);
            result += digit * weight;
        }
        return result & 0x00FFFFFF;
    }
    static const std::pair<const char*, uint32_t> kNames[] = {
        {"AQUA", 0xFF00FFFF},   {"BLACK", 0xFF000000}, {"BLUE", 0xFF0000FF},   {"FUCHSIA", 0xFFFF00FF},
        {"GRAY", 0xFF808080},   {"GREEN", 0xFF008000}, {"LIME", 0xFF00FF00},   {"MAROON", 0xFF800000},
        {"NAVY", 0xFF000080},   {"OLIVE", 0xFF808000}, {"PURPLE", 0xFF800080}, {"RED", 0xFFFF0000},
        {"SILVER", 0xFFC0C0C0}, {"TEAL", 0xFF008080},  {"YELLOW", 0xFFFFFF00},
    };
    // Names match only in capitals, and a value not in the table gives 0xFFFFFFFF.
    for (const auto& [name, colour] : kNames)
        if (value == name)
            return colour;
    return 0xFFFFFFFF;
}

// Times in milliseconds: "5s" gives 5000, while "500ms" and a bare "500" give 500. The test for
// "ms" has to come first, because such a value also contains an "s". Large values stop at
// INT32_MAX.
int32_t SmilTime(std::string_view value)
{
    const int32_t n = leadingInt(value);
    if (value.find("ms") != std::string_view::npos || value.find("MS") != std::string_view::npos)
        return n;
    if (value.find_first_of("sS") != std::string_view::npos)
        return static_cast<int32_t>(std::min<int64_t>(int64_t{n} * 1000, INT32_MAX));
    return n;
}

// Returns 1 when the view is ready, which includes the fallback to attachments, and 0 for a
// missing body, one that yields no content, or lack of memory while listing attachments.
int fnPAR_SmilParserEntry(const uint8_t* body, int32_t length)
{
    if (!body || length < 1)
        return 0;
    MmsContent* content = fnMMS_GetMediaDataFromPdu(body, length);
    if (!content)
        return 0;
    // Runs after the new content has been obtained, so a body that yields none leaves the previous
    // view in place. It must come before the assignment below, or it would release the new
    // content.
    fnPAR_SmilFree();
    g_state.content = content;
    g_state.smilCount = 0;
    for (MmsMediaPart* part = content->parts; part; part = part->next)
        part->referenced = 0;
    if (!content->smil)
        return SmilParserNoSmilMMS() ? 1 : 0;
    // The input points into the part's data without copying. A negative length is raised to 0,
    // since it would turn into a huge size when converted.
    g_state.input = std::string_view(reinterpret_cast<const char*>(content->smil->data),
                                     static_cast<size_t>(std::max(content->smil->dataLength, 0)));
    g_state.pos = 0;
    if (parser_debug) {
        std::printf("SMIL BEGIN len:%d\n", content->smil->dataLength);
        // The precision limits each printf to at most 50 characters inside the input, so the text
        // needs no terminating zero.
        for (size_t at = 0; at < g_state.input.size(); at += 50)
            std::printf("%.*s", static_cast<int>(std::min<size_t>(50, g_state.input.size() - at)),
                        g_state.input.data() + at);
        std::printf("SMIL END\n");
    }
    // After a good parse only the parts no slide uses are listed as attachments.
    if (SmilParseSmil())
        return SmilParserNoSmilMMS() ? 1 : 0;
    std::printf("SmilParseSmil error\n");
    // Only the view is dropped here. fnPAR_SmilFree would release the content too, and the
    // attachments built next still need its parts.
    freeView(g_state.view);
    // The slides are gone, so every part is listed, those the failed parse
    // had bound included; none of the message is lost.
    for (MmsMediaPart* part = content->parts; part; part = part->next)
        part->referenced = 0;
    return SmilParserNoSmilMMS() ? 1 : 0;
}

// The view and the content go together, because the view's data pointers lead into the content.
// Pointers taken from smilView earlier are invalid after this call.
void fnPAR_SmilFree()
{
    freeView(g_state.view);
    fnMMS_FreeMediaData(g_state.content);
    g_state.content = nullptr;
    g_state.smilCount = 0;
    g_state.input = {};
    g_state.pos = 0;
}

// The reference is to the shared state, so what it shows changes with the next
// fnPAR_SmilParserEntry or fnPAR_SmilFree.
const tSMIL_ViewStruct& smilView()
{
    return g_state.view;
}

namespace {
// Passing null for %s is undefined, so an absent string is printed as an empty one.
const char* shown(const char* text) { return text ? text : ""; }
} // namespace

// Prints the current view from the shared state. Slides and attachments come out in document
// order, while the elements within a slide appear last first, the way addText and addMedia link
// them.
void outputViewStruct(std::FILE* out)
{
    const tSMIL_ViewStruct& view = g_state.view;
    std::fprintf(out, "******** begin to output View Struct content ********\n");
    std::fprintf(out, "root: %d x %d\n", view.rootWidth, view.rootHeight);
    int number = 0;
    for (const tSMIL_Par* slide = view.slides; slide; slide = slide->next) {
        std::fprintf(out, "slide %d: duration %d ms\n", number++, slide->duration);
        for (const tSMIL_Text* t = slide->texts; t; t = t->next)
            std::fprintf(out, "  text: %zu characters, begin %d, end %d, at %d,%d size %dx%d\n",
                         t->text ? std::wcslen(t->text) : 0, t->begin, t->end, t->x, t->y, t->width, t->height);
        for (const tSMIL_Image* i = slide->images; i; i = i->next)
            std::fprintf(out, "  image: %s \"%s\" %d octets, begin %d, end %d, at %d,%d size %dx%d\n",
                         shown(i->contentType), shown(i->name), i->size, i->begin, i->end, i->x, i->y, i->width,
                         i->height);
        for (const tSMIL_Audio* a = slide->audios; a; a = a->next)
            std::fprintf(out, "  audio: %s \"%s\" %d octets, begin %d, end %d\n", shown(a->contentType),
                         shown(a->name), a->size, a->begin, a->end);
        for (const tSMIL_Video* v = slide->videos; v; v = v->next)
            std::fprintf(out, "  video: %s %d octets, begin %d, end %d, at %d,%d size %dx%d\n", shown(v->contentType),
                         v->size, v->begin, v->end, v->x, v->y, v->width, v->height);
    }
    for (const tSMIL_Attachment* a = view.attachments; a; a = a->next)
        std::fprintf(out, "attachment: %s \"%s\" %d octets\n", shown(a->contentType), shown(a->name), a->size);
    std::fflush(out);
}

} // namespace pem::mms
