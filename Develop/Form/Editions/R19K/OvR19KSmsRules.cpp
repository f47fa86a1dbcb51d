// Pure rules of the edition SMS forms (see the header).
#include "OvR19KSmsRules.h"

#include "OvDataTransformTool.h"
#include "OvPhoneNumberMatch.h"

#include <algorithm>

namespace OvR19KSmsRules {

QStringList noRepeatNumbers(const QStringList &numbers)
{
    QStringList out;
    // The result is searched for each number, which keeps the input order but makes the cost grow
    // with the square of the list. "12" and "012" count as different numbers.
    for (const QString &number : numbers)
        if (!out.contains(number))
            out << number;
    return out;
}

QStringList recipientsOf(const QString &text)
{
    // Parts are not trimmed: "1; 1;1" gives "1" and " 1", since the blank makes the second one
    // different.
    return noRepeatNumbers(text.split(QLatin1Char(';'), Qt::SkipEmptyParts));
}

QString noRepeatNumberString(const QString &text)
{
    QString out;
    for (const QString &number : recipientsOf(text))
        out += number + QLatin1Char(';');
    return out;
}

QString mergePicked(const QString &typed, const QStringList &picked)
{
    QString text = typed;
    // Closes the last typed number, which would otherwise run into the first picked one. Typed "1"
    // with picked "2" and "1" becomes "1;2;1;" and then "1;2;".
    if (!text.isEmpty() && !text.endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    for (const QString &number : picked)
        text += number + QLatin1Char(';');
    return noRepeatNumberString(text);
}

QList<PickerLine> pickerLines(const QVariantMap &row)
{
    QList<PickerLine> lines;
    // The table order is the display order, which differs from the order of the keys.
    const struct {
        NumberLine line;
        const char *key;
    } order[] = {{NumberLine::Mobile, "3"}, {NumberLine::Office, "5"}, {NumberLine::Home, "4"}};
    for (const auto &o : order) {
        const QString number = row.value(QLatin1String(o.key)).toString();
        // The top is worked out before the line is added, and slot 0 belongs to the name. With no
        // mobile number, office lands at 24 and home at 48, leaving no gap.
        if (!number.isEmpty())
            lines.append({o.line, number, kLineHeight * int(lines.size() + 1)});
    }
    return lines;
}

int pickerRowHeight(const QVariantMap &row)
{
    return kLineHeight * int(1 + pickerLines(row).size());
}

QRect checkBoxRect(const QRect &cell, int lineTop)
{
    // This is one past the cell's last column, unlike QRect::right(). A cell from 0 with width 200
    // gives x 176 to 196.
    const int right = cell.left() + cell.width();
    return QRect(QPoint(right - 24, cell.top() + lineTop), QPoint(right - 4, cell.top() + lineTop + 20));
}

QRect callLineRect(const QRect &cell, int lineTop)
{
    return QRect(QPoint(cell.left(), cell.top()), QPoint(cell.left() + cell.width() - 1, cell.top() + lineTop + 20));
}

QString webLinkOf(const QString &text)
{
    const int at = text.indexOf(QStringLiteral("//http"));
    if (at < 0)
        return {};
    const int blank = text.indexOf(QLatin1Char(' '), at);
    // Skips the two slashes but keeps "http". In "x //httpabc y" the mark is at 2, the link starts
    // at 4 and the blank is at 11, so 7 characters are taken.
    const int start = at + 2;
    return blank < 0 ? text.mid(start) : text.mid(start, blank - start);
}

bool isListedSender(const QString &sender, const QString &senders, int matchDigits)
{
    if (sender.isEmpty())
        return false;
    QString key;
    // The key and the kind of match depend on the sender alone, so they are worked out once. Each
    // listed number is then compared with the key, exactly for a whole match and through
    // sameSubscriber otherwise.
    const NumberMatchType type = OvDataTransformTool::getNumberMatchType(sender, key, matchDigits);
    for (const QString &listed : senders.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString number = listed.trimmed();
        if (number.isEmpty())
            continue;
        if (type == NUMBER_MATCH_WHOLE ? number == key : OvPhoneNumberMatch::sameSubscriber(number, key))
            return true;
    }
    return false;
}

QPoint webWindowPlace(const QRect &screen, const QSize &window)
{
    constexpr int kRightGap = 200;
    constexpr int kBottomGap = 260;
    // On a 1920 by 1080 screen at (0, 0), a 400 by 300 window gets x = min(1720, 1520) = 1520 and
    // y = min(820, 780) = 780.
    const int x = std::min(screen.x() + screen.width() - kRightGap, screen.right() + 1 - window.width());
    const int y = std::min(screen.y() + screen.height() - kBottomGap, screen.bottom() + 1 - window.height());
    // Applied last, so a window larger than the screen keeps its top left corner visible and runs
    // over at the right or bottom.
    return {std::max(screen.left(), x), std::max(screen.top(), y)};
}

} // namespace OvR19KSmsRules
