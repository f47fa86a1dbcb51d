/*
 * Turns contact records into sorted list rows and keeps the result twice: the last fill with its
 * sort keys, and the rows shown now. A fill makes a value map per record, sorts by spell key and,
 * in first-letter mode, adds header rows to the shown list only. Filtering and merging start from
 * the stored fill, so unchanged contacts are not read again. The sort methods change the shown
 * rows without telling any view, so they belong inside a model reset, after the value maps have
 * been set.
 */
#include "OvContactRecordListModel.h"

#include "OvContactPortrait.h"
#include "OvInfoMapText.h"
#include "OvGb2312Encoder.h"
#include "OvSortedRows.h"
#include "OvSpellTool.h"

#include <algorithm>
#include <numeric>

namespace {

QString NameOf(const OvContactInfo &info)
{
    // infoOf stores the name under "1"; the empty map of a header row gives an empty string.
    return info.value(QStringLiteral("1")).toString();
}

QString SpellKeyOf(const OvContactInfo &info)
{
    return OvSpellTool::GetInstance()->GetSpellCode(NameOf(info));
}

// The header a row is listed under: the first letter of its spell code, upper case,
// or a space. Anything else (no spell code, or a character GB 2312 lacks) gives "".
QString HeaderLetter(const QString &spell)
{
    if (spell.isEmpty())
        return QString();
    // Only the first character counts: "zs" is listed under "Z", while a code that starts with a
    // digit gives "" and sends its row to the "#" group.
    const QChar first = spell.at(0).toUpper();
    if ((first >= QLatin1Char('A') && first <= QLatin1Char('Z')) || first.isSpace())
        return QString(first);
    return QString();
}

} // namespace

OvContactRecordListModel::OvContactRecordListModel(QObject *parent, const QString &databaseName)
    : QAbstractTableModel(parent), m_SmsAccessor(databaseName)
{
}

OvContactRecordListModel::~OvContactRecordListModel() = default;

int OvContactRecordListModel::rowCount(const QModelIndex &parent) const
{
    // The rows are flat: a valid parent is a row of this table and has no children.
    return parent.isValid() ? 0 : int(m_ItemList.size());
}

int OvContactRecordListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant OvContactRecordListModel::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

const OvContactListItem *OvContactRecordListModel::itemAt(const QModelIndex &index) const
{
    // An index of another model, such as a proxy on top of this one, is refused, as its row number
    // may mean a different contact here.
    if (!index.isValid() || index.model() != this || index.row() >= m_ItemList.size())
        return nullptr;
    return &m_ItemList.at(index.row());
}

QVariant OvContactRecordListModel::data(const QModelIndex &index, int role) const
{
    const OvContactListItem *item = itemAt(index);
    if (!item)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return OvInfoMapVariant(item->m_Info);
    case MobileSelectedRole: return item->m_MobileSelected;
    case OfficeSelectedRole: return item->m_OfficeSelected;
    case HomeSelectedRole: return item->m_HomeSelected;
    case RecordIdRole: return item->m_Info.value(QStringLiteral("0"));
    case LocationRole: return item->m_Info.value(QStringLiteral("10"));
    case SelectedNumbersRole: return getSelectContactItem(index);
    case IndexTextRole: return item->m_IndexText;
    default: return QVariant();
    }
}

bool OvContactRecordListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!itemAt(index))
        return true;
    // The mark is written to the shown row only, not to m_FilledItems, so it is lost when the rows
    // are next made from the fill.
    OvContactListItem &item = m_ItemList[index.row()];
    switch (role) {
    case MobileSelectedRole: item.m_MobileSelected = value.toBool(); break;
    case OfficeSelectedRole: item.m_OfficeSelected = value.toBool(); break;
    case HomeSelectedRole: item.m_HomeSelected = value.toBool(); break;
    default: break;
    }
    emit dataChanged(index, index);
    return true;
}

void OvContactRecordListModel::SetRecordListData(const QMap<int, OvContactRecord> &records)
{
    // The fill is made ready before the model reset begins, so the reset itself covers only the
    // exchange of the lists.
    SetFilledRecordListData(FilledOf(records, m_SmsAccessor, OvContactPortrait::StockPictures::current()));
}

OvContactRecordListModel::Filled OvContactRecordListModel::FilledOf(const QMap<int, OvContactRecord> &records,
                                                                    OvSmsDbAccessor &sms,
                                                                    const OvContactPortrait::StockPictures &stock)
{
    // The newest message of every number in one query, not one per contact.
    const LatestSms latest = records.isEmpty() ? LatestSms() : sms.getLastSmsInfoOfAllNumbers();
    Filled filled;
    filled.infos.reserve(records.size());
    QVector<QString> keys;
    keys.reserve(records.size());
    for (const OvContactRecord &record : records) {
        filled.infos.append(infoOf(record, latest, stock));
        keys.append(SpellKeyOf(filled.infos.constLast()));
    }
    orderByKey(filled.infos, keys, filled.items, filled.keys);
    return filled;
}

void OvContactRecordListModel::SetFilledRecordListData(const Filled &filled)
{
    beginResetModel();
    m_InfoVector = filled.infos;
    // This flag must match the kind of keys in m_FilledKeys, because sortKeyOf uses it to choose
    // the key for rows merged in later.
    m_FilledWithFirstLetter = false;
    m_ItemList = filled.items;
    m_RowKeys.clear();
    m_FilledItems = filled.items;
    m_FilledKeys = filled.keys;
    endResetModel();
}

void OvContactRecordListModel::SetRecordListDataWithFirstLetter(const QMap<int, OvContactRecord> &records)
{
    beginResetModel();
    setRecordInfoVectorData(records);
    sortRecordByNameLocalCodec();
    // The fill is saved before the header rows go in, so m_FilledItems holds contacts only and
    // stays in step with m_FilledKeys, position by position.
    m_FilledItems = m_ItemList;
    m_FilledKeys = m_RowKeys;
    m_FilledWithFirstLetter = true;
    sortRecordByNameFirstLetter();
    endResetModel();
}

bool OvContactRecordListModel::MergeFilledRows(const QSet<int> &dropped, const QMap<int, OvContactRecord> &added)
{
    // Two empty lists pass, so rows can also be merged into a model that was never filled.
    if (m_FilledKeys.size() != m_FilledItems.size())
        return false;
    struct Row {
        OvContactListItem item;
        QString key;
        int id;
    };
    // The key comparison must agree with the one in orderByKey, ignoring case included; otherwise
    // the binary search below would run over rows that are not sorted by its own rule.
    const auto before = [](const Row &a, const Row &b) {
        const int order = QString::compare(a.key, b.key, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.id < b.id;
    };
    // The newest messages of the added numbers only: the stored messages may be many.
    QStringList numbers;
    numbers.reserve(added.size());
    for (const OvContactRecord &record : added)
        numbers << record.getPhoneNumber();
    const LatestSms latest = added.isEmpty() ? LatestSms() : m_SmsAccessor.getLastSmsInfoOfNumbers(numbers);
    const OvContactPortrait::StockPictures stock = OvContactPortrait::StockPictures::current();
    QVector<Row> fresh;
    fresh.reserve(added.size());
    for (const OvContactRecord &record : added) {
        Row row{{}, {}, record.getID()};
        row.item.m_Info = infoOf(record, latest, stock);
        row.item.m_Id = row.id;
        // sortKeyOf follows the mode of the last fill, so the new keys are of the same kind as the
        // kept ones.
        row.key = sortKeyOf(row.item.m_Info);
        fresh.append(row);
    }
    std::sort(fresh.begin(), fresh.end(), before);

    // The fill changes in place: the shown rows let go of their share of it first, rows
    // move as memory, and a kept row is never copied (100,000 copies took 60 ms).
    beginResetModel();
    m_ItemList = {};
    m_RowKeys.clear();
    // If another model still shares these rows through ShareRowsOf, data() makes a private copy
    // here and the other model keeps its rows unchanged.
    OvContactListItem *items = m_FilledItems.data();
    QString *keys = m_FilledKeys.data();
    qsizetype kept = 0;
    for (qsizetype i = 0; i < m_FilledItems.size(); ++i) {
        const int id = items[i].m_Id;
        // An ID in `added` is taken out as well, so a changed contact replaces its old row instead
        // of being listed twice.
        if (dropped.contains(id) || added.contains(id))
            continue;
        if (kept != i) {
            // kept is never above i, so a row only moves down to a place already dealt with. When
            // row 1 of rows 0 to 3 is dropped, row 2 moves to 1 and row 3 to 2, which leaves kept
            // at 3.
            items[kept] = std::move(items[i]);
            keys[kept] = std::move(keys[i]);
        }
        ++kept;
    }
    // Items and keys are cut to the same length to stay parallel. The search below still reads
    // through the raw pointers, so nothing may be inserted into either list until it is done.
    m_FilledItems.resize(kept);
    m_FilledKeys.resize(kept);
    // Each new row goes before the first kept row it sorts before.
    QList<qsizetype> places(fresh.size());
    QList<OvContactListItem> freshItems;
    QList<QString> freshKeys;
    freshItems.reserve(fresh.size());
    freshKeys.reserve(fresh.size());
    for (qsizetype j = 0; j < fresh.size(); ++j) {
        qsizetype low = 0, high = kept;
        // With kept keys "a", "c", "e" and the new key "d", mid 1 moves low to 2, then mid 2 moves
        // high to 2, so the new row goes to place 2, before "e".
        while (low < high) {
            const qsizetype mid = low + (high - low) / 2;
            if (before(Row{{}, keys[mid], items[mid].m_Id}, fresh.at(j)))
                low = mid + 1;
            else
                high = mid;
        }
        // Places count kept rows only, without the new ones. As fresh is sorted they never fall,
        // and two new rows may share one place.
        places[j] = low;
        freshItems.append(std::move(fresh[j].item));
        freshKeys.append(std::move(fresh[j].key));
    }
    OvSortedRows::Insert(m_FilledItems, places, std::move(freshItems));
    OvSortedRows::Insert(m_FilledKeys, places, std::move(freshKeys));
    showFilled(nullptr);
    endResetModel();
    return true;
}

void OvContactRecordListModel::ShowFilledRows(const QSet<int> *ids)
{
    beginResetModel();
    showFilled(ids);
    endResetModel();
}

void OvContactRecordListModel::showFilled(const QSet<int> *ids)
{
    m_RowKeys.clear();
    if (!ids && !m_FilledWithFirstLetter) {
        m_ItemList = m_FilledItems; // every row as filled: shared, not copied
        return;
    }
    m_ItemList.clear();
    // Keys are handed on only in first-letter mode, where the header pass uses them; without them
    // it works out the spell code of each name again.
    const bool keyed = m_FilledWithFirstLetter && m_FilledKeys.size() == m_FilledItems.size();
    for (qsizetype i = 0; i < m_FilledItems.size(); ++i) {
        const OvContactListItem &item = m_FilledItems.at(i);
        // The filter tests the fill, not the rows on show, so a second filter replaces the first
        // instead of narrowing it.
        if (ids && !ids->contains(item.m_Id))
            continue;
        m_ItemList.append(item);
        if (keyed)
            m_RowKeys.append(m_FilledKeys.at(i));
    }
    // The subset of rows in key order is still in key order: only the letter
    // headers and running numbers are made again.
    if (m_FilledWithFirstLetter)
        sortRecordByNameFirstLetter();
}

void OvContactRecordListModel::ShareRowsOf(const OvContactRecordListModel &other)
{
    beginResetModel();
    m_InfoVector = other.m_InfoVector;
    m_FilledItems = other.m_FilledItems;
    m_FilledKeys = other.m_FilledKeys;
    m_FilledWithFirstLetter = other.m_FilledWithFirstLetter;
    m_ItemList = other.m_ItemList;
    m_RowKeys = other.m_RowKeys;
    // The marks are each model's own.
    for (qsizetype i = 0; i < m_ItemList.size(); ++i) {
        // Reading through as_const does not detach the shared list. The writable access below is
        // reached only for a marked row, so the list is copied only when there is a mark to clear.
        const OvContactListItem &item = std::as_const(m_ItemList).at(i);
        if (item.m_MobileSelected || item.m_OfficeSelected || item.m_HomeSelected) {
            OvContactListItem &marked = m_ItemList[i];
            marked.m_MobileSelected = marked.m_OfficeSelected = marked.m_HomeSelected = false;
        }
    }
    endResetModel();
}

QString OvContactRecordListModel::getPortrait(const OvContactRecord &record) const
{
    return OvContactPortrait::pathOf(record);
}

OvContactInfo OvContactRecordListModel::infoOf(const OvContactRecord &record, const LatestSms &latest,
                                               const OvContactPortrait::StockPictures &stock)
{
    // Only the phone number is looked up, not the home or office number. A number without a
    // message gives a pair of empty strings, which leaves "7" and "8" empty.
    const QPair<QString, QString> sms = latest.value(record.getPhoneNumber());
    OvContactInfo info;
    // NameOf, data and getSelectContactItem read the values back by these same keys, so a key
    // changed here must be changed there too. Home is "4" and office is "5".
    info.insert(QStringLiteral("0"), record.getID());
    info.insert(QStringLiteral("1"), record.getContactName());
    info.insert(QStringLiteral("2"), OvContactPortrait::pathOf(record, stock));
    info.insert(QStringLiteral("3"), record.getPhoneNumber());
    info.insert(QStringLiteral("4"), record.getHomeNumber());
    info.insert(QStringLiteral("5"), record.getOfficeNumber());
    info.insert(QStringLiteral("6"), record.getEmail());
    info.insert(QStringLiteral("7"), sms.first);
    info.insert(QStringLiteral("8"), sms.second);
    info.insert(QStringLiteral("9"), QString());
    info.insert(QStringLiteral("10"), record.getLocation());
    return info;
}

QString OvContactRecordListModel::sortKeyOf(const OvContactInfo &info) const
{
    return m_FilledWithFirstLetter ? getFirstLetterOfNameByLocalCodec(info) : getFirstLetterOfName(info);
}

// Replaces the input of the sort methods; the shown rows stay as they were until one of those
// methods runs.
void OvContactRecordListModel::setRecordInfoVectorData(const QMap<int, OvContactRecord> &records)
{
    // The newest message of every number in one query, not one per contact.
    const LatestSms latest = records.isEmpty() ? LatestSms() : m_SmsAccessor.getLastSmsInfoOfAllNumbers();
    const OvContactPortrait::StockPictures stock = OvContactPortrait::StockPictures::current();
    m_InfoVector.clear();
    m_InfoVector.reserve(records.size());
    for (const OvContactRecord &record : records)
        m_InfoVector.append(infoOf(record, latest, stock));
}

void OvContactRecordListModel::sortByKey(const QVector<QString> &keys)
{
    orderByKey(m_InfoVector, keys, m_ItemList, m_RowKeys);
}

void OvContactRecordListModel::orderByKey(const QVector<OvContactInfo> &infos, const QVector<QString> &keys,
                                          QList<OvContactListItem> &items, QVector<QString> &orderedKeys)
{
    // Positions are sorted instead of rows, so infos and keys can still be read by the same
    // position. Keys "c", "a", "b" give the order 1, 2, 0. There must be at least one key per
    // entry of infos.
    QVector<qsizetype> order(infos.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so contacts with equal keys stay in the order of the record map.
    // MergeFilledRows settles such ties by ID, which agrees as long as the map is keyed by contact
    // ID.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return QString::compare(keys.at(a), keys.at(b), Qt::CaseInsensitive) < 0;
    });
    items.clear();
    items.reserve(order.size());
    orderedKeys.clear();
    orderedKeys.reserve(order.size());
    for (qsizetype i : order) {
        OvContactListItem item;
        item.m_Info = infos.at(i);
        item.m_Id = item.m_Info.value(QStringLiteral("0")).toInt();
        items.append(item);
        orderedKeys.append(keys.at(i));
    }
}

void OvContactRecordListModel::sortRecordByName()
{
    QVector<QString> keys;
    keys.reserve(m_InfoVector.size());
    for (const OvContactInfo &info : std::as_const(m_InfoVector))
        keys.append(getFirstLetterOfName(info));
    sortByKey(keys);
    // These keys are spell codes of the name itself. If they stayed, the first-letter pass would
    // take them for codes of the GB 2312 bytes.
    m_RowKeys.clear();
}

void OvContactRecordListModel::sortRecordByNameLocalCodec()
{
    // One converter for the whole fill.
    OvGb2312Encoder encoder;
    QVector<QString> keys;
    keys.reserve(m_InfoVector.size());
    for (const OvContactInfo &info : std::as_const(m_InfoVector))
        keys.append(OvSpellTool::GetInstance()->GetSpellCode2(encoder.encode(NameOf(info))));
    sortByKey(keys);
}

// Expects contact rows in key order without headers and rebuilds the list with them. A second run
// on its own result would treat the old headers, which have no name, as contacts for the "#"
// group.
void OvContactRecordListModel::sortRecordByNameFirstLetter()
{
    // Both lists are emptied. m_RowKeys stays empty afterwards, since the header rows added below
    // would put keys and rows out of step.
    const QList<OvContactListItem> rows = std::exchange(m_ItemList, {});
    const QVector<QString> keys = std::exchange(m_RowKeys, {});
    const bool haveKeys = keys.size() == rows.size();
    OvGb2312Encoder encoder;
    QStringList used;
    QList<OvContactListItem> unindexed;
    int n = 1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        OvContactListItem row = rows.at(i);
        // This test looks at the name and the next one at its spell code. A name can pass here and
        // still have no letter, for example when its first character is missing from GB 2312.
        if (!canNameIndexed(row.m_Info)) {
            unindexed.append(row);
            continue;
        }
        const QString letter = HeaderLetter(
            haveKeys ? keys.at(i) : OvSpellTool::GetInstance()->GetSpellCode2(encoder.encode(NameOf(row.m_Info))));
        if (letter.isEmpty()) {
            unindexed.append(row);
            continue;
        }
        // Each letter gets its header just before its first contact, so letters without contacts
        // do not appear.
        if (!used.contains(letter)) {
            OvContactListItem header;
            header.m_IndexText = letter;
            m_ItemList.append(header);
            used.append(letter);
        }
        // The numbers count contacts, not rows: the keys "a", "ab", "b" give the rows A, 1, 2, B,
        // 3.
        row.m_IndexText = QString::number(n++);
        m_ItemList.append(row);
    }
    if (unindexed.isEmpty())
        return;
    OvContactListItem hash;
    hash.m_IndexText = QStringLiteral("#");
    m_ItemList.append(hash);
    for (OvContactListItem row : std::as_const(unindexed)) {
        // Numbering runs on from the lettered rows, so each contact's number is unique in the
        // whole list.
        row.m_IndexText = QString::number(n++);
        m_ItemList.append(row);
    }
}

// Returns the spell code uncut; HeaderLetter is what reduces a code to one letter.
QString OvContactRecordListModel::getFirstLetterOfName(const OvContactInfo &info) const
{
    return SpellKeyOf(info);
}

QString OvContactRecordListModel::getFirstLetterOfNameByLocalCodec(const OvContactInfo &info) const
{
    // Each call makes its own converter, so the loops over many rows use a shared encoder instead
    // of calling this.
    OvGb2312Encoder encoder;
    return OvSpellTool::GetInstance()->GetSpellCode2(encoder.encode(NameOf(info)));
}

bool OvContactRecordListModel::canNameIndexed(const OvContactInfo &info) const
{
    const QString name = NameOf(info);
    if (name.isEmpty())
        return false;
    const QChar first = name.at(0);
    // A name that starts with a digit fails here, and so does one starting with "é" (0x00E9).
    // Everything from 0x00FF up passes, which takes in the Chinese characters.
    return (first >= QLatin1Char('a') && first <= QLatin1Char('z')) ||
           (first >= QLatin1Char('A') && first <= QLatin1Char('Z')) || first.isSpace() || first.unicode() >= 0x00FF;
}

QVariantList OvContactRecordListModel::getSelectContactItem(const QModelIndex &index) const
{
    QVariantList numbers;
    const OvContactListItem *item = itemAt(index);
    if (!item)
        return numbers;
    const QString name = NameOf(item->m_Info);
    auto add = [&](const char *key, bool selected) {
        // A mark can be set on a contact that lacks that number, so empty numbers are left out. A
        // header row has no values at all and therefore adds nothing, even when marked.
        const QString number = item->m_Info.value(QLatin1String(key)).toString();
        if (selected && !number.isEmpty())
            numbers.append(QVariantMap{{QStringLiteral("0"), name}, {QStringLiteral("1"), number}});
    };
    // The result lists mobile, office, home in that order, which is not the order of the keys.
    add("3", item->m_MobileSelected);
    add("5", item->m_OfficeSelected);
    add("4", item->m_HomeSelected);
    return numbers;
}

// Compiled here rather than with the other services' meta-objects, some of which see
// the adapter's own declaration of the store types.
#include "moc_OvContactRecordListModel.cpp"
