// Subscriber identity and SIM files: +CIMI, restricted SIM access (+CRSM,
// 3GPP TS 27.007 8.18) and the vendor +ZRSDL.
#include "ArgCheck.h"
#include "Families.h"

#include <cstdlib>
#include <string>

namespace modemsim::families {

namespace {

// The instruction codes in decimal, as the command line carries them.
constexpr int kReadBinary = 176;
constexpr int kUpdateBinary = 214;
constexpr int kStatus = 242;

// Status words are decimal as well: 144,0 is 90 00 in hex, the card's success answer.
std::string statusWords(int sw1, int sw2)
{
    return "+CRSM: " + std::to_string(sw1) + "," + std::to_string(sw2);
}

// AT+CRSM=<command>,<fileid>,<P1>,<P2>,<P3>[,<data>]
Reply restrictedSimAccess(ModemState& state, const Request& req)
{
    // Malformed arguments end in a CME error, while refusals by the simulated card are an OK reply
    // that carries status words.
    const auto f = splitArgs(req.args);
    if (f.size() < 5 || f.size() > 6)
        return Reply::cme("incorrect parameters");
    for (size_t i = 0; i < 5; ++i) {
        if (!isNumber(f[i]))
            return Reply::cme("incorrect parameters");
    }
    const int command = std::atoi(f[0].c_str());
    const int fileId = std::atoi(f[1].c_str());
    // P1 is the high byte of the offset: P1=1, P2=2 gives byte 258.
    const size_t offset = static_cast<size_t>(std::atoi(f[2].c_str()) * 256 + std::atoi(f[3].c_str()));
    const size_t length = static_cast<size_t>(std::atoi(f[4].c_str()));
    const std::string data = f.size() == 6 ? f[5] : std::string();

    // Answered before the file lookup, so the file id need not exist.
    if (command == kStatus)
        return Reply::ok({statusWords(144, 0)});
    if (command != kReadBinary && command != kUpdateBinary)
        return Reply::ok({statusWords(109, 0)}); // instruction not supported
    auto file = state.network.simFiles.find(fileId);
    if (file == state.network.simFiles.end())
        return Reply::ok({statusWords(148, 4)}); // file not found
    // The contents are hex text, two characters per byte, hence the doubled offsets below. The
    // reference lets an update write into the modem state.
    std::string& contents = file->second;
    if (offset * 2 > contents.size())
        return Reply::ok({statusWords(107, 0)}); // wrong P1 P2
    if (command == kReadBinary) {
        // Length 0 reads to the end: a 10-byte file read from offset 4 gives 20 - 8 = 12
        // characters, or 6 bytes.
        const size_t n = length == 0 ? contents.size() - offset * 2 : length * 2;
        // Without this test substr would quietly return fewer characters than requested.
        if (offset * 2 + n > contents.size())
            return Reply::ok({statusWords(103, 0)}); // wrong length
        return Reply::ok({statusWords(144, 0) + ",\"" + contents.substr(offset * 2, n) + "\""});
    }
    // Omitted data is an empty string, so it passes only with length 0, and the update then
    // changes nothing.
    if (data.size() != length * 2 || data.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
        return Reply::cme("incorrect parameters");
    // Keeps the file at its size; replace would otherwise extend the string past its old end.
    if (offset * 2 + data.size() > contents.size())
        return Reply::ok({statusWords(103, 0)});
    contents.replace(offset * 2, data.size(), data);
    return Reply::ok({statusWords(144, 0)});
}

} // namespace

// Must run before registerSimStartup, which looks up the +CIMI and +CRSM handlers to wrap them and
// skips those it cannot find.
void registerSimFiles(Registry& registry)
{
    registry.add("+CIMI", Form::Execute, [](ModemState& state, const Request&) {
        return Reply::ok({state.network.imsi});
    });
    registry.add("+CIMI", Form::Test, [](ModemState&, const Request&) { return Reply::ok(); });
    registry.add("+CRSM", Form::Set, restrictedSimAccess);
    registry.add("+CRSM", Form::Test, [](ModemState&, const Request&) { return Reply::ok(); });
    registry.add("+ZRSDL", Form::Execute, [](ModemState& state, const Request&) {
        ++state.network.rsdlCount;
        return Reply::ok();
    });
}

} // namespace modemsim::families
