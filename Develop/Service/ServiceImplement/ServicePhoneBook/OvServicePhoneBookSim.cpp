// SIM writes of the phonebook service. Each write or delete is one request to the
// device's command worker; its result is taken on the GUI thread, the mirror row
// follows on the store thread, and once it is stored the next write of a run is sent.
// One SIM run at a time.
#include "OvServicePhoneBook.h"

#include "Interface/IAbstractDevice.h"
#include "Interface/IFunctorManager.h"
#include "Interface/ITeleFunctors.h"

namespace {

std::wstring Wide(const QString &text)
{
    return text.toStdWString();
}

} // namespace

bool OvServicePhoneBook::sendSimSave(const OvContactRecord &record, SimDone done)
{
    auto item = std::make_shared<KIV_RAX_CONTACT_ITEM>();
    item->m_PhysicalIndex = record.getPhysicalIndex();
    item->m_Name = Wide(record.getContactName());
    item->m_SecondName = Wide(record.getSecondName());
    item->m_PhoneNumber = Wide(record.getPhoneNumber());
    item->m_OfficeNumber = Wide(record.getOfficeNumber());
    item->m_HomeNumber = Wide(record.getHomeNumber());
    item->m_Email = Wide(record.getEmail());
    return SendRequest(
        "SaveContact", [item](IAbstractDevice &device) { return device.GetFunctorMgr()->GetPbFunctor()->SaveContact(*item); },
        [this, item, done](int result) {
            if (result == 0)
                simPlaceChanged(item->m_PhysicalIndex);
            done(result, item->m_PhysicalIndex);
        });
}

bool OvServicePhoneBook::sendSimDelete(unsigned int place, SimDone done)
{
    return SendRequest(
        "DeleteContact",
        [place](IAbstractDevice &device) { return device.GetFunctorMgr()->GetPbFunctor()->DeleteContact(place); },
        [this, place, done](int result) {
            if (result == 0)
                simPlaceChanged(place);
            done(result, place);
        });
}

bool OvServicePhoneBook::beginSimRun(int operation)
{
    if (m_Bean.m_SimBusy)
        return false;
    m_Bean.m_SimBusy = true;
    m_Bean.m_HandlingOperation = operation;
    return true;
}

void OvServicePhoneBook::endSimRun(bool succeeded)
{
    m_Bean.m_SimBusy = false;
    m_Bean.m_HandlingSucceeded = succeeded;
    m_Bean.m_HandlingPc = false;
    m_Bean.EmitSignalPB(PB_RECORD_HANDLING_RESULT);
}

bool OvServicePhoneBook::simIsFull()
{
    if (m_Bean.m_SimCapacity <= 0 || m_Bean.m_SimContactsCount < m_Bean.m_SimCapacity)
        return false;
    if (!m_SimFullSignalled) {
        m_SimFullSignalled = true;
        m_Bean.EmitSignalPB(PB_SIM_MEMORY_FULL);
    }
    return true;
}

// Writes the contact into the lowest free place; once the SIM took it, it is counted
// and its mirror row is stored (without second name, second e-mail and files); done
// follows the row. false when the SIM is full or the write could not be sent; done is
// then never called.
bool OvServicePhoneBook::addSimRecord(const OvContactRecord &record, std::function<void(bool added)> done)
{
    m_LastAddedId = 0;
    if (simIsFull())
        return false;
    OvContactRecord copy = record;
    copy.setContactName(OvPbContactRules::filterName(copy.getContactName()));
    copy.setPhysicalIndex(static_cast<unsigned int>(-1));
    return sendSimSave(copy, [this, copy, done](int result, unsigned int place) {
        if (result != 0) {
            if (result == KIV_RAX_ERROR_NO_ROOM && !m_SimFullSignalled) {
                m_SimFullSignalled = true; // the SIM has no free place left
                m_Bean.EmitSignalPB(PB_SIM_MEMORY_FULL);
            }
            done(false);
            return;
        }
        auto row = std::make_shared<OvContactRecord>(copy);
        row->setPhysicalIndex(place);
        row->setLocation(LOCATION_SIM);
        row->setGroupId(-1);
        row->setSecondName(QString());
        row->setEmail2(QString());
        row->setHeadPortraitPath(QString());
        row->setSoundFilePath(QString());
        ++m_Bean.m_SimContactsCount;
        // On the SIM now; without its mirror row the list would not show it, so the
        // run that added it stops as failed (the next SIM read brings the row).
        storeSimRows([row](OvContactsDbAccessor &db) { return db.InsertItem(*row); },
                     [this, row, place, done](bool stored) {
                         if (stored)
                             m_LastAddedId = row->getID();
                         else
                             WriteLog(QStringLiteral("OvServicePhoneBook: the database refused the mirror row of SIM place %1")
                                          .arg(place),
                                      Ov_LOG_ERROR);
                         done(stored);
                     });
    });
}
