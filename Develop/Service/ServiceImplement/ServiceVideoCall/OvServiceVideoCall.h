#pragma once
// The video-call service (service 13): places, takes and ends circuit-switched video
// calls through the video-telephony layer loaded from the program folder, and turns
// the layer's messages into read-bean state and signals on the GUI thread. The layer
// never gets the modem port while a dial-up connection uses it. The layer's commands
// are requests on the worker of the device whose port it was given: in turn with the
// device's other exchanges, and never after the device has stopped.
#include "OvServiceVideoCallBeanForUiRead.h"
#include "OvServiceVideoCallInterface.h"
#include "vtlib/VtLib.h"

#include <QByteArray>
#include <memory>
#include <mutex>

class IAbstractDevice;
struct OvVtlibInterface;

class OvServiceVideoCall : public OvServiceVideoCallInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;

    bool openDevice(WId remote, WId local, WId parent) override;
    bool upDateVideoDevice() override;
    bool enableListenForCall() override;
    bool disableListenForCall() override;
    bool makeVideoCall(const QString &number) override;
    bool answerVideoCall() override;
    bool hangUpVideoCall() override;
    OvServiceConnectBeanForUiRead *getConnectBean() const override;

    QString getModemPortName();
    // The layer's handler (its thread): copies the message and queues it here.
    static unsigned long KivMsgCallback(unsigned long message, unsigned char *data, void *context);
    // The layer's writer (any thread): queues the command on the port owner's worker.
    static int KivPortWriter(VtPortWrite *write, VtPortWriteRun run, void *context);
    // One message of the layer, on the GUI thread.
    void handleMessage(unsigned long message, const QByteArray &data);

private:
    // The layer's entry points; null while it is not loaded.
    const OvVtlibInterface *layer() const;
    // The preferred device's modem port, to hand to the layer: the device becomes the
    // one whose worker writes the layer's commands. Empty when there is none.
    QByteArray handOverPort();
    bool dataConnectionUp() const;
    void onDataConnectionChanged();

    void savePreCallState();
    void doStateChangeToIdle();
    void prepareCallInfo(const QString &number);
    void onPrepareCallInfo(const QString &number);
    void onProcssIncomingVideoCall(QString &number);
    void onOpenDeviceFail();
    void onCommConnected();
    void onCommAnswerFailure();
    void onCommRing(const QByteArray &data);
    void onCommClip(const QByteArray &data);
    void onCommAlert();
    void onCloseDeconnection();
    void onCommRemoteCancel();
    void onCommLocalCancel();
    void onCommNoAnswer();
    void onCommRemoteReject();
    void onCommCallFailure();

    mutable OvServiceVideoCallBeanForUiRead m_Bean;
    bool m_Loaded = false;
    bool m_Listening = false;  // the page asked to listen (kept while dial-up holds the port)
    std::mutex m_PortOwnerLock;
    std::weak_ptr<IAbstractDevice> m_PortOwner;  // the device whose port the layer was handed
};
