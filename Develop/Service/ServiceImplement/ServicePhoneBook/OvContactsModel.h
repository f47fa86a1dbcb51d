#pragma once
// The contact table: one row per contact, eleven columns (check mark, portrait, name,
// mobile, home and office numbers, e-mail, group, ring sound, second name, record ID).
// Rows are the records last handed in, sorted by one column; inline rows for new
// contacts and a typed, not yet saved name are kept beside them. The phonebook
// read-bean owns the instances; the service fills them.
#include "OvContactRecord.h"
#include "OvGroupRecord.h"

#include <QAbstractTableModel>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVector>

class OvContactsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        NewContactNameRole = 82, // data: the next free default name
        SavedNameRole = 83,      // data: the row's typed name; setData: forget it
        CheckMarkRole = 84,      // data: the row's check mark
    };

    explicit OvContactsModel(QObject *parent = nullptr);
    ~OvContactsModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Sorts by a column (a header click); resets the view when the rows moved.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // What SetContactRecordData shows, made ready on any thread (a side thread for a
    // large store): the records in key order and the same sorted by name.
    struct Rows {
        QMap<int, OvContactRecord> source;
        QVector<OvContactRecord> all;
        QVector<OvContactRecord> byName;
        bool reordered = false; // byName differs from the key order
    };
    static Rows RowsOf(const QMap<int, OvContactRecord> &records);
    // Takes the rows of `dropped` out of `rows` and puts `written` in (replacing a row
    // of the same ID), in the order RowsOf gives: what a save or a delete changed,
    // without sorting every row again.
    static void MergeInto(Rows &rows, const QSet<int> &dropped, const QMap<int, OvContactRecord> &written);
    // The same on the rows last handed in whole, shown again as SetContactRecordData
    // shows them.
    void MergeShownRows(const QSet<int> &dropped, const QMap<int, OvContactRecord> &written);
    // The rows last handed in whole (a search's rows are not).
    const Rows &shownRows() const { return m_Shown; }
    // All records in key order, shown sorted by name. The same records shown again (a
    // reload that found nothing changed) are not copied and sorted again.
    void SetContactRecordData(const QMap<int, OvContactRecord> &records);
    void SetContactRecordData(const Rows &rows);
    // These rows as they come (the picker moves rows between two models this way).
    void SetContactRecordData(const QVector<OvContactRecord> &records);
    QVector<OvContactRecord> getContactRecordData() const { return m_Records; }
    void clearModelData();
    // Checks the first shown row of each record's ID; no signal.
    void setSelectedContacts(const QMap<int, OvContactRecord> &records);
    void SetGroupItem(const QVector<OvGroupRecord> &groups) { m_GroupItems = groups; }
    void setHeaderDataForChangeLanguage(const QStringList &titles) { m_HeaderData = titles; }

    void SortRecordByColumn(int column, Qt::SortOrder order);
    void SortRecordByAscendingOrder(int column);
    void SortRecordByDescendingOrder(int column);
    QString GetColumnString(const OvContactRecord &record, int column) const;

    bool insertOneRow(int row, int count);
    QString getContactName(const QModelIndex &index) const;
    QString getNewContactName() const;
    bool isExistContactName(const QString &name) const;
    void setContactSavedName(const QModelIndex &index, const QString &name);
    void addEditedRow(int row) { m_EditedRows.append(row); }
    // Removes the i-th entry of the edited rows (a position, not a row).
    void deleteEditedrow(int i);
    QString getWording(const QString &id) const;

private:
    bool isOwnRow(const QModelIndex &index) const;
    QVariant shownValue(int row, int column) const;
    QString groupName(const OvContactRecord &record, bool translated) const;
    void sortAll(int column, bool ascending);
    void setRows(const Rows &rows);

    Rows m_Shown; // the rows last handed in whole
    QVector<OvContactRecord> m_AllRecords;
    QVector<OvContactRecord> m_Records;
    QVector<bool> m_CheckStates;
    QVector<OvGroupRecord> m_GroupItems;
    QStringList m_HeaderData;
    bool m_OrderUnchanged = false;
    QMap<int, QString> m_SavedNames;
    QVector<int> m_EditedRows;
    bool m_PhoneBookEdited = false;
};
