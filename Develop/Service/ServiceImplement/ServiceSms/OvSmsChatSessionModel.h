#pragma once
// One conversation: the messages with one number (group id 0) or of one group
// send, oldest first, plus its drafts, which only stand in for the conversation's
// number, name and group id when it has no messages. Check marks and show-detail
// flags are kept by message ID, so marks survive a reload of the same messages.
//
// Roles: display the row's SmsInfo map, check state its mark, Qt::UserRole + 10
// the number, + 11 the display name, + 12 the group id, + 13 every row's number,
// + 14 the row's message ID (-1 outside the rows), + 15 its show-detail flag.
#include "OvSmsEntity.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVector>

class OvSmsChatSessionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int NumberRole = Qt::UserRole + 10;
    static constexpr int NameRole = Qt::UserRole + 11;
    static constexpr int GroupIdRole = Qt::UserRole + 12;
    static constexpr int NumberListRole = Qt::UserRole + 13;
    static constexpr int SmsIdRole = Qt::UserRole + 14;
    static constexpr int ShowDetailRole = Qt::UserRole + 15;

    explicit OvSmsChatSessionModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Check marks (check state role) and show-detail flags; in single-select mode
    // every mark is cleared first. Always true.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setSmsEntityData(QList<OvSmsEntity> &entities, bool clearCheckStates);
    void setDraftEntityData(QList<OvSmsEntity> &drafts);
    void clearSmsCheckStateBySmsID(int smsId);
    void resetChatSessionCheckStatus();
    const QList<int> &getSmsIdsInSession() const { return m_SmsIds; }

private:
    bool inRange(int row) const { return row >= 0 && row < m_SmsEntities.size(); }
    // The rows, or the drafts when there are no rows.
    const QList<OvSmsEntity> *conversationSource() const;
    QVariant getDataForDisplay(int row) const;
    QVariant getCheckState(int row) const;
    QVariant getChatNumber() const;
    QString getChatName(const QStringList &names) const;
    QStringList getGroupNameList() const;
    QVariant getChatGroupId() const;
    QStringList getGroupNumberList() const;
    int getChatSessionSmsID(int row) const;
    QVariant getShowDetailState(int row) const;

    QList<OvSmsEntity> m_SmsEntities;
    QList<OvSmsEntity> m_DraftEntities;
    QList<int> m_SmsIds;
    QHash<int, bool> m_CheckStates;
    QHash<int, bool> m_ShowDetailStates;
    bool m_SingleSelect = false;
};
