#pragma once
// A callable handed down a call without being copied or owned: a pointer to
// the caller's callable and one to a function that calls it. Unlike
// std::function it allocates nothing and has nothing to destroy, so a test
// that only a rare road asks (a cancel while waiting) costs the common road
// two stores. It refers to the caller's callable: use it as a parameter type,
// whose argument outlives the call.
#include <type_traits>
#include <utility>

namespace pem {

template <typename Signature>
class FunctionRef;

template <typename R, typename... Args>
class FunctionRef<R(Args...)> {
public:
    FunctionRef() = default;
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
    FunctionRef(const F& callable) noexcept // converts as std::function does
        : object_(&callable),
          call_([](const void* object, Args... args) -> R {
              return (*static_cast<const F*>(object))(std::forward<Args>(args)...);
          })
    {
    }

    explicit operator bool() const { return call_ != nullptr; }
    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    const void* object_ = nullptr;
    R (*call_)(const void*, Args...) = nullptr;
};

} // namespace pem
