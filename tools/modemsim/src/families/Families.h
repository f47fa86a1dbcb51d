#pragma once
// One registration function per command family file. A new family file adds
// its function here and its name to the lists in Families.cpp.
#include "modemsim/Handler.h"

namespace modemsim::families {

// AT, E, Z, &F, I and the identity commands of 3GPP TS 27.007 / V.250.
void registerGeneral(Registry& registry);

} // namespace modemsim::families
