// Which numbers are one subscriber: judged in the SIM's country, never by a shared tail.
#include "OvPhoneNumberMatch.h"

#include <gtest/gtest.h>

namespace {

TEST(PhoneNumberMatch, SameSubscriberInTheHomeCountry)
{
    const struct {
        const char *region;
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        // National and international forms of one number.
        {"DE", "0301234567", "+49301234567", true},
        {"DE", "0049301234567", "+49301234567", true},
        {"DE", "030 123-4567", "+49 30 1234567", true},
        {"CZ", "601234567", "+420601234567", true},
        {"CZ", "00420601234567", "601234567", true},
        // Same last eight digits, other subscribers.
        {"DE", "0301234567", "+420601234567", false},
        {"DE", "+4917012345678", "+4915112345678", false},
        {"DE", "01701234567", "+431701234567", false},
        // A national number means another country abroad.
        {"CZ", "0301234567", "+49301234567", false},
        // Short codes and service codes match only themselves.
        {"DE", "112", "112", true},
        {"DE", "112", "110", false},
        {"DE", "*100#", "*100#", true},
        {"DE", "*100#", "100", false},
        // Sender names are compared as they stand.
        {"DE", "MyBank", "MyBank", true},
        {"DE", "MyBank", "MYBANK", false},
        {"DE", "", "+49301234567", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(OvPhoneNumberMatch::sameSubscriber(c.a, c.b, c.region), c.same) << c.region << ' ' << c.a << " ~ " << c.b;
        EXPECT_EQ(OvPhoneNumberMatch::sameSubscriber(c.b, c.a, c.region), c.same) << c.region << ' ' << c.b << " ~ " << c.a;
    }
}

TEST(PhoneNumberMatch, HomeCountryFromTheImsi)
{
    const struct {
        const char *imsi;
        const char *region;
    } cases[] = {
        {"262011234567890", "DE"}, {"230021234567890", "CZ"}, {"460001234567890", "CN"},
        {"310150123456789", "US"}, {"001011234567890", "ZZ"}, {"", "ZZ"}, {"2x", "ZZ"},
    };
    for (const auto &c : cases) {
        OvPhoneNumberMatch::setHomeFromImsi(c.imsi);
        EXPECT_EQ(OvPhoneNumberMatch::homeRegion(), c.region) << c.imsi;
    }
    // The home country is what an empty region means.
    OvPhoneNumberMatch::setHomeFromImsi("262011234567890");
    EXPECT_TRUE(OvPhoneNumberMatch::sameSubscriber("0301234567", "+49301234567"));
    OvPhoneNumberMatch::setHomeFromImsi("230021234567890");
    EXPECT_FALSE(OvPhoneNumberMatch::sameSubscriber("0301234567", "+49301234567"));
    OvPhoneNumberMatch::setHomeFromImsi({});
}

} // namespace
