#pragma once
// A zero-filled value that is wiped when it goes out of scope: the copies of
// PINs, PUKs and lock codes the services make on their way to the modem.
#include <string.h>

#include <type_traits>

namespace pem::services {

template <class T>
class Wiped {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Wiped() = default;
    ~Wiped() { explicit_bzero(&value_, sizeof value_); }
    Wiped(const Wiped&) = delete;
    Wiped& operator=(const Wiped&) = delete;

    T& get() { return value_; }

private:
    T value_{};
};

} // namespace pem::services
