#pragma once
// Paints a conversation's messages as chat bubbles: sent messages light blue on the
// right with the tail to the right, received ones light grey on the left, each with a
// title line, a status line under the bubble (sending, failed with a resend link, or
// the time) and a check box at the row's right edge. Clicks are the form's business.
#include <QItemDelegate>
#include <QPainterPath>

class OvSmsChatSessionDelegate : public QItemDelegate {
    Q_OBJECT
public:
    explicit OvSmsChatSessionDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    using Row = QMap<QString, QVariant>;
    // Geometry of a row, for the form's hit tests and the tests.
    QString getChatSmsContent(const Row &row) const;
    QSizeF getTextSize(const QString &text, const QStyleOptionViewItem &option) const;
    QRect getSmsTextRect(const QStyleOptionViewItem &option, const Row &row) const;
    QRect getTextBubbleRect(const QRect &textRect) const;
    QRect getSmsStatusRect(const QStyleOptionViewItem &option, const Row &row) const;
    QRect getFailedSmsRepeatRect(const QStyleOptionViewItem &option, const Row &row) const;
    QPainterPath getPathForSendSms(const QRect &bubble) const;
    QPainterPath getPathForReceivedSms(const QRect &bubble) const;

public slots:
    void slotUpdateSendingPic(QString strFileName);

protected:
    void drawChatSendBubble(QPainter *painter, const QStyleOptionViewItem &option, const Row &row) const;
    void drawChatRevBubble(QPainter *painter, const QStyleOptionViewItem &option, const Row &row) const;
    void drawSentFailedSmsStatusText(QPainter *painter, const QStyleOptionViewItem &option, const Row &row) const;
    void drawSmsStatusText(QPainter *painter, const QStyleOptionViewItem &option, const Row &row) const;
    void drawCheckbox(QPainter *painter, const QStyleOptionViewItem &option, bool checked) const;

private:
    QString getBubbleTitle(const Row &row) const;
    QString groupTitle(const Row &row, const QString &party) const;
    QTextOption getBubbleTextOption(const QStyleOptionViewItem &option) const;
    void drawBubble(QPainter *painter, const QPainterPath &path, const QRect &bubble, const QColor &colour) const;
    int getRowContOfDrawContent(const Row &row, const QStyleOptionViewItem &option) const;

    QString m_SendingPicFile;
    int m_ChatWidth = 400;
    int m_RowWidth = 479;
    int m_Spacing = 10;
};
