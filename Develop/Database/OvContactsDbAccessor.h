#pragma once
// The table "PhoneBook": local contacts and SIM copies with their 25 columns, the
// operations by group and by store, the user-data names of portraits and ring
// sounds, the text searches and the number look-ups.
#include "OvDbNumberMatch.h"
#include "OvDbRecordTypes.h"
#include "OvDbSqliteBase.h"

class OvContactRecord;

enum FieldID_Contact {
    Contact_ID = 0,
    Contact_PhysicalIndex,
    Contact_GroupId,
    Contact_Name,
    Contact_SecondName,
    Contact_Company,
    Contact_Duty,
    Contact_Email,
    Contact_Email2,
    Contact_QQ,
    Contact_MSN,
    Contact_Notes,
    Contact_Url,
    Contact_PhoneNumber,
    Contact_HomeNumber,
    Contact_OfficeNumber,
    Contact_HomeAddress,
    Contact_WorkAddress,
    Contact_Photo,
    Contact_HeadProtraitPath,
    Contact_SoundFilePath,
    Contact_Location,
    Contact_Reserved1,
    Contact_Reserved2,
    Contact_Reserved3,
};

// One contact as the look-ups by number see it.
struct OvContactNumbers {
    int id = 0;
    int location = 0;
    QString name;
    QString portrait;
    QString numbers[3];  // mobile, office, home
};

class OvContactsDbAccessor : public OvDbSqliteBase {
public:
    explicit OvContactsDbAccessor(const QString &databaseName);

    static QString GetFieldName(int field);

    // Give the record its new ID (insert) or `id` (update) and the user-data names
    // of its portrait and ring sound, then store it.
    bool InsertItem(OvDbItemBase &item) override;
    bool UpdateItem(int id, OvDbItemBase &item) override;
    OvDbItemBase *ParseQuerySqlRecord(QSqlRecord &record) override;

    // Stores the record as a new contact and only then removes row `oldId`, in one
    // transaction: a failed insert leaves the old contact in place.
    bool ReplaceItem(int oldId, OvContactRecord &record);

    // "<user data>/<id><tag>.<suffix of path>", or "<user data>/<id><tag>" when the
    // path has no suffix; empty for an empty path. Ring sounds take the tag "-ring", so
    // a portrait and a sound never share a name.
    static QString getUserDataFilePath(const QString &path, int id, const QString &tag = QString());
    // The name of a new copy of `path` for row `id` whose present copy `current` stays
    // until the change is committed: the usual name, or "<id><tag>-<n>[.<suffix>]" with
    // the lowest n naming no file when the usual one is `current` or taken.
    static QString freshUserDataFilePath(const QString &path, int id, const QString &tag, const QString &current);
    // Stores the record under `id` with the file names it carries (already given).
    bool UpdateItemAsNamed(int id, OvContactRecord &record);

    bool DeleteGroupItem(int groupId);
    bool updateGroupID(int oldGroupId, int newGroupId);
    bool modifyItemGroupById(int id, int groupId);
    bool DeleteAllItem(LOCATION_TYPE location);
    QMap<int, OvDbItemBase *> LoadPCOrSIMItem(int location);
    QMap<int, OvDbItemBase *> LoadGroupItem(int groupId);
    int GetRecordCountByColumn(int location);

    // Free-text searches: fuzzy finds the text inside a value, otherwise the whole
    // value; both compare ASCII letters without case, "%" and "_" are wildcards.
    QMap<int, OvDbItemBase *> SearchPCOrSIMItem(const QString &text, int location, bool fuzzy);
    QMap<int, OvDbItemBase *> SearchAllItem(const QString &text, bool fuzzy);
    QMap<int, OvDbItemBase *> SearchAllItemInDB(const QString &text, bool fuzzy) { return SearchAllItem(text, fuzzy); }
    QMap<int, OvDbItemBase *> SearchGroupItem(const QString &text, int groupId, bool fuzzy);

    // Contacts of one store whose mobile, office or home number matches.
    QMap<int, OvDbItemBase *> searchNumberMatchItem(const QString &number, int location, NumberMatchType type);
    static OvDbCondition makeNumberFilterCondition(const QString &number, NumberMatchType type);
    // Every contact of the SIM and PC stores with its numbers, in ID order: what many
    // look-ups by number at once read instead of one query each.
    QVector<OvContactNumbers> loadContactNumbers();
    // The mobile numbers of the contacts of exactly that name.
    QStringList findNumbersByName(const QString &name);
    // The name of the contact of exactly that mobile number, or the number itself.
    QString FindContactByNumber(const QString &number);

protected:
    bool PrepareTable() override;

private:
    QMap<int, OvDbItemBase *> search(const QString &where, const QVariantList &leading, const QStringList &columns,
                                     const QString &text, bool fuzzy);
};
