#pragma once
// The phonebook's pure rules: the name filter every stored name passes, the 19
// fields of a contact line in an export file, and how a contact is cut to the SIM
// book's limits and split into SIM entries.
#include "OvContactRecord.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace OvPbContactRules {

// ";" becomes ".", "<" becomes "{", ">" becomes "}": the characters the SIM and the
// export lines must not hold in a name.
QString filterName(QString name);

// The fields of a contact line.
constexpr int kLineFieldCount = 19;
// Name, numbers, e-mail, group name, two empty fields, the other texts, an empty
// picture field; TABs and line feeds inside a field are escaped so the line keeps
// its columns and every text comes back unchanged.
QStringList lineOf(const OvContactRecord &contact, const QString &groupName);
// The contact of a line of exactly kLineFieldCount fields (names filtered); the
// group, store, place and picture fields as numbers (0 when no number).
OvContactRecord contactOfLine(const QStringList &fields);

// The SIM book's limits (0: no such field).
struct SimLimits {
    int name = 0;
    int mobile = 0;
    int office = 0;
    int home = 0;
    int email = 0;
};
using CodedLength = std::function<int(const QString &)>;

// The text without its last characters until its coded length fits; a limit of 0
// or less leaves it whole.
QString trimmedTextInSim(QString text, int limit, const CodedLength &length);
// The contact cut to the limits (names by coded length, numbers by characters;
// office and home fall back to the mobile limit when the SIM has no such field).
OvContactRecord trimmedForSim(const OvContactRecord &contact, const SimLimits &limits, const CodedLength &length);
// The SIM entries that hold the contact: one with what the SIM's fields take, then
// one of the same name for each number the SIM has no field for.
QVector<OvContactRecord> simEntriesOf(const OvContactRecord &contact, const SimLimits &limits);

} // namespace OvPbContactRules
