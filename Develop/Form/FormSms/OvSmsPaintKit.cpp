// What the SMS painters share (see the header).
#include "OvSmsPaintKit.h"

#include "OvConfigValue.h"

#include <QStringList>

// A part that is not a number reads as 0, so "255,x,0" gives pure red. A number outside 0 to 255
// still fills the optional, but with an invalid QColor.
std::optional<QColor> OvSmsPaintKit::rgbSetting(const QString &key)
{
    const QStringList parts = OvConfig::text({QStringLiteral("SMSConfig"), key}).split(QLatin1Char(','));
    if (parts.size() != 3)
        return std::nullopt;
    return QColor(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(), parts[2].trimmed().toInt(), 255);
}

int OvSmsPaintKit::textWidth(const QString &text, const QFontMetrics &metrics)
{
    int width = 0;
    for (const QChar c : text)
        width += metrics.horizontalAdvance(c);
    return width;
}
