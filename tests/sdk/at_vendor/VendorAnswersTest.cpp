// The pure readers of the vendor answers and the network type texts.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "Public/LogRedact.h"
#include "at/vendor/RadioTechnology.h"
#include "at/vendor/VendorAnswers.h"

namespace {

using namespace pem::at::vendor;

// The number of values picks the layout: one value is kind 0 and goes to rssi, two are kind 1
// (rscp, then ecio), three are kind 2 (rsrp, lteSecond, sinr). A fourth value is dropped and the
// answer still counts as kind 2.
TEST(VendorAnswers, LteSignalByValueCount)
{
    struct Row {
        const char* data;
        // The expected numbers stand in this order, not in the order of the answer: "-80,-10" has
        // rscp first, yet its row reads ecio -10, then rscp -80.
        s32 kind, rssi, ecio, rscp, rsrp, second, sinr;
    };
    const Row rows[] = {
        {"-75", 0, -75, 0, 0, 0, 0, 0},
        {"-80,-10", 1, 0, -10, -80, 0, 0, 0},
        {"-80, -10", 1, 0, -10, -80, 0, 0, 0},
        {"-95,-11,13", 2, 0, 0, 0, -95, -11, 13},
        {"-95,  -11, 13", 2, 0, 0, 0, -95, -11, 13},
        {"-95,-11,13,7", 2, 0, 0, 0, -95, -11, 13},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        // A new zeroed record per row: the fields that a layout does not use must still be 0 after
        // the read, and nothing carries over from the row before.
        _KV_RES_ZRSSI_T out{};
        ASSERT_TRUE(readZrssiLteAnswer(r.data, out));
        EXPECT_EQ(out.kind, r.kind);
        EXPECT_EQ(out.rssi, r.rssi);
        EXPECT_EQ(out.ecio, r.ecio);
        EXPECT_EQ(out.rscp, r.rscp);
        EXPECT_EQ(out.rsrp, r.rsrp);
        EXPECT_EQ(out.lteSecond, r.second);
        EXPECT_EQ(out.sinr, r.sinr);
    }
}

// Every reader refuses a broken answer as a whole: nothing of it reaches the record.
TEST(VendorAnswers, MalformedAnswersLeaveTheRecordAlone)
{
    // "-75,-10" is refused here, while readZrssiLteAnswer takes two values: this form needs three.
    // The last text has a first number too large for an s32.
    const char* zrssi[] = {"", "-75,-10", "-75,x,-80", "-75,,-80", "99999999999,1,2"};
    for (const char* data : zrssi) {
        _KV_RES_ZRSSI_T out{};
        // The preset 7 shows that a refused answer does not clear the record either; with a zeroed
        // kind, a reset would go unnoticed.
        out.kind = 7;
        EXPECT_FALSE(readZrssiAnswer(data, out)) << data;
        EXPECT_EQ(out.rssi, 0);
        EXPECT_EQ(out.kind, 7);
    }
    const char* lte[] = {"", ",", "-80,", "a,b,c", "-95,-11,"};
    for (const char* data : lte) {
        _KV_RES_ZRSSI_T out{};
        EXPECT_FALSE(readZrssiLteAnswer(data, out)) << data;
        EXPECT_EQ(out.kind, 0);
    }
    // The texts must be complete: six of them without the roaming status are refused, and so is an
    // answer starting ",,," that gives the home name alone.
    const char* zdon[] = {"\"A\",\"460\"", ",,,\"Home\"", "\"A\",\"460\",\"00\",\"B\",\"460\",\"00\""};
    for (const char* data : zdon) {
        _KV_RES_ZDON_T out{};
        EXPECT_FALSE(readZdonAnswer(data, out)) << data;
        EXPECT_STREQ(out.servingName, "");
        EXPECT_STREQ(out.homeName, "");
    }
    // Both refused calls share this record, so the one check at the end covers what either of them
    // might have left behind.
    _KV_RES_ZPAS_T zpas{};
    EXPECT_FALSE(readZpasAnswer("\"UMTS\"", zpas));
    EXPECT_FALSE(readZpasAnswer(std::string(70, 'L') + ",\"CS_PS\"", zpas));
    EXPECT_STREQ(zpas.networkType, "");
    _KV_RES_ZPREFBAND_T bands{};
    EXPECT_FALSE(readZprefbandAnswer("", bands));
    // The first value is good and a later one is too long. The count must still be 0, so a good
    // start does not get counted before the rest has been judged.
    EXPECT_FALSE(readZprefbandAnswer("1,," + std::string(40, '3'), bands));
    EXPECT_EQ(bands.count, 0u);
}

TEST(VendorAnswers, TextsKeepBlanksAndEmptyValues)
{
    _KV_RES_ZCELLINFO_T cell{};
    ASSERT_TRUE(readZcellinfoAnswer("26524417,105,\"LTE B3\",1", cell));
    EXPECT_EQ(cell.eci, 26524417);
    EXPECT_EQ(cell.pci, 105);
    EXPECT_STREQ(cell.cellText, "LTE B3");
    EXPECT_EQ(cell.extra, 1);
    _KV_RES_ZCELLINFO_T empty{};
    ASSERT_TRUE(readZcellinfoAnswer("1,2,\"\"", empty));
    EXPECT_STREQ(empty.cellText, "");
    EXPECT_EQ(empty.extra, 0);
    // "twelve chars" has 12 characters and needs a 13th byte for the terminator, so the answer is
    // refused rather than cut short.
    EXPECT_FALSE(readZcellinfoAnswer("1,2,\"twelve chars\",0", empty)); // does not fit 12 bytes
    EXPECT_FALSE(readZcellinfoAnswer("1,2,\"x\",y", empty));

    _KV_RES_ZDON_T zdon{};
    // The empty third text keeps its place: servingMnc becomes "" and "Home Net" still lands in
    // homeName, not one field earlier.
    ASSERT_TRUE(readZdonAnswer("\"My Net\",\"460\",\"\",\"Home Net\",\"460\",\"01\",\"ROAM_ON\"", zdon));
    EXPECT_STREQ(zdon.servingName, "My Net");
    EXPECT_STREQ(zdon.servingMnc, "");
    EXPECT_STREQ(zdon.homeName, "Home Net");
    EXPECT_STREQ(zdon.roamStatus, "ROAM_ON");

    // Every text of %NWSTATE comes back restored, not only the PLMN.
    _KV_RES_NWSTATE_T nw{};
    ASSERT_TRUE(readNwstateAnswer("1,\"46000\",\"\",\"3G HSPA\"", nw));
    EXPECT_EQ(nw.state, 1);
    EXPECT_STREQ(nw.plmn, "46000");
    EXPECT_STREQ(nw.technology, "");
    EXPECT_STREQ(nw.radioRelease, "3G HSPA");
}

// The leading text gives the state: SIM PIN 1, SIM PUK 2, others here 0. The counters come in
// reverse order: firstCounter is the fourth value and secondCounter the third, so "SIM
// PUK,10,10,0,10,3" gives 0 and 10.
TEST(VendorAnswers, CdmaPinState)
{
    struct Row {
        const char* data;
        s32 state, first, second;
    };
    const Row rows[] = {
        {"SIM PIN,3,10,3,10,3", 1, 3, 10},
        {"SIM PUK,10,10,0,10,3", 2, 0, 10},
        {"READY,,10,3,10,3", 0, 3, 10},
        {"\"SIM PIN\",,10,2", 0, 2, 10}, // quoted texts do not count
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.data);
        CdmaPinAnswer out;
        ASSERT_TRUE(readCdmaPinAnswer(r.data, out));
        EXPECT_EQ(out.state, r.state);
        EXPECT_EQ(out.firstCounter, r.first);
        EXPECT_EQ(out.secondCounter, r.second);
    }
    CdmaPinAnswer out;
    // The fourth value must be there and hold a number. The second may be empty, as the READY row
    // above shows.
    EXPECT_FALSE(readCdmaPinAnswer("SIM PIN,3,10", out));
    EXPECT_FALSE(readCdmaPinAnswer("SIM PIN,3,,", out));
}

// The comparison is exact and minds the case: "GSM" is 5 but "gsm" falls to 8, the code for texts
// that are not known, the empty one included.
TEST(RadioTechnology, NetworkTypeTexts)
{
    const std::pair<const char*, s32> rows[] = {
        {"No service", 0}, {"NO_SERVICE", 0}, {"LIMITED_SERVICE", 1}, {"CDMA 1xRTT", 2},
        {"CDMA 1xEV-DO", 4}, {"GSM", 5}, {"EDGE", 6}, {"UMTS", 7}, {"HSPA", 7}, {"HSUPA", 7},
        {"LTE", 21}, {"gsm", 8}, {"HSDPA", 8}, {"", 8},
    };
    for (const auto& [text, code] : rows) EXPECT_EQ(radioInterfaceOfNetworkType(text), code) << text;

    // The codes are bits: 1 for CS and 2 for PS, so "CS_PS" is 1 + 2 = 3. Unknown texts and other
    // spellings give 0.
    const std::pair<const char*, s32> domains[] = {
        {"CS_ONLY", 1}, {"PS_ONLY", 2}, {"CS_PS", 3}, {"", 0}, {"cs_ps", 0}};
    for (const auto& [text, bits] : domains) EXPECT_EQ(domainBitsOfServiceDomain(text), bits) << text;
}

TEST(RadioTechnology, IceraNetworkState)
{
    struct Row {
        const char* technology;
        const char* release;
        s32 code;
    };
    // Both texts count together. "2g" is 7 with "R99", 6 with "2G-EDGE" and 5 with an empty
    // release, while "3G" stays 7 even with "2G-EDGE". Case matters as well: "2G" with an empty
    // release is 8.
    const Row rows[] = {
        {"2g", "R99", 7},
        {"", "HSDPA-HSUPA", 7}, {"", "3G-HSDPA", 7}, {"", "3G-HSUPA", 7}, {"", "3G-HSDPA-HSUPA", 7},
        {"", "HSDPA-HSUPA-HSPA", 7}, {"", "HSDPA-HSUPA-HSPA+", 7},
        {"3g", "", 7}, {"3G", "2G-EDGE", 7}, {"3G-HSDPA", "", 7}, {"3G-HSUPA", "", 7},
        {"3G-HSDPA-HSUPA", "", 7}, {"HSDPA-HSUPA-HSPA", "", 7}, {"HSDPA-HSUPA-HSPA+", "", 7},
        {"2g", "2G-GPRS", 6}, {"2g", "2G-EDGE", 6}, {"2G-GPRS", "", 6}, {"2G-EDGE", "", 6},
        {"2g", "", 5}, {"2G", "", 8}, {"4G", "LTE", 8},
    };
    for (const Row& r : rows) {
        _KV_RES_NWSTATE_T state{};
        // strcpy does not check the size of the field, so a text added to the table must fit the
        // record with its terminator.
        std::strcpy(state.technology, r.technology);
        std::strcpy(state.radioRelease, r.release);
        EXPECT_EQ(radioInterfaceOfNwstate(state), r.code) << r.technology << " / " << r.release;
    }
}

// The codes these executors send never reach the port log in clear.
TEST(VendorSecrets, UnlockAndPinCodesAreMaskedInTheTrafficLog)
{
    // One "***" replaces everything between "=" and the line end, so a line with two codes looks
    // the same as a line with one. The query form carries no value and stays as it is.
    EXPECT_EQ(pem::log::maskModemSecrets("AT+ZNCK=\"12345678\"\r"), "AT+ZNCK=***\r");
    EXPECT_EQ(pem::log::maskModemSecrets("AT^CPIN=\"12345678\",\"4321\"\r"), "AT^CPIN=***\r");
    EXPECT_EQ(pem::log::maskModemSecrets("AT+ZNCK?\r"), "AT+ZNCK?\r");
}

// Arbitrary bytes never crash a reader (each is bounded by the data's length).
TEST(VendorAnswers, ArbitraryBytes)
{
    // The fixed seed, used without a library distribution, gives the same inputs on each run, so a
    // failing round can be repeated.
    std::mt19937 random(7);
    // Digits, separators, quotes and letters of the real answers let some inputs get past the
    // first checks; the two high bytes are negative where char is signed.
    const std::string alphabet = "0123456789,\" -;:^SIMPUKabc\xFD\xFE\t";
    for (int round = 0; round < 2000; ++round) {
        std::string data(random() % 1500, ' ');
        for (char& c : data) c = alphabet[random() % alphabet.size()];
        _KV_RES_ZRSSI_T zrssi{};
        _KV_RES_ZCELLINFO_T cell{};
        _KV_RES_ZDON_T zdon{};
        _KV_RES_ZPREFBAND_T bands{};
        _KV_RES_NWSTATE_T nw{};
        CdmaPinAnswer pin;
        char word[16];
        // The results are ignored on purpose: random data may be taken or refused. What counts is
        // that the readers return and that the limits below hold.
        readZrssiLteAnswer(data, zrssi);
        readZcellinfoAnswer(data, cell);
        readZdonAnswer(data, zdon);
        readZprefbandAnswer(data, bands);
        readNwstateAnswer(data, nw);
        readCdmaPinAnswer(data, pin);
        readFirstWord(data, word, sizeof(word));
        EXPECT_LE(bands.count, 100u);
        // A length below the field size means that the terminator lies inside the field.
        EXPECT_LT(strnlen(cell.cellText, sizeof(cell.cellText)), sizeof(cell.cellText));
    }
}

} // namespace
