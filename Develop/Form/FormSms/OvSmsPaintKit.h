#pragma once
// What the SMS list and bubble painters share: colours of the SMSConfig section and
// text widths summed character by character.
#include <QColor>
#include <QFontMetrics>
#include <QString>

#include <optional>

namespace OvSmsPaintKit {

// "r,g,b" of OvConfig.xml section SMSConfig as an opaque colour; any other value
// (empty, two or four parts) gives none.
std::optional<QColor> rgbSetting(const QString &key);

// The sum of the advance widths of the characters, one at a time.
int textWidth(const QString &text, const QFontMetrics &metrics);

} // namespace OvSmsPaintKit
