#pragma once
// Stand-in for the video-call service until it is built: it registers for nothing and
// answers every request with "not available".
#include "OvServiceVideoCallBeanForUiRead.h"
#include "OvServiceVideoCallInterface.h"

class OvServiceVideoCall : public OvServiceVideoCallInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;

private:
    mutable OvServiceVideoCallBeanForUiRead m_Bean;
};
