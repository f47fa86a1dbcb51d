#pragma once
// What a video-call page may ask of the video-call service. Every operation is false,
// calling nothing, while the video-telephony layer is not loaded.
#include "OvServiceBase.h"

#include <QString>
#include <qwindowdefs.h>

class OvServiceConnectBeanForUiRead;

class OvServiceVideoCallInterface : public OvServiceBase {
    Q_OBJECT
public:
    // The page's surfaces for the remote and local pictures and its own window, as
    // native window ids (winId() of the page's widgets): the service holds no widget.
    virtual bool openDevice(WId remote, WId local, WId parent) = 0;
    virtual bool upDateVideoDevice() = 0;
    virtual bool enableListenForCall() = 0;
    virtual bool disableListenForCall() = 0;
    virtual bool makeVideoCall(const QString &number) = 0;
    virtual bool answerVideoCall() = 0;
    virtual bool hangUpVideoCall() = 0;
    virtual OvServiceConnectBeanForUiRead *getConnectBean() const = 0;
};
