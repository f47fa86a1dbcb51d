#pragma once
// The one place the SDK's callbacks land. The SDK runs one modem session at a
// time and its callbacks carry no object, so the controller's sink keeps the
// device whose session is open (named from its open to its close) and raises
// the notices on it. A device leaves the sink before it closes or goes, and a
// raise runs under the sink's lock, so a notice never reaches a device that is
// gone; with no session open a notice is dropped.
#include <functional>
#include <mutex>
#include <string>

#include "Core/RaxCallBack.h"

class IRaxDevice;

class CSdkCallbackSink {
public:
    // The device opened the SDK's session: notices go to it from now on.
    void Attach(IRaxDevice* device, const std::wstring& name);
    // The device's session ends; nothing changes when another device holds it.
    void Detach(const IRaxDevice* device);
    // Raises the code on the session's device; false when there is none.
    bool Raise(KIV_RAX_CALLBACK code);
    // Runs use on the session's device under the sink's lock (use must not
    // wait on the modem); false when there is none.
    bool WithDevice(const std::function<void(IRaxDevice&)>& use);
    // The name of the session's device; empty when none is open.
    std::wstring DeviceName() const;
    // The device holds the session.
    bool Holds(const IRaxDevice* device) const;

private:
    // Recursive: a listener may close the device from within a raise.
    mutable std::recursive_mutex m_Lock;
    IRaxDevice* m_Device = nullptr;
    std::wstring m_Name;
};

// The controller's sink.
CSdkCallbackSink& SdkCallbackSink();
