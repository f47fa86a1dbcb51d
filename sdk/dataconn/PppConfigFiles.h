#pragma once
// Writing, installing and restoring the dial-up files under PEM_SYSROOT.
// Every file is replaced atomically; the secrets files are 0600. The system's
// own "/etc/ppp/options" is backed up to "/etc/ppp/options_bak" before the
// SDK's option file first replaces it, never the SDK's own file, and comes
// back when a session ends.
#include "dataconn/PppConfigText.h"

namespace pem::dataconn::ppp {

// Writes the SDK's own option file and chat script, the secrets entry of
// the authentication in use and, for fixed DNS servers, pppd's resolver
// file; then installs (below). False when a file could not be written.
bool prepareBeforeDial(const DialSettings& settings, int chatTimeoutSeconds);

// Backs up the system's option file unless the installed one is the SDK's,
// then writes the SDK's option file and chat script of the profile prepared
// last into "/etc/ppp" (from memory, not from the working directory). False
// when no profile was prepared in this process or a file cannot be written.
bool installMyConfigFiles();

// Puts the system's option file back when the SDK's is installed: the backup,
// or no option file when there was none. True when nothing was left to do.
bool cleanupAfterDial();

} // namespace pem::dataconn::ppp
