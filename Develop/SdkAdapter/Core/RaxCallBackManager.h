#pragma once
// Listeners per event code; code 0 hears every event first. Thread-safe:
// listeners may be added and removed on any thread, also from inside a
// listener, because each raise calls a snapshot of the lists.
#include <list>
#include <map>
#include <mutex>
#include <string>

#include "Core/RaxCallBack.h"

class CRaxCallBackManager {
public:
    CRaxCallBackManager() = default;
    CRaxCallBackManager(const CRaxCallBackManager& other);
    CRaxCallBackManager& operator=(const CRaxCallBackManager& other);
    virtual ~CRaxCallBackManager() = default;

    // Appends unless the code's list already holds the listener.
    void AddCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener);
    void RemoveCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener);
    void ClearCallBack();
    // The wildcard listeners, then (for a code other than 0) the code's own.
    void RaiseEvent(KIV_RAX_CALLBACK code, const std::wstring& deviceName);

private:
    using Listeners = std::list<IRaxCallBack*>;
    mutable std::mutex m_Lock;
    std::map<KIV_RAX_CALLBACK, Listeners> m_CallBacks;
};
