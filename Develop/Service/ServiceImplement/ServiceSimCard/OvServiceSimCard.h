#pragma once
// The SIM card service (service 2): follows the SIM through the modem's start-up
// (PIN, PUK, network-unlock code, hardware lock, ready), carries the user's codes to
// the waiting start-up and the PIN management to the modem, keeps the SIM's identity,
// checks the SMS-PP download mode every 5 s once asked to, and matches APN profiles
// to a new SIM. Codes are never logged or kept.
#include "OvServiceSimCardBeanForUiRead.h"
#include "OvServiceSimcardInterface.h"

#include <QVector>

#include <memory>

class ICardSetting;
class ISimSetting;
#include "OvPollingThread.h"
struct SimcardInfo;
struct OvOtaCheck;

class OvServiceSimCard : public OvServiceSimcardInterface {
    Q_OBJECT
public:
    static constexpr int kOtaCheckIntervalMs = 5000;

    OvServiceSimCard();
    ~OvServiceSimCard() override;

    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;
    void DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName) override;

    bool processInputPinPassword(QString pin) override;
    bool processInputPukPassword(QString newPin, QString puk) override;
    bool processSetPuk(QString newPin, QString puk) override;
    bool processInputpwdLocknetSoft(QString code) override;
    bool processInputpwdLocknetHard() override;
    bool processEnablePin(bool enable, QString pin) override;
    bool processCheckPinLockStatus() override;
    bool processCheckPinPukLeftTimes() override;
    bool processCheckLockNetLeftTimes() override;
    bool processChangePin(QString oldPin, QString newPin) override;
    bool processStartCheckOtaThread() override;
    bool processCheckSimOtaStatus() override;
    bool processAutoMatchApn(bool force) override;
    bool processSetPinAutoValid(bool enable) override;
    bool processGetPinAutoValid() override;
    bool processSetPinPwdToDev(QString pin) override;
    bool processGetPinPwdFromDev() override;
    bool processInputPinWithAutoValid(QString pin, bool autoValid) override;

    void setOtaCheckIntervalMs(int ms);
    bool isOtaChecking() const;
    // The OTA check found the download mode on (a queued call to the GUI thread).
    void onDownloadModeOnFromCheck();

private slots:
    void slotNetworkInfoChanged();
    void onDownloadModeOn();

private:
    // Run the operation under the service lock on the preferred device (its SIM
    // functor); without a device a WARNING naming the operation and false.
    template <class Op> bool withDevice(const char *operation, Op op);
    template <class Op> bool withSim(const char *operation, Op op);
    // A PIN management request to the device's worker: op runs there on the SIM
    // functor; the answer updates the bean's counts and raises signalSimOperationFinished.
    template <class Op> bool sendSimOperation(const char *name, int operation, Op op);
    // A SIM request beside the PIN management (never busy): work runs on the worker on
    // the SIM functor, then take(ok, answer) here, then signalSimOperationFinished when
    // operation is one (>= 0).
    struct SimAnswer {
        int first = 0;
        int second = 0;
    };
    using SimWork = std::function<int(ISimSetting &sim, SimAnswer &answer)>;
    using SimTake = std::function<void(bool ok, const SimAnswer &answer)>;
    bool sendSimRequest(const char *name, int operation, SimWork work, SimTake take);
    void requestLockNetLeftTimes();
    ISimSetting *simFunctor(IAbstractDevice *device) const;
    ICardSetting *cardFunctor(IAbstractDevice *device) const;
    bool isPreferredDevice(const std::wstring &deviceName);
    void readSimcardInfo();
    void onWaitingPin();
    void onPinValidationState();
    void onWaitingPuk();
    void onWaitingLockNet();
    void onSimReady();
    void onStartupFailed();
    void onDeviceRemoved();
    // Reads the SIM's identity on the worker, then matches (matchApnFor) on its answer.
    bool doAutoMatchApn(bool force);
    bool matchApnFor(const SimcardInfo &info, bool force);
    bool isNeedMatchApn(const SimcardInfo &info);
    bool isCorvaneMatchApn(const SimcardInfo &info);
    bool noteMatchApnResult(const QString &code);
    void readApnFromConfigFile();
    void setRoamingState(bool roaming);
    void setCorvaneRoamingStatus(bool flag, const QString &code);
    void postDeviceRestartEvent();
    // Ends the OTA check's chain: a pass queued on the worker does nothing.
    void stopOtaCheck();

    mutable OvServiceSimCardBeanForUiRead m_Bean;
    // The OTA check: a pass on the device's worker every interval, each queuing the next.
    std::shared_ptr<OvOtaCheck> m_Ota;
    bool m_IsRoamReportPending = false;
    bool m_IsMatchApnRequested = false;
    bool m_IsMatchApnForced = false;
    QString m_HomeCode;  // home network code text (MCC and MNC digits)
};
