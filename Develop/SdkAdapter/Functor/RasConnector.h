#pragma once
#include "Interface/IConnectors.h"

class CRasConnector : public IRasConnector, public IAbstractTeleFunctor {
public:
    int DoSurvey() override { return 0; }
    int GetConnectionState() override { return 1; }
    int GetConnectionStateIpv6() override { return 1; }
};
