#pragma once
// The contact list of the list-mode page and the picker: one row per contact holding
// its display values (name, portrait, numbers, e-mail, newest message), sorted by the
// pinyin initials of the name and, on request, grouped under first-letter header rows
// ("A" ... "Z", "#" last). Rows carry per-number selection marks for the picker.
#include "OvContactPortrait.h"
#include "OvContactRecord.h"
#include "OvSmsDbAccessor.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QSet>
#include <QVariant>
#include <QVector>

using OvContactInfo = QMap<QString, QVariant>;

struct OvContactListItem {
    OvContactInfo m_Info; // empty in a header row
    int m_Id = 0; // the contact's ID (m_Info's "0"); 0 in a header row
    bool m_MobileSelected = false;
    bool m_OfficeSelected = false;
    bool m_HomeSelected = false;
    // First-letter mode: the letter of a header row, the running number of a contact.
    QString m_IndexText;
};
Q_DECLARE_TYPEINFO(OvContactListItem, Q_RELOCATABLE_TYPE);

class OvContactRecordListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        MobileSelectedRole = 82,
        OfficeSelectedRole = 83,
        HomeSelectedRole = 84,
        RecordIdRole = 86,
        LocationRole = 87,
        SelectedNumbersRole = 88,
        IndexTextRole = 96,
    };

    // The newest messages come from the SMS table of this database file.
    explicit OvContactRecordListModel(QObject *parent = nullptr,
                                      const QString &databaseName = QStringLiteral("OvDb"));
    ~OvContactRecordListModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void SetRecordListData(const QMap<int, OvContactRecord> &records);
    // What SetRecordListData fills the model with, made ready on any thread (a side
    // thread for a large store): the rows in order with their sort keys, the newest
    // messages read through `sms` (an accessor of the calling thread).
    struct Filled {
        QVector<OvContactInfo> infos;
        QList<OvContactListItem> items;
        QVector<QString> keys;
    };
    static Filled FilledOf(const QMap<int, OvContactRecord> &records, OvSmsDbAccessor &sms,
                           const OvContactPortrait::StockPictures &stock);
    void SetFilledRecordListData(const Filled &filled);
    // The database file whose newest messages the rows show.
    QString smsDatabase() const { return m_SmsAccessor.GetDatabaseName(); }
    void SetRecordListDataWithFirstLetter(const QMap<int, OvContactRecord> &records);
    void setRecordInfoVectorData(const QMap<int, OvContactRecord> &records);
    void sortRecordByName();
    void sortRecordByNameLocalCodec();
    void sortRecordByNameFirstLetter();

    QString getFirstLetterOfName(const OvContactInfo &info) const;
    // The spell code of the name's GB 2312 bytes.
    QString getFirstLetterOfNameByLocalCodec(const OvContactInfo &info) const;
    bool canNameIndexed(const OvContactInfo &info) const;
    QVariantList getSelectContactItem(const QModelIndex &index) const;
    QString getPortrait(const OvContactRecord &record) const;
    void SetRecordListDataCheckState(int, QString &) {}

    // Shows only the rows of the last fill whose contact ID is in the set, in the same
    // order (and first-letter mode); nullptr shows them all again. Nothing is read.
    void ShowFilledRows(const QSet<int> *ids);

    // Takes the rows of the contacts in `dropped` out of the last fill and puts rows for
    // `added` in, where a new fill of the same contacts would place them (sort key, then
    // ID); then shows them all. Reads only the newest messages. false, and nothing
    // changed, when the last fill kept no sort keys to merge by.
    bool MergeFilledRows(const QSet<int> &dropped, const QMap<int, OvContactRecord> &added);

    // Holds the rows `other` was last filled with and shows the ones it shows, without
    // marks: what a fill (and ShowFilledRows) with the same contacts would give, at the
    // cost of none. The rows' data are shared until either model changes them.
    void ShareRowsOf(const OvContactRecordListModel &other);

private:
    using LatestSms = QHash<QString, QPair<QString, QString>>;
    static OvContactInfo infoOf(const OvContactRecord &record, const LatestSms &latest,
                                const OvContactPortrait::StockPictures &stock);
    // The rows of `infos` in key order, with their keys beside them.
    static void orderByKey(const QVector<OvContactInfo> &infos, const QVector<QString> &keys,
                           QList<OvContactListItem> &items, QVector<QString> &orderedKeys);
    // The sort key of a row: the spell code of the name's GB 2312 bytes in first-letter
    // mode, else the name's spell code.
    QString sortKeyOf(const OvContactInfo &info) const;
    // Rows in key order; the keys are kept beside the rows (m_RowKeys).
    void sortByKey(const QVector<QString> &keys);
    const OvContactListItem *itemAt(const QModelIndex &index) const;
    // ShowFilledRows inside a reset the caller began.
    void showFilled(const QSet<int> *ids);

    QVector<OvContactInfo> m_InfoVector;
    QList<OvContactListItem> m_ItemList;
    // The GB 2312 spell code of each row after sortRecordByNameLocalCodec, so the
    // first-letter pass does not encode every name again; empty otherwise.
    QVector<QString> m_RowKeys;
    // Every row of the last fill in order, before any filtering, with its sort key.
    QList<OvContactListItem> m_FilledItems;
    QVector<QString> m_FilledKeys;
    bool m_FilledWithFirstLetter = false;
    OvSmsDbAccessor m_SmsAccessor;
};
