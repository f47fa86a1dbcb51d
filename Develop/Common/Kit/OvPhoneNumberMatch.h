#pragma once
// Whether two numbers reach the same subscriber, judged as phone numbers in the
// SIM's home country: "0301234567" and "+49301234567" are one subscriber on a German
// SIM, two numbers that only share their last digits are not. The home country comes
// from the mobile country code at the head of the IMSI; without one, numbers with a
// country code are still compared as such and national ones by their digits.
#include <QString>

namespace OvPhoneNumberMatch {

// Sets the home country from an IMSI (its first three digits); an IMSI that names no
// known country clears it. Safe from any thread.
void setHomeFromImsi(const QString &imsi);
// The two-letter region of the home country, "ZZ" when unknown.
QString homeRegion();
// The region of a mobile country code, "ZZ" when unknown.
QString regionOfMcc(int mcc);

// True when the two numbers are the same subscriber in `region` (a two-letter code;
// empty means the home country). Texts with letters (sender names) and numbers that
// are no phone numbers match only when equal.
bool sameSubscriber(const QString &a, const QString &b, const QString &region = QString());

} // namespace OvPhoneNumberMatch
