#pragma once
#include "Interface/ITeleFunctors.h"

class CUssdFunctor : public IUssdFunctor {
public:
    void RegisterSdkCallbacks() {}
};
