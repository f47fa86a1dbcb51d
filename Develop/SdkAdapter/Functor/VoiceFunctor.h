#pragma once
#include "Core/RaxCallBack.h"
#include "Interface/ITeleFunctors.h"

class CVoiceFunctor : public IVoiceFunctor {
public:
    int InitUIVoiceModule() { return KIV_RAX_ERROR_NOT_SUPPORTED; }
};
