#pragma once
// The table model of the connection log: one row per finished connection, in ID
// order. The connection read-bean owns it and hands it the rows it loads; the model
// owns the row objects it holds.
#include "OvConnectRecord.h"
#include "OvDbItemBase.h"

#include <QAbstractTableModel>
#include <QMap>
#include <QStringList>
#include <QVector>

class OvConnectLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Column 7 (received plus sent) lies beyond the column count: only asked for directly.
    enum Column {
        ColumnProfile, ColumnConnectTime, ColumnDisconnectTime, ColumnDuration, ColumnReceived, ColumnSent,
        ColumnId, ColumnCount, ColumnTotal = ColumnCount
    };

    explicit OvConnectLogModel(QObject *parent = nullptr);
    ~OvConnectLogModel() override;

    // Deletes the rows held so far and takes these (each an OvConnectRecord).
    void SetConnectRecordData(QMap<int, OvDbItemBase *> rows);
    const OvConnectRecord *record(int row) const;

    // Replaces the header titles; no signal (the view is reset by its page).
    void setHeaderList(const QStringList &titles) { m_HeaderList = titles; }
    QStringList headerList() const { return m_HeaderList; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void clearRows();
    QVector<OvConnectRecord *> m_Rows;
    QStringList m_HeaderList;
};
