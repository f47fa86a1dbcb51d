#pragma once
// The adapter's event and result codes and the listener interface live with the
// shared types (Develop/Common/Types), where services and forms can read them.
#include "RaxEventCodes.h"
