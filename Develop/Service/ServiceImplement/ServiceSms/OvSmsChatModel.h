#pragma once
// The message store as conversations: one row per correspondent (numbers matched on
// their last PhoneNumMatchBit characters), one per group send, one per message
// without a number. A row shows the first message of its session in the order
// given (the service passes newest first). Rebuilt whole on every load, here or
// apart (OvSmsChatContent) and then taken whole.
//
// Roles: display the row's SmsInfo map, check state its mark, Qt::UserRole + 30
// the number, + 31 the group-send id, + 32 the session's message IDs, + 33 whether
// the row's number has unread messages, + 34 the session's failed sends.
#include "OvSmsChatContent.h"
#include "OvSmsEntity.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

class OvSmsChatModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int NumberRole = Qt::UserRole + 30;
    static constexpr int GroupIdRole = Qt::UserRole + 31;
    static constexpr int IdListRole = Qt::UserRole + 32;
    static constexpr int UnreadRole = Qt::UserRole + 33;
    static constexpr int SendFailedRole = Qt::UserRole + 34;

    explicit OvSmsChatModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setUnreadSmsEntityData(const QList<OvSmsEntity> &unread);
    // Rebuilds every row from all chat messages; sorted by the field (3 time,
    // 4 name) only when PublicConfig SmsChatNeedSort is set.
    void setSmsEntityData(const QList<OvSmsEntity> &entities, SmsInfo sortField, bool descending);
    // How this list builds its rows, for a build made apart.
    OvSmsChatRules rules() const { return {m_MatchLength, m_NeedSort}; }
    // Shows rows built apart with rules(), in place of the rows shown.
    void takeContent(OvSmsChatContent content);
    void resetChatCheckStatus();

    QVariant getChatNumber(const QModelIndex &index) const;
    QVariant getChatIDVector(const QModelIndex &index) const;
    int getSendFailedCount(const QModelIndex &index) const;
    bool isUnreadChatSession(const QString &number) const;
    QString getNumberMatch(const QString &number) const;

    int matchLength() const { return m_MatchLength; }

private:
    const IndexCount *sessionOf(const QModelIndex &index) const;

    int m_MatchLength = 8;
    OvSmsChatContent m_Content;
    bool m_SingleSelect = false;
    bool m_NeedSort = false;
};
