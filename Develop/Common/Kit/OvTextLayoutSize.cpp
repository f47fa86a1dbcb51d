/*
 * Lays plain text out in a QTextDocument to learn its size, behind a per-thread hash keyed by
 * font, width and text, so threads share nothing and need no lock.
 */
#include "OvTextLayoutSize.h"

#include <QHash>
#include <QTextDocument>

namespace {

// Sizes kept for texts already measured (a few lists' worth), per thread.
constexpr int kKnownSizes = 8192;

} // namespace

QSizeF OvTextLayoutSize::measure(const QFont &font, int width, const QString &text)
{
    thread_local QHash<QString, QSizeF> known;
    const QString key = font.key() + QLatin1Char('\n') + QString::number(width) + QLatin1Char('\n') + text;
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    QTextDocument document;
    document.setDefaultFont(font);
    document.setPlainText(text);
    if (width > 0)
        document.setTextWidth(width);
    const QSizeF size = document.size();
    // The whole hash is emptied at 8192 entries; texts still on show are then measured once more.
    if (known.size() >= kKnownSizes)
        known.clear();
    known.insert(key, size);
    return size;
}
