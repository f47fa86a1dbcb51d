#pragma once
// Painter of one conversation row: check box and highlight, portrait, a title band
// (name with the message count, and the time) above a content band (draft mark in
// brackets, then the text, bold for an unread conversation).
#include <QDateTime>
#include <QItemDelegate>
#include <QMap>
#include <QVariant>
#include <functional>

class OvSmsChatDelegete : public QItemDelegate {
    Q_OBJECT
public:
    explicit OvSmsChatDelegete(QObject *parent = nullptr) : QItemDelegate(parent) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // "name (count)", the name alone for a draft; the number when there is no name.
    virtual QString getChatTitleInfo(const QMap<QString, QVariant> &info) const;
    // Today and yesterday with the time of day, other days in the date-time style.
    virtual QString getChatLastTime(const QMap<QString, QVariant> &info) const;
    // Height of one band: half the measured row.
    virtual int getTitleHeight(const QStyleOptionViewItem &option, const QMap<QString, QVariant> &info) const;
    virtual void drawSmsContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                                const QMap<QString, QVariant> &info) const;
    virtual void drawChatTitle(QPainter *painter, const QStyleOptionViewItem &option,
                               const QMap<QString, QVariant> &info) const;
    virtual void drawTimeStr(QPainter *painter, const QStyleOptionViewItem &option,
                             const QMap<QString, QVariant> &info) const;
    // Draws the mark of a draft and gives its text width (0 when nothing was drawn).
    virtual int drawDraftSign(QPainter *painter, const QStyleOptionViewItem &option,
                              const QMap<QString, QVariant> &info) const;

    // The clock the time texts count days against (tests fix it).
    void setClock(std::function<QDateTime()> clock) { m_Clock = std::move(clock); }

    static constexpr int kContentLeft = 60;
    static constexpr int kHighlightLeft = 46;

protected:
    void drawCheckBox(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void drawPortrait(QPainter *painter, const QStyleOptionViewItem &option, const QMap<QString, QVariant> &info) const;
    QString getChatGroupContent(const QMap<QString, QVariant> &info) const;
    QSizeF getTextRectSize(const QStyleOptionViewItem &option, const QString &text) const;
    QString getWording(const QString &id) const;

private:
    std::function<QDateTime()> m_Clock = [] { return QDateTime::currentDateTime(); };
};
