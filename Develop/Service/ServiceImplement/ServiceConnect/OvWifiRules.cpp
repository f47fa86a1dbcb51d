/*
 * Turns the connector's packed access-point records into Qt values, and maps a signal and a
 * configured text to plain numbers. ReadApList takes numbers through numberAt and texts through
 * textAt at the fixed offsets below, then sorts the result. No state is kept between calls.
 */
#include "OvWifiRules.h"

#include "Interface/IConnectors.h"

#include <algorithm>
#include <cstring>

namespace OvWifiRules {

namespace {

// Layout of one entry's packed bytes: u16, four i32, name[128], text[64], ssid[128].
constexpr std::size_t kAuthAt = 2, kParamAt = 6, kValue2At = 10, kValue3At = 14, kNameAt = 18, kTextAt = 146,
                      kSsidAt = 210, kSsidSize = 128, kNameSize = 128, kTextSize = 64;
static_assert(kSsidAt + kSsidSize == sizeof(kiv_APEntry::data));

// Copies bytes instead of casting the pointer, because the i32 fields start at offsets such as 2
// and 6, which are not 4-byte aligned.
template <class T> T numberAt(const uint8_t *data, std::size_t at)
{
    T value{};
    std::memcpy(&value, data + at, sizeof value);
    return value;
}

QString textAt(const uint8_t *data, std::size_t at, std::size_t size)
{
    const char *text = reinterpret_cast<const char *>(data + at);
    // The bound matters when a text fills its field without a NUL: a full 64-byte text yields 64
    // bytes and stops there.
    return QString::fromUtf8(text, qsizetype(::strnlen(text, size)));
}

}  // namespace

QVector<WifiAPInfo> ReadApList(const kiv_APList &list)
{
    QVector<WifiAPInfo> out;
    // A count above the array's capacity is cut to it; zero or a negative count gives an empty
    // list.
    const int count = std::min<int>(list.count, int(std::size(list.entries)));
    for (int i = 0; i < count; ++i) {
        const uint8_t *d = list.entries[i].data;
        WifiAPInfo ap;
        ap.value0 = numberAt<quint16>(d, 0);
        ap.authType = numberAt<qint32>(d, kAuthAt);
        ap.apParam = numberAt<qint32>(d, kParamAt);
        ap.value2 = numberAt<qint32>(d, kValue2At);
        ap.value3 = numberAt<qint32>(d, kValue3At);
        ap.name = textAt(d, kNameAt, kNameSize);
        ap.text = textAt(d, kTextAt, kTextSize);
        ap.ssid = textAt(d, kSsidAt, kSsidSize);
        ap.signal = qint32(list.entries[i].signalLevel);
        out.append(ap);
    }
    // Stable, so entries of equal signal keep the record's order.
    std::stable_sort(out.begin(), out.end(), [](const WifiAPInfo &a, const WifiAPInfo &b) { return a.signal > b.signal; });
    return out;
}

int SignalLevel(int signal)
{
    // Tested from the top down, so each test needs only its lower bound: 61 gives 5, 60 gives 4,
    // 10 gives 0.
    if (signal > 60)
        return 5;
    if (signal >= 46)
        return 4;
    if (signal >= 38)
        return 3;
    if (signal >= 21)
        return 2;
    if (signal >= 11)
        return 1;
    return 0;
}

int ScanCircle(const QString &text)
{
    bool ok = false;
    const int ms = text.trimmed().toInt(&ok);
    // Empty, non-numeric or overflowing text leaves ok false; "3000" gives 3000, "-5" gives 10000.
    return ok && ms > 0 ? ms : 10000;
}

}  // namespace OvWifiRules
