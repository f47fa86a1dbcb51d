#pragma once
#include "Interface/ITeleFunctors.h"

class CStkFunctor : public IStkFunctor {
public:
    void RegisterSdkCallbacks() {}
};
