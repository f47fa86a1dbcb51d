/*
 * Paints the cells of the SMS table and its title row, choosing by column number how the value
 * under Qt::DisplayRole is shown. Pictures go through one shared loader that keeps them in Qt's
 * pixmap cache, which the conversation list uses too. Columns without a rule of their own fall
 * back to QItemDelegate.
 */
#include "OvSmsDelegate.h"

#include "OvLanguageTool.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QPixmapCache>

QPixmap OvSmsPainting::cachedPicture(const QString &file)
{
    if (file.isEmpty())
        return {};
    // The cache serves the whole application, so the prefix keeps these entries apart from keys
    // set elsewhere.
    const QString key = QStringLiteral("ovsms:") + file;
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture.load(file);
    // A failed load is not stored, so a file that turns up later is found at a following paint. A
    // stored picture is served without looking at the file again.
    if (!picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}

QString OvSmsDelegate::GetSmsRecordTime(const QModelIndex &index) const
{
    const QDateTime time = index.data(Qt::DisplayRole).toDateTime();
    // An invalid time gives an empty cell.
    return time.isValid() ? QLocale::system().toString(time, QLocale::ShortFormat) : QString();
}

QString OvSmsDelegate::GetSmsRecordIntInfo(const QModelIndex &index) const
{
    return QString::number(index.data(Qt::DisplayRole).toInt());
}

QString OvSmsDelegate::GetSmsRecordQStringInfo(const QModelIndex &index) const
{
    return index.data(Qt::DisplayRole).toString();
}

void OvSmsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    switch (index.column()) {
    case 0: {
        const QPixmap picture = OvSmsPainting::cachedPicture(index.data(Qt::DisplayRole).toString());
        if (!picture.isNull()) {
            const int side = option.rect.height();
            painter->drawPixmap(QRect(option.rect.topLeft(), QSize(side, side)), picture);
        }
        // Returns even without a picture, so the cell stays blank instead of showing the file's
        // path.
        return;
    }
    case 3:
        drawDisplay(painter, option, option.rect, GetSmsRecordTime(index));
        return;
    case 6:
    case 7:
        drawDisplay(painter, option, option.rect, GetSmsRecordIntInfo(index));
        return;
    case 1:
    case 2:
    case 4:
    case 5:
    case 8:
        drawDisplay(painter, option, option.rect, GetSmsRecordQStringInfo(index));
        return;
    default:
        QItemDelegate::paint(painter, option, index);
    }
}

void OvSmsHeaderDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    static const char *const kTitles[] = {"Number", "Name", "Time", "Content", "Status", "Location"};
    const int column = index.column();
    if (column == 0)
        return;
    if (column >= 1 && column <= 6) {
        // Titles start at column 1, hence the - 1: column 3 takes kTitles[2], "Time", and matches
        // the time cells. The entries are wording ids, not the text shown.
        drawDisplay(painter, option, option.rect, OvLanguageTool::GetInstance()->GetWording(QString::fromLatin1(kTitles[column - 1])));
        return;
    }
    QItemDelegate::paint(painter, option, index);
}
