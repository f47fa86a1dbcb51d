#pragma once
// The user's message templates as a table: ID and text, in ID order. Owns the
// rows it was given until the next load.
#include "OvSmsTemplateRecord.h"

#include <QAbstractTableModel>
#include <QMap>
#include <QStringList>
#include <QVector>

class OvSmsTemplateModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit OvSmsTemplateModel(QObject *parent = nullptr);
    ~OvSmsTemplateModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setHeaderDataForChangeLanguage(const QStringList &titles);
    // Takes ownership of the rows (template records) in key order.
    void SetSmsTemplateData(QMap<int, OvDbItemBase *> rows);

private:
    QVector<OvSmsTemplateRecord *> m_Rows;
    QStringList m_Titles;
};
