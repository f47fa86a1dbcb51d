/*
 * Maps raw modem figures and configuration numbers to what the user sees, by fixed tables and
 * without any stored state. Signal bars come from picking a row by table and service type and then
 * counting the bounds the value reaches. Values outside the known ranges end as zero bars or an
 * empty text, not as an error.
 */
#include "OvNetworkDisplay.h"

#include <array>

namespace OvNetworkDisplay {

namespace {

// Lower bound of bars 1..5 per row; bar 5 runs to the row's top.
struct BarRow {
    std::array<unsigned, 5> from;
    unsigned top;
};

int Bars(const BarRow &row, unsigned value)
{
    // A value above the top counts as no signal, not as full bars: 99 on a row ending at 31 gives
    // 0.
    if (value < row.from[0] || value > row.top)
        return 0;
    int bars = 0;
    // The bounds rise, so the number reached is the bar: 20 on standardLte reaches 11, 14 and 18
    // and gives 3.
    for (unsigned from : row.from) {
        if (value >= from)
            ++bars;
    }
    return bars;
}

const BarRow &RowFor(SignalTable table, int type)
{
    static const BarRow standardLte{{11, 14, 18, 23, 26}, 31};
    static const BarRow standardOther{{3, 7, 10, 13, 16}, 31};
    static const BarRow tsp1Lte{{118, 125, 133, 142, 150}, 199};
    static const BarRow tsp13g{{106, 111, 115, 120, 125}, 199};
    static const BarRow tsp1Other{{4, 6, 9, 12, 14}, 31};
    static const BarRow tsp2Lte{{127, 132, 142, 152, 162}, 199};
    static const BarRow tsp23g{{111, 116, 121, 126, 131}, 199};
    static const BarRow tsp2Other{{4, 7, 9, 12, 14}, 31};
    switch (table) {
    // The same value can differ by table: type 19 with 112 gives 2 bars here (106 and 111 reached)
    // but 1 on Tsp2 (only 111).
    case SignalTable::Tsp1: return type == 1 || type == 21 ? tsp1Lte : type == 19 ? tsp13g : tsp1Other;
    case SignalTable::Tsp2: return type == 1 || type == 21 ? tsp2Lte : type == 19 ? tsp23g : tsp2Other;
    case SignalTable::Standard: break;
    }
    // Type 24 shares the LTE row only in this table; the other two send it to their last row.
    return type == 1 || type == 21 || type == 24 ? standardLte : standardOther;
}

} // namespace

SignalTable SignalTableFor(int configured)
{
    return configured == 1 ? SignalTable::Tsp1 : configured == 2 ? SignalTable::Tsp2 : SignalTable::Standard;
}

int SignalBars(SignalTable table, int serviceType, unsigned value)
{
    return Bars(RowFor(table, serviceType), value);
}

QString RssiText(unsigned value)
{
    if (value > 99)
        return QString();
    // The cast keeps the subtraction signed: 20 gives -73, while 57 to 99 come out positive and
    // are shown as 0.
    const int dbm = 2 * int(value) - 113;
    return QString::number(dbm > 0 ? 0 : dbm) + QStringLiteral("dbm");
}

int RscpEcioLevel(int rscp, int ecio)
{
    // Rows run from best to worst and the first one with both bounds reached wins, so the weaker
    // figure decides: ecio -9 with rscp -90 misses level 5 and gives 4.
    static const struct { int level, ecio, rscp; } rows[] = {
        {5, -8, -91}, {4, -10, -97}, {3, -12, -104}, {2, -15, -111}, {1, -18, -115},
    };
    for (const auto &row : rows) {
        if (ecio >= row.ecio && rscp >= row.rscp)
            return row.level;
    }
    return 0;
}

QString ServiceName(int serviceType)
{
    switch (serviceType) {
    case 0: case 8: return QStringLiteral("No service");
    case 1: return QStringLiteral("Limited");
    case 5: return QStringLiteral("GSM");
    case 6: return QStringLiteral("EDGE");
    case 7: return QStringLiteral("UMTS");
    case 12: return QStringLiteral("GPRS");
    case 13: return QStringLiteral("HSDPA");
    case 14: return QStringLiteral("HSDPA+");
    case 15: return QStringLiteral("HSUPA");
    case 16: return QStringLiteral("HSUPA+");
    case 17: return QStringLiteral("HSPA");
    case 18: return QStringLiteral("HSPA+");
    case 19: return QStringLiteral("3G");
    case 20: return QStringLiteral("2G");
    case 21: return QStringLiteral("LTE");
    case 23: return QStringLiteral("DC-HSPA+");
    case 24: return QStringLiteral("4G");
    case 25: return QStringLiteral("H+");
    case 26: return QStringLiteral("H");
    case 27: return QStringLiteral("3G+");
    default: return QString();
    }
}

QString ServiceGeneration(int serviceType)
{
    switch (serviceType) {
    case 0: case 8: return QStringLiteral("No service");
    case 1: return QStringLiteral("Limited");
    case 5: case 6: case 12: case 20: return QStringLiteral("2G");
    case 7: case 13: case 15: case 17: case 18: case 19: case 23: return QStringLiteral("3G");
    case 14: return QStringLiteral("HSDPA+");
    case 16: return QStringLiteral("HSUPA+");
    case 21: return QStringLiteral("LTE");
    default: return QString();
    }
}

DisplayNames Names(int displayType, int simRule, const QString &spn, const QString &plmn)
{
    DisplayNames names;
    switch (displayType) {
    // Only type 0 leaves the choice to the SIM's rule; 1 to 3 override it, and other values, 4
    // included, leave both names empty. The braces take plmn first, the reverse of the parameter
    // order.
    case 0:
        switch (simRule) {
        case 0: names = {plmn, QString()}; break;
        case 1: names = {QString(), spn}; break;
        case 2: names = {plmn, spn}; break;
        default: break;
        }
        break;
    case 1: names = {plmn, QString()}; break;
    case 2: names = {QString(), spn}; break;
    case 3: names = {plmn, spn}; break;
    default: break;
    }
    // Checked after the choice, so one test per name covers every display type.
    const QString zeroCode = QStringLiteral("00000");
    if (names.plmn == zeroCode)
        names.plmn.clear();
    if (names.spn == zeroCode)
        names.spn.clear();
    return names;
}

} // namespace OvNetworkDisplay
