#pragma once
// The USSD service (service 7): the user's shortcuts in the table "Ussd" (seeded once
// from the configuration's default commands) and the dialogue with the network. A
// request goes to the device's worker; the network's answer comes back as the
// adapter's two-stage notice and ends in signalUssdResponceArrived, a refused request
// in signalUssdRequestNotSent at once.
#include "OvServiceUssdBeanForUiRead.h"
#include "OvServiceUssdInterface.h"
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

    void readDefaultUSSDInfo();
    void addDefaultUSSDInfoToDb(const QVector<QStringList> &rows);
    bool checkRecordNameExists(const QString &name);
    bool checkRecordNameExists(const QString &name, int id);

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
};
