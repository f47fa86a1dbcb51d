#pragma once
// Stand-in for the voice service until it is built: it registers for nothing and
// answers every request with "not available".
#include "OvServiceVoiceBeanForUiRead.h"
#include "OvServiceVoiceInterface.h"

class OvServiceVoice : public OvServiceVoiceInterface {
    Q_OBJECT
public:
    OvServiceBeanBase *GetBeanForUiRead() const override;
    bool Init() override;
    bool Deinit() override;

private:
    mutable OvServiceVoiceBeanForUiRead m_Bean;
};
