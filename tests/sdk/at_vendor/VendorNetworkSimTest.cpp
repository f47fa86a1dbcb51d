// Vendor network and identity executors against the simulated WCDMA, LTE and
// Icera modems: the command lines they send and what they make of every
// documented answer shape.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "VendorSimFixture.h"
#include "at/vendor/RadioTechnology.h"
#include "at/vendor/VendorIdentity.h"
#include "at/vendor/VendorNetwork.h"

namespace {

using modemsim::Form;
using modemsim::ModemState;
using pemtest::vendor::VendorSimTest;

// Puts "|" between the parts. The first part is recognised by its address and not by an empty
// result, because it may itself be empty: three empty texts before "PEM Net" must give "|||PEM
// Net", not lose a separator.
std::string join(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const std::string& p : parts) out += (&p == parts.begin() ? "" : "|") + p;
    return out;
}

// The order of this text is fixed and the expected strings depend on it: rssi, ecio, rscp,
// lteSecond, rsrp, sinr, kind. The three values -95, -11 and 13 thus show as "0|0|0|-11|-95|13|2".
std::string show(const _KV_RES_ZRSSI_T& r)
{
    return join({std::to_string(r.rssi), std::to_string(r.ecio), std::to_string(r.rscp), std::to_string(r.lteSecond),
                 std::to_string(r.rsrp), std::to_string(r.sinr), std::to_string(r.kind)});
}

// Shows the seven texts, the empty ones too, so a field that should have stayed empty is compared
// along with the rest.
std::string show(const _KV_RES_ZDON_T& z)
{
    return join({z.servingName, z.servingMcc, z.servingMnc, z.homeName, z.homeMcc, z.homeMnc, z.roamStatus});
}

// One executor call: the command line it sends and its outputs, shown as text.
struct ReadRow {
    const char* line;
    // Returns the executor's result and writes its outputs into the string, which lets one loop
    // check executors with different records.
    std::function<int(std::string&)> call;
    const char* outputs;
};

// Runs each row and compares the result, the line sent and the outputs. The last command is passed
// as a function because it has to be asked for after the row's call, not before the loop.
void runRows(const std::vector<ReadRow>& rows, const std::function<std::string()>& lastCommand)
{
    for (const ReadRow& row : rows) {
        SCOPED_TRACE(row.line);
        std::string outputs;
        // A failed check does not stop the loop, so the remaining rows still run; the trace above
        // names the row in the message.
        EXPECT_EQ(row.call(outputs), PEM_ERROR_SUCCESS);
        EXPECT_EQ(lastCommand(), row.line);
        EXPECT_EQ(outputs, row.outputs);
    }
}

// Joins numbers with commas. Testing for an empty result is enough here, since a number never
// gives an empty text.
std::string numbers(std::initializer_list<s32> values)
{
    std::string out;
    for (s32 v : values) out += (out.empty() ? "" : ",") + std::to_string(v);
    return out;
}

// --- WCDMA --------------------------------------------------------------------

class WcdmaNetwork : public VendorSimTest {};

// Takes the modem as the fixture sets it up and changes none of its state. The expected texts are
// therefore the simulator's default values, and a change of those defaults has to be made here
// too.
TEST_F(WcdmaNetwork, ReadsOfTheDefaultModem)
{
    const std::vector<ReadRow> rows = {
        {"AT+ZRSSI",
         [](std::string& out) {
             _KV_RES_ZRSSI_T r{};
             r.kind = 5; // the execute form leaves the kind alone
             // The result is kept while the record is turned into text, so that the outputs are
             // shown after the call has filled them and also when it failed.
             const int rc = ZRSSI_Exec(&r);
             out = show(r);
             return rc;
         },
         "-75|-10|-80|0|0|0|5"},
        {"AT+ZPAS?",
         [](std::string& out) {
             _KV_RES_ZPAS_T z{};
             const int rc = ZPAS_Read(&z);
             out = join({z.networkType, z.serviceDomain});
             return rc;
         },
         "UMTS|CS_PS"},
        {"AT+ZDON?",
         [](std::string& out) {
             _KV_RES_ZDON_T z{};
             const int rc = ZDON_Read(&z);
             out = show(z);
             return rc;
         },
         "PEM Net|460|00|PEM Net|460|00|ROAM_OFF"},
        {"AT+ZSNT?",
         [](std::string& out) {
             // The expected values are 0, so the variables start at -1: zeros in the output can
             // then come from the modem's answer alone.
             s32 a = -1, b = -1, c = -1;
             const int rc = ZSNT_Read(&a, &b, &c);
             out = numbers({a, b, c});
             return rc;
         },
         "0,0,0"},
        {"AT+ZDSNT?",
         [](std::string& out) {
             s32 v = -1;
             const int rc = ZDSNT_Read(&v);
             out = numbers({v});
             return rc;
         },
         "0"},
        {"AT+ZBANDI?",
         [](std::string& out) {
             s32 v = -1;
             const int rc = ZBANDI_Read(&v);
             out = numbers({v});
             return rc;
         },
         "0"},
        {"AT+ZMSN?",
         [](std::string& out) {
             // The buffer starts zeroed, so it holds a valid empty text even if the call stores
             // nothing.
             char text[KV_VENDOR_IDENTITY_SIZE] = {};
             const int rc = ZMSN_Read(text);
             out = text;
             return rc;
         },
         "SN0123456789"},
        {"AT+ZPCB?",
         [](std::string& out) {
             char text[KV_VENDOR_IDENTITY_SIZE] = {};
             const int rc = ZPCB_Read(text);
             out = text;
             return rc;
         },
         "PM100A"},
    };
    // Wraps the fixture's own lastCommand, which runRows cannot reach as it is a free function.
    runRows(rows, [this] { return lastCommand(); });
}

TEST_F(WcdmaNetwork, OperatorDisplayShapes)
{
    // Not registered: the answer starts ",,," and only the home texts are set.
    modem([](ModemState& s) { s.vendor.network.serving = {}; });
    _KV_RES_ZDON_T none{};
    ASSERT_EQ(ZDON_Read(&none), PEM_ERROR_SUCCESS);
    // Four of the seven texts are empty: the three of the serving network and, at the end, the
    // roaming status, which this shape of the answer does not carry.
    EXPECT_EQ(show(none), "|||PEM Net|460|00|");

    modem([](ModemState& s) {
        s.vendor.network.serving = {"Roam Net", "262", "01"};
        s.vendor.network.roaming = true;
    });
    _KV_RES_ZDON_T roaming{};
    ASSERT_EQ(ZDON_Read(&roaming), PEM_ERROR_SUCCESS);
    EXPECT_EQ(show(roaming), "Roam Net|262|01|PEM Net|460|00|ROAM_ON");

    // An empty value between two commas is an empty text.
    answer("+ZDON", Form::Read, {"+ZDON: \"Net\",\"460\",,\"Home\",\"460\",\"00\",\"ROAM_OFF\""});
    _KV_RES_ZDON_T gap{};
    ASSERT_EQ(ZDON_Read(&gap), PEM_ERROR_SUCCESS);
    // The gap takes the third place, servingMnc, and the home texts stay in theirs. Skipping empty
    // values would move "Home" into it.
    EXPECT_EQ(show(gap), "Net|460||Home|460|00|ROAM_OFF");
}

// Every network type and service domain text the modem may report, read
// through AT+ZPAS? and turned into the radio technology and domain bits.
TEST_F(WcdmaNetwork, NetworkTypeTextsMapToRadioTechnology)
{
    const std::pair<const char*, s32> types[] = {
        {"No service", 0}, {"NO_SERVICE", 0}, {"LIMITED_SERVICE", 1}, {"CDMA 1xRTT", 2}, {"CDMA 1xEV-DO", 4},
        {"GSM", 5}, {"EDGE", 6}, {"UMTS", 7}, {"HSPA", 7}, {"HSUPA", 7}, {"LTE", 21}, {"gsm", 8}, {"HSPA+", 8},
    };
    const std::pair<const char*, s32> domains[] = {{"CS_ONLY", 1}, {"PS_ONLY", 2}, {"CS_PS", 3}, {"", 0}};
    // Walks through the types and takes the domains in turn, starting over after the fourth: "GSM"
    // has index 5 and gets 5 % 4 = 1, "PS_ONLY". There are more types than domains, so each domain
    // is used.
    for (std::size_t i = 0; i < std::size(types); ++i) {
        const auto [type, code] = types[i];
        const auto [domain, bits] = domains[i % std::size(domains)];
        modem([&](ModemState& s) {
            s.vendor.network.networkType = type;
            s.vendor.network.serviceDomain = domain;
        });
        _KV_RES_ZPAS_T zpas{};
        ASSERT_EQ(ZPAS_Read(&zpas), PEM_ERROR_SUCCESS) << type;
        EXPECT_STREQ(zpas.networkType, type);
        // The code is taken from the text the executor delivered, not from the table, so reading
        // and mapping are tested as one path.
        EXPECT_EQ(pem::at::vendor::radioInterfaceOfNetworkType(zpas.networkType), code) << type;
        EXPECT_EQ(pem::at::vendor::domainBitsOfServiceDomain(zpas.serviceDomain), bits) << domain;
    }
}

TEST_F(WcdmaNetwork, PreferenceSetsReachTheModem)
{
    EXPECT_EQ(ZSNT_Set(0, 1, 2), PEM_ERROR_SUCCESS);
    EXPECT_EQ(ZDSNT_Set(2), PEM_ERROR_SUCCESS);
    EXPECT_EQ(ZBANDI_Set(3), PEM_ERROR_SUCCESS);
    // Compared before the reads below, which would add lines of their own. The list also fixes the
    // order of the three commands.
    EXPECT_EQ(commands(), (std::vector<std::string>{"AT+ZSNT=0,1,2", "AT+ZDSNT=2", "AT+ZBANDI=3"}));
    s32 mode[3] = {};
    // Reads the values back from the modem: the first three calls must have changed its state, not
    // just sent the right text.
    ASSERT_EQ(ZSNT_Read(&mode[0], &mode[1], &mode[2]), PEM_ERROR_SUCCESS);
    EXPECT_EQ(numbers({mode[0], mode[1], mode[2]}), "0,1,2");
    s32 band = 0;
    ASSERT_EQ(ZBANDI_Read(&band), PEM_ERROR_SUCCESS);
    EXPECT_EQ(band, 3);
    // A value the modem refuses.
    EXPECT_EQ(ZSNT_Set(9, 0, 0), PEM_ERROR_FALSE);
}

// --- LTE ------------------------------------------------------------------------

class LteNetwork : public VendorSimTest {
protected:
    // The family decides which modem the fixture simulates for the tests of this class.
    std::string family() const override { return "lte"; }
};

// The same rule as for the plain reader, now through the command: the number of values in the
// answer decides which fields are filled and what kind is set.
TEST_F(LteNetwork, SignalReadByValueCount)
{
    // The expected texts follow the order of show(): -80 and -10 appear as "0|-10|-80|0|0|0|1",
    // with ecio in front of rscp and the kind last. A fourth value changes nothing.
    const std::pair<std::vector<int>, const char*> shapes[] = {
        {{-75}, "-75|0|0|0|0|0|0"},
        {{-80, -10}, "0|-10|-80|0|0|0|1"},
        {{-95, -11, 13}, "0|0|0|-11|-95|13|2"},
        {{-95, -11, 13, 4}, "0|0|0|-11|-95|13|2"},
    };
    for (const auto& [values, expected] : shapes) {
        modem([&](ModemState& s) { s.vendor.network.lteSignal = values; });
        // Created inside the loop, because the fields that one shape leaves alone would otherwise
        // still hold the numbers of the shape before.
        _KV_RES_ZRSSI_T r{};
        ASSERT_EQ(ZRSSI_LTE_Read(&r), PEM_ERROR_SUCCESS);
        EXPECT_EQ(show(r), expected);
        EXPECT_EQ(lastCommand(), "AT+ZRSSI?");
    }
    // The modem state holds plain integers and cannot produce the blank after the comma, so this
    // answer is given as text.
    answer("+ZRSSI", Form::Read, {"+ZRSSI: -80, -10"});
    _KV_RES_ZRSSI_T blanks{};
    ASSERT_EQ(ZRSSI_LTE_Read(&blanks), PEM_ERROR_SUCCESS);
    EXPECT_EQ(show(blanks), "0|-10|-80|0|0|0|1");
}

TEST_F(LteNetwork, CellInfo)
{
    _KV_RES_ZCELLINFO_T cell{};
    ASSERT_EQ(ZCELLINFO_Read(&cell), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZCELLINFO?");
    EXPECT_EQ(cell.eci, 26524417);
    EXPECT_EQ(cell.pci, 105);
    EXPECT_STREQ(cell.cellText, "460-00");
    EXPECT_EQ(cell.extra, 1);

    // The blank must survive: the text between the quotes is kept as it is and does not end at a
    // space.
    modem([](ModemState& s) { s.vendor.network.cellText = "A B"; });
    _KV_RES_ZCELLINFO_T blank{};
    ASSERT_EQ(ZCELLINFO_Read(&blank), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(blank.cellText, "A B");

    // Without the fourth value extra is 0.
    answer("+ZCELLINFO", Form::Read, {"+ZCELLINFO: 7,8,\"\""});
    _KV_RES_ZCELLINFO_T three{};
    // The preset 99 shows that a missing fourth value is stored as 0 and does not keep what was
    // there.
    three.extra = 99;
    ASSERT_EQ(ZCELLINFO_Read(&three), PEM_ERROR_SUCCESS);
    EXPECT_EQ(three.eci, 7);
    EXPECT_STREQ(three.cellText, "");
    EXPECT_EQ(three.extra, 0);
}

TEST_F(LteNetwork, BandList)
{
    // The call takes a number, but the line carries it as a quoted text.
    ASSERT_EQ(ZPREFBAND_Set(3), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZPREFBAND=\"3\"");
    _KV_RES_ZPREFBAND_T one{};
    ASSERT_EQ(ZPREFBAND_Read(&one), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+ZPREFBAND?");
    EXPECT_EQ(one.count, 1u);
    // The bands are kept as texts, so they are compared with "3" and not with 3.
    EXPECT_STREQ(one.band[0], "3");

    modem([](ModemState& s) { s.vendor.network.prefBands = {"1", "3"}; });
    _KV_RES_ZPREFBAND_T two{};
    ASSERT_EQ(ZPREFBAND_Read(&two), PEM_ERROR_SUCCESS);
    EXPECT_EQ(two.count, 2u);
    EXPECT_STREQ(two.band[1], "3");

    // Ten bands, some with two digits. Index 6 holds "8" because the list jumps from "5" to "7",
    // so position and band number are not the same thing.
    modem([](ModemState& s) { s.vendor.network.prefBands = {"1", "2", "3", "4", "5", "7", "8", "20", "38", "40"}; });
    _KV_RES_ZPREFBAND_T ten{};
    ASSERT_EQ(ZPREFBAND_Read(&ten), PEM_ERROR_SUCCESS);
    EXPECT_EQ(ten.count, 10u);
    EXPECT_STREQ(ten.band[6], "8");

    // Unquoted values read the same.
    answer("+ZPREFBAND", Form::Read, {"+ZPREFBAND: 1,41"});
    _KV_RES_ZPREFBAND_T bare{};
    ASSERT_EQ(ZPREFBAND_Read(&bare), PEM_ERROR_SUCCESS);
    EXPECT_EQ(bare.count, 2u);
    EXPECT_STREQ(bare.band[1], "41");
}

// --- Icera ------------------------------------------------------------------------

class IceraNetwork : public VendorSimTest {
protected:
    std::string family() const override { return "icera"; }
};

TEST_F(IceraNetwork, ModePreference)
{
    // Both outputs start at -1, a value that neither of the two reads is expected to return.
    s32 mode = -1, domain = -1;
    ASSERT_EQ(IPSYS_Read(&mode, &domain), PEM_ERROR_SUCCESS);
    EXPECT_EQ(numbers({mode, domain}), "5,3");
    ASSERT_EQ(IPSYS_Set(1, 3), PEM_ERROR_SUCCESS);
    ASSERT_EQ(IPSYS_Read(&mode, &domain), PEM_ERROR_SUCCESS);
    EXPECT_EQ(numbers({mode, domain}), "1,3");
    // Three lines for three calls, in their order: the set sends both values, and the second read
    // asks the modem again and does not reuse the first answer.
    EXPECT_EQ(commands(), (std::vector<std::string>{"AT%IPSYS?", "AT%IPSYS=1,3", "AT%IPSYS?"}));
}

TEST_F(IceraNetwork, NetworkStateMapsToRadioTechnology)
{
    struct Row {
        const char* technology;
        const char* release;
        s32 code;
    };
    // The code depends on both texts. "3G" or "3g" is enough for 7, "2g" gives 6 with the release
    // "2G-GPRS" and 5 without one, and "4G" ends at the fallback 8.
    const Row rows[] = {
        {"3G", "HSDPA-HSUPA", 7}, {"3G", "R99", 7}, {"3g", "", 7}, {"HSDPA-HSUPA-HSPA+", "", 7},
        {"2G-EDGE", "", 6}, {"2g", "2G-GPRS", 6}, {"2g", "", 5}, {"4G", "", 8},
    };
    for (const Row& r : rows) {
        // Changes just the two radio texts. State and PLMN keep their defaults, which is why the
        // checks below expect 0 and "46000" for each row.
        modem([&](ModemState& s) {
            s.vendor.network.technology = r.technology;
            s.vendor.network.radioRelease = r.release;
        });
        _KV_RES_NWSTATE_T nw{};
        ASSERT_EQ(NWSTATE_Exec(&nw), PEM_ERROR_SUCCESS) << r.technology;
        EXPECT_EQ(lastCommand(), "AT%NWSTATE");
        EXPECT_EQ(nw.state, 0);
        EXPECT_STREQ(nw.plmn, "46000");
        EXPECT_STREQ(nw.technology, r.technology);
        EXPECT_STREQ(nw.radioRelease, r.release);
        // Maps the record that NWSTATE_Exec filled, so a text stored in the wrong field would also
        // show up as a wrong code.
        EXPECT_EQ(pem::at::vendor::radioInterfaceOfNwstate(nw), r.code) << r.technology << " / " << r.release;
    }
}

TEST_F(IceraNetwork, HomeNetworkFirmwareAndPacketContexts)
{
    // Both buffers have the size KV_IHPLMN_TEXT_SIZE. The call gets bare pointers and no length,
    // so callers have to provide buffers of this size.
    char mcc[KV_IHPLMN_TEXT_SIZE] = {}, mnc[KV_IHPLMN_TEXT_SIZE] = {};
    ASSERT_EQ(IHPLMN_Read(mcc, mnc), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT%IHPLMN?");
    EXPECT_STREQ(mcc, "460");
    EXPECT_STREQ(mnc, "00");

    char firmware[KV_VENDOR_IDENTITY_SIZE] = {};
    ASSERT_EQ(IFWR_Exec(firmware), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT%IFWR");
    EXPECT_STREQ(firmware, "PI200_V1.4.2");

    _KV_IPDPACT_PARA_T act{};
    act.value1 = 1;
    act.value2 = 1;
    std::strcpy(act.text1, "user");
    std::strcpy(act.text2, "secret");
    ASSERT_EQ(IPDPACT_Set(&act), PEM_ERROR_SUCCESS);
    // The texts go out without quotes, and the last comma stands for the third text, which is
    // empty but keeps its place.
    EXPECT_EQ(lastCommand(), "AT%IPDPACT=1,1,user,secret,");
    // The answer line of AT%IPDPACT? looks like the context activation
    // notice, so the engine hands it to the notice handler and the final
    // "OK" arrives without data: a failure, the outputs untouched.
    s32 values[2] = {-1, -1};
    EXPECT_EQ(IPDPACT_Read(values), PEM_ERROR_FALSE);
    EXPECT_EQ(lastCommand(), "AT%IPDPACT?");
    EXPECT_EQ(numbers({values[0], values[1]}), "-1,-1");

    _KV_IPDPCFG_PARA_T cfg{};
    cfg.value1 = 1;
    cfg.value2 = 0;
    cfg.value3 = 1;
    std::strcpy(cfg.text1, "cmnet");
    ASSERT_EQ(IPDPCFG_Set(cfg), PEM_ERROR_SUCCESS);
    // A value of 0 is written as "0", while the two unset texts leave nothing but their commas.
    EXPECT_EQ(lastCommand(), "AT%IPDPCFG=1,0,1,cmnet,,");

    // Unquoted texts may not carry a further parameter, a quote or a line end.
    const std::size_t sent = commands().size();
    for (const char* bad : {"a,b", "a;AT+CFUN=0", "a\"b", "a\rb"}) {
        // A copy of the settings that were accepted just before, with text2 as the one difference,
        // so a refusal can come from that text alone.
        _KV_IPDPCFG_PARA_T refused = cfg;
        std::strcpy(refused.text2, bad);
        EXPECT_EQ(IPDPCFG_Set(refused), PEM_ERROR_INVALID_PARAMETER) << bad;
    }
    EXPECT_EQ(IPDPACT_Set(nullptr), PEM_ERROR_INVALID_PARAMETER);
    // The number of sent lines has not grown, so the four bad texts and the missing record were
    // refused before anything went to the modem.
    EXPECT_EQ(commands().size(), sent);
}

} // namespace
