// Event delivery: the lists are copied under the lock and called outside
// it, so a slow listener never blocks registration and a listener that
// registers or removes itself does not invalidate the walk.
#include "Core/RaxCallBackManager.h"

#include <algorithm>
#include <vector>

CRaxCallBackManager::CRaxCallBackManager(const CRaxCallBackManager& other)
{
    // Only the source needs locking, as no other thread can reach the object being built; the new
    // object has its own mutex.
    std::lock_guard<std::mutex> hold(other.m_Lock);
    m_CallBacks = other.m_CallBacks;
}

CRaxCallBackManager& CRaxCallBackManager::operator=(const CRaxCallBackManager& other)
{
    if (this == &other) return *this;
    std::map<KIV_RAX_CALLBACK, Listeners> copy;
    {
        // The two locks are held one after the other, never together, so a = b and b = a on two
        // threads cannot deadlock.
        std::lock_guard<std::mutex> hold(other.m_Lock);
        copy = other.m_CallBacks;
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    m_CallBacks = std::move(copy);
    return *this;
}

void CRaxCallBackManager::AddCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    Listeners& list = m_CallBacks[code];
    if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

void CRaxCallBackManager::RemoveCallBack(KIV_RAX_CALLBACK code, IRaxCallBack* listener)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    Listeners& list = m_CallBacks[code];
    const auto at = std::find(list.begin(), list.end(), listener);
    // One erase is enough, since AddCallBack keeps a listener at most once per code.
    if (at != list.end()) list.erase(at);
}

void CRaxCallBackManager::ClearCallBack()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // A raise that already has its snapshot still calls the listeners dropped here, so they must
    // outlive it.
    m_CallBacks.clear();
}

void CRaxCallBackManager::RaiseEvent(KIV_RAX_CALLBACK code, const std::wstring& deviceName)
{
    std::vector<IRaxCallBack*> targets;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        // operator[] inserts an empty list for a new code, so even this lookup changes the map and
        // needs the lock.
        const Listeners& all = m_CallBacks[KIV_RAX_CALLBACK_ALL];
        targets.assign(all.begin(), all.end());
        // Without this test, raising code 0 would call each wildcard listener twice.
        if (code != KIV_RAX_CALLBACK_ALL) {
            const Listeners& own = m_CallBacks[code];
            // Duplicates across the two lists stay: a listener under both 0 and this code is
            // called twice.
            targets.insert(targets.end(), own.begin(), own.end());
        }
    }
    for (IRaxCallBack* listener : targets)
        if (listener != nullptr) listener->OnCallBackRaised(code, deviceName);
}
