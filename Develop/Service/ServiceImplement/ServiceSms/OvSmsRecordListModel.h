#pragma once
// A one-column list of messages (the SIM list, search results): each cell's display
// value is the message's record-list field map (SmsInfo keys, key 4 the stored
// name). Rows stay in the order given; changes are announced with a model reset.
#include "OvSmsEntity.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QVector>

class OvSmsRecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit OvSmsRecordListModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QMap<QString, QVariant> getSmsRecordListInfoMap(const OvSmsEntity &entity) const
    {
        return entity.toSmsInfoMapForRecordList();
    }
    void setSmsEntityData(QList<OvSmsEntity> &entities);
    void setSmsEntityData(const QMap<int, OvSmsEntity> &entities);

private:
    QVector<OvSmsEntity> m_Rows;
};
