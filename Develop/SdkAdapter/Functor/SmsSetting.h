#pragma once
#include "Core/RaxCallBack.h"
#include "Interface/ISettingFunctors.h"

class CSmsSetting : public ISmsSetting {
public:
    int InitSmsConfig() { return KIV_RAX_ERROR_NOT_SUPPORTED; }
};
