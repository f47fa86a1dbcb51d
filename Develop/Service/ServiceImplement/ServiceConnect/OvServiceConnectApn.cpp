// APN profiles: seeding the presets of the configuration, adding, editing and
// deleting profiles, the default profile, the operator match, and writing a profile
// into the modem's default profiles. The authentication reaches the modem as the
// modem numbers it (PAP 1, CHAP 2, both 3, none 0).
#include "Interface/IAbstractDevice.h"
#include "Interface/FunctorOf.h"
#include "OvApnDbAccessor.h"
#include "OvDbStatementRow.h"
#include "OvDbText.h"
#include "OvConnectRules.h"
#include "OvFunctionConfig.h"
#include "OvConfigKeys.h"
#include "OvServiceConnect.h"
#include "OvServiceManager.h"
#include "OvServiceSimCardBeanForUiRead.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Indexes of a preset row's 21 texts.
enum PresetColumn {
    Preset_Name, Preset_UserName, Preset_UserPass, Preset_DialNum, Preset_APN, Preset_PDPType, Preset_AuthType,
    Preset_PreferDns, Preset_AlterDns, Preset_PdpAddress, Preset_AutoApn, Preset_AutoDns, Preset_AutoPdp,
    Preset_AbleEdit, Preset_AbleDelete, Preset_EnableAuth, Preset_EnableUsrName, Preset_EnablePwd,
    Preset_AskUsrNameAndPwd, Preset_IsDfault, Preset_ConnectType, Preset_Count
};

// Indexes of an operator-matched row's 7 texts.
enum MatchedColumn { Matched_Name, Matched_UserName, Matched_Password, Matched_Auth, Matched_APN, Matched_DialNum, Matched_PDPType };

// The profile as the modem takes it, on its way to the device's worker; the
// password is wiped when the request's last copy goes.
struct ApnParameterForModem {
    explicit ApnParameterForModem(ConnectSetParameter parameter) : value(std::move(parameter)) {}
    ~ApnParameterForModem() { std::fill(value.m_Password.begin(), value.m_Password.end(), L'\0'); }
    ConnectSetParameter value;
};

}  // namespace

void OvServiceConnect::clearApnMap()
{
    qDeleteAll(m_Bean.m_ApnMap);
    m_Bean.m_ApnMap.clear();
}

bool OvServiceConnect::readAllApn()
{
    clearApnMap();
    const QMap<int, OvDbItemBase *> rows = m_ApnDbAccessor.LoadAllItem();
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (auto *apn = dynamic_cast<OvApnRecord *>(it.value())) {
            // The read-bean lives as long as the program: no password in it.
            apn->setPassword(QString());
            m_Bean.m_ApnMap.insert(it.key(), apn);
        }
        else
            delete it.value();
    }
    return true;
}

bool OvServiceConnect::processResetDefaultApnSettings()
{
    OV_SERVICE_TRACE;
    return readAllApn();
}

// Start-up: the presets are seeded on the store thread once its tables are made
// (prepareTables); the list shows what the table holds meanwhile.
void OvServiceConnect::readApnFromConfigFile()
{
    OV_SERVICE_TRACE;
    readAllApn();
}

void OvServiceConnect::prepareTables()
{
    // Tried again while another program holds the database; the GUI thread reads the
    // tables as empty until they are made. The presets asked for are stored in the same
    // job, so a change asked for after the start lands after them.
    std::shared_ptr<Presets> presets;
    if (OvConfig::isOn(OvConfigKey::NeedReadDefaultApn))
        presets = readPresets();
    m_StoreWork.postUntilDone(
        [presets, database = m_ApnDbAccessor.GetDatabaseName()] {
            OvApnDbAccessor apn(database);
            return apn.CheckTableExist() && OvConnectRecordDbAccessor(database).CheckTableExist() &&
                   (!presets || storePresets(apn, *presets));
        },
        this, m_StoreRetryMs, [this] { return !m_Ended; },
        [this, presets] {
            if (presets) {
                presetsStored(*presets);
                return;
            }
            readAllApn();
            m_Bean.EmitConnectSignal(CONNECT_SIGNAL_APN_LIST_CHANGED);
        });
}

std::shared_ptr<OvServiceConnect::Presets> OvServiceConnect::readPresets()
{
    auto presets = std::make_shared<Presets>();
    for (const QStringList &row : OvFunctionConfig(kOvConfigFileName).readDefaultApn()) {
        // Each preset starts from the defaults, so an empty switch in one row never
        // inherits the value of the row before it.
        OvApnRecord record;
        record.Clear();
        formApnRecord(record, row);
        presets->rows.push_back(record);
        presets->isDefault.push_back(row.value(Preset_IsDfault) == QLatin1String("1"));
    }
    return presets;
}

bool OvServiceConnect::storePresets(OvApnDbAccessor &db, Presets &presets)
{
    return db.writeWhole([&] { return insertPresets(db, presets); });
}

bool OvServiceConnect::insertPresets(OvApnDbAccessor &db, Presets &presets)
{
    return std::all_of(presets.rows.begin(), presets.rows.end(), [&](OvApnRecord &row) { return db.InsertItem(row); });
}

void OvServiceConnect::presetsStored(const Presets &presets)
{
    QMutexLocker lock(&m_Mutex);
    OvConfig::writeSwitch(OvConfigKey::NeedReadDefaultApn, false);
    int defaultId = -1;
    for (std::size_t k = 0; k < presets.rows.size(); ++k) {
        m_Bean.m_LastAddedApnId = presets.rows[k].getID();
        if (presets.isDefault[k])
            defaultId = presets.rows[k].getID();
    }
    readAllApn();
    m_Bean.EmitConnectSignal(CONNECT_SIGNAL_APN_LIST_CHANGED);
    if (defaultId == -1)
        return;
    // The configuration's default is kept at once, as it was before a modem came; a
    // modem there already gets it now, one coming later when it is ready.
    commitDefaultApn(defaultId);
    if (GetPreferedDevice())
        processSetApnToFirmware(defaultId);
}

// The presets of the configuration, stored together on the store thread (tried again
// while the database is held, so none is lost or stored twice); the last one marked
// default then becomes the default. NeedReadDefaultApn is cleared once they are stored.
bool OvServiceConnect::readDefaultApn()
{
    OV_SERVICE_TRACE;
    const std::shared_ptr<Presets> presets = readPresets();
    m_StoreWork.postUntilDone(
        [presets, database = m_ApnDbAccessor.GetDatabaseName()] {
            OvApnDbAccessor db(database);
            return storePresets(db, *presets);
        },
        this, m_StoreRetryMs, [this] { return !m_Ended; }, [this, presets] { presetsStored(*presets); });
    return true;
}

// The factory reset's profiles, in one store-thread job behind the changes asked for
// before: the user's profiles dropped when asked, and a table left empty seeded with
// the presets again. Tried again while the database is held; `then` follows the job.
void OvServiceConnect::resetApns(bool dropUserApns, std::function<void()> then)
{
    OV_SERVICE_TRACE;
    const std::shared_ptr<Presets> presets = readPresets();
    auto seeded = std::make_shared<bool>(false);
    m_StoreWork.postUntilDone(
        [presets, seeded, dropUserApns, database = m_ApnDbAccessor.GetDatabaseName()] {
            OvApnDbAccessor db(database);
            *seeded = false;
            return db.writeWhole([&] {
                if (dropUserApns && !db.DeleteUndefaultApn())
                    return false;
                const QMap<int, OvDbItemBase *> left = db.LoadAllItem();
                const bool empty = left.isEmpty();
                qDeleteAll(left);
                *seeded = empty;
                return !empty || insertPresets(db, *presets);
            });
        },
        this, m_StoreRetryMs, [this] { return !m_Ended; },
        [this, presets, seeded, then = std::move(then)] {
            if (*seeded)
                presetsStored(*presets);
            if (then)
                then();
        });
}

void OvServiceConnect::afterApnWrites(std::function<void()> then)
{
    m_StoreWork.post([] {}, this, std::move(then));
}

void OvServiceConnect::formApnRecord(OvApnRecord &record, const QStringList &given)
{
    QStringList row = given;
    while (row.size() < Preset_Count)
        row.append(QString());
    record.setConfigName(row.at(Preset_Name));
    record.setUserName(row.at(Preset_UserName));
    record.setPassword(row.at(Preset_UserPass));
    record.setDialNumber(row.at(Preset_DialNum));
    record.setApnAddress(row.at(Preset_APN));
    record.setPdpType(OvConnectRules::PdpTypeFromConfig(row.at(Preset_PDPType)));
    record.setAuthenticationMode(OvConnectRules::AuthTypeFromConfig(row.at(Preset_AuthType)));
    record.setPreferDns(row.at(Preset_PreferDns));
    record.setAlterDns(row.at(Preset_AlterDns));
    record.setPdpAddress(row.at(Preset_PdpAddress));
    record.setAutoApn(OvConfig::switchFromText(row.at(Preset_AutoApn)));
    if (!row.at(Preset_AutoDns).isEmpty())
        record.setDnsMode(OvConfig::switchFromText(row.at(Preset_AutoDns)));
    if (!row.at(Preset_AutoPdp).isEmpty())
        record.setPdpMode(OvConfig::switchFromText(row.at(Preset_AutoPdp)));
    record.setAbleEditFlag(OvConfig::switchFromText(row.at(Preset_AbleEdit)));
    record.setAbleDeleteFlag(OvConfig::switchFromText(row.at(Preset_AbleDelete)));
    if (!row.at(Preset_EnableAuth).isEmpty())
        record.setEnableAuth(OvConfig::switchFromText(row.at(Preset_EnableAuth)));
    record.setEnableUsrName(OvConfig::switchFromText(row.at(Preset_EnableUsrName)));
    record.setEnablePwd(OvConfig::switchFromText(row.at(Preset_EnablePwd)));
    record.setAskUsrNameAndPwd(OvConfig::switchFromText(row.at(Preset_AskUsrNameAndPwd)));
    const QString type = row.at(Preset_ConnectType);
    record.setConnectType(type.isEmpty() ? getConnectType() : int(type.trimmed().toUInt()));
}

int OvServiceConnect::writeApns(std::function<bool(OvApnDbAccessor &)> write, std::function<void(bool)> done)
{
    const int ticket = ++m_Bean.m_ApnWriteTicket;
    auto written = std::make_shared<bool>(false);
    m_StoreWork.post(
        [written, write = std::move(write), database = m_ApnDbAccessor.GetDatabaseName()] {
            OvApnDbAccessor db(database);
            *written = db.writeWhole([&] { return write(db); });
        },
        this, [this, written, ticket, done = std::move(done)] {
            QMutexLocker lock(&m_Mutex);
            if (!*written)
                WriteLog(QStringLiteral("OvServiceConnect: the database refused a profile change"), Ov_LOG_ERROR);
            if (done)
                done(*written);
            readAllApn();
            m_Bean.EmitConnectSignal(CONNECT_SIGNAL_APN_LIST_CHANGED);
            emit m_Bean.signalApnWritten(ticket, *written);
        });
    return ticket;
}

bool OvServiceConnect::processAddApn(OvApnRecord &record)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    auto row = std::make_shared<OvApnRecord>(record);
    writeApns([row](OvApnDbAccessor &db) { return db.InsertItem(*row); },
              [this, row](bool written) {
                  if (written)
                      m_Bean.m_LastAddedApnId = row->getID();
              });
    return true;
}

bool OvServiceConnect::processEditApn(int id, OvApnRecord record)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    writeApns([id, record](OvApnDbAccessor &db) mutable { return db.UpdateItem(id, record); });
    return true;
}

bool OvServiceConnect::processDelApn(int id)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    writeApns([id](OvApnDbAccessor &db) { return db.DeleteItem(id); });
    return true;
}

bool OvServiceConnect::processDelMoreApn(const QVector<int> &ids)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (ids.isEmpty())
        return false;
    // All or none; a profile gone already is no failure.
    writeApns([ids](OvApnDbAccessor &db) {
        return std::all_of(ids.cbegin(), ids.cend(), [&](int id) { return db.DeleteItem(id); });
    });
    return true;
}

// The profiles are picked inside the write, not from the list shown: a match told just
// before is still queued on the store thread, and its profiles go too.
bool OvServiceConnect::processDelPreSimApnMatchedInfo()
{
    OV_SERVICE_TRACE;
    writeApns([](OvApnDbAccessor &db) {
        QVector<int> ids;
        const bool read = db.ReadRows(QStringLiteral("select ID, AbleEdit, AbleDelete from Apn"),
                                      [&ids](const OvDbStatementRow &row) {
                                          if (!OvDbText::Truth(row.text(1)) && !OvDbText::Truth(row.text(2)))
                                              ids << row.toInt(0);
                                      });
        return read && std::all_of(ids.cbegin(), ids.cend(), [&](int id) { return db.DeleteItem(id); });
    });
    return true;
}

bool OvServiceConnect::processSetDefaultApn(int id)
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    if (!GetPreferedDevice()) {
        // No modem to refuse it: the choice is kept for the next one.
        commitDefaultApn(id);
        emit m_Bean.signalDefaultApnSet(true);
        return true;
    }
    // The profile becomes the default only once the modem has taken it; a refusal
    // keeps the old default and is reported.
    return sendApnToModem("SetDefaultApn", id, false, [this, id](bool succeeded, int result) {
        if (succeeded)
            commitDefaultApn(id);
        else
            WriteLog(QStringLiteral("OvServiceConnect::processSetDefaultApn   refused, code=%1").arg(result),
                     Ov_LOG_WARNING);
        emit m_Bean.signalDefaultApnSet(succeeded);
    });
}

bool OvServiceConnect::sendApnToModem(const char *name, int id, bool second,
                                      std::function<void(bool succeeded, int result)> onAnswer)
{
    auto parameter = std::make_shared<ApnParameterForModem>(apnParameter(id, second));
    const bool sent = SendRequest(
        name,
        [parameter, second](IAbstractDevice &device) {
            return WithFunctor(device, &IFunctorManager::GetConnectionSettingFunctor,
                               [&](IConnectionSetting &setting) {
                                   return second ? setting.SetApn2(parameter->value) : setting.SetApn(parameter->value);
                               });
        },
        [this, onAnswer = std::move(onAnswer)](int result) {
            --m_ApnWritesInFlight;
            onAnswer(result == KIV_RAX_ERROR_SUCCESS, result);
            // A dial asked for meanwhile goes out now, with the profile the modem holds.
            if (m_ApnWritesInFlight == 0 && m_DialAfterApnWrite)
                dialAfterApnWrite();
        });
    if (sent)
        ++m_ApnWritesInFlight;
    return sent;
}

void OvServiceConnect::commitDefaultApn(int id)
{
    OvConfig::writeNumber(OvConfigKey::DefaultApnId, id);
    processGetDefaultApn();
    m_Bean.EmitConnectSignal(CONNECT_SIGNAL_APN_LIST_CHANGED);
}

bool OvServiceConnect::processGetDefaultApn()
{
    OV_SERVICE_TRACE;
    QMutexLocker lock(&m_Mutex);
    const int id = int(OvConfig::number(OvConfigKey::DefaultApnId, -1));
    if (id == -1) {
        // No default (a fresh or reset configuration): no profile's name stays behind.
        m_Bean.m_CurrentApn = OvApnRecord();
        return true;
    }
    std::unique_ptr<OvDbItemBase> row(m_ApnDbAccessor.GetItem(id));
    if (auto *apn = dynamic_cast<OvApnRecord *>(row.get())) {
        m_Bean.m_CurrentApn = *apn;
        m_Bean.m_CurrentApn.setPassword(QString());  // read from the database where needed
    }
    return true;
}

bool OvServiceConnect::processReadApnPassword(int id, QString &password)
{
    OV_SERVICE_TRACE;
    std::unique_ptr<OvDbItemBase> row(m_ApnDbAccessor.GetItem(id));
    const auto *apn = dynamic_cast<OvApnRecord *>(row.get());
    if (!apn)
        return false;
    password = apn->getPassword();
    return true;
}

ConnectSetParameter OvServiceConnect::apnParameter(int id, bool second)
{
    ConnectSetParameter p;
    p.m_ConnectionKind = getConnectType();
    std::unique_ptr<OvDbItemBase> row(m_ApnDbAccessor.GetItem(id));
    const auto *apn = dynamic_cast<OvApnRecord *>(row.get());
    if (!apn)
        return p;  // no such profile: empty texts, PDP type and authentication 0
    p.m_PdpType = quint32(apn->getPdpType());
    p.m_Authentication = OvConnectRules::ModemAuthentication(apn->getAuticationMode());
    p.m_ProfileName = apn->getConfigName().toStdWString();
    if (!second) {
        const QString trayName = OvConfig::text({OvConfigSection::Public, QStringLiteral("SetSystemTrayConnectionName")});
        if (!trayName.isEmpty())
            p.m_ProfileName = trayName.toStdWString();
    }
    p.m_Apn = apn->getApnAddress().toStdWString();
    p.m_DialNumber = apn->getDialNumber().toStdWString();
    p.m_UserName = apn->getUserName().toStdWString();
    p.m_Password = apn->getPassword().toStdWString();
    return p;
}

bool OvServiceConnect::writeApnToFirmware(int id, bool second)
{
    const char *name = second ? "SetApn2ToFirmware" : "SetApnToFirmware";
    return sendApnToModem(name, id, second, [this, name](bool succeeded, int result) {
        if (!succeeded)
            WriteLog(QStringLiteral("OvServiceConnect::%1   refused, code=%2").arg(QLatin1String(name)).arg(result),
                     Ov_LOG_WARNING);
        emit m_Bean.signalApnWrittenToModem(succeeded);
    });
}

bool OvServiceConnect::processSetApnToFirmware(int id)
{
    OV_SERVICE_TRACE;
    return writeApnToFirmware(id, false);
}

bool OvServiceConnect::processSetApn2ToFirmware(int id)
{
    OV_SERVICE_TRACE;
    return writeApnToFirmware(id, true);
}

QString OvServiceConnect::getNewApnName()
{
    QStringList names;
    const QMap<int, OvDbItemBase *> rows = m_ApnDbAccessor.LoadAllItem();
    for (OvDbItemBase *row : rows) {
        if (auto *apn = dynamic_cast<OvApnRecord *>(row))
            names << apn->getConfigName();
        delete row;
    }
    return OvConnectRules::ProposeApnName(names);
}

bool OvServiceConnect::processGetNewApnName()
{
    OV_SERVICE_TRACE;
    m_Bean.m_NewApnName = getNewApnName();
    return true;
}

bool OvServiceConnect::processSearchApnRecord(const QString &name)
{
    OV_SERVICE_TRACE;
    std::unique_ptr<OvDbItemBase> row(m_ApnDbAccessor.SearchApnByName(name));
    return row && row->getID() != -1;
}

void OvServiceConnect::slotOnApnAutoMatched()
{
    OV_SERVICE_TRACE;
    const auto *sim = static_cast<OvServiceSimCardBeanForUiRead *>(OvServiceManager::GetReadBean(ServiceSimCard));
    if (!sim || sim->m_MatchedApnList.isEmpty())
        return;
    // A row whose name a profile has already makes that profile the default; another
    // becomes a profile, the default when it is the first row. Looked up and stored on
    // the store thread in one go, after the changes asked for before: a match told
    // twice adds its profiles once.
    struct Match {
        OvApnRecord record;
        int id = -1;
        bool existed = false;
    };
    auto matches = std::make_shared<std::vector<Match>>();
    for (QStringList row : sim->m_MatchedApnList) {
        while (row.size() <= Matched_PDPType)
            row.append(QString());
        OvApnRecord record;
        record.Clear();
        record.setConfigName(row.at(Matched_Name));
        record.setUserName(row.at(Matched_UserName));
        record.setPassword(row.at(Matched_Password));
        record.setAuthenticationMode(OvConnectRules::AuthTypeFromConfig(row.at(Matched_Auth)));
        record.setApnAddress(row.at(Matched_APN));
        record.setDialNumber(row.at(Matched_DialNum));
        record.setPdpType(OvConnectRules::PdpTypeFromConfig(row.at(Matched_PDPType)));
        record.setAutoApn(false);
        record.setDnsMode(true);
        record.setAbleEditFlag(false);
        record.setAbleDeleteFlag(false);
        matches->push_back({record});
    }
    writeApns(
        [matches](OvApnDbAccessor &db) {
            for (Match &match : *matches) {
                std::unique_ptr<OvDbItemBase> existing(db.SearchApnByName(match.record.getConfigName()));
                if (existing) {
                    match.id = existing->getID();
                    match.existed = true;
                } else if (db.InsertItem(match.record)) {
                    match.id = match.record.getID();
                } else {
                    return false;
                }
            }
            return true;
        },
        [this, matches](bool written) {
            if (!written)
                return;
            for (std::size_t i = 0; i < matches->size(); ++i) {
                const Match &match = (*matches)[i];
                if (!match.existed)
                    m_Bean.m_LastAddedApnId = match.id;
                if (match.existed || i == 0)
                    processSetDefaultApn(match.id);
            }
        });
}
