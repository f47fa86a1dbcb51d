#pragma once
// Root of the adapter's interface tree and the functor base. Services hold
// only these interfaces; each has one implementation (prefix C).
#include <atomic>

class IRaxDevice;

class IRaxComponent {
public:
    virtual ~IRaxComponent() = default;
};

class IAbstractTeleFunctor : public IRaxComponent {
public:
    IAbstractTeleFunctor() { m_pTspRaxDevice.store(nullptr); }
    virtual int Close() { return 0; }
    virtual bool IsRunningLongTimeOperation() const { return false; }
    // Stores the device and makes it the one the static SDK callbacks raise on.
    virtual void SetDeviceContainer(IRaxDevice* device)
    {
        m_pDeviceContainer = device;
        m_pTspRaxDevice.store(device);
    }
    IRaxDevice* GetDeviceContainer() const { return m_pDeviceContainer; }

    // The device whose functors were set up last: SDK callbacks carry no
    // object, so they raise their events here.
    static std::atomic<IRaxDevice*> m_pTspRaxDevice;

protected:
    IRaxDevice* m_pDeviceContainer = nullptr;
};

class ISettingFunctor : public IAbstractTeleFunctor {};

class IOtaSetting : public ISettingFunctor {};
class IOmaSetting : public ISettingFunctor {};
class IMipSetting : public ISettingFunctor {};
class IGpsSetting : public ISettingFunctor {};

// Connection state values of the connectors: 1 disconnected, 2 connected,
// 3 connecting, 4 disconnecting.
class IAbstractConnector : public IRaxComponent {
public:
    virtual int DoSurvey() = 0;
    virtual int GetConnectionState() = 0;
    virtual int GetConnectionStateIpv6() = 0;
};
