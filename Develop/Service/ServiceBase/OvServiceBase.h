#pragma once
// Base of every service: the listener side for adapter events (posted to the GUI
// thread and handled there in DoCallback), requests to the device's command worker
// with their results taken on the GUI thread, the busy flag the network polling reads,
// the recursive mutex of the operations polling threads call, the service log and
// the device every service works on.
#include "RaxEventCodes.h"
#include "OvCallingRecorder.h"
#include "OvLog.h"

#include <QHash>
#include <QObject>
#include <QMutex> // QMutexLocker, for the std mutexes below
#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>

class IAbstractDevice;
using DevicePtr = std::shared_ptr<IAbstractDevice>;
class ISdkController;
class OvServiceBeanBase;

class OvServiceBase : public QObject, public IRaxCallBack {
    Q_OBJECT
public:
    OvServiceBase();
    ~OvServiceBase() override;

    virtual OvServiceBeanBase *GetBeanForUiRead() const = 0;
    virtual bool Init() = 0;
    virtual bool Deinit() = 0;
    // Handles one adapter event on the GUI thread. The base does nothing.
    virtual void DoCallback(KIV_RAX_CALLBACK id, std::wstring deviceName);
    // The arrival or removal of a modem other than the one the program works on: the
    // services leave their state alone and DoCallback is not called. The base does
    // nothing.
    virtual void OtherModemCameOrWent(KIV_RAX_CALLBACK id, const std::wstring &deviceName);
    // Called on the raising thread: posts the event to this service and returns.
    void OnCallBackRaised(KIV_RAX_CALLBACK id, std::wstring deviceName) override;

    // Busy with an operation, or a request of this service waits for its result.
    bool isBusy() const { return m_IsBusy.load() || m_PendingCount.load() > 0; }
    bool hasPendingRequests() const { return m_PendingCount.load() > 0; }
    // Busy with an operation of its own (a message being sent), requests aside.
    bool isInOperation() const { return m_IsBusy.load(); }
    void WriteLog(const QString &text, Ov_LOG_LEVEL level) const;

    // The port name of the device the program works on (main read-bean); empty when none.
    static std::wstring GetPreferedDeviceName();
    // That device's object, or null when there is none. Keep the pointer while the
    // device is used: a removal drops the controller's own.
    DevicePtr GetPreferedDevice();

    // A request to the preferred device's command worker: work runs on the worker
    // (it may talk to the modem), then onResult runs here on the GUI thread with its
    // result, or with KIV_RAX_ERROR_DEVICE_NOT_AVAILABLE when the device was shut
    // down first. false, and onResult never called, when there is no device. The GUI
    // thread never waits: show "busy" until onResult runs. Works only with copies:
    // codes go in as values (wiped by their owner), results come back through the
    // captures of onResult's state, never through the service's members on the worker.
    using RequestWork = std::function<int(IAbstractDevice &device)>;
    using RequestResult = std::function<void(int result)>;
    bool SendRequest(const char *name, RequestWork work, RequestResult onResult);
    // The same to a given device (the main service opens one before it is preferred).
    bool SendRequestTo(const DevicePtr &device, const char *name, RequestWork work, RequestResult onResult);
    // A request whose work also fills an answer (values read from the modem): the
    // answer lives apart from the service, is written on the worker only, and is read
    // by take(result, answer) here on the GUI thread.
    template <class Answer>
    bool SendRequestWithAnswer(const char *name, std::function<int(IAbstractDevice &device, Answer &answer)> work,
                               std::function<void(int result, const Answer &answer)> take)
    {
        auto answer = std::make_shared<Answer>();
        return SendRequest(
            name, [work = std::move(work), answer](IAbstractDevice &device) { return work(device, *answer); },
            [answer, take = std::move(take)](int result) { take(result, *answer); });
    }

protected:
    void customEvent(QEvent *event) override;

    static ISdkController *Controller();
    // Registers (removes) this service with the controller for each code, in order.
    void AddCallBacks(std::initializer_list<KIV_RAX_CALLBACK> codes);
    void RemoveCallBacks(std::initializer_list<KIV_RAX_CALLBACK> codes);

    std::atomic<bool> m_IsBusy{false};
    mutable std::recursive_mutex m_Mutex;

private:
    void takeRequestResult(quint64 request, int result);

    // Where the worker's completions post; cleared when the service goes, so a late
    // result is dropped instead of posted to a deleted object.
    struct Mailbox {
        std::mutex lock;
        OvServiceBase *service = nullptr;
    };
    std::shared_ptr<Mailbox> m_Mailbox;
    QHash<quint64, RequestResult> m_Pending;  // GUI thread only
    quint64 m_NextRequest = 0;
    std::atomic<int> m_PendingCount{0};
};

// Entry trace of a service operation (file and line into the calling recorder).
#define OV_SERVICE_TRACE OvCallingRecorder ovCallingRecorder(QStringLiteral(__FILE__), __LINE__)
