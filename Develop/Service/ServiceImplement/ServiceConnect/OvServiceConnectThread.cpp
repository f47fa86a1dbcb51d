/*
 * Gives the polling loop its work: each poll looks the connection service up again through the
 * manager and is skipped when the lookup yields no such service.
 */
#include "OvServiceConnectThread.h"

#include "OvConnectTiming.h"
#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"

namespace {
void fetchStatistics()
{
    if (auto *service = qobject_cast<OvServiceRasInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect)))
        service->processGetConnectionInfo();
}
}

OvServiceConnectThread::OvServiceConnectThread(QObject *parent)
    : OvPollingThread(fetchStatistics, OvConnectTiming::Get().pollMs, WhileBusy::Run, parent)
{
}
