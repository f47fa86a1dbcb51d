#pragma once
#include "Interface/ISettingFunctors.h"

class CConnectionSetting : public IConnectionSetting {};
