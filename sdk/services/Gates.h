#pragma once
// The state-ladder gates every service entry point asks first: 0 when the
// call may proceed, else the refusal code.
#include "Public/KVS_State.h"
#include "pem/PemErrors.h"

namespace pem::services {

inline int gateOpened() { return KVS_IsDeviceOpened() ? PEM_ERROR_SUCCESS : PEM_ERROR_DEVICE_NOT_OPENED; }
inline int gateOnline() { return KVS_IsDeviceOnline() ? PEM_ERROR_SUCCESS : PEM_ERROR_DEVICE_NOT_ONLINE; }
inline int gatePinReady() { return KVS_IsPinReady() ? PEM_ERROR_SUCCESS : PEM_ERROR_SIM_NOT_READY; }

} // namespace pem::services
