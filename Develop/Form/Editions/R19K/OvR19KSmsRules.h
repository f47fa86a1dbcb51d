#pragma once
// Pure rules of the R19K and Quenta SMS forms: the recipient list, where the hover
// toolbar of a conversation row goes, the line layout and check-box rectangles of a
// picker row, and the web link of an operator's message with the check of its sender.
// No widgets, no I/O.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace OvR19KSmsRules {

// The list in its order without repeats (exact comparison; the first one stays).
QStringList noRepeatNumbers(const QStringList &numbers);
// The numbers of a ";"-separated text (empty parts dropped), without repeats.
QStringList recipientsOf(const QString &text);
// Each number of the text once, each followed by ";".
QString noRepeatNumberString(const QString &text);
// The typed text followed by the picked numbers, as one list without repeats.
QString mergePicked(const QString &typed, const QStringList &picked);

// The lines of a picker row: mobile, office and home, each only when present.
enum class NumberLine { Mobile, Office, Home };
struct PickerLine {
    NumberLine line;
    QString number;
    int top; // offset of the line below the row's top
};
// The present lines of a contact's row map ("3" mobile, "5" office, "4" home) with the
// k-th present line at 24 * k.
QList<PickerLine> pickerLines(const QVariantMap &row);
constexpr int kLineHeight = 24;
// 24 for the name line and 24 per present number.
int pickerRowHeight(const QVariantMap &row);
// The check box of a line of the message picker: the last 24..4 px of the cell, 20 px
// high from the line's top (ends included).
QRect checkBoxRect(const QRect &cell, int lineTop);
// The line of the call picker: the whole cell width, from the cell's top to 20 px
// below the line's top.
QRect callLineRect(const QRect &cell, int lineTop);

// The link of a message marked "//http": from just after the slashes to the first
// blank (or the end); empty when the text holds no mark. Only the first mark counts.
QString webLinkOf(const QString &text);
// Whether the sender is one of the ";"-separated numbers, compared as conversations
// compare numbers (the last matchDigits digits when the sender is longer).
bool isListedSender(const QString &sender, const QString &senders, int matchDigits);

// Where the SMS web window goes on a screen: 200 px left of its right edge and 260 px
// above its bottom, moved in so that the whole window stays on the screen (the window
// is larger than those gaps).
QPoint webWindowPlace(const QRect &screen, const QSize &window);

} // namespace OvR19KSmsRules
