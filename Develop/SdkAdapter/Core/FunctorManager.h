/*
 * Holds a device's functors as one object and gives access to them in two forms: interface
 * pointers through the IFunctorManager getters, and references to the concrete classes for some of
 * them. SetContainerForMember passes the device on to the functors, and Close shuts down most of
 * them. The two long-operation queries share one private helper and differ only in how they treat
 * a ringing call. No lock is taken here, so the functors have to see to their own thread safety.
 */
#pragma once
// The 20 functors of one device, held by value in their fixed order.
#include "Functor/CardSetting.h"
#include "Functor/CodecFunctor.h"
#include "Functor/ConnectionSetting.h"
#include "Functor/HotspotSetting.h"
#include "Functor/InertSettings.h"
#include "Functor/MmsFunctor.h"
#include "Functor/NetworkSetting.h"
#include "Functor/PbFunctor.h"
#include "Functor/PbSetting.h"
#include "Functor/ProcessURCFunctor.h"
#include "Functor/RasConnector.h"
#include "Functor/SimSetting.h"
#include "Functor/SmsFunctor.h"
#include "Functor/SmsSetting.h"
#include "Functor/StkFunctor.h"
#include "Functor/UssdFunctor.h"
#include "Functor/VoiceFunctor.h"
#include "Interface/IFunctorManager.h"

class CFunctorManager : public IFunctorManager {
public:
    // The getters return addresses of members, so the result is never null, must not be deleted
    // and is valid only as long as this manager.
    ICodecFunctor* GetCodecFunctor() override { return &m_Codec; }
    ISmsFunctor* GetSmsFunctor() override { return &m_Sms; }
    IPbFunctor* GetPbFunctor() override { return &m_Pb; }
    IStkFunctor* GetStkFunctor() override { return &m_Stk; }
    IUssdFunctor* GetUssdFunctor() override { return &m_Ussd; }
    IMmsFunctor* GetMmsFunctor() override { return &m_Mms; }
    ICardSetting* GetCardFunctor() override { return &m_Card; }
    IGpsSetting* GetGpsSettingFunctor() override { return &m_Gps; }
    IHotspotSetting* GetHotspotSettingFunctor() override { return &m_Hotspot; }
    INetworkSetting* GetNetworkSettingFunctor() override { return &m_Network; }
    IConnectionSetting* GetConnectionSettingFunctor() override { return &m_Connection; }
    IMipSetting* GetMipSettingFunctor() override { return &m_Mip; }
    IOmaSetting* GetOmaSettingFunctor() override { return &m_Oma; }
    IOtaSetting* GetOtaSettingFunctor() override { return &m_Ota; }
    IPbSetting* GetPbSettingFunctor() override { return &m_PbSetting; }
    ISimSetting* GetSimSettingFunctor() override { return &m_Sim; }
    ISmsSetting* GetSmsSettingFunctor() override { return &m_SmsSetting; }
    IRasConnector* GetRasConnector() override { return &m_Ras; }
    IVoiceFunctor* GetVoiceFunctor() override { return &m_Voice; }

    // Passes the raw pointer to each functor; the manager itself keeps no copy of it.
    void SetContainerForMember(IRaxDevice* device);
    void Close();
    bool IsRunningLongTimeOperation() const;
    // The same, with a call that rings left out: the SIM book's read goes on under a
    // ring, so the caller can be named from it.
    bool IsRunningLongTimeOperationBesidesARing() const;

    // The implementations, for the device's start-up sequence.
    CCardSetting& Card() { return m_Card; }
    CSimSetting& Sim() { return m_Sim; }
    CNetworkSetting& Network() { return m_Network; }
    CSmsFunctor& Sms() { return m_Sms; }
    CSmsSetting& SmsSetting() { return m_SmsSetting; }
    CPbSetting& PbSetting() { return m_PbSetting; }
    CPbFunctor& Pb() { return m_Pb; }
    CUssdFunctor& Ussd() { return m_Ussd; }
    CStkFunctor& Stk() { return m_Stk; }
    CVoiceFunctor& Voice() { return m_Voice; }
    CRasConnector& Ras() { return m_Ras; }

private:
    // A functor runs a long operation; a call that rings counts only when ringCounts.
    bool anyLongTimeOperation(bool ringCounts) const;

    // Members are built in this order and destroyed in reverse, m_Ras first and m_Codec last.
    // Moving one here does not change the order lists in the source file, which are kept
    // separately.
    CCodecFunctor m_Codec;
    CPbFunctor m_Pb;
    CSmsFunctor m_Sms;
    CStkFunctor m_Stk;
    CUssdFunctor m_Ussd;
    CMmsFunctor m_Mms;
    // Has no getter or accessor; within this class only SetContainerForMember touches it.
    CProcessURCFunctor m_Urc;
    CCardSetting m_Card;
    CConnectionSetting m_Connection;
    CGpsSetting m_Gps;
    CHotspotSetting m_Hotspot;
    CMipSetting m_Mip;
    CVoiceFunctor m_Voice;
    CNetworkSetting m_Network;
    COmaSetting m_Oma;
    COtaSetting m_Ota;
    CPbSetting m_PbSetting;
    CSimSetting m_Sim;
    CSmsSetting m_SmsSetting;
    CRasConnector m_Ras;
};
