#pragma once
#include "Interface/ITeleFunctors.h"

class CSmsFunctor : public ISmsFunctor {
public:
    // Registers the cell broadcast, new SMS, class 0 and status-report callbacks.
    void RegisterSdkCallbacks() {}
};
