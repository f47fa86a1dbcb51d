#pragma once
// The call log as the call pages show it: one row per number (its newest call and
// how many calls it has) and one row per call of one number. Each row is a record
// map (OvVoiceEntity::toVoiceCallInfoMap) with a check flag under the check-state
// role, kept as a bool.
#include "OvVoiceEntity.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

struct OvVoiceRecordNumberItem {
    QVariantMap m_Map;
    bool m_Checked = false;
};
using OvVoiceRecordNumberListItem = OvVoiceRecordNumberItem;
using OvVoiceRecordNumberViewItem = OvVoiceRecordNumberItem;

// The rows and their check flags; what both call-log models share.
class OvVoiceRecordMapModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Display: the record map; check state: the check flag as a bool.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Sets the check flag (check-state role); always announces the row and answers true.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // One key of a row's map (tests and painters); invalid outside the rows.
    QVariant valueAt(int row, const QString &key) const;

protected:
    QList<OvVoiceRecordNumberItem> m_Items;
};

class OvVoiceRecordNumberListModel : public OvVoiceRecordMapModel {
    Q_OBJECT
public:
    // One number's group: its row, the IDs of all its calls and its first name.
    struct OneNumberRecords {
        int m_Row = -1;
        QVariantList m_RecordIds;
        QString m_Name;
    };

    explicit OvVoiceRecordNumberListModel(QObject *parent = nullptr);

    // The last match-width characters of a longer number, else the number itself.
    QString getNumberMatch(const QString &number) const;
    void addItemToRecordNumberList(const OvVoiceEntity &entity, const QString &key);
    void setOneNumberItemCount();
    // Rebuilds the rows from calls given newest first: one row per match key, in
    // the order each key first occurs, showing that first call.
    void setVoiceRecordNumberListData(const QList<OvVoiceEntity> &list);
    // The IDs of all calls of a row's group (the history page deletes them).
    QVariantList recordIdsOfRow(int row) const;

private:
    int m_MatchWidth;
    QHash<QString, OneNumberRecords> m_Groups;
};

class OvVoiceRecordNumberViewModel : public OvVoiceRecordMapModel {
    Q_OBJECT
public:
    using OvVoiceRecordMapModel::OvVoiceRecordMapModel;
    void setVoiceRecordNumberViewData(const QList<OvVoiceEntity> &list);
};
