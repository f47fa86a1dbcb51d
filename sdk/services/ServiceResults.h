#pragma once
// How the services turn an executor's result into their own.
#include "pem/PemErrors.h"

namespace pem::services {

inline bool ok(int result) { return result == PEM_ERROR_SUCCESS; }

// Success stays 0, any failure is 1.
inline int okOrFalse(int result) { return ok(result) ? PEM_ERROR_SUCCESS : PEM_ERROR_FALSE; }

// A failed executor: a refused text stays 13, anything else is 1.
inline int failure(int result) { return result == PEM_ERROR_INVALID_PARAMETER ? result : PEM_ERROR_FALSE; }

// 0 or 1 from an executor; a refused text stays 13.
inline int executorResult(int result) { return ok(result) ? PEM_ERROR_SUCCESS : failure(result); }

} // namespace pem::services
