#pragma once
// The connection service's pure rules: how the two families' states combine for a
// dual-stack profile, the dual-stack outcome, the configuration texts of PDP type and
// authentication, the numbers handed to the modem and the dialler, data-limit units,
// rates, and the name proposed for a new profile. No I/O.
#include "OvConnectionTypes.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace OvConnectRules {

// One state for an IPv4v6 profile from the IPv4 and IPv6 connection states.
DATA_CONNECT_STATE CombineDualStack(int ipv4, int ipv6);
// What the dual-stack dialog is told after a state change.
CONNECT_STATE_IPV4V6 DualStackOutcome(int ipv4, int ipv6);

// "IP" and "" 0, "PPP" 1, "IPV6" 2, "IPV4V6" 3, anything else 0 (case-sensitive).
PDP_Type PdpTypeFromConfig(const QString &text);
// "PAP" 0, "CHAP" 1, "" 3 (none), any other text 2 (both).
AuthType AuthTypeFromConfig(const QString &text);

// The profile's authentication as the modem's profile takes it: bits PAP 1, CHAP 2,
// both 3, none 0.
quint32 ModemAuthentication(AuthType type);
// The profile's authentication in a dial request: 1, 2 and 3 as they are, else 0
// (the adapter turns the value into the SDK's bits).
quint32 DialAuthentication(AuthType type);
// The PDP code of a dial request: IP 0, IPv6 1, PPP 2; -1 for a type never dialled
// as such (IPv4v6 is dialled as two families).
int DialPdpCode(PDP_Type type);

// The limit in bytes (volume: 2^30 per "GB", 2^20 for any other unit) or in
// milliseconds (hours), in wrapping 64-bit arithmetic.
quint64 LimitAmount(bool volume, quint64 limitVolume, quint64 limitHours, const QString &unit);

// Bytes per second as bits per second, computed in 64 bits.
quint64 BitsPerSecond(quint32 bytesPerSecond);

// "myconfig", then "myconfig1", "myconfig2" ...: the first that no name equals.
QString ProposeApnName(const QStringList &names);

// The session's IPv4 address for its log row: the latest reading, or the last one shown
// while it was up when the latest says the link has none (empty, "0.0.0.0").
QString SessionAddress(const QString &latest, const QString &lastShown);

// The text of a state for the service log, e.g. "CONNECT_STATE_CONNECTED"; empty
// outside 1 to 4.
QString StateName(int state);

}  // namespace OvConnectRules
