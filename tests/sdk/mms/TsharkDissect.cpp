/*
 * Turns raw PDU bytes into named field values by way of external tools. Each dissect function adds
 * the carrier its protocol needs, then the shared helper writes a hex dump, has text2pcap make a
 * capture of it, has tshark print that as XML, and collects the name and show attributes. The
 * lookup functions work on the resulting multimap alone. Scratch file names are fixed, so two
 * dissections at once need different folders.
 */
#include "TsharkDissect.h"

#include "RunTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

namespace mmstest {
namespace {

std::string unescapeXml(std::string text)
{
    // The ampersand comes last, so that "&amp;lt;" ends as the text "&lt;" and is not decoded a
    // second time to "<".
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, std::strlen(from), to);
    return text;
}

} // namespace

namespace {

// The fields of one packet whose payload is bytes, written as a capture by
// text2pcap with the transport options given (-T or -u ports).
Fields dissectPayload(const std::string& bytes, const std::string& folder, const std::vector<std::string>& transport)
{
    std::ostringstream dump;
    // text2pcap reads lines of an offset and hex bytes. With 20 bytes, the first line starts
    // 000000 and holds 16, the second starts 000010 and holds 4.
    for (size_t i = 0; i < bytes.size(); i += 16) {
        char offset[24];
        std::snprintf(offset, sizeof offset, "%06zx", i);
        dump << offset;
        for (size_t j = i; j < std::min(bytes.size(), i + 16); ++j) {
            char hex[4];
            // Without the cast a negative char would be sign-extended, and 0x8C would print as
            // ffffff8c instead of 8c.
            std::snprintf(hex, sizeof hex, " %02x", static_cast<uint8_t>(bytes[j]));
            dump << hex;
        }
        dump << "\n";
    }
    const std::string txt = folder + "/pdu.txt", pcap = folder + "/pdu.pcap", xmlFile = folder + "/pdu.xml";
    // The temporary stream closes at the end of this statement, so the dump is complete on disk
    // before text2pcap opens it.
    std::ofstream(txt) << dump.str();
    std::vector<std::string> args = {"text2pcap", "-q"};
    args.insert(args.end(), transport.begin(), transport.end());
    args.insert(args.end(), {txt, pcap});
    EXPECT_EQ(runTool(args), 0);
    EXPECT_EQ(runTool({"tshark", "-r", pcap, "-T", "pdml"}, xmlFile), 0);
    std::ifstream in(xmlFile);
    std::stringstream xml;
    xml << in.rdbuf();
    const std::string text = xml.str();
    static const std::regex field(R"re(<field name="([^"]+)"[^>]*? show="([^"]*)")re");
    Fields fields;
    // A field name that occurs more than once keeps all its values, in the order tshark printed
    // them.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), field); it != std::sregex_iterator(); ++it)
        fields.emplace((*it)[1].str(), unescapeXml((*it)[2].str()));
    return fields;
}

} // namespace

Fields dissectPosted(const pem::mms::Octets& pdu, const std::string& folder)
{
    std::string http = "POST /mms HTTP/1.1\r\nHost: mmsc\r\nContent-Type: application/vnd.wap.mms-message\r\n"
                       "Content-Length: " + std::to_string(pdu.size()) + "\r\n\r\n";
    http.append(pdu.begin(), pdu.end());
    return dissectPayload(http, folder, {"-T", "40000,80"});
}

Fields dissectWspPush(const pem::mms::Octets& push, const std::string& folder)
{
    return dissectPayload(std::string(push.begin(), push.end()), folder, {"-u", "9200,2948"});
}

std::vector<std::string> allValues(const Fields& fields, const std::string& name)
{
    std::vector<std::string> values;
    auto [from, to] = fields.equal_range(name);
    for (auto it = from; it != to; ++it)
        values.push_back(it->second);
    return values;
}

std::string oneValue(const Fields& fields, const std::string& name)
{
    const auto values = allValues(fields, name);
    // A missing or repeated field gives text such as "<0 values>", so a failed comparison shows
    // the count.
    return values.size() == 1 ? values[0] : "<" + std::to_string(values.size()) + " values>";
}

} // namespace mmstest
