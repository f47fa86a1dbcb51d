#pragma once
// The Linux distribution and its version, as the first text of "/etc/issue"
// names them (under PEM_SYSROOT).
#include <optional>
#include <string_view>

#include "pem/PemTypes.h"

namespace pem::net {

struct DistroVersion {
    char distro = 'N';       // 'U' Ubuntu, 'F' Fedora, 'N' neither
    std::optional<s32> code; // set for 'U' and 'F'
};

// Ubuntu: 1104, 1110, 1204, 1210 for the releases 11.04 .. 12.10, 65535 above
// 12.10, 0 for any other. Fedora: 15 .. 18, 65535 above 18, 0 for any other.
// A release without a number gives 0.
DistroVersion parseIssue(std::string_view text);

// Reads at most 64 bytes of "/etc/issue"; nothing when it cannot be opened.
std::optional<DistroVersion> readDistroVersion();

} // namespace pem::net

// -1 when "/etc/issue" cannot be opened (outputs untouched); else 0 with
// *distro set, and *version set for 'U' and 'F'.
int getLinuxSystemVersion(char* distro, s32* version);
