/*
 * Gives access to one device's functors through accessors of the same shape: no argument, not
 * const, a bare pointer back. FunctorOf relies on that shape to take an accessor as a member
 * pointer, so a const one would no longer match. The pointer does not keep the device alive;
 * HoldFunctor does.
 */
#pragma once
// The per-device registry of functors, typed by their interfaces.
#include "Interface/ICardSetting.h"
#include "Interface/IConnectors.h"
#include "Interface/INetworkSetting.h"
#include "Interface/ISettingFunctors.h"
#include "Interface/ISimSetting.h"
#include "Interface/ITeleFunctors.h"

class IFunctorManager : public IRaxComponent {
public:
    virtual ICodecFunctor* GetCodecFunctor() = 0;
    virtual ISmsFunctor* GetSmsFunctor() = 0;
    virtual IPbFunctor* GetPbFunctor() = 0;
    virtual IStkFunctor* GetStkFunctor() = 0;
    virtual IUssdFunctor* GetUssdFunctor() = 0;
    virtual IMmsFunctor* GetMmsFunctor() = 0;
    virtual ICardSetting* GetCardFunctor() = 0;
    virtual IGpsSetting* GetGpsSettingFunctor() = 0;
    virtual IHotspotSetting* GetHotspotSettingFunctor() = 0;
    virtual INetworkSetting* GetNetworkSettingFunctor() = 0;
    virtual IConnectionSetting* GetConnectionSettingFunctor() = 0;
    virtual IMipSetting* GetMipSettingFunctor() = 0;
    virtual IOmaSetting* GetOmaSettingFunctor() = 0;
    virtual IOtaSetting* GetOtaSettingFunctor() = 0;
    virtual IPbSetting* GetPbSettingFunctor() = 0;
    virtual ISimSetting* GetSimSettingFunctor() = 0;
    virtual ISmsSetting* GetSmsSettingFunctor() = 0;
    // IRasConnector is no IAbstractTeleFunctor, so this pointer offers no Close or
    // SetDeviceContainer.
    virtual IRasConnector* GetRasConnector() = 0;
    virtual IVoiceFunctor* GetVoiceFunctor() = 0;
};
