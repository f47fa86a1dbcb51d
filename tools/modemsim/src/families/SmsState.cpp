/*
 * Keeps the simulated modem's message stores and turns PDU hex into the lines the modem sends.
 * fromProfile builds the state; receive, broadcast and statusReport then consult cnmi to decide
 * whether a message is shown, stored or dropped, and return the lines to send, none meaning
 * silence. The pdu functions address hex text by octet: tpduStart skips the service centre field
 * and the readers count from there. A submit has a reference octet before its address and a
 * deliver has none, so their offsets differ by one.
 */
#include "modemsim/SmsState.h"

#include "TextUtil.h"

#include <cctype>
#include <cstdio>

namespace modemsim {

namespace {

// i counts octets, not characters: octet 1 of "0011" is 17. Returns -1 past the end or for a
// character that is not hex, which the callers pass on as their own failure.
int octet(const std::string& hex, size_t i)
{
    if (i * 2 + 2 > hex.size())
        return -1;
    auto digit = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::toupper(static_cast<unsigned char>(c)) - 'A' + 10);
    };
    if (!std::isxdigit(static_cast<unsigned char>(hex[i * 2])) || !std::isxdigit(static_cast<unsigned char>(hex[i * 2 + 1])))
        return -1;
    return digit(hex[i * 2]) * 16 + digit(hex[i * 2 + 1]);
}

bool isHex(const std::string& hex)
{
    if (hex.empty() || hex.size() % 2 != 0)
        return false;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// The index of the first TPDU octet, or -1.
int tpduStart(const std::string& hex)
{
    // The length octet does not count itself: 00 puts the TPDU at octet 1, 07 at octet 8.
    const int smscLength = octet(hex, 0);
    if (smscLength < 0 || static_cast<size_t>(smscLength + 1) * 2 > hex.size())
        return -1;
    return smscLength + 1;
}

// "<stat>,<pdu>;<stat>,<pdu>" into the store from index 1 on.
void loadMessages(SmsStore& store, const std::string& list)
{
    int index = 1;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string item = text::trim(list.substr(start, end - start));
        const size_t comma = item.find(',');
        // An item without a comma is skipped and uses up no index. The part before the comma must
        // be a number, as std::stoi throws otherwise.
        if (comma != std::string::npos)
            store.messages[index++] = SmsMessage{std::stoi(item.substr(0, comma)), text::upper(text::trim(item.substr(comma + 1)))};
        start = end + 1;
    }
}

std::string hexOctet(int value)
{
    // Room for two digits and the terminator; the mask keeps larger values from needing more.
    char buf[3];
    std::snprintf(buf, sizeof(buf), "%02X", value & 0xFF);
    return buf;
}

std::vector<int> intList(const std::string& text)
{
    std::vector<int> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        // An empty field makes std::stoi throw, and empty text counts as one empty field, so
        // fromProfile calls this only when the key is present.
        out.push_back(std::stoi(text.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

// "YYMMDDhhmmss" and zone 0 as semi-octets.
std::string timestampNow()
{
    return "62211311000000"; // 2026-12-11 11:00:00 +00, semi-octets swapped
}

} // namespace

std::optional<int> SmsStore::freeIndex() const
{
    // Places count from 1 and the lowest gap wins: with 1, 2 and 4 taken the result is 3.
    for (int i = 1; i <= capacity; ++i)
        if (!messages.count(i))
            return i;
    return std::nullopt;
}

SmsState SmsState::fromProfile(const Profile& profile)
{
    SmsState s;
    s.stores["SM"].capacity = static_cast<int>(profile.getInt("sms.sm_capacity", 30));
    s.stores["ME"].capacity = static_cast<int>(profile.getInt("sms.me_capacity", 100));
    s.stores["SR"].capacity = static_cast<int>(profile.getInt("sms.sr_capacity", 20));
    s.centre = profile.get("sms.centre", s.centre);
    s.centreType = static_cast<int>(profile.getInt("sms.centre_type", s.centreType));
    if (profile.has("sms.cnmi"))
        s.cnmi = intList(profile.get("sms.cnmi"));
    // Other code reads and writes cnmi by position without a bounds check, so it must have five
    // entries however many the profile gives.
    s.cnmi.resize(5, 0);
    s.cnmiSupport = profile.get("sms.cnmi_support", s.cnmiSupport);
    s.sendError = static_cast<int>(profile.getInt("sms.send_error", 0));
    s.refuseTo = profile.get("sms.refuse_to", "");
    for (const char* name : {"sm", "me", "sr"})
        loadMessages(s.stores[text::upper(name)], profile.get(std::string("sms.") + name + "_messages"));
    const long fill = profile.getInt("sms.sm_fill", 0);
    SmsStore& sm = s.stores["SM"];
    // Runs after the listed messages are loaded and overwrites places 1 to fill. The capacity
    // limits it: a fill of 50 in a store of 30 makes 30 messages.
    for (long i = 1; i <= fill && i <= sm.capacity; ++i)
        sm.messages[static_cast<int>(i)] =
            SmsMessage{static_cast<int>(SmsStat::RecRead), pdu::deliver("+4915112345678", "Message " + std::to_string(i))};
    return s;
}

SmsStore* SmsState::store(const std::string& name)
{
    // find is used so that asking for an unknown name does not create a store.
    auto it = stores.find(text::upper(name));
    return it == stores.end() ? nullptr : &it->second;
}

std::vector<std::string> SmsState::receive(const std::string& hex)
{
    const int dcs = pdu::deliverDcs(hex);
    // Class 0 comes in two codings: the general group with its class bit set and class bits 00, as
    // in 0x10 or 0x18, and the group 0xF0, as in 0xF0 or 0xF4. Plain 0x00 carries no class and
    // 0x11 is class 1.
    const bool class0 = dcs >= 0 && (((dcs & 0xC0) == 0 && (dcs & 0x13) == 0x10) || (dcs & 0xF3) == 0xF0);
    const std::string length = std::to_string(pdu::tpduLength(hex));
    // A readable coding octet implies a valid TPDU start, so the offset cannot be -1 here. Such a
    // message is shown and not stored.
    if (class0) // the vendor notice carries the TPDU alone
        return {"+ZCLAS: " + length, text::upper(hex.substr(static_cast<size_t>(tpduStart(hex)) * 2))};
    if (cnmi[1] == 2)
        return {"+CMT: ," + length, text::upper(hex)};
    SmsStore* target = store(mem3);
    if (target == nullptr)
        return {};
    const auto index = target->freeIndex();
    // A full store drops the message without a line.
    if (!index)
        return {};
    target->messages[*index] = SmsMessage{static_cast<int>(SmsStat::RecUnread), text::upper(hex)};
    // The message is already stored at this point; with cnmi[1] at 0 it just arrives unannounced.
    if (cnmi[1] != 1)
        return {};
    return {"+CMTI: \"" + mem3 + "\"," + std::to_string(*index)};
}

std::vector<std::string> SmsState::broadcast(const std::string& hex) const
{
    // A broadcast page is either shown or dropped, never stored. It has no service centre field,
    // so the length covers all its octets.
    if (cnmi[2] != 2)
        return {};
    return {"+CBM: " + std::to_string(hex.size() / 2), text::upper(hex)};
}

std::vector<std::string> SmsState::statusReport(const std::string& submitPdu, int reference)
{
    char mr[3];
    std::snprintf(mr, sizeof(mr), "%02X", reference & 0xFF);
    // The order is fixed by the format: first octet, reference, recipient copied from the submit,
    // two timestamps and status 00 for delivered. The service centre octet is added afterwards and
    // is not counted in +CDS.
    const std::string tpdu = "06" + std::string(mr) + pdu::destinationField(submitPdu) + timestampNow() +
                             timestampNow() + "00";
    const std::string report = "00" + tpdu;
    if (cnmi[3] == 1)
        return {"+CDS: " + std::to_string(tpdu.size() / 2), report};
    if (cnmi[3] != 2)
        return {};
    SmsStore* sr = store("SR");
    const auto index = sr ? sr->freeIndex() : std::nullopt;
    if (!index)
        return {};
    sr->messages[*index] = SmsMessage{static_cast<int>(SmsStat::RecUnread), report};
    return {"+CDSI: \"SR\"," + std::to_string(*index)};
}

namespace pdu {

std::string addressField(const std::string& number)
{
    const bool international = !number.empty() && number[0] == '+';
    std::string digits = international ? number.substr(1) : number;
    // The length is the number of digits, so it is taken before the filler F is added. "+49123"
    // gives 05, 91 and the swapped pairs 94 21 F3.
    std::string address = hexOctet(static_cast<int>(digits.size())) + (international ? "91" : "81");
    if (digits.size() % 2)
        digits += 'F';
    for (size_t i = 0; i < digits.size(); i += 2)
        address += std::string{digits[i + 1], digits[i]};
    return text::upper(address);
}

std::string deliver(const std::string& from, const std::string& message)
{
    const std::string address = addressField(from);
    // Septets packed LSB first; only characters of the basic set that are
    // ASCII in the same place (letters, digits, blank).
    const std::string text = message.substr(0, 160);
    std::string ud;
    unsigned acc = 0, bits = 0;
    for (char c : text) {
        // Each character goes in above the bits still waiting, and full octets leave from the
        // bottom. "He" (0x48, 0x65) builds 0x32C8 and comes out as C8 32.
        acc |= static_cast<unsigned>(c & 0x7F) << bits;
        bits += 7;
        while (bits >= 8) {
            ud += hexOctet(static_cast<int>(acc & 0xFF));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        ud += hexOctet(static_cast<int>(acc & 0xFF));
    // The text length is given in septets, not octets: 160 characters are announced as 160 but
    // fill 140 octets.
    return "00" "04" + address + "00" "00" "62213101000000" + hexOctet(static_cast<int>(text.size())) + ud;
}

int tpduLength(const std::string& hex)
{
    if (!isHex(hex))
        return -1;
    const int start = tpduStart(hex);
    return start < 0 ? -1 : static_cast<int>(hex.size() / 2) - start;
}

bool wantsStatusReport(const std::string& hex)
{
    const int start = tpduStart(hex);
    const int first = start < 0 ? -1 : octet(hex, start);
    // The low two bits 01 mark a submit and 0x20 asks for a report: 0x31 qualifies, 0x11 does not.
    return first >= 0 && (first & 0x03) == 0x01 && (first & 0x20) != 0;
}

std::string destinationField(const std::string& hex)
{
    const int start = tpduStart(hex);
    if (start < 0)
        return "0081"; // empty address
    const int digits = octet(hex, start + 2);
    if (digits < 0)
        return "0081";
    // Length and type octets plus two digits per octet, rounded up: 5 digits take 5 octets. A
    // field cut short by the end of the text is returned as far as it goes.
    const size_t octets = 2 + (digits + 1) / 2;
    const size_t from = static_cast<size_t>(start + 2) * 2;
    return text::upper(hex.substr(from, std::min(octets * 2, hex.size() - from)));
}

std::string broadcastPage(const std::string& message)
{
    std::string septets = message.substr(0, 93);
    // Short text is padded with carriage returns to a full page. 93 septets are 651 bits, hence 82
    // octets or 164 hex digits after the 6 header octets.
    septets.resize(93, '\r');
    std::string hex = "00010032" "0F" "11";
    unsigned acc = 0, bits = 0;
    std::string octets;
    for (char c : septets) {
        acc |= static_cast<unsigned>(c & 0x7F) << bits;
        for (bits += 7; bits >= 8; bits -= 8, acc >>= 8)
            octets += hexOctet(static_cast<int>(acc & 0xFF));
    }
    if (bits > 0)
        octets += hexOctet(static_cast<int>(acc & 0xFF));
    return hex + octets.substr(0, 164);
}

int deliverDcs(const std::string& hex)
{
    const int start = tpduStart(hex);
    if (start < 0)
        return -1;
    // The sender follows the first octet directly. With the TPDU at octet 1 and 13 digits, the
    // coding octet is at 1+1+2+7+1 = 12.
    const int digits = octet(hex, start + 1);
    if (digits < 0)
        return -1;
    // first octet, OA (length, type, digits), PID, DCS
    const int dcsAt = start + 1 + 2 + (digits + 1) / 2 + 1;
    return octet(hex, dcsAt);
}

} // namespace pdu

} // namespace modemsim
