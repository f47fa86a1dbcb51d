#pragma once
// The USSD service (service 7): the user's shortcuts in the table "Ussd" (seeded once
// from the configuration's default commands, on the store thread at start) and the
// dialogue with the network. A request goes to the device's worker; the network's
// answer comes back as the adapter's two-stage notice and ends in
// signalUssdResponceArrived, a refused request in signalUssdRequestNotSent at once.
#include "OvServiceUssdBeanForUiRead.h"
#include "OvServiceUssdInterface.h"
#include "OvSideWork.h"
#include "OvUssdDbAccessor.h"

#include <QStringList>
#include <QVector>

template <class Functor>
class HeldFunctor;
class IUssdFunctor;

class OvServiceUssd : public OvServiceUssdInterface {
    Q_OBJECT
public:
    OvServiceUssd();
    ~OvServiceUssd() override;

    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;
    void DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName) override;

    bool processAddUssdRecord(OvUssdRecord &record) override;
    bool processUpdateUssdRecord(int row, OvUssdRecord &record) override;
    bool processDeleteUssdRecord(int row) override;
    bool processGetUssdRecord(int row) override;
    bool processLoadRecordsByGroupId(int groupId) override;
    bool processSendUssdRequest(const QString &command) override;
    bool processCancelUssdRequest() override;

    // Makes the table and stores the configuration's default commands (when it asks
    // for them) on the store thread, tried again every retry interval while another
    // program holds the database; the configuration stops asking once they are stored,
    // and the loaded group is read again.
    void readDefaultUSSDInfo();
    bool checkRecordNameExists(const QString &name);
    bool checkRecordNameExists(const QString &name, int id);

    // Tests: the retry interval of the start's store job.
    void setStoreRetryMs(int ms) { m_StoreRetryMs = ms; }
    OvSideWork &storeWork() { return m_StoreWork; }

private:
    void DoProcessUssdResponseCallback();
    void DoProcessUssdResponseArrived();
    // The dialogue is gone with its modem: no reply may be composed for it.
    void onDeviceGone();
    // The adapter's dialogue status after a request (cached, no exchange).
    void takeFunctorStatus();
    HeldFunctor<IUssdFunctor> ussdFunctor();

    mutable OvServiceUssdBeanForUiRead m_Bean;
    OvUssdDbAccessor m_DbAccessor;
    // The group the bean's list holds (-1: none loaded since the start).
    int m_LoadedGroupId = -1;
    int m_StoreRetryMs = 1000;
    bool m_Ended = false;
    // Last: it finishes its jobs before the rest goes.
    OvSideWork m_StoreWork;
};
