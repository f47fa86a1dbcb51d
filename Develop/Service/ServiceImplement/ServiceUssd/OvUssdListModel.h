#pragma once
// The USSD shortcuts of one group as a list: each row shows the shortcut's name,
// the first rows translated when the configuration asks for it. The records
// belong to the holder that hands them over.
#include <QAbstractListModel>
#include <QMap>
#include <QVector>

class OvDbItemBase;
class OvUssdRecord;

class OvUssdListModel : public QAbstractListModel {
public:
    explicit OvUssdListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The ID of the record in the row; -1 outside the rows.
    int GetNodeId(int row) const;
    // Shows the records in ascending ID; the model keeps the pointers, not the records.
    void SetUssdRecordData(const QMap<int, OvDbItemBase *> &records);

private:
    QVector<OvUssdRecord *> m_UssdRecords;
    bool m_SupportLanguageSwitch = false;
    int m_DefaultUssdNum = 0;
};
