// The stand-in phonebook's look-ups by number, straight from the PhoneBook table.
#include "OvServicePhoneBook.h"

#include "OvContactRecord.h"
#include "OvContactsDbAccessor.h"
#include "OvDataTransformTool.h"
#include "OvConfigValue.h"
#include "OvGlobalEnv.h"

#include <QDir>
#include <optional>

namespace {

// The first contact of the store (lowest ID) having the number in one of its number
// fields, compared on the last PhoneNumMatchBit characters.
std::optional<OvContactRecord> firstMatch(const QString &number, int location)
{
    const int digits = int(OvConfig::number({OvConfigSection::Public, QStringLiteral("PhoneNumMatchBit")}, 8));
    QString key;
    const NumberMatchType type = OvDataTransformTool::getNumberMatchType(number, key, digits);
    if (key.isEmpty())
        return std::nullopt;
    OvContactsDbAccessor contacts(OvGlobalEnv::GetDBAbsolutePath());
    QMap<int, OvDbItemBase *> rows = contacts.searchNumberMatchItem(key, location, type);
    std::optional<OvContactRecord> found;
    for (OvDbItemBase *row : rows) {
        if (!found)
            if (auto *contact = dynamic_cast<OvContactRecord *>(row))
                found = *contact;
        delete row;
    }
    return found;
}

QString skinFolder()
{
    return QDir::toNativeSeparators(OvGlobalEnv::GetAppWorkingPath()) + QDir::separator() + QStringLiteral("Skin") +
           QDir::separator();
}

} // namespace

bool OvServicePhoneBook::Init()
{
    OvContactsDbAccessor contacts(OvGlobalEnv::GetDBAbsolutePath()); // creates the table when missing
    return true;
}

QString OvServicePhoneBook::searchNameByNumber(const QString &number)
{
    if (number.isEmpty())
        return number;
    std::optional<OvContactRecord> contact = firstMatch(number, 1);
    if (!contact)
        contact = firstMatch(number, 0);
    return contact ? contact->getContactName() : number;
}

QString OvServicePhoneBook::searchPortaitPathByNumber(const QString &number)
{
    if (const auto contact = firstMatch(number, 1))
        return contact->getHeadPortraitPath();
    return skinFolder() + (firstMatch(number, 0) ? QStringLiteral("photo_0_SIM.png") : QStringLiteral("photo_0.png"));
}

QString OvServicePhoneBook::searchSoundPathByNumber(const QString &number)
{
    const auto contact = firstMatch(number, 1);
    return contact ? contact->getSoundFilePath() : QString();
}
