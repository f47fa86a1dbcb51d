#pragma once
// Record layouts of the configuration files and the row reading of one record.
#include <QDomElement>
#include <QStringList>

namespace OvConfigRecords {

inline const QString ApnTag = QStringLiteral("NetworkConfig");
inline const QString UssdTag = QStringLiteral("DefaultUSSDConfig");
inline const QString OperatorCodeAttribute = QStringLiteral("MCCMNC");

// The 21 fields of a default APN profile, in row order.
const QStringList &ApnFields();
// The 7 fields of an operator-matched APN profile, in row order.
const QStringList &MatchedApnFields();
// The 6 fields of a default USSD command, in row order.
const QStringList &UssdFields();

// The texts of the record's field elements in the given order; missing ones are "".
QStringList Row(const QDomElement &record, const QStringList &fields);

} // namespace OvConfigRecords
