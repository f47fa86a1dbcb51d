#pragma once
// The network service (service 1): once the SIM is ready, a pass on the device's
// worker reads the network information the SDK keeps (every 2 s while a window shows
// or there is no service) and maps a changed one into the read-bean on the GUI thread
// (signal bars, names to show, service type, detailed signal, cell). With every window
// hidden and service found, the passes and the SDK's own rest on the modem's
// registration notices: one pass, asking the modem, on a notice that changes the
// registration and when a window shows (a modem without notices: a pass every 30 s,
// the SDK's every 30 s instead of 10 s). Carries the user's search, selection, mode
// and band requests.
#include "OvServiceNetworkBeanForUiRead.h"
#include "OvServiceNetworkInterface.h"

#include <QMutex>
#include <mutex>
#include <optional>

#include <memory>

#include "OvChangedLines.h"
#include "OvPollingThread.h"

template <class Functor>
class HeldFunctor;
class IAbstractDevice;
class INetworkSetting;
class OvWindowAudience;
struct OvNetworkPoll;

class OvServiceNetwork : public OvServiceNetworkInterface {
    Q_OBJECT
public:
    static constexpr int kPollingIntervalMs = 2000;
    // With every window hidden while there is service, on a modem that refuses
    // registration notices: the tray shows only whether there is service. The SDK
    // then asks the modem at the same pace (its own is 10 s).
    static constexpr int kHiddenPollingIntervalMs = 30000;
    static constexpr int kHiddenModemRefreshMs = 30000;

    OvServiceNetwork();
    ~OvServiceNetwork() override;

    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;
    void DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName) override;
    // On the thread that raises the callback: a registration notice while resting that
    // brings the cell and area the bean already holds is traced there and starts its
    // pass from there unless it repeats the rest's last notice; the GUI thread is not
    // woken. Every other callback goes to DoCallback.
    void OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring deviceName) override;

    bool processSetNetwork(OperatorInfo op) override;
    bool processSetNetworkAutomatically() override;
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

    // A pass for the given device, on the thread that talks to it (its worker): reads
    // the functor's snapshot, keeps a copy and posts event 1977 when the copy changed
    // (or is the first since polling started). False when no pass ran.
    bool refreshNetworkInfoOf(IAbstractDevice &device);
    bool startNetworkInfoRefresh();
    // The next pass goes to the GUI thread even when nothing in it changed.
    void showNextNetworkPass();
    // Ends the passes; a pass under way ends first.
    void stopNetworkServiceThread();
    // The polling period, shown and hidden alike (no rest on the notices), the SDK
    // at its own pace (tests).
    void setPollingIntervalMs(int ms);
    // Whether the passes rest on the modem's notices while hidden in service (the
    // default); off, they come at the hidden pace (tests).
    void setRestOnNotices(bool on);
    // hiddenModemMs: the SDK's pace with every window hidden, 0 its own.
    void setPollingIntervalsMs(int shownMs, int hiddenMs, int hiddenModemMs);
    bool isPolling() const;

protected:
    void customEvent(QEvent *event) override;

private:
    HeldFunctor<INetworkSetting> networkFunctor();
    // Writes a DEBUG line only when it differs from the last one under the key.
    void logChanged(const QString &key, const QString &line);
    // Runs the operation under the service lock on the device's network functor; false
    // without a device.
    template <class Op> bool withNetwork(Op op);
    // A request to the device's worker on its network functor; onResult runs here.
    template <class Work> bool sendToNetwork(const char *name, Work work, RequestResult onResult);
    // What a request reads on the worker (a mode, a band, the ECI and PCI).
    struct Answer {
        int first = 0;
        int second = 0;
    };
    using AnswerWork = std::function<int(IAbstractDevice &device, Answer &answer)>;
    using AnswerTake = std::function<void(bool ok, const Answer &answer)>;
    // A request with an answer: work runs on the worker, then take(ok, answer) here on
    // the GUI thread, then signalNetworkRequestFinished(request, ok).
    bool sendRequestWithAnswer(const char *name, NETWORK_REQUEST request, AnswerWork work, AnswerTake take);
    // The same with work on the network functor.
    template <class Work> bool sendNetworkRequest(const char *name, NETWORK_REQUEST request, Work work, AnswerTake take);
    enum class Pass { NotRun, Unchanged, Changed };
    Pass passOf(IAbstractDevice &device);
    // Queues the pass chain's next pass on the device's worker.
    static bool queuePass(const std::shared_ptr<OvNetworkPoll> &poll, IAbstractDevice *device, quint64 chain,
                          int delayMs);
    // Turns the registration notices on when the passes come to rest, off when they
    // leave it (on the worker, before a pass); true when the pass is to ask the modem.
    static bool followRest(OvNetworkPoll &poll, INetworkSetting &network);
    // A new chain on the polling device whose first pass comes after delayMs.
    bool startChain(int delayMs);
    void followAudience(bool shown);
    void onDeviceRemoved();
    void onNetworkInfoChanged();
    void getNetworkInfo(const NetworkInfo_General &info);
    void getCellIdAndLacForTsp();
    bool passForRestingNotice();
    void getSpnDisplayTypeFromConfig();
    bool isCheckEciPci();
    void onSearchNetworkSuccess();
    void onSetNetworkSuccess();
    void onSearchBackgroundSuccess();

    mutable OvServiceNetworkBeanForUiRead m_Bean;
    std::shared_ptr<OvNetworkPoll> m_Poll;  // what the worker's passes share with the service
    OvWindowAudience *m_Audience = nullptr;
    OperatorInfo m_LastSetOperator;
    OvPollingDevice m_PollDevice;  // the device the passes work on
    std::mutex m_InfoMutex;  // guards m_NetworkInfo only, never held across a modem call
    NetworkInfo_General m_NetworkInfo;
    bool m_NetworkInfoShown = false;  // m_NetworkInfo has gone to the GUI thread (under m_InfoMutex)
    std::mutex m_CiLacMutex;          // guards m_CiLacShown only
    std::optional<CiLacInfo> m_CiLacShown;  // the registration notice's record the bean holds
    // What the last pass showed and logged: an unchanged pass repaints and logs nothing.
    QVariantList m_LastShown;
    OvChangedLines m_LoggedLines;
};
