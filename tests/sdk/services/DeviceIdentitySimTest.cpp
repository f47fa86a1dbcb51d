// Identity texts, SIM files, power and modes through the device management
// service against the simulated modem.
#include <cstring>
#include <string>

#include "ServiceFixture.h"

namespace {

using namespace pemtest::services;

// The tests below compare against these values literally, so a change here needs the same change
// there. Texts they expect but this profile doesn't set, such as the model, serial number and
// ICCID, come from elsewhere in the simulator.
constexpr const char* kProfile = "[identity]\n"
                                 "imei = 356938035643809\n"
                                 "hardware = PM100A\n"
                                 "[subscriber]\n"
                                 "imsi = 460001234567890\n"
                                 "[sim]\n"
                                 "own_number = +8613800000001\n";

// Each test starts with the device already opened and started on an unlocked SIM. The modem has to
// run before the open, and a fatal failure in SetUp keeps the test body from running at all.
class DeviceIdentityTest : public ServiceSimTest {
protected:
    void SetUp() override
    {
        startModem(kProfile);
        ASSERT_EQ(openAndStart(), PEM_ERROR_SUCCESS);
    }
};

// A caller's buffer of size + 1 bytes, filled with 'x' to see what is written.
struct Out {
    // The largest size the tests pass with this buffer is 40, so a full text and its terminator
    // take at most 41 of the 64 bytes.
    char bytes[64];
    Out() { std::memset(bytes, 'x', sizeof bytes); }
    // The first byte is enough: any copied text starts there, and even an empty one would put its
    // terminator there.
    bool untouched() const { return bytes[0] == 'x'; }
};

TEST_F(DeviceIdentityTest, TextIsCopiedOnlyWhenItFitsTheSize)
{
    Out fits;
    // The size counts characters without the terminator: 15 digits fit a size of 15, and the
    // terminator goes into a sixteenth byte.
    EXPECT_EQ(KVS_GetIMEI(15, fits.bytes), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(fits.bytes, "356938035643809");
    Out small;
    // One character short, and nothing is written, not even a cut text. The IMEI reports this as
    // PEM_ERROR_FALSE, while the ICCID below has a code of its own for it; callers see that
    // difference.
    EXPECT_EQ(KVS_GetIMEI(14, small.bytes), PEM_ERROR_FALSE);
    EXPECT_TRUE(small.untouched());
    EXPECT_EQ(KVS_GetIMEI(15, nullptr), PEM_ERROR_INVALID_PARAMETER);

    Out iccid;
    EXPECT_EQ(KVS_GetICCID(20, iccid.bytes), PEM_ERROR_SUCCESS);
    EXPECT_STREQ(iccid.bytes, "98680021436587092143");
    // Twenty characters fill bytes 0 to 19 and the terminator byte 20, so byte 21 is the first one
    // that must keep its filling.
    EXPECT_EQ(iccid.bytes[21], 'x');
    Out shortIccid;
    EXPECT_EQ(KVS_GetICCID(19, shortIccid.bytes), PEM_ERROR_STRING_SIZE_TOO_SMALL);
    EXPECT_TRUE(shortIccid.untouched());
    // The last number is the length to read in bytes. Each byte comes back as two hexadecimal
    // characters, so 10 bytes give the 20 characters of the ICCID.
    EXPECT_EQ(sim->commands().back(), "AT+CRSM=176,12258,0,0,10,");
}

// The SIM's status words must say the file was read, and the data must be
// an ICCID: the twenty nibbles in the SIM's order ("98..."), digits and F
// filling. Anything else fails as an unanswered read does.
TEST_F(DeviceIdentityTest, IccidReadMustHoldAnIccid)
{
    // The text is compared only in rows that succeed. Among the refused rows, one holds 18
    // characters, one holds 24, and the last has 20 digits but begins with "89", which is not the
    // SIM's order. Status 145 is accepted beside 144.
    const struct {
        const char* answer;
        int result;
        const char* text;
    } cases[] = {
        {"+CRSM: 144,0,\"98680021436587092143\"", PEM_ERROR_SUCCESS, "98680021436587092143"},
        {"+CRSM: 144,0,986800214365870921F3", PEM_ERROR_SUCCESS, "986800214365870921F3"},
        {"+CRSM: 145,22,\"98680021436587092143\"", PEM_ERROR_SUCCESS, "98680021436587092143"},
        // Regression: data with status words of a failure was taken as the ICCID.
        {"+CRSM: 148,4,\"98680021436587092143\"", PEM_ERROR_FALSE, ""},
        {"+CRSM: 106,130,\"98680021436587092143\"", PEM_ERROR_FALSE, ""},
        {"+CRSM: 103,0,\"98680021436587092143\"", PEM_ERROR_FALSE, ""},
        // Nibbles no ICCID holds, or a longer read.
        {"+CRSM: 144,0,\"986800214365870921A3\"", PEM_ERROR_FALSE, ""},
        {"+CRSM: 144,0,\"98680021436587092143FFFF\"", PEM_ERROR_FALSE, ""},
        {"+CRSM: 148,4", PEM_ERROR_FALSE, ""},
        {"+CRSM: 144,0,\"\"", PEM_ERROR_FALSE, ""},
        {"+CRSM: 144,0,\"ERROR\"", PEM_ERROR_FALSE, ""},
        {"+CRSM: 144,0,\"9868002143658709214G\"", PEM_ERROR_FALSE, ""},
        {"+CRSM: 144,0,\"986800214365870921\"", PEM_ERROR_FALSE, ""},
        {"+CRSM: 144,0,\"89860012345678901234\"", PEM_ERROR_FALSE, ""},
    };
    for (const auto& c : cases) {
        // The capture copies only a pointer, which stays valid because it points to a string
        // literal. The Set form is the one that matches, as the read is sent as AT+CRSM=... with
        // arguments.
        sim->setHandler("+CRSM", modemsim::Form::Set, [answer = c.answer](modemsim::ModemState&, const modemsim::Request&) {
            return modemsim::Reply::ok({answer});
        });
        Out iccid;
        // Size 40 has room even for the 24-character row, so a refusal here comes from the content
        // and not from the buffer's size.
        EXPECT_EQ(KVS_GetICCID(40, iccid.bytes), c.result) << c.answer;
        if (c.result == PEM_ERROR_SUCCESS) {
            EXPECT_STREQ(iccid.bytes, c.text) << c.answer;
        } else {
            EXPECT_TRUE(iccid.untouched()) << c.answer;
        }
    }
}

// An IMEI answer is the IMEI's digits alone; anything else (no digit, a
// masked or placeholder text, a letter) holds no IMEI.
TEST_F(DeviceIdentityTest, ImeiReadMustBeDigits)
{
    // Digits alone are not enough: a single "0" is refused, while 14 digits pass. In
    // "356938035643809,0" the part from the comma on does not count against the answer.
    const struct {
        const char* answer;
        int result;
    } cases[] = {
        {"+CGSN: \"356938035643809\"", PEM_ERROR_SUCCESS},
        {"356938035643809,0", PEM_ERROR_SUCCESS},
        {"+CGSN: ", PEM_ERROR_FALSE},
        {"\"\"", PEM_ERROR_FALSE},
        {"Not available", PEM_ERROR_FALSE},
        {"35693803564380X", PEM_ERROR_FALSE},
        {"356938******809", PEM_ERROR_FALSE},
        {"IMEI 356938035643809", PEM_ERROR_FALSE},
        {"0", PEM_ERROR_FALSE},
        {"35693803564380", PEM_ERROR_SUCCESS}, // without its check digit
    };
    for (const auto& c : cases) {
        // The simulator's thread keeps the handler: it holds the answer, not the test's stack.
        sim->setHandler("+CGSN", modemsim::Form::Execute, [answer = c.answer](modemsim::ModemState&, const modemsim::Request&) {
            return modemsim::Reply::ok({answer});
        });
        Out imei;
        EXPECT_EQ(KVS_GetIMEI(40, imei.bytes), c.result) << c.answer;
        if (c.result == PEM_ERROR_SUCCESS) {
            // Accepted rows give 14 or 15 digits, so only the 14 they share are compared; the
            // fifteenth is not checked here.
            EXPECT_EQ(std::string(imei.bytes).substr(0, 14), "35693803564380") << c.answer;
        }
    }
}

// The same rule for the IMSI: its digits, with or without the prefix and
// quotes some modems keep.
TEST_F(DeviceIdentityTest, ImsiReadMustBeDigits)
{
    // The upper bound is 15 digits: "4600012345678901" has 16 and is refused, though it holds
    // nothing but digits.
    const struct {
        const char* answer;
        int result;
    } cases[] = {
        {"460001234567890", PEM_ERROR_SUCCESS},
        {"+CIMI: 460001234567890", PEM_ERROR_SUCCESS},
        {"\"460001234567890\"", PEM_ERROR_SUCCESS},
        {"46000123456789A", PEM_ERROR_FALSE},
        {"SIM not inserted", PEM_ERROR_FALSE},
        {"", PEM_ERROR_FALSE},
        {"4600012345678901", PEM_ERROR_FALSE},
    };
    for (const auto& c : cases) {
        sim->setHandler("+CIMI", modemsim::Form::Execute, [answer = c.answer](modemsim::ModemState&, const modemsim::Request&) {
            return modemsim::Reply::ok({answer});
        });
        Out imsi;
        EXPECT_EQ(KVS_GetIMSI(40, imsi.bytes), c.result) << c.answer;
        if (c.result == PEM_ERROR_SUCCESS) {
            // All three accepted spellings must come out as the same bare digits, without prefix
            // or quotes.
            EXPECT_STREQ(imsi.bytes, "460001234567890") << c.answer;
        }
    }
}

// One pointer type serves the whole table because these getters share the signature of size and
// buffer. A getter with other parameters needs a test of its own.
struct TextCase {
    const char* name;
    int (*get)(u8, char*);
    const char* command;
    const char* text;
};

TEST_F(DeviceIdentityTest, EachTextComesFromItsCommand)
{
    const TextCase cases[] = {
        {"manufacturer", KVS_GetManufacturer, "AT+CGMI", "PEM Mobile"},
        {"model", KVS_GetModelID, "AT+CGMM", "PM100"},
        {"firmware", KVS_GetFirmwareRevision, "AT+CGMR", "PM100_V1.0.0B01"},
        {"hardware", KVS_GetHardwareRevision, "AT+ZPCB?", "PM100A"},
        {"serial", KVS_GetSerialNumber, "AT+ZMSN?", "SN0123456789"},
        {"imsi", KVS_GetIMSI, "AT+CIMI", "460001234567890"},
        {"own number", KVS_GetVoiceNumber, "AT+CNUM", "+8613800000001"},
    };
    for (const TextCase& c : cases) {
        char text[256] = {};
        EXPECT_EQ(c.get(255, text), PEM_ERROR_SUCCESS) << c.name;
        EXPECT_STREQ(text, c.text) << c.name;
        // Each row has a different command, so a getter that answered without asking the modem
        // would leave the previous row's command last and fail here.
        EXPECT_EQ(sim->commands().back(), c.command) << c.name;
    }
}

TEST_F(DeviceIdentityTest, SimReadsWaitForThePin)
{
    // Only the SDK's own PIN flag is cleared; the simulated SIM stays unlocked. The refusals below
    // are therefore the service's decision, and the unchanged command count shows that it asked
    // the modem nothing.
    KVS_SetPinReady(0);
    const size_t sent = sim->commands().size();
    char text[256] = {};
    EXPECT_EQ(KVS_GetIMSI(255, text), PEM_ERROR_SIM_NOT_READY);
    EXPECT_EQ(KVS_GetICCID(255, text), PEM_ERROR_SIM_NOT_READY);
    EXPECT_EQ(sim->commands().size(), sent);
    KVS_CloseDevice();
    EXPECT_EQ(KVS_GetManufacturer(255, text), PEM_ERROR_DEVICE_NOT_OPENED);
}

TEST_F(DeviceIdentityTest, SimAccessPassesThroughToTheCallersRecord)
{
    // The caller supplies the room for the answer: 17 bytes read become 2 * 17 = 34 hexadecimal
    // characters plus a terminator, added behind the record. The alignas is needed because raw
    // bytes are then used as the record. A larger p3 needs a larger storage.
    alignas(_AT_CRSM_RES_T) unsigned char storage[sizeof(_AT_CRSM_RES_T) + 2 * 17 + 1] = {};
    auto& result = *reinterpret_cast<_AT_CRSM_RES_T*>(storage);
    _AT_CRSM_PARA_T request{};
    request.command = 176;
    request.fileId = 28486; // EF SPN
    request.p3 = 17;
    request.pResult = &result;
    EXPECT_EQ(KVS_GetSPNInfo(request), PEM_ERROR_SUCCESS);
    EXPECT_EQ(result.sw1, 144);
    EXPECT_EQ(result.sw2, 0);
    // The text is handed over raw, 34 characters for 17 bytes, with the FF filling still in it;
    // nothing is decoded or trimmed.
    EXPECT_STREQ(result.response, "0050454D2054656C65636F6DFFFFFFFFFF");
    request.pResult = nullptr;
    EXPECT_EQ(KVS_GetSPNInfo(request), PEM_ERROR_INVALID_PARAMETER);
}

// The start in SetUp leaves the ladder at PIN ready. Power 4 takes it down to opened, and mode 5
// brings it back only as far as online, not to PIN ready.
TEST_F(DeviceIdentityTest, PowerAndOperationModeMoveTheOnlineLevel)
{
    EXPECT_EQ(KVS_SetPower(4), PEM_ERROR_SUCCESS);
    s32 power = -1;
    EXPECT_EQ(KVS_GetPower(&power), PEM_ERROR_SUCCESS);
    EXPECT_EQ(power, 4);
    EXPECT_EQ(_KVS_GetKvsState(), static_cast<u32>(KVS_STATE_DEVICE_OPENED));

    EXPECT_EQ(KVS_SetOperationMode(5), PEM_ERROR_SUCCESS);
    EXPECT_EQ(_KVS_GetKvsState(), static_cast<u32>(KVS_STATE_DEVICE_ONLINE));
    s32 mode = -1;
    EXPECT_EQ(KVS_GetOperationMode(&mode), PEM_ERROR_SUCCESS);
    EXPECT_EQ(mode, 5);
    EXPECT_EQ(KVS_GetOperationMode(nullptr), PEM_ERROR_INVALID_PARAMETER);
}

TEST_F(DeviceIdentityTest, DownloadModeAndResetCommand)
{
    EXPECT_EQ(KVS_SetSMSPPDownloadMode(1), PEM_ERROR_SUCCESS);
    // Starts at -1 so that a getter which succeeds without writing its output is noticed.
    s32 mode = -1;
    EXPECT_EQ(KVS_GetSMSPPDownloadMode(&mode), PEM_ERROR_SUCCESS);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(KVS_SetZRSDL(), PEM_ERROR_SUCCESS);
    EXPECT_EQ(sim->commands().back(), "AT+ZRSDL");
}

} // namespace
