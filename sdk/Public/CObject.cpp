/*
 * Allocates zeroed blocks for object records.
 */
#include "Public/CObject.h"

#include <cstdlib>

void* newObject(size_t size) {
    // Size 0 becomes 1, so NULL means only failure.
    return std::calloc(1, size ? size : 1);
}
