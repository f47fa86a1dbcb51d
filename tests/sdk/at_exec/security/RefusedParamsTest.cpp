// Texts that may not go into a command line are refused with
// PEM_ERROR_INVALID_PARAMETER before anything reaches the port.
#include "SecurityFixture.h"

#include <string>

#include "pem/PemErrors.h"

namespace pemtest::security {
namespace {

// A code field filled from bytes that may hold NUL or lack a terminator.
AT_PIN_PARA_T rawCodes(std::string first, std::string second = {})
{
    // The struct starts zeroed, so a text shorter than its field ends in NUL, while one that fills
    // the field leaves no terminator at all. Both forms are needed below.
    AT_PIN_PARA_T codes{};
    // The copy goes by size() and not by terminator, so bytes after an embedded NUL get into the
    // field as well. The std::min keeps a long text from running past the field.
    std::memcpy(codes.pin, first.data(), std::min(first.size(), sizeof(codes.pin)));
    std::memcpy(codes.newPin, second.data(), std::min(second.size(), sizeof(codes.newPin)));
    return codes;
}

// Builds a definition for context 1 in which only the three texts vary. An omitted address copies
// zero bytes and stays empty, and every field not set here is zero.
AT_CGDCONT_PARA_T pdp(const std::string& type, const std::string& apn, const std::string& address = {})
{
    AT_CGDCONT_PARA_T c{};
    c.contextId = 1;
    std::memcpy(c.pdpType, type.data(), std::min(type.size(), sizeof(c.pdpType)));
    std::memcpy(c.apn, apn.data(), std::min(apn.size(), sizeof(c.apn)));
    std::memcpy(c.address, address.data(), std::min(address.size(), sizeof(c.address)));
    return c;
}

AT_CHARSET_PARA_T charset(const std::string& name)
{
    AT_CHARSET_PARA_T c{};
    // A 256-character name is clamped to the field, so it can take up every byte and leave no room
    // for a NUL.
    std::memcpy(c.name, name.data(), std::min(name.size(), sizeof(c.name)));
    return c;
}

TEST_F(SecuritySimTest, BadParametersNeverReachThePort)
{
    ASSERT_EQ(CMEE_Set(2), PEM_ERROR_SUCCESS); // one command, so the port is known to work
    // The baseline is taken after the working command above, so start-up traffic and that command
    // do not count as a difference at the end.
    const std::size_t sentBefore = commandCount();
    // The received text is kept beside the count, so that bytes which do not make up a further
    // command would show as well.
    const std::string receivedBefore = sim->received(sim->primaryPort());

    // Each call is stored as a function and runs only in the loop below, under the trace that
    // names its row.
    struct Case {
        const char* what;
        std::function<int()> call;
    };
    // The CLCK query rows capture this by reference. They pass a valid pointer so that the
    // facility is the only bad argument; the row without a status passes null instead.
    s32 status = 0;
    // Literals such as "12\x1A" "34" are split because a hex escape takes every hex digit that
    // follows it, so "\x1A34" would be read as one escape. The row with NUL is split for a like
    // reason, as "\034" is a single octal escape, and it gives the length 5 because construction
    // from a plain literal would stop at the NUL.
    const Case cases[] = {
        {"PIN with CR", [] { return CPIN_Set(rawCodes("12\r34")); }},
        {"PIN with LF", [] { return CPIN_Set(rawCodes("1234\n")); }},
        {"PIN with Ctrl-Z", [] { return CPIN_Set(rawCodes("12\x1A" "34")); }},
        {"PIN with ESC", [] { return CPIN_Set(rawCodes("12\x1B" "34")); }},
        {"PIN with a quote", [] { return CPIN_SetFor(rawCodes("12\"34"), 1); }},
        {"PIN cut by NUL to 2 digits", [] { return CPIN_Set(rawCodes(std::string("12\0" "34", 5))); }},
        {"PIN of 3 digits", [] { return CPIN_Set(rawCodes("123")); }},
        {"PIN of 9 digits", [] { return CPIN_Set(rawCodes("123456789")); }},
        {"PIN field without terminator", [] { return CPIN_Set(rawCodes("1234567890")); }},
        {"PIN with a comma (a second parameter)", [] { return CPIN_Set(rawCodes("1234,1")); }},
        {"empty PIN", [] { return CPIN_Set(rawCodes("")); }},
        {"PUK of 7 digits", [] { return CPIN_Set(rawCodes("1234567", "1234")); }},
        {"PUK with letters", [] { return CPIN_Set(rawCodes("1234567A", "1234")); }},
        {"new PIN with a quote", [] { return CPIN_Set(rawCodes("12345678", "12\"4")); }},
        {"old PIN with a quote", [] { return CPWD_Set(rawCodes("12\"4", "4321")); }},
        {"new PIN missing", [] { return CPWD_Set(rawCodes("1234")); }},
        {"facility with a quote", [&] { return CLCK_Set("S\"", 2, nullptr, 0, &status); }},
        {"facility of three letters", [&] { return CLCK_Set("SCX", 2, nullptr, 0, &status); }},
        {"facility NULL", [&] { return CLCK_Set(nullptr, 2, nullptr, 0, &status); }},
        {"query without status", [] { return CLCK_Set("SC", 2, nullptr, 0, nullptr); }},
        {"lock password with a quote", [] { return CLCK_Set("AO", 1, "00\"0", 0, nullptr); }},
        {"lock password with CR", [] { return CLCK_Set("AO", 1, "0000\r", 0, nullptr); }},
        {"lock password missing", [] { return CLCK_Set("SC", 1, nullptr, 0, nullptr); }},
        {"SC password of 9 digits", [] { return CLCK_Set("SC", 1, "123456789", 0, nullptr); }},
        {"stored PIN with LF", [] { return ZPSWD_Set("1234\n"); }},
        {"stored PIN with a comma", [] { return ZPSWD_Set("1234,5678"); }},
        {"charset with a quote", [] { return CSCS_Set(charset("UCS2\"")); }},
        {"charset with ESC", [] { return CSCS_Set(charset("UCS2\x1B")); }},
        {"charset empty", [] { return CSCS_Set(charset("")); }},
        {"charset without terminator", [] { return CSCS_Set(charset(std::string(256, 'A'))); }},
        {"APN with a quote", [] { auto c = pdp("IP", "cm\"net"); return CGDCONT_Set(&c); }},
        {"APN with CR LF", [] { auto c = pdp("IP", "cmnet\r\nAT+CFUN=0"); return CGDCONT_Set(&c); }},
        {"APN with Ctrl-Z", [] { auto c = pdp("IP", "cmnet\x1A"); return CGDCONT_Set(&c); }},
        {"APN with an empty label", [] { auto c = pdp("IP", "cm..net"); return CGDCONT_Set(&c); }},
        {"APN ending in a dot", [] { auto c = pdp("IP", "cmnet."); return CGDCONT_Set(&c); }},
        {"APN with a blank", [] { auto c = pdp("IP", "cm net"); return CGDCONT_Set(&c); }},
        {"APN with an underscore", [] { auto c = pdp("IP", "cm_net"); return CGDCONT_Set(&c); }},
        {"APN label of 64 characters", [] { auto c = pdp("IP", std::string(64, 'a')); return CGDCONT_Set(&c); }},
        {"APN field without terminator", [] { auto c = pdp("IP", std::string(101, 'a')); return CGDCONT_Set(&c); }},
        {"PDP type with a quote", [] { auto c = pdp("I\"P", "cmnet"); return CGDCONT_Set(&c); }},
        {"PDP type empty", [] { auto c = pdp("", "cmnet"); return CGDCONT_Set(&c); }},
        {"PDP address with a quote", [] { auto c = pdp("IP", "cmnet", "10.0.0.1\""); return CGDCONT_Set(&c); }},
        {"PDP context NULL", [] { return CGDCONT_Set(nullptr); }},
        {"PIN state output NULL", [] { return CPIN_Read(nullptr); }},
        {"own number output NULL", [] { return CNUM_Exec(nullptr, 64); }},
    };
    // EXPECT and not ASSERT is used for the result, so one accepted text does not hide the rows
    // after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), PEM_ERROR_INVALID_PARAMETER);
    }
    // Checked once for the whole table: a row that returned the right code but still wrote to the
    // port is caught here, though not named.
    EXPECT_EQ(commandCount(), sentBefore);
    EXPECT_EQ(sim->received(sim->primaryPort()), receivedBefore);
}

// The counterpart to the refusals above: eight PIN digits pass where nine fail, and an APN label
// of 63 characters passes where 64 fail. The exact command lines show that the texts go out
// unchanged.
TEST_F(SecuritySimTest, AcceptedTextsAtTheirLimits)
{
    const AT_PIN_PARA_T eightDigits = rawCodes("12345678");
    // The simulated SIM is locked with this very PIN, so success means the modem took it, not
    // merely that the parameter check let it through.
    modem([](auto& s) { s.security.sim.pinLock = true; s.security.sim.pin = "12345678"; });
    EXPECT_EQ(CPIN_Set(eightDigits), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CPIN=12345678");

    // Two labels, 63 letters and then "b-2", make 67 characters with the dot. The limit of 63 is
    // therefore per label, and digits and a hyphen are allowed where an underscore is not.
    const std::string apn = std::string(63, 'a') + ".b-2";
    AT_CGDCONT_PARA_T c = pdp("IPV6", apn, "fe80::1");
    EXPECT_EQ(CGDCONT_Set(&c), PEM_ERROR_SUCCESS);
    EXPECT_EQ(lastCommand(), "AT+CGDCONT=1,\"IPV6\",\"" + apn + "\",\"fe80::1\",0,0");

    // Sixteen digits pass the check for "AO", while nine are refused for "SC", so the permitted
    // length depends on the facility. The error here is the verdict on a wrong password, not
    // PEM_ERROR_INVALID_PARAMETER, and the command line below proves that the text was sent.
    EXPECT_EQ(CLCK_Set("AO", 1, "0123456789012345", 0, nullptr), PEM_ERROR_SETTING_CPIN_INCORRECT_PASS);
    EXPECT_EQ(lastCommand(), "AT+CLCK=\"AO\",1,\"0123456789012345\"");
}

} // namespace
} // namespace pemtest::security
