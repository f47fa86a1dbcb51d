#pragma once
// The video-call service (service 13): places, takes and ends circuit-switched video
// calls through the video-telephony layer loaded from the program folder, and turns
// the layer's messages into read-bean state and signals on the GUI thread. The layer
// never gets the modem port while a dial-up connection uses it.
#include "OvServiceVideoCallBeanForUiRead.h"
#include "OvServiceVideoCallInterface.h"

#include <QByteArray>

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
    // One message of the layer, on the GUI thread.
    void handleMessage(unsigned long message, const QByteArray &data);

private:
    // The layer's entry points; null while it is not loaded.
    const OvVtlibInterface *layer() const;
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
};
