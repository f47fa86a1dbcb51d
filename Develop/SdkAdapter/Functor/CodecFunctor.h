#pragma once
#include "Interface/ITeleFunctors.h"

class CCodecFunctor : public ICodecFunctor {};
