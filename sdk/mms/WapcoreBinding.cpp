#include "mms/WapcoreBinding.h"

#include "Public/dl.h"

namespace pem::mms {
namespace {

constexpr const char* kLibrary = "Wapcore.so";

template <typename Fn>
bool bindOne(void* handle, const char* name, Fn& slot)
{
    slot = reinterpret_cast<Fn>(GetProcAddress(handle, name));
    return slot != nullptr;
}

} // namespace

WapcoreBinding::WapcoreBinding(std::initializer_list<WapFn> wanted)
{
    char name[1024] = {};
    for (size_t i = 0; kLibrary[i]; ++i)
        name[i] = kLibrary[i];
    handle_ = LoadLibraryA(name);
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

WapcoreBinding::~WapcoreBinding()
{
    if (handle_)
        FreeLibrary(handle_);
}

} // namespace pem::mms
