#pragma once
// Whole-file reading and atomic replacement (temporary file in the same
// folder, then rename), so a reader or a crash never sees half a file.
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace pem {

// The file's bytes; nullopt when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::string& path);

// Replaces path with data atomically. The new file gets exactly mode (the
// umask does not apply). False on any failure, the old file then unchanged.
bool writeFileAtomic(const std::string& path, std::string_view data, mode_t mode);

// The file's permission bits, or fallback when it does not exist.
mode_t fileModeOr(const std::string& path, mode_t fallback);

} // namespace pem
