#pragma once
// Wapcore.so loaded by its bare name (the dynamic loader's search path finds
// it) by the first MMS operation that needs it and kept loaded for the
// process; each operation binds the entry points it uses by name and calls
// only what was found. A library missing at one operation is looked for
// again at the next.
#include <initializer_list>

#include "pem/Wapcore.h"

namespace pem::mms {

enum class WapFn {
    OpenPost,
    SetProxy,
    OpenGet,
    ReadRecvContext,
    InitStack,
    CloseStack,
    GetState,
    FreeCtx,
    HeadWrite,
};

class WapcoreBinding {
public:
    // Loads the library and binds the listed entry points; ok() tells
    // whether the library and every one of them were found.
    explicit WapcoreBinding(std::initializer_list<WapFn> wanted);
    ~WapcoreBinding();
    WapcoreBinding(const WapcoreBinding&) = delete;
    WapcoreBinding& operator=(const WapcoreBinding&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    bool ok() const { return ok_; }

    decltype(&MMS_fnSCStack_Wap_Open_Post) openPost = nullptr;
    decltype(&MMS_fnSCStack_Wap_SetProxy) setProxy = nullptr;
    decltype(&MMS_fnSCStack_Wap_Open_Get) openGet = nullptr;
    decltype(&MMS_fnSCStack_Wap_ReadRecvContext) read = nullptr;
    decltype(&MMS_fnSCStack_Wap_InitStack) initStack = nullptr;
    decltype(&MMS_fnSCStack_Wap_CloseStack) closeStack = nullptr;
    decltype(&MMS_fnSCStack_Wap_getState) getState = nullptr;
    decltype(&MMS_fnSCStack_Wap_FreeCtx) freeCtx = nullptr;
    decltype(&MMS_fnSCStack_Http_Head_Write) headWrite = nullptr;

private:
    void* handle_ = nullptr;
    bool ok_ = false;
};

// Entry points of each operation.
inline constexpr std::initializer_list<WapFn> kDownloadFns = {
    WapFn::OpenPost, WapFn::SetProxy, WapFn::OpenGet, WapFn::ReadRecvContext, WapFn::InitStack,
    WapFn::CloseStack, WapFn::GetState, WapFn::FreeCtx, WapFn::HeadWrite};
inline constexpr std::initializer_list<WapFn> kPostFns = {
    WapFn::OpenPost, WapFn::SetProxy, WapFn::ReadRecvContext, WapFn::InitStack, WapFn::CloseStack,
    WapFn::FreeCtx, WapFn::HeadWrite};
inline constexpr std::initializer_list<WapFn> kSendFns = {
    WapFn::SetProxy, WapFn::OpenPost, WapFn::ReadRecvContext, WapFn::InitStack, WapFn::HeadWrite,
    WapFn::GetState, WapFn::CloseStack, WapFn::FreeCtx};

} // namespace pem::mms
