/*
 * Resolves a logical path through pem::sysPath and copies it whole or not at all, a null name
 * counting as empty.
 */
#include "Public/SysPath.h"

#include <cstring>

#include "pem/PemSysPath.h"

size_t PemSysPath(const char* logical, char* buffer, size_t size) {
    const std::string path = pem::sysPath(logical ? logical : "");
    if (buffer && size > 0) {
        if (path.size() < size) {
            std::memcpy(buffer, path.c_str(), path.size() + 1);
        } else {
            buffer[0] = '\0';
        }
    }
    return path.size();
}
