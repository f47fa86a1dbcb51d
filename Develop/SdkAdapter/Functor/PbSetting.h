#pragma once
#include "Core/RaxCallBack.h"
#include "Interface/ISettingFunctors.h"

class CPbSetting : public IPbSetting {
public:
    int InitPbConfig() { return KIV_RAX_ERROR_NOT_SUPPORTED; }
};
