#pragma once
// Settings functors that add nothing to the functor base on this platform.
#include "Interface/IRaxComponent.h"

class COtaSetting : public IOtaSetting {};
class COmaSetting : public IOmaSetting {};
class CMipSetting : public IMipSetting {};
class CGpsSetting : public IGpsSetting {};
