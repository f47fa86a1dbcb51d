#pragma once
// Root of the adapter's interface tree and the functor base. Services hold
// only these interfaces; each has one implementation (prefix C).
class IRaxDevice;

class IRaxComponent {
public:
    virtual ~IRaxComponent() = default;
};

class IAbstractTeleFunctor : public IRaxComponent {
public:
    virtual int Close() { return 0; }
    virtual bool IsRunningLongTimeOperation() const { return false; }
    // The device that owns the functor. SDK callbacks carry no object: they
    // land in the controller's sink (Core/SdkCallbackSink.h), never here.
    virtual void SetDeviceContainer(IRaxDevice* device) { m_pDeviceContainer = device; }
    IRaxDevice* GetDeviceContainer() const { return m_pDeviceContainer; }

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
