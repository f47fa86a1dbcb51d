#include "mms/WapcoreBinding.h"

#include <dlfcn.h>
#include <link.h>

#include <mutex>
#include <set>
#include <string>

#include "Public/dl.h"

namespace pem::mms {
namespace {

constexpr const char* kLibrary = "Wapcore.so";

// The libraries Wapcore.so needs stay loaded once it has loaded them: each
// operation then maps and binds Wapcore.so alone, instead of finding,
// mapping and relocating its dependencies again and unmapping them after.
void keepDependenciesLoaded(void* handle)
{
    static std::mutex guard;
    static std::set<std::string> kept;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_ld)
        return;
    const char* strings = nullptr;
    for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d)
        if (d->d_tag == DT_STRTAB) // the loader has made it an address, except where the section is read-only
            strings = reinterpret_cast<const char*>(d->d_un.d_ptr < map->l_addr ? d->d_un.d_ptr + map->l_addr
                                                                                 : d->d_un.d_ptr);
    if (!strings)
        return;
    std::lock_guard lock(guard);
    for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
        if (d->d_tag != DT_NEEDED)
            continue;
        const std::string name = strings + d->d_un.d_val;
        // A reference taken and never given back; RTLD_NOLOAD: only what
        // the loader has already loaded for Wapcore.so.
        if (!kept.count(name) && dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD))
            kept.insert(name);
    }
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
    char name[1024] = {};
    for (size_t i = 0; kLibrary[i]; ++i)
        name[i] = kLibrary[i];
    handle_ = LoadLibraryA(name);
    if (!handle_)
        return;
    keepDependenciesLoaded(handle_);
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
