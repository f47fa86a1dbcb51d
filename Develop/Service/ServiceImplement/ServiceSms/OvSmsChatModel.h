#pragma once
// The message store as conversations: one row per correspondent (numbers matched on
// their last PhoneNumMatchBit characters), one per group send, one per message
// without a number. A row shows the first message of its session in the order
// given (the service passes newest first). Rebuilt whole on every load.
//
// Roles: display the row's SmsInfo map, check state its mark, Qt::UserRole + 30
// the number, + 31 the group-send id, + 32 the session's message IDs, + 33 whether
// the row's number has unread messages, + 34 the session's failed sends.
#include "OvSmsEntity.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QList>
#include <QStringList>
#include <QVariantList>

struct OvSmsChatListItem {
    QMap<QString, QVariant> m_Info;
    bool m_Unread = false;
    bool m_Checked = false;
};

struct IndexCount {
    int m_Row = -1;
    QVariantList m_Ids;
    QStringList m_Names;
    int m_SendFailed = 0;
};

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
    void resetChatCheckStatus();

    QVariant getChatNumber(const QModelIndex &index) const;
    QVariant getChatIDVector(const QModelIndex &index) const;
    int getSendFailedCount(const QModelIndex &index) const;
    bool isUnreadChatSession(const QString &number) const;
    QString getNumberMatch(const QString &number) const;
    QString getMutiChatName(const OvSmsEntity &entity) const;
    void addItemToChatSessionList(const OvSmsEntity &entity, QHash<QString, IndexCount> &sessions,
                                  const QString &key);
    void setChatSessionGroupCount(const QHash<QString, IndexCount> &sessions);
    void sortChatSms(SmsInfo field, bool descending);
    void sortChatSmsByName(bool descending);
    void sortChatSmsByTime(bool descending);

    int matchLength() const { return m_MatchLength; }

private:
    const IndexCount *sessionOf(const QModelIndex &index) const;
    // The conversation a number belongs to: the first number of it seen in this load.
    // Numbers longer than the match length join a conversation whose number reaches
    // the same subscriber (as the conversation's own messages are looked up); shorter
    // ones only their equals.
    QString sessionKeyOf(const QString &number);

    int m_MatchLength = 8;
    QList<OvSmsChatListItem> m_Rows;
    QSet<QString> m_UnreadNumbers; // the numbers of the unread messages
    QHash<QString, IndexCount> m_GroupSessions;
    QHash<QString, IndexCount> m_NumberSessions;
    QHash<QString, QString> m_SessionKeys;      // number -> its conversation's number
    QHash<QString, QStringList> m_KeysByTail;   // the conversations' numbers by their tail
    bool m_SingleSelect = false;
    bool m_NeedSort = false;
};
