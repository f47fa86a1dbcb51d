#pragma once
// The network service (service 1): polls the modem's network information every 2 s
// once the SIM is ready and maps it into the read-bean on the GUI thread (signal bars,
// names to show, service type, detailed signal, cell); carries the user's search,
// selection, mode and band requests.
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceNetworkInterface.h"

#include <QMutex>

#include "OvPollingThread.h"

class OvServiceNetwork : public OvServiceNetworkInterface {
    Q_OBJECT
public:
    static constexpr int kPollingIntervalMs = 2000;

    OvServiceNetwork();
    ~OvServiceNetwork() override;

    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;
    void DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName) override;

    bool processSetNetwork(OperatorInfo op) override;
    bool processGetPreferedMode() override;
    bool processSetPreferedMode(KIV_RAX_PREF_MODE mode) override;
    bool processSearchNetwork() override;
    bool processSetNetBand(int band) override;
    bool processGetNetBand() override;
    bool processSetPreModeForManualSearch(KIV_RAX_PREF_MODE mode) override;
    bool processGetEciPci() override;
    bool processGetLteFrequencyPreference() override;
    bool processSetLteFrequencyPreference(KIV_RAX_LTE_FREQUENCY_PREF_MODE mode) override;
    bool processSearchBackground() override;

    // Called by the polling thread: asks the modem, keeps a copy, posts event 1977.
    bool refereshNetworkInfo();
    bool startNetworkInfoRefresh();
    void stopNetworkServiceThread();
    // The polling period (2 s).
    void setPollingIntervalMs(int ms);
    bool isPolling() const;

protected:
    void customEvent(QEvent *event) override;

private:
    INetworkSetting *networkFunctor();
    // Runs the operation under the service lock on the device's network functor; false
    // without a device.
    template <class Op> bool withNetwork(Op op);
    void onDeviceRemoved();
    void onNetworkInfoChanged();
    void getNetworkInfo(const NetworkInfo_General &info);
    void getCellIdAndLacForTsp();
    void getSpnDisplayTypeFromConfig();
    bool isCheckEciPci();
    void onSearchNetworkSuccess();
    void onSetNetworkSuccess();
    void onSearchBackgroundSuccess();

    mutable OvServiceNetworkBeanForUiRead m_Bean;
    OvPollingThread *m_NetworkThread;  // skips its cycle while any service is busy
    OperatorInfo m_LastSetOperator;
    OvPollingDevice m_PollDevice;  // the device the polling thread works on
    QMutex m_InfoMutex;  // guards m_NetworkInfo only, never held across a modem call
    NetworkInfo_General m_NetworkInfo;
};
