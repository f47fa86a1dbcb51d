// The phone-number module: compares two numbers with the phone-number library, as
// phone numbers of one region. Plain C strings in and out, so the module needs no Qt.
#include "OvPhoneMatchModule.h"

#include <phonenumbers/phonenumberutil.h>

#include <string>

namespace {

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

bool isMatch(PhoneNumberUtil::MatchType match)
{
    return match == PhoneNumberUtil::EXACT_MATCH || match == PhoneNumberUtil::NSN_MATCH;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int pemPhoneSameSubscriber(const char *a, const char *b,
                                                                              const char *region)
{
    const PhoneNumberUtil &util = *PhoneNumberUtil::GetInstance();
    const std::string first(a);
    const std::string second(b);
    PhoneNumber one;
    PhoneNumber two;
    if (util.Parse(first, region, &one) == PhoneNumberUtil::NO_PARSING_ERROR &&
        util.Parse(second, region, &two) == PhoneNumberUtil::NO_PARSING_ERROR)
        return isMatch(util.IsNumberMatch(one, two)) ? 1 : 0;
    // No home country known and a national number: the library compares what it can.
    return isMatch(util.IsNumberMatchWithTwoStrings(first, second)) ? 1 : 0;
}
