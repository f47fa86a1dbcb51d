/*
 * Keeps one device pointer and its name in step under one lock; Raise goes through WithDevice for
 * the null check.
 */
#include "Core/SdkCallbackSink.h"

#include "Core/SdkController.h"
#include "Interface/IAbstractDevice.h"

void CSdkCallbackSink::Attach(IRaxDevice* device, const std::wstring& name)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_Device = device;
    // A null device keeps no name, so SessionDeviceName falls back to the first port.
    m_Name = device != nullptr ? name : std::wstring();
}

void CSdkCallbackSink::Detach(const IRaxDevice* device)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (device == nullptr || m_Device != device) return;
    m_Device = nullptr;
    m_Name.clear();
}

bool CSdkCallbackSink::Raise(KIV_RAX_CALLBACK code)
{
    return WithDevice([code](IRaxDevice& device) { device.RaiseEvent(code); });
}

bool CSdkCallbackSink::WithDevice(const std::function<void(IRaxDevice&)>& use)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (m_Device == nullptr) return false;
    // A Detach on another thread waits until use returns; one made inside use re-enters the lock
    // and clears m_Device at once.
    use(*m_Device);
    return true;
}

std::wstring CSdkCallbackSink::DeviceName() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Name;
}

bool CSdkCallbackSink::Holds(const IRaxDevice* device) const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // PollPorts may pass the null of a failed cast, which would otherwise match an empty sink.
    return device != nullptr && m_Device == device;
}

CSdkCallbackSink& SdkCallbackSink() { return CSdkController::GetSdkControllerInstance()->CallbackSink(); }
