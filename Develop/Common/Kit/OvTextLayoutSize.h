#pragma once
// The size a plain text takes when a text document lays it out at a font and width,
// for list painters that ask every row's height at each layout: a text measured once
// at a font and width is not laid out again.
#include <QFont>
#include <QSizeF>
#include <QString>

namespace OvTextLayoutSize {

// The laid-out size; the text wraps at `width` when it is above 0, not at all otherwise.
QSizeF measure(const QFont &font, int width, const QString &text);

} // namespace OvTextLayoutSize
