/*
 * Walks the source folder recursively and copies each regular file to the same relative path below
 * the target.
 */
#include "StageTree.h"

namespace fs = std::filesystem;

namespace pemtest {

void StageTree(const fs::path &from, const fs::path &to, std::optional<fs::perms> permissions)
{
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file())
            continue;
        const fs::path target = to / fs::relative(entry.path(), from);
        fs::create_directories(target.parent_path());
        fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
        // With the owner's write added, the copy of a 0444 source becomes 0644.
        fs::permissions(target, permissions.value_or(entry.status().permissions() | fs::perms::owner_write));
    }
}

} // namespace pemtest
