/*
 * Gives the Wi-Fi polling loop its work: each poll finds the service through the manager and is
 * skipped when the lookup yields none of that type.
 */
#include "OvServiceWifiConnectThread.h"

#include "OvConnectTiming.h"
#include "OvServiceManager.h"
#include "OvServiceWifiInterface.h"

namespace {
void fetchCounters()
{
    if (auto *service = qobject_cast<OvServiceWifiInterface *>(
            OvServiceManager::GetInstance()->GetServiceModule(ServiceWifiConnect)))
        service->processGetConnectionInfo();
}
}

OvServiceWifiConnectThread::OvServiceWifiConnectThread(QObject *parent)
    : OvPollingThread(fetchCounters, OvConnectTiming::Get().pollMs, WhileBusy::Run, parent)
{
}
