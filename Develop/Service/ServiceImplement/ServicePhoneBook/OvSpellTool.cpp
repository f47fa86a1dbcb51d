#include "OvSpellTool.h"

#include <array>
#include <utility>

namespace {

// The first code of each letter's range; the last range ends at 5589.
constexpr std::array<std::pair<int, char>, 23> kRanges{{
    {1601, 'A'}, {1637, 'B'}, {1833, 'C'}, {2078, 'D'}, {2274, 'E'}, {2302, 'F'}, {2433, 'G'}, {2594, 'H'},
    {2787, 'J'}, {3106, 'K'}, {3212, 'L'}, {3472, 'M'}, {3635, 'N'}, {3722, 'O'}, {3730, 'P'}, {3858, 'Q'},
    {4027, 'R'}, {4086, 'S'}, {4390, 'T'}, {4558, 'W'}, {4684, 'X'}, {4925, 'Y'}, {5249, 'Z'},
}};
constexpr int kLastCode = 5589;

// The shared walk: `byteAt(i)` is the byte at i, `keep(i)` appends unit i as it is.
template <class ByteAt, class Keep>
QString Walk(const OvSpellTool &tool, qsizetype size, ByteAt byteAt, Keep keep)
{
    QString spell;
    for (qsizetype i = 0; i < size;) {
        const unsigned lead = byteAt(i);
        if (lead < 0x80) {
            keep(spell, i);
            ++i;
            continue;
        }
        const unsigned next = i + 1 < size ? byteAt(i + 1) : 0;
        if (lead >= 0xA1 && next >= 0xA1) {
            spell += tool.FirstLetter(int(lead - 160) * 100 + int(next - 160));
            i += 2;
        } else {
            ++i; // the lead byte is dropped; the next one is looked at on its own
        }
    }
    return spell;
}

} // namespace

OvSpellTool *OvSpellTool::GetInstance()
{
    static OvSpellTool tool;
    return &tool;
}

QString OvSpellTool::FirstLetter(int code) const
{
    if (code < kRanges.front().first || code > kLastCode)
        return QString();
    char letter = kRanges.front().second;
    for (const auto &[first, l] : kRanges) {
        if (code < first)
            break;
        letter = l;
    }
    return QString(QLatin1Char(letter));
}

QString OvSpellTool::GetSpellCode2(const std::string &bytes) const
{
    return Walk(
        *this, qsizetype(bytes.size()), [&](qsizetype i) { return unsigned(static_cast<unsigned char>(bytes[i])); },
        [&](QString &out, qsizetype i) { out += QLatin1Char(bytes[i]); });
}

QString OvSpellTool::GetSpellCode(const QString &text) const
{
    return Walk(
        *this, text.size(), [&](qsizetype i) { return unsigned(text.at(i).unicode() & 0xFF); },
        [&](QString &out, qsizetype i) { out += text.at(i); });
}
