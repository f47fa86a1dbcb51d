/*
 * Copies the sheet in one pass. A blank or comment is only remembered when met; flushBlank decides
 * about it at the next character kept, when both neighbours are known. Quoted texts and url(...)
 * are copied whole, so blanks and comment marks inside them survive.
 */
#include "OvStyleSheetText.h"

namespace {

bool dropsBlankBefore(QChar c)
{
    return c == u'{' || c == u'}' || c == u';' || c == u',';
}

bool dropsBlankAfter(QChar c)
{
    return dropsBlankBefore(c) || c == u':';
}

} // namespace

namespace OvStyleSheetText {

QString Compact(const QString &sheet)
{
    QString out;
    out.reserve(sheet.size());
    bool blank = false; // blanks (or a comment) seen since the last character written
    const auto flushBlank = [&](QChar next) {
        // "A { color : red ; }" becomes "A{color :red;}". Blanks at the start fail the isEmpty
        // test, and those at the end are never flushed.
        if (blank && !out.isEmpty() && !dropsBlankAfter(out.back()) && !dropsBlankBefore(next))
            out += u' ';
        blank = false;
    };
    const qsizetype n = sheet.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sheet.at(i);
        if (c.isSpace()) {
            blank = true;
            ++i;
        } else if (c == u'/' && i + 1 < n && sheet.at(i + 1) == u'*') {
            const qsizetype end = sheet.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            blank = true; // a comment separates as a blank does
        } else if (c == u'"' || c == u'\'') {
            flushBlank(c);
            // To the closing quote; an escaped one does not close.
            qsizetype j = i + 1;
            while (j < n && sheet.at(j) != c)
                j += sheet.at(j) == u'\\' ? 2 : 1;
            // An unclosed quote leaves j at n, and a final backslash steps it to n + 1; either way
            // the rest of the sheet is taken.
            j = qMin(j + 1, n);
            out += QStringView(sheet).mid(i, j - i);
            i = j;
        } else if (sheet.mid(i, 4).compare(QLatin1String("url("), Qt::CaseInsensitive) == 0) {
            flushBlank(c);
            const qsizetype close = sheet.indexOf(u')', i);
            const qsizetype j = close < 0 ? n : close + 1;
            out += QStringView(sheet).mid(i, j - i);
            i = j;
        } else {
            flushBlank(c);
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace OvStyleSheetText
