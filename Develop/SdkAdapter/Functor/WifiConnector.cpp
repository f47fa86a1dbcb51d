/*
 * Reports the Wi-Fi state kept in one shared manager, and answers requests to change the link with
 * a general failure. State, device name and notify function live in CWifiManager, so all
 * connectors share them. Each connector keeps only its last translated state.
 */
#include "Functor/WifiConnector.h"

#include "Core/RaxCallBack.h"

#include <cstring>

CWifiManager& CWifiManager::GetInstance()
{
    static CWifiManager manager;
    return manager;
}

void CWifiManager::SetNotifyFunction(void (*notify)(kiv_NotifyCodeType))
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_cbFun = notify;
}

int CWifiManager::SignalPercent(int dbm)
{
    // Linear between the limits and truncated: -75 gives 45 / 1.2 = 37.5, so 37.
    if (dbm < -120) return 0;
    if (dbm > 0) return 100;
    return static_cast<int>((dbm + 120) / 1.2);
}

int CWifiConnector::GetConnectionState()
{
    // The two numberings differ: connecting is 1 here but 3 to callers. An unknown value repeats
    // the last answer.
    switch (CWifiManager::GetInstance().State()) {
    case 0: m_LastState.store(1); break;
    case 1: m_LastState.store(3); break;
    case 2: m_LastState.store(2); break;
    case 3: m_LastState.store(4); break;
    default: break;
    }
    return m_LastState.load();
}

int CWifiConnector::Init() { return KIV_RAX_ERROR_GENERAL_FAILURE; }
int CWifiConnector::Deinit() { return KIV_RAX_ERROR_GENERAL_FAILURE; }
int CWifiConnector::Connect(const kiv_APSettings*) { return KIV_RAX_ERROR_GENERAL_FAILURE; }
int CWifiConnector::Disconnect() { return KIV_RAX_ERROR_GENERAL_FAILURE; }
int CWifiConnector::GetModemState() { return KIV_RAX_ERROR_GENERAL_FAILURE; }

void CWifiConnector::GetDevname(char* buffer, int size)
{
    // The copy has a fixed length of 256 bytes, so a smaller buffer stays untouched.
    if (buffer != nullptr && size >= 256) std::memcpy(buffer, CWifiManager::GetInstance().DeviceName(), 256);
}

void CWifiConnector::RegisterNotifyFunction(void (*notify)(kiv_NotifyCodeType))
{
    CWifiManager::GetInstance().SetNotifyFunction(notify);
}

bool CWifiConnector::IsRunningLongTimeOperation()
{
    const int state = CWifiManager::GetInstance().State();
    return state == 1 || state == 3;
}

// Two bases declare this, one const and one not; keep both bodies alike.
bool CWifiConnector::IsRunningLongTimeOperation() const
{
    const int state = CWifiManager::GetInstance().State();
    return state == 1 || state == 3;
}
