/*
 * Maps states, configuration texts and units to the values used elsewhere in the connection
 * service. Each result depends on the arguments alone, so calls need no order and no lock. An
 * authentication text becomes an AuthType first, and that is then turned into either the modem's
 * number or the dialler's, which are different scales.
 */
#include "OvConnectRules.h"

namespace OvConnectRules {

// IPv4 leads, and IPv6 decides where IPv4 is down or going down: disconnecting with connecting
// gives connecting. An unknown IPv4 value reads as disconnected, while an IPv6 value passed on is
// cast unchecked.
DATA_CONNECT_STATE CombineDualStack(int ipv4, int ipv6)
{
    switch (ipv4) {
    case CONNECT_STATE_CONNECTED: return CONNECT_STATE_CONNECTED;
    case CONNECT_STATE_DISCONNECTED: return DATA_CONNECT_STATE(ipv6);
    case CONNECT_STATE_CONNECTING:
        return ipv6 == CONNECT_STATE_CONNECTED ? CONNECT_STATE_CONNECTED : CONNECT_STATE_CONNECTING;
    case CONNECT_STATE_DISCONNECTING:
        return ipv6 == CONNECT_STATE_DISCONNECTED ? CONNECT_STATE_DISCONNECTING : DATA_CONNECT_STATE(ipv6);
    default: return CONNECT_STATE_DISCONNECTED;
    }
}

CONNECT_STATE_IPV4V6 DualStackOutcome(int ipv4, int ipv6)
{
    // IPv6 must be fully disconnected for this answer; while it is still connecting the outcome is
    // OTHER.
    if (ipv4 == CONNECT_STATE_CONNECTED && ipv6 == CONNECT_STATE_DISCONNECTED)
        return CONNECT_STATE_IPV4V6_V4_ONLY;
    if (ipv6 != CONNECT_STATE_CONNECTED)
        return CONNECT_STATE_IPV4V6_OTHER;
    if (ipv4 == CONNECT_STATE_DISCONNECTED)
        return CONNECT_STATE_IPV4V6_V6_ONLY;
    return ipv4 == CONNECT_STATE_CONNECTED ? CONNECT_STATE_IPV4V6_BOTH : CONNECT_STATE_IPV4V6_OTHER;
}

PDP_Type PdpTypeFromConfig(const QString &text)
{
    if (text == QLatin1String("IPV6"))
        return PDP_Type_IPV6;
    if (text == QLatin1String("IPV4V6"))
        return PDP_Type_IPV4V6;
    if (text == QLatin1String("PPP"))
        return PDP_Type_PPP;
    return PDP_Type_IP;
}

AuthType AuthTypeFromConfig(const QString &text)
{
    if (text == QLatin1String("PAP"))
        return AuthType_PAP;
    if (text == QLatin1String("CHAP"))
        return AuthType_CHAP;
    return text.isEmpty() ? AuthType_NONE : AuthType_PAP_CHAP;
}

quint32 ModemAuthentication(AuthType type)
{
    switch (type) {
    case AuthType_PAP: return 1;
    case AuthType_CHAP: return 2;
    case AuthType_PAP_CHAP: return 3;
    default: return 0;
    }
}

quint32 DialAuthentication(AuthType type)
{
    // These are the enum's own numbers, not the bits of ModemAuthentication: CHAP is 1 here and 2
    // there.
    const quint32 value = quint32(type);
    return value >= 1 && value <= 3 ? value : 0;
}

int DialPdpCode(PDP_Type type)
{
    // PPP and IPv6 are 1 and 2 in PDP_Type but 2 and 1 here, so a cast cannot replace this switch.
    switch (type) {
    case PDP_Type_IP: return 0;
    case PDP_Type_IPV6: return 1;
    case PDP_Type_PPP: return 2;
    default: return -1;
    }
}

quint64 LimitAmount(bool volume, quint64 limitVolume, quint64 limitHours, const QString &unit)
{
    // 2 with "GB" gives 2147483648 bytes, 2 with another unit 2097152; 3 hours give 10800000 ms.
    if (volume)
        return limitVolume << (unit == QLatin1String("GB") ? 30 : 20);
    return limitHours * 3600000ULL;
}

quint64 BitsPerSecond(quint32 bytesPerSecond)
{
    // Widened before multiplying: 600000000 bytes per second make 4800000000 bits, more than 32
    // bits hold.
    return quint64(bytesPerSecond) * 8U;
}

QString ProposeApnName(const QStringList &names)
{
    const QString base = QStringLiteral("myconfig");
    if (!names.contains(base))
        return base;
    // Takes the first gap: with "myconfig" and "myconfig2" in use the answer is "myconfig1". The
    // list is finite, so a free number is found.
    for (qsizetype n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!names.contains(candidate))
            return candidate;
    }
}

QString StateName(int state)
{
    switch (state) {
    case CONNECT_STATE_DISCONNECTED: return QStringLiteral("CONNECT_STATE_DISCONNECTED");
    case CONNECT_STATE_CONNECTED: return QStringLiteral("CONNECT_STATE_CONNECTED");
    case CONNECT_STATE_CONNECTING: return QStringLiteral("CONNECT_STATE_CONNECTING");
    case CONNECT_STATE_DISCONNECTING: return QStringLiteral("CONNECT_STATE_DISCONNECTING");
    default: return QString();
    }
}

QString SessionAddress(const QString &latest, const QString &lastShown)
{
    // Blanks are trimmed for the test only; the chosen address is returned as it came.
    const auto unset = [](const QString &address) {
        return address.trimmed().isEmpty() || address.trimmed() == QLatin1String("0.0.0.0");
    };
    if (!unset(latest))
        return latest;
    return unset(lastShown) ? QString() : lastShown;
}

}  // namespace OvConnectRules
