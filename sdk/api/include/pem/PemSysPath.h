#ifndef PEM_SYS_PATH_H
#define PEM_SYS_PATH_H

/* The one place that maps a fixed system path ("/dev/atttyUSB0",
 * "/etc/ppp/options", "/var/run/...") to the file that is opened: the logical
 * name under the folder named by the environment variable PEM_SYSROOT.
 * An unset or empty PEM_SYSROOT means "/", so the name is used as it is; a
 * privileged process never takes it from the environment.
 *
 * Header-only so the GUI uses the same rule without linking the SDK. The SDK's
 * C-style code can use PemSysPath() from sdk/Public/SysPath.h. */
#ifdef __cplusplus
#include <cstdlib>
#include <string>
#include <string_view>

namespace pem {

// Joins root and a logical name: exactly one '/' between them, a relative
// logical name is treated as starting at the root.
inline std::string joinSysRoot(std::string_view root, std::string_view logical) {
    while (!root.empty() && root.back() == '/') root.remove_suffix(1);
    std::string out(root);
    if (logical.empty() || logical.front() != '/') out += '/';
    out += logical;
    return out;
}

// Read with secure_getenv: a process running with privileges its caller
// lacks (set-user-id, set-group-id, capabilities) keeps the real root.
inline std::string sysRoot() {
    const char* r = ::secure_getenv("PEM_SYSROOT");
    return r ? std::string(r) : std::string();
}

// "/dev/atttyUSB0" -> "<PEM_SYSROOT>/dev/atttyUSB0" (or "/dev/atttyUSB0").
inline std::string sysPath(std::string_view logical) {
    return joinSysRoot(sysRoot(), logical);
}

} // namespace pem
#endif

#endif
