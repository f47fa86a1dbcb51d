#pragma once
// Suspend and resume from the optional power-state library "PSListener" in the
// program's folder. Its callback (0 suspend, anything else resume) may run on any
// thread: it only posts event 1978 or 1979 to the main service.
#include <QObject>

using GENERAL_POWER_STATUS = int;

class OvPowerStateListener : public QObject {
    Q_OBJECT
public:
    using InitFn = bool (*)();
    using DeinitFn = void (*)();
    using CallbackFn = void (*)(GENERAL_POWER_STATUS);
    using RegisterFn = void (*)(CallbackFn);

    OvPowerStateListener();
    ~OvPowerStateListener() override;

    // Resolves the three entry points; true when all exist, Init() said yes and the
    // callback is registered.
    bool startListen();
    void stopListen();

    static void PowerFunctionPoint(GENERAL_POWER_STATUS status);

private:
    InitFn m_Init = nullptr;
    DeinitFn m_Deinit = nullptr;
    RegisterFn m_Register = nullptr;
};
