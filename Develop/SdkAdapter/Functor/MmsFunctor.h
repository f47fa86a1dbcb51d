#pragma once
#include "Interface/ITeleFunctors.h"

class CMmsFunctor : public IMmsFunctor {};
