#include "mms/WapcoreBinding.h"

#include <mutex>

#include "Public/dl.h"

namespace pem::mms {
namespace {

constexpr const char* kLibrary = "Wapcore.so";

// Wapcore.so, loaded by the first operation that finds it and kept for the
// process: later operations bind its entry points and nothing more. Each
// operation still opens and closes a session of the stack, which leaves
// nothing behind (proxy, headers, kept connection) for the next one.
void* library()
{
    static std::mutex guard;
    static void* handle = nullptr;
    std::lock_guard lock(guard);
    if (!handle) {
        char name[1024] = {};
        for (size_t i = 0; kLibrary[i]; ++i)
            name[i] = kLibrary[i];
        handle = LoadLibraryA(name);
    }
    return handle;
}

template <typename Fn>
bool bindOne(void* handle, const char* name, Fn& slot)
{
    slot = reinterpret_cast<Fn>(GetProcAddress(handle, name));
    return slot != nullptr;
}

} // namespace

WapcoreBinding::WapcoreBinding(std::initializer_list<WapFn> wanted)
{
    handle_ = library();
    if (!handle_)
        return;
    bool all = true;
    for (WapFn fn : wanted) {
        switch (fn) {
        case WapFn::OpenPost: all &= bindOne(handle_, "MMS_fnSCStack_Wap_Open_Post", openPost); break;
        case WapFn::SetProxy: all &= bindOne(handle_, "MMS_fnSCStack_Wap_SetProxy", setProxy); break;
        case WapFn::OpenGet: all &= bindOne(handle_, "MMS_fnSCStack_Wap_Open_Get", openGet); break;
        case WapFn::ReadRecvContext: all &= bindOne(handle_, "MMS_fnSCStack_Wap_ReadRecvContext", read); break;
        case WapFn::InitStack: all &= bindOne(handle_, "MMS_fnSCStack_Wap_InitStack", initStack); break;
        case WapFn::CloseStack: all &= bindOne(handle_, "MMS_fnSCStack_Wap_CloseStack", closeStack); break;
        case WapFn::GetState: all &= bindOne(handle_, "MMS_fnSCStack_Wap_getState", getState); break;
        case WapFn::FreeCtx: all &= bindOne(handle_, "MMS_fnSCStack_Wap_FreeCtx", freeCtx); break;
        case WapFn::HeadWrite: all &= bindOne(handle_, "MMS_fnSCStack_Http_Head_Write", headWrite); break;
        }
    }
    ok_ = all;
}

WapcoreBinding::~WapcoreBinding() = default;

} // namespace pem::mms
