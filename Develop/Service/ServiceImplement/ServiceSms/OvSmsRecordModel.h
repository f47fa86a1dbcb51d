#pragma once
// The messages of one box as a table (portrait, number, name, time, content,
// status, store, ID, parts), newest first after each load. Role Qt::UserRole + 10
// gives the box, Qt::UserRole + 20 the map of unread rows (ID text to row number).
// Changes are announced with a model reset.
#include "OvSmsEntity.h"

#include <QAbstractTableModel>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QVector>

class OvSmsRecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int BoxRole = Qt::UserRole + 10;
    static constexpr int UnreadMapRole = Qt::UserRole + 20;

    explicit OvSmsRecordModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setHeaderDataForChangeLanguage(const QStringList &titles);
    // Replaces the rows by these (in ID order), sorts them newest first, rebuilds
    // the unread map and resets.
    void SetSmsEntityData(const QMap<int, OvSmsEntity> &rows, SMS_BOX_TYPE box);
    // The same for rows already in ID order: a list shared with the caller is taken
    // without building a map of it.
    SMS_BOX_TYPE box() const { return m_Box; }
    void SetSmsEntityRows(QVector<OvSmsEntity> rows, SMS_BOX_TYPE box);

    // A stable sort by the column's sort text; columns without one keep the order.
    void sortSmsRecordByColumn(int column, Qt::SortOrder order);
    void getUnreadSmsStatusMap();
    // Drops the row of this ID from the unread map and shows the row as read.
    void updateSmsUnreadStatus(int id);

    QString getColumnString(const OvSmsEntity &entity, int column) const;
    QString getSmsContents(const OvSmsEntity &entity) const;
    QVariant getDisplayData(int row, int column) const;
    QString getWording(const QString &id) const;

    const QVector<OvSmsEntity> &entities() const { return m_Rows; }

private:
    QStringList m_Titles;
    QVector<OvSmsEntity> m_Rows;
    SMS_BOX_TYPE m_Box = SMS_BOX_PC;
    QMap<QString, QVariant> m_UnreadMap;
};
