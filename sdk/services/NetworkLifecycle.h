#pragma once
// Starting and stopping the network service, and the pause of its refresh
// thread around a manual registration.
namespace pem::services::network {

// Stops the refresh thread for its lifetime, so that no refresh command runs
// beside an AT+COPS= that may take minutes, and starts it again afterwards
// unless the service was uninitialised in the meantime.
class RefreshPause {
public:
    RefreshPause();
    ~RefreshPause();
    RefreshPause(const RefreshPause&) = delete;
    RefreshPause& operator=(const RefreshPause&) = delete;
};

} // namespace pem::services::network
