#pragma once
// Pure rules of the network display: signal bars from the raw signal value, the RSSI
// text, the RSCP/Ec-Io level, the service type's text and the choice of the network
// and provider names to show.
#include <QString>

namespace OvNetworkDisplay {

// Which bar table a modem uses (PublicConfig/TypeOfTspModemForCsqToSignalStrengthValue).
enum class SignalTable { Standard = 0, Tsp1 = 1, Tsp2 = 2 };
SignalTable SignalTableFor(int configured);

// Bars 0-5 of a raw signal value on a service type.
int SignalBars(SignalTable table, int serviceType, unsigned value);
// "<d>dbm" with d = 2v - 113 (0 when positive); empty above 99.
QString RssiText(unsigned value);
// Level 0-5 from RSCP and Ec/Io, the raw values.
int RscpEcioLevel(int rscp, int ecio);
// The text of a service type; empty for unknown types.
QString ServiceName(int serviceType);
// "2G", "3G", "LTE"... of a service type, as the status bar groups them.
QString ServiceGeneration(int serviceType);

struct DisplayNames {
    QString plmn;
    QString spn;
};
// The names to show for a configured display type (0-4) and the SIM's rule (0-2).
// A name "00000" is shown empty.
DisplayNames Names(int displayType, int simRule, const QString &spn, const QString &plmn);

} // namespace OvNetworkDisplay
