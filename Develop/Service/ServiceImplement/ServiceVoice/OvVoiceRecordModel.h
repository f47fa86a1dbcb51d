#pragma once
// The call log as a table: name, number, start time, duration and ID of each row,
// with roles for the picture paths and raw values, sorted by a column's text.
#include "OvVoiceEntity.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class OvVoiceRecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        PortraitRole = 66,
        TypeIconRole = 67,
        NameRole = 68,
        NumberRole = 69,
        StartTimeRole = 70,
        DurationRole = 72,
    };
    explicit OvVoiceRecordModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void AddCallLogToTree() {}
    QVariant getDisplayCallData(int row, int column) const;
    static QString getColumnString(const OvVoiceEntity &entity, int column);
    void setVoiceRecordEntityListData(const QList<OvVoiceEntity> &list);
    // The number of columns follows the labels; views are not told.
    void setHeaderItemForChangeLanguage(const QStringList &labels);
    // Stable: rows with equal texts keep their order.
    void sortCallRecordByColumn(int column, Qt::SortOrder order);

private:
    QVector<OvVoiceEntity> m_Rows;
    QStringList m_Headers;
};
