#pragma once
// One SDK deliverable loaded from the build folder the way clients load it:
// dlopen by file name, every symbol bound at once, functions found by name,
// never unloaded while the process runs.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace pemtest {

class SdkLibrary {
public:
    explicit SdkLibrary(const std::string& fileName)
        : handle_(dlopen((std::string(PEM_BUILD_LIB_DIR) + "/" + fileName).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
    {
        if (handle_ == nullptr) throw std::runtime_error(dlerror());
    }
    ~SdkLibrary() { dlclose(handle_); }
    SdkLibrary(const SdkLibrary&) = delete;
    SdkLibrary& operator=(const SdkLibrary&) = delete;

    // The exported function of that name, as a pointer of type F.
    template <class F>
    F fn(const char* name) const
    {
        void* symbol = dlsym(handle_, name);
        if (symbol == nullptr) throw std::runtime_error(std::string("not exported: ") + name);
        return reinterpret_cast<F>(symbol);
    }

private:
    void* handle_;
};

} // namespace pemtest
