/*
 * Guards one name string with a mutex, so threads can set, clear and read it.
 */
#include "services/CurrentDevice.h"

#include <mutex>

namespace pem::services {

namespace {
std::mutex g_nameMutex;
std::string g_CurrentDevName;
} // namespace

void setCurrentDevice(const std::string& name)
{
    std::lock_guard lock(g_nameMutex);
    g_CurrentDevName = name.substr(0, kDeviceNameLimit);
}

void clearCurrentDevice()
{
    std::lock_guard lock(g_nameMutex);
    g_CurrentDevName.clear();
}

std::string currentDevice()
{
    std::lock_guard lock(g_nameMutex);
    // The copy is made under the lock, so callers never share the string.
    return g_CurrentDevName;
}

} // namespace pem::services
