#pragma once
// Paints one SMS per row as a two-line card: who it is from or to and the time above,
// the text on one line below. With a search key the first match in the heading or
// the text is drawn in red and the text around it is cut with "..." so the match
// stays visible. Everything comes from the row's SMS info map and the settings at
// each paint; the key is the only state.
#include <QDateTime>
#include <QFontMetrics>
#include <QItemDelegate>

class OvSmsRecordListDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit OvSmsRecordListDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    QString searchKey() const { return m_SearchKey; }

    // The time text of a row: today or yesterday with the short time, else the date style.
    QString getRecordTime(const QDateTime &time) const;
    // The wording id of the heading's label.
    static QString getIsSendSms(const QMap<QString, QVariant> &map);
    // The message text on one line: white space runs made one blank, cut at a NUL.
    static QString oneLineContent(const QString &text);
    bool searchKeyValidateNumber() const;

    // Cutting rules; widths are measured with the metrics given.
    QString getPostStrDisplayContent(const QString &text, int limit, const QFontMetrics &fm) const;
    QString getPreStrDisplayContent(const QString &text, int limit, const QFontMetrics &fm) const;
    QString getDisplayStrWithWidth(const QString &text, int limit, const QFontMetrics &fm) const;
    QString getDisplayContent(const QString &text, int limit, const QFontMetrics &fm) const;
    QString getSearchDisplayContent(const QString &text, int width, const QFontMetrics &fm) const;
    QString getSearckKeyMorethanMaxWidth(const QString &pre, const QString &post, const QString &key, int width,
                                         const QFontMetrics &fm) const;
    // The colour of the unmatched parts of a highlighted line.
    static QColor getSearchContentColor();

public slots:
    void slotSetSearchKey(QString searchKey);

protected:
    void drawNumberOrNameRect(QPainter *painter, const QStyleOptionViewItem &option, const QMap<QString, QVariant> &map) const;
    void drawContentRect(QPainter *painter, const QStyleOptionViewItem &option, const QMap<QString, QVariant> &map) const;
    void drawTimeRect(QPainter *painter, const QStyleOptionViewItem &option, const QMap<QString, QVariant> &map) const;
    void drawSearchLine(QPainter *painter, const QString &text, const QRect &rect) const;

private:
    QString m_SearchKey;
};
