#pragma once
// Staging a program folder for a test: every file below one folder copied to the
// same place below another. Plain copies, never synced to the disk: a test stages
// hundreds of files, and a copy that waits for the disk per file (as QFile::copy
// does) cost a second of every GUI test.
#include <filesystem>
#include <optional>

namespace pemtest {

// Folders are made and files replaced. Each copy gets `permissions`, or, when none
// are given, the source's own with the owner's write added.
void StageTree(const std::filesystem::path &from, const std::filesystem::path &to,
               std::optional<std::filesystem::perms> permissions = std::nullopt);

} // namespace pemtest
