#pragma once
// The data-card service (service 3): follows the modem's presence and reads its
// identity and hardware information into the read-bean once the device is ready;
// switches airplane mode; refreshes the IMEI for the network-unlock dialog.
#include "OvServiceNetCardBeanForUiRead.h"
#include "OvServiceNetcardInterface.h"

class ICardSetting;

class OvServiceNetCard : public OvServiceNetcardInterface {
    Q_OBJECT
public:
    OvServiceNetCard();
    ~OvServiceNetCard() override;

    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;
    void DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName) override;

    bool processSetAirplaneMode(bool on) override;
    void processInfoForLockNetImeiShown() override;

private:
    void processInfoForHardware();
    // Asks the modem (on the worker) whether the radio is on; false when not sent.
    bool requestRadioState();
    bool readUIVersionInFW();
    void dealWithUIVersionInFW();
    ICardSetting *cardFunctor(IAbstractDevice *device) const;

    mutable OvServiceNetCardBeanForUiRead m_Bean;
};
