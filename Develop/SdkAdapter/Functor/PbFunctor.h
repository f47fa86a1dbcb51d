#pragma once
#include "Interface/ITeleFunctors.h"

class CPbFunctor : public IPbFunctor {};
