#pragma once
// The table model of the connection log: one row per finished connection, in ID
// order. The connection read-bean owns it and hands it the rows it loads; the model
// owns the row objects it holds.
#include "OvConnectRecord.h"
#include "OvDbItemBase.h"

#include <QAbstractTableModel>
#include <QMap>
#include <QVector>

class OvConnectLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnProfile, ColumnConnectTime, ColumnDuration, ColumnReceived, ColumnSent, ColumnCount };

    explicit OvConnectLogModel(QObject *parent = nullptr);
    ~OvConnectLogModel() override;

    // Deletes the rows held so far and takes these (each an OvConnectRecord).
    void SetConnectRecordData(QMap<int, OvDbItemBase *> rows);
    const OvConnectRecord *record(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void clearRows();
    QVector<OvConnectRecord *> m_Rows;
};
