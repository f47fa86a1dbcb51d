// The entry points another library binds by name after loading Wapcore.so.
#include "pem/Wapcore.h"


extern "C" {

// Callers look these functions up by their plain C names, so a changed name or signature would
// break them without a compile error here.
s32 MMS_fnSCStack_Wap_InitStack(s32 version)
{
    // Any non-zero result is folded into -1; the other wrappers hand on results unchanged.
    return fnSCStack_Wap_InitStack(version) == 0 ? 0 : -1;
}

void MMS_fnSCStack_Wap_SetProxy(const char* host, s32 port)
{
    fnSCStack_Wap_SetProxy(host, port);
}

SCStackHttpCtx* MMS_fnSCStack_Wap_Open_Get(const char* url)
{
    // The context pointer passes through untouched, so it is the same object the fnSCStack_Wap_
    // functions work on.
    return fnSCStack_Wap_Open_Get(url);
}

SCStackHttpCtx* MMS_fnSCStack_Wap_Open_Post(const char* url, const char* body, s32 length, const char* contentType)
{
    return fnSCStack_Wap_Open_Post(url, body, length, contentType);
}

s32 MMS_fnSCStack_Wap_ReadRecvContext(SCStackHttpCtx* ctx, char* out, s32 n)
{
    return fnSCStack_Wap_ReadRecvContext(ctx, out, n);
}

s32 MMS_fnSCStack_Wap_getState(SCStackHttpCtx* ctx)
{
    return fnSCStack_Wap_getState(ctx);
}

void MMS_fnSCStack_Wap_FreeCtx(SCStackHttpCtx* ctx)
{
    fnSCStack_Wap_FreeCtx(ctx);
}

s32 MMS_fnSCStack_Wap_CloseStack(void)
{
    return fnSCStack_Wap_CloseStack();
}

s32 MMS_fnSCStack_Http_Head_Write(const char* name, const char* value)
{
    return fnSCStack_Http_Head_Write(name, value);
}

} // extern "C"
