// The phonebook service's life cycle and its SIM book: the SIM book's limits at
// phonebook-ready, the read of the whole book on the worker, the mirror rows made of
// its entries (OvServicePhoneBookMirror.cpp writes them) and their removal with the
// device.
#include "OvServicePhoneBook.h"

#include "Interface/IAbstractDevice.h"
#include "Interface/IFunctorManager.h"
#include "Interface/ISettingFunctors.h"
#include "Interface/ITeleFunctors.h"
#include "OvGlobalEnv.h"
#include "OvMainUi.h"
#include "OvConfigKeys.h"

#include <map>

#include <QMutexLocker>

namespace {

const std::initializer_list<KIV_RAX_CALLBACK> kPhoneBookEvents = {
    KIV_RAX_CALLBACK_CONTROLLER_REMOVED,
    KIV_RAX_CALLBACK_CONTROLLER_INSERTED,
    KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY,
    KIV_RAX_CALLBACK_DEVICE_PB_ALL_READ_FINISHED,
};

} // namespace

OvServicePhoneBook::OvServicePhoneBook()
    // The database "OvDb" of the program folder, on the same connection as the SMS service's.
    : m_ContactsAccessor(std::make_unique<OvContactsDbAccessor>(OvGlobalEnv::GetDBAbsolutePath())),
      m_GroupAccessor(std::make_unique<OvGroupDbAccessor>(OvGlobalEnv::GetDBAbsolutePath())),
      m_PortraitAccessor(std::make_unique<OvDefaultHeadPortraitAccessor>(OvGlobalEnv::GetDBAbsolutePath())),
      m_PhoneNumMatchBit(int(OvConfig::number(OvConfigKey::PhoneNumMatchBit, 8))),
      m_StoreDb(std::make_unique<OvContactsDbAccessor>(OvGlobalEnv::GetDBAbsolutePath())),
      m_StoreGroupDb(std::make_unique<OvGroupDbAccessor>(OvGlobalEnv::GetDBAbsolutePath()))
{
}

// An import still running stops at its next line (its committed batches stay), so the
// side work ends before the members it reports to go.
OvServicePhoneBook::~OvServicePhoneBook()
{
    if (m_ImportCancel)
        m_ImportCancel->store(true);
    m_SideWork.waitForDone();
    m_StoreWork.waitForDone();
}

OvServiceBeanBase *OvServicePhoneBook::GetBeanForUiRead() const
{
    return &m_Bean;
}

bool OvServicePhoneBook::Init()
{
    OV_SERVICE_TRACE;
    m_Ended = false;
    addPhonebookCallBack();
    m_Bean.m_DefaultGroupId = getDefaultGroupId();
    readGroupItem();
    // The store thread's writes take turns with a long import's batches as the GUI
    // thread's do. Its accessors make the tables there (tried again while another
    // program holds the file); the GUI thread reads them as empty until then. The stock
    // groups go in with them, and the default portraits' table is made there too.
    QStringList stockGroups;
    for (const QString &name : getDefaultGroupList())
        stockGroups << QString(name.constData(), name.size()); // the store thread's own text
    m_StoreWork.post([] { OvDbSqliteBase::takeTurnsOnThisThread(); });
    m_StoreWork.postUntilDone(
        [db = m_StoreDb.get(), groups = m_StoreGroupDb.get(), names = stockGroups] {
            return db->CheckTableExist() && groups->CheckTableExist() &&
                   OvDefaultHeadPortraitAccessor(db->GetDatabaseName()).CheckTableExist() &&
                   storeStockGroups(*groups, names);
        },
        this, 1000, [this] { return !m_Ended; }, [this] { stockGroupsStored(); });
    // The rows of a SIM seen before are no SIM's now.
    dropSimRowWrites();
    // The PC contacts fill the contacts page's list, which no window shows before the
    // first paint: a large book (25 ms for 2,000 contacts) is read just after it. A list
    // read meanwhile stays; the PC count is told all the same.
    m_ListReadSinceInit = false;
    ++m_PageRound; // a read of the last start's view is not shown
    m_PageReadAside = -2;
    OvMainUi::RunAfterFirstPaintOrNow(this, [this] {
        QMutexLocker hold(&m_Mutex);
        if (!m_ListReadSinceInit) {
            // Its size is not known yet: a large book is read on the side work.
            if (!readPageAside(-1))
                readPCOrSIMRecord(LOCATION_PC);
            return;
        }
        // Counted on the side work: the database may be held by another program.
        auto rows = std::make_shared<int>(0);
        m_SideWork.post(
            [rows, database = m_ContactsAccessor->GetDatabaseName()] {
                *rows = OvContactsDbAccessor(database).GetRecordCountByColumn(LOCATION_PC);
            },
            this, [this, rows, before = m_ContactsAccessor->changeStamp()] {
                QMutexLocker lock(&m_Mutex);
                setPcCount(*rows, before);
                m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
            });
    });
    return true;
}

bool OvServicePhoneBook::Deinit()
{
    OV_SERVICE_TRACE;
    removePhonebookCallBack();
    doDeviceRemoved();
    // SIM rows not stored by now are not tried again: the next start drops them anyway.
    m_Ended = true;
    // A running import stops after its batch (the batches committed stay). The store
    // thread and the side work end before the program does: their writes and reads use
    // database connections, which go at the program's end.
    if (m_ImportCancel)
        m_ImportCancel->store(true);
    m_StoreWork.waitForDone();
    m_SideWork.waitForDone();
    return true;
}

void OvServicePhoneBook::addPhonebookCallBack()
{
    AddCallBacks(kPhoneBookEvents);
}

void OvServicePhoneBook::removePhonebookCallBack()
{
    RemoveCallBacks(kPhoneBookEvents);
}

void OvServicePhoneBook::DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName)
{
    switch (id) {
    case KIV_RAX_CALLBACK_CONTROLLER_REMOVED: doDeviceRemoved(); break;
    case KIV_RAX_CALLBACK_CONTROLLER_INSERTED: break;
    case KIV_RAX_CALLBACK_DEVICE_STARTUP_PB_READY: OnDeviceCallback_StartupPBReady(); break;
    case KIV_RAX_CALLBACK_DEVICE_PB_ALL_READ_FINISHED: OnDeviceCallback_RecordReadFinished(); break;
    default: OvServiceBase::DoCallback(id, std::move(deviceName)); break;
    }
}

// The limits are cached by the settings functor (no exchange); the read of the
// whole book is started on the worker, whose own thread raises 2059 when done.
void OvServicePhoneBook::OnDeviceCallback_StartupPBReady()
{
    OV_SERVICE_TRACE;
    DevicePtr device = GetPreferedDevice();
    if (!device)
        return;
    SendRequest(
        "ReadAllContact", [](IAbstractDevice &d) { return d.GetFunctorMgr()->GetPbFunctor()->ReadAllContact(); },
        [this](int result) {
            if (result != 0)
                WriteLog(QStringLiteral("OvServicePhoneBook: the SIM phonebook read could not start, %1").arg(result),
                         Ov_LOG_ERROR);
        });
    const SimPbConfig config = device->GetFunctorMgr()->GetPbSettingFunctor()->GetSimPbConfig();
    m_Bean.m_SimNameMaxLength = int(config.m_NameLength);
    m_Bean.m_SimNumberMaxLength = int(config.m_NumberLength);
    m_Bean.m_SimOfficeNumberMaxLength = int(config.m_OfficeNumberLength);
    m_Bean.m_SimHomeNumberMaxLength = int(config.m_HomeNumberLength);
    m_Bean.m_SimEmailMaxLength = int(config.m_EmailLength);
    m_Bean.m_SimCapacity = int(config.m_Total);
    m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
}

OvContactRecord OvServicePhoneBook::setupRecordForDb(const KIV_RAX_CONTACT_ITEM &item) const
{
    OvContactRecord record;
    record.setPhysicalIndex(item.m_PhysicalIndex);
    record.setContactName(OvPbContactRules::filterName(QString::fromStdWString(item.m_Name)));
    record.setSecondName(OvPbContactRules::filterName(QString::fromStdWString(item.m_SecondName)));
    record.setPhoneNumber(QString::fromStdWString(item.m_PhoneNumber));
    record.setOfficeNumber(QString::fromStdWString(item.m_OfficeNumber));
    record.setHomeNumber(QString::fromStdWString(item.m_HomeNumber));
    record.setEmail(QString::fromStdWString(item.m_Email));
    record.setLocation(LOCATION_SIM);
    record.setGroupId(-1);
    return record;
}

void OvServicePhoneBook::doDeviceRemoved()
{
    OV_SERVICE_TRACE;
    m_Bean.ClearStatus();
    m_MirrorRun.reset(); // the rest of a read being mirrored is dropped
    dropSimRowWrites();
    m_Bean.m_GroupModel.DeleteSimGroupToTree();
    m_Bean.m_SimReady = false;
    m_Bean.EmitSignalPB(PB_RECORD_COUNT_CHANGED);
    m_Bean.EmitSignalPB(PB_SIM_STATUS_REMOVED);
}
