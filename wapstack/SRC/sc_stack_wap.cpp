// The WAP facade: only stack version 2 (WAP 2.0, that is HTTP) exists, and
// every call reaches the HTTP engine only while version 2 is chosen.
#include "pem/Wapcore.h"


namespace {

// Starts at 1, so the calls below are refused until fnSCStack_Wap_InitStack chooses 2. One value
// serves the whole process, without a lock.
s32 version = 1;

bool http()
{
    return version == 2;
}

} // namespace

extern "C" {

// The version is stored before it is checked: passing anything but 2 returns -1 and also shuts the
// facade for contexts already open. It stays 2 even when the engine's own start reports a failure.
s32 fnSCStack_Wap_InitStack(s32 v)
{
    version = v;
    return http() ? fnSCStack_Http_InitStack() : -1;
}

// Leaves the version as it is, so later calls still reach the engine after a close.
s32 fnSCStack_Wap_CloseStack(void)
{
    return http() ? fnSCStack_Http_CloseStack() : -1;
}

void fnSCStack_Wap_SetProxy(const char* host, s32 port)
{
    if (http())
        fnSCStack_Http_SetProxy(host, port);
}

// A null here can mean that version 2 is not chosen, in which case the engine was never asked.
SCStackHttpCtx* fnSCStack_Wap_Open_Get(const char* url)
{
    return http() ? fnSCStack_Http_Open_Get(url) : nullptr;
}

SCStackHttpCtx* fnSCStack_Wap_Open_Head(const char* url)
{
    return http() ? fnSCStack_Http_Open_Head(url) : nullptr;
}

SCStackHttpCtx* fnSCStack_Wap_Open_Post(const char* url, const char* body, s32 length, const char* contentType)
{
    return http() ? fnSCStack_Http_Open_Post(url, body, length, contentType) : nullptr;
}

SCStackHttpCtx* fnSCStack_Wap_Open_Put(const char* url, const char* body, s32 length, const char* contentType)
{
    return http() ? fnSCStack_Http_Open_Put(url, body, length, contentType) : nullptr;
}

SCStackHttpCtx* fnSCStack_Wap_Open_Connect(const char* host, s32 port)
{
    return http() ? fnSCStack_Http_Open_Connect(host, port) : nullptr;
}

s32 fnSCStack_Wap_ReadRecvContext(SCStackHttpCtx* ctx, char* out, s32 n)
{
    return http() ? fnSCStack_Http_ReadRecvContext(ctx, out, n) : -1;
}

s32 fnSCStack_Wap_ReadRecvData(SCStackHttpCtx* ctx, char* out, s32 n)
{
    return http() ? fnSCStack_Http_ReadRecvData(ctx, out, n) : -1;
}

s32 fnSCStack_Wap_getState(SCStackHttpCtx* ctx)
{
    return http() ? fnSCStack_Http_getState(ctx) : -1;
}

void fnSCStack_Wap_Stop(SCStackHttpCtx* ctx)
{
    if (http())
        fnSCStack_Http_Stop(ctx);
}

// Does nothing while another version is chosen, so contexts have to be freed before the version is
// changed.
void fnSCStack_Wap_FreeCtx(SCStackHttpCtx* ctx)
{
    if (http())
        fnSCStack_Http_FreeCtx(ctx);
}

s32 fnSCStack_Wap_Socket_SendData(SCStackHttpCtx* ctx, const char* bytes, s32 n)
{
    return http() ? fnSCStack_Http_Socket_SendData(ctx, bytes, n) : -1;
}

s32 fnSCStack_Wap_Socket_Recvata(SCStackHttpCtx* ctx, char* bytes, s32 n)
{
    return http() ? fnSCStack_Http_Socket_Recvata(ctx, bytes, n) : -1;
}

} // extern "C"
