#ifndef PEM_WAPCORE_H
#define PEM_WAPCORE_H

/* Wapcore.so: a small HTTP/1.0 client for WAP 2.0 (HTTP through a WAP proxy),
 * with its own runtime of buffers, lists, strings and text conversion.
 *
 * Expected order of a user (the MMS build loads the library by name):
 * MMS_fnSCStack_Wap_InitStack(2); optionally MMS_fnSCStack_Http_Head_Write;
 * MMS_fnSCStack_Wap_SetProxy; an open function; MMS_fnSCStack_Wap_ReadRecvContext
 * until it gives 0 (end) or -1 (failure), -2 meaning "call again";
 * MMS_fnSCStack_Wap_FreeCtx; MMS_fnSCStack_Wap_CloseStack.
 *
 * Only http:// is spoken: an https:// URL, or a redirect to one, ends its
 * request in SC_HTTP_ERR_HTTPS without a byte sent. An answer counts as
 * whole only when its status line is HTTP's, its body holds the octets its
 * Content-Length announces and a chunked body reaches its last chunk.
 * No call waits longer than a short step for the peer; a peer that sends
 * nothing for the time-out fails the request.
 *
 * Every returned string or buffer is a new block owned by the caller (fnSC_Free).
 * State is process-wide and unguarded: one thread drives one request at a time. */
#include <stdarg.h>
#include <stddef.h>

#include "pem/PemTypes.h"

PEM_BEGIN_C

/* ---- Buffers and lists ------------------------------------------------- */

/* Growable byte buffer. data holds capacity + 10 bytes; data[length] is always 0. */
typedef struct SCMemBuffer {
    char* data;
    s32 capacity;
    s32 length;   /* write end */
    s32 readPos;  /* bytes already consumed from the front */
    s32 total;    /* bytes ever written since creation or the last clearing */
} SCMemBuffer;

typedef struct SCListNode {
    void* data;
    struct SCListNode* prev;
    struct SCListNode* next;
} SCListNode;

typedef struct SCList {
    SCListNode* head;
    SCListNode* tail;
    s32 count;
    s32 reserved; /* zeroed, read by nothing */
} SCList;

/* One request header: both strings owned. */
typedef struct SCHttpHead {
    char* name;
    char* value;
} SCHttpHead;

typedef void (*SCListRelease)(void** data);
typedef void (*SCListReleaseArg)(void** data, void* argument);
typedef int (*SCListCompare)(const void* a, const void* b);

/* ---- Memory ------------------------------------------------------------ */
PEM_EXPORT void* fnSC_Malloc_Local(size_t size);
PEM_EXPORT void* fnSC_Realloc_Local(void* ptr, size_t size);
PEM_EXPORT void* fnSCStack_ReMalloc(void* ptr, size_t size);
PEM_EXPORT void fnSC_Free(void* pointerAddress); /* takes &ptr; frees and nulls it */
PEM_EXPORT void* fnSC_MEMSET(void* d, int c, size_t n);
PEM_EXPORT void* fnSC_MEMCPY(void* d, const void* s, size_t n);
PEM_EXPORT void* fnSC_MEMCHR(const void* s, int c, size_t n);
PEM_EXPORT int fnSC_MEMCMP(const void* a, const void* b, size_t n);
PEM_EXPORT char* fnSC_MEMSTR(const char* mem, const char* str, size_t n);
PEM_EXPORT char* fnSC_MEMSTRCOPY(const char* str);

/* ---- Strings ----------------------------------------------------------- */
PEM_EXPORT size_t fnSC_STRLEN(const char* s);
PEM_EXPORT char* fnSC_STRCPY(char* d, const char* s);
PEM_EXPORT char* fnSC_STRCAT(char* d, const char* s);
PEM_EXPORT char* fnSC_STRNCPY(char* d, const char* s, size_t n);
PEM_EXPORT char* fnSC_STRNCAT(char* d, const char* s, size_t n);
/* n is the size of d: copies at most n - 1 characters and terminates. 0. */
PEM_EXPORT int fnSC_STRLCPY(char* d, const char* s, size_t n);
/* n is the size of d: appends what fits and terminates; 0, -1 when s was cut. */
PEM_EXPORT int fnSC_STRLCAT(char* d, const char* s, size_t n);
PEM_EXPORT int fnSC_STRCMP(const char* a, const char* b);
PEM_EXPORT int fnSC_STRNCMP(const char* a, const char* b, size_t n);
PEM_EXPORT int fnSC_STRICMP(const char* a, const char* b);
PEM_EXPORT int fnSC_STRNICMP(const char* a, const char* b, size_t n);
PEM_EXPORT int fnSCRTL_stricmp(const char* a, const char* b);
PEM_EXPORT int fnSCRTL_strnicmp(const char* a, const char* b, size_t n);
PEM_EXPORT int fnSC_STRBEGINS(const char* a, const char* b);
PEM_EXPORT char* fnSC_STRSTR(const char* h, const char* n);
PEM_EXPORT char* fnSC_STRISTR(const char* h, const char* n);
PEM_EXPORT char* fnSC_STRCHR(const char* s, int c);
PEM_EXPORT char* fnSC_STRRCHR(const char* s, int c);
PEM_EXPORT char* fnSC_STRDUP(const char* s);
PEM_EXPORT void fnSC_STRLOWER(char* s);
PEM_EXPORT int fnSC_ATOI(const char* s);
PEM_EXPORT char* fnSCStack_StrDup(const char* s);
PEM_EXPORT char* fnSC_StrDup(const char* s);

/* Parsing helpers of the HTTP engine. */
PEM_EXPORT char* fnSCStack_StrArraySplit(const char* text, const char* delimiters, s32* position);
PEM_EXPORT const char* fnSCStack_StrArraySkip(const char* text, const char* set);
PEM_EXPORT int fnSCStack_StrCMPI(const char* text, const char* prefix);

/* ---- Lists ------------------------------------------------------------- */
PEM_EXPORT void fnSCList_Init(SCList* list);
PEM_EXPORT SCListNode* fnSCList_AddFront(SCList* list, void* data);
PEM_EXPORT SCListNode* fnSCList_AddTail(SCList* list, void* data);
PEM_EXPORT SCListNode* fnSCList_AddBefore(SCList* list, SCListNode* node, void* data);
PEM_EXPORT SCListNode* fnSCList_AddAfter(SCList* list, SCListNode* node, void* data);
PEM_EXPORT void fnSCList_Remove(SCList* list, SCListNode* node);
PEM_EXPORT void* fnSCList_RemoveFront(SCList* list);
PEM_EXPORT void* fnSCList_RemoveTail(SCList* list);
PEM_EXPORT int fnSCList_Delete_ByNum(SCList* list, s32 index, SCListRelease release);
PEM_EXPORT void fnSCList_Clear(SCList* list, SCListRelease release);
PEM_EXPORT void fnSCList_Clear_ByType(SCList* list, SCListReleaseArg release, void* argument);
PEM_EXPORT void fnSCList_Free(SCHttpHead** record);
PEM_EXPORT SCListNode* fnSCList_Find(SCList* list, const void* data);
PEM_EXPORT SCListNode* fnSCList_CompareFind(SCList* list, const void* key, SCListCompare compare);
PEM_EXPORT SCListNode* fnSCList_Find_ByNum(SCList* list, s32 index);
PEM_EXPORT SCListNode* fnSCList_BeginIter(SCList* list);
PEM_EXPORT SCListNode* fnSCList_EndIter(SCList* list);
PEM_EXPORT SCListNode* fnSCList_NextIter(SCListNode* node);
PEM_EXPORT SCListNode* fnSCList_PrevIter(SCListNode* node);
PEM_EXPORT void* fnSCList_GetData(SCListNode* node);
PEM_EXPORT int fnSCList_IsValid(SCListNode* node);
PEM_EXPORT int fnSCList_IsEmpty(SCList* list);
PEM_EXPORT s32 fnSCList_GetCount(SCList* list);
PEM_EXPORT void fnSCList_Swap(SCListNode* a, SCListNode* b);
PEM_EXPORT void fnSCList_Reverse(SCList* list);
PEM_EXPORT void fnSCList_Move(SCList* list, SCListNode* node, SCListNode* before);
PEM_EXPORT SCList* fnSCList_Sort(SCList* list, SCListCompare compare);

/* ---- Memory buffers ---------------------------------------------------- */
PEM_EXPORT SCMemBuffer* fnSC_MemBuffer_New(s32 capacity);
PEM_EXPORT void fnSC_MemBuffer_Free(SCMemBuffer* buffer);
PEM_EXPORT void fnSC_MemBufer_ClearContent(SCMemBuffer* buffer);
PEM_EXPORT s32 fnSC_MemBuffer_Write(SCMemBuffer* buffer, const void* bytes, s32 n);
PEM_EXPORT void fnSC_MemBuffer_WriteItem(SCMemBuffer* buffer, const char* name, const char* value);
PEM_EXPORT s32 fnSC_MemBuffer_Printf(SCMemBuffer* buffer, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
PEM_EXPORT s32 fnSC_MemBuffer_Read(SCMemBuffer* buffer, void* out, s32 n);
PEM_EXPORT void fnSC_MemBuffer_unRead(SCMemBuffer* buffer, s32 n);
PEM_EXPORT char* fnSC_MemBuffer_ReadBySubstr(SCMemBuffer* buffer, const char* separator);

/* ---- Numbers and formatting -------------------------------------------- */
PEM_EXPORT char* fnSCRTL_itoa(s32 value, char* text, s32 radix);
PEM_EXPORT char* fnSCRTL_ftoa(double value, char* text, s32 radix);
PEM_EXPORT s32 fnSCRTL_vsnprintf(char* text, size_t size, const char* format, va_list arguments);
PEM_EXPORT s32 fnSCRTL_snprintf(char* text, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

/* ---- Character sets (IANA MIBenum) -------------------------------------- */
PEM_EXPORT char* fnCharSet_DecodeString2Local(s32 mib, const char* data, s32* length);
PEM_EXPORT void fnCharSet_CharSetFreeStringBuf(char* text);
/* The writers below need an output area the caller sizes: 3 bytes per
 * 16-bit unit, 4 per code point, plus the terminator. */
PEM_EXPORT char* BigEndianUCS2toUTF8(const u8* bytes, s32 n, char* out);
PEM_EXPORT char* LitEndianUCS2toUTF8(const u8* bytes, s32 n, char* out);
PEM_EXPORT char* UCS2toUTF8(const u16* units, s32 count, char* out);
PEM_EXPORT s32 UTF8toUCS2(const u8* bytes, s32 n, u16* out);
PEM_EXPORT s32 UTF16toUCS4(const u8* bytes, s32 n, u32* out);
PEM_EXPORT char* UCS4toUTF8(const u32* points, s32 count, char* out);

/* ---- Sockets ----------------------------------------------------------- */

/* One entry of the socket table; handles 1 to 19 index it. */
typedef struct SCSocketEntry {
    s32 ISocket; /* system descriptor; 0 marks a free entry */
    u32 nAddr;   /* peer IPv4 address, network byte order */
    u16 nPort;   /* peer port, network byte order */
    s32 state;   /* 0 not connected, 1 connected, -1 failed, -2 in progress */
} SCSocketEntry;

#define SC_SOCKET_COUNT 20
PEM_EXPORT extern SCSocketEntry socket_list[SC_SOCKET_COUNT];

PEM_EXPORT s32 fnSC_Stack_SocketInit(void);
PEM_EXPORT void fnSC_Stack_SocketUNInit(void);
PEM_EXPORT s32 fnSC_Stack_CreateSocket(void);
PEM_EXPORT s32 fnSC_Stack_GetHostByName(s32 handle, const char* name, s32 port);
PEM_EXPORT s32 fnSC_Stack_Connect(s32 handle);
PEM_EXPORT s32 fnSC_Stack_SendData(s32 handle, const char* bytes, s32 n);
PEM_EXPORT s32 fnSC_Stack_RecvData(s32 handle, char* bytes, s32 n);
PEM_EXPORT void fnSC_Stack_CloseSocket(s32 handle);
PEM_EXPORT s32 fnSC_Stack_SetNoBlock(void);
PEM_EXPORT void fnSC_Stack_SocketError(void);

/* ---- HTTP engine ------------------------------------------------------- */

typedef enum SCStackHttpState {
    SC_HTTP_RESOLVE = 0,
    SC_HTTP_CONNECT = 1,
    SC_HTTP_PREPARE = 2,
    SC_HTTP_SEND = 3,
    SC_HTTP_RECEIVE = 4,
    SC_HTTP_DONE = 5,
    SC_HTTP_STOPPED = 6,
    SC_HTTP_ERR_RESOLVE = -10,
    SC_HTTP_ERR_CONNECT = -11,
    SC_HTTP_ERR_SEND = -12,
    SC_HTTP_ERR_RECEIVE = -13,
    SC_HTTP_ERR_IDLE = -14,
    SC_HTTP_ERR_HTTPS = -15,    /* an https:// URL or redirect: refused, never sent in clear */
    SC_HTTP_ERR_PROTOCOL = -16  /* the answer is not HTTP (status line, chunk framing) */
} SCStackHttpState;

/* One request. The MMS build reads retValue and retCtxLen directly, so the
 * fields up to idleCount keep this order; path comes after them. */
typedef struct SCStackHttpCtx {
    char* url;
    char* host;
    s32 port;
    s32 socket;            /* socket table handle; -1 none */
    s32 state;             /* SCStackHttpState */
    char* method;
    SCMemBuffer* sendBuffer;
    char* reqContentType;
    const char* body;      /* the caller's, kept alive until sent */
    s32 bodyLength;
    SCMemBuffer* recvBuffer;
    s32 headParsed;
    char* respContentType;
    s32 contentEncoding;   /* 0 none, -1 gzip, 1 other */
    s32 chunked;           /* 0 none, 1 chunked, -1 other */
    s32 retCtxLen;         /* Content-Length; -1 for a header without a colon */
    s32 retValue;          /* status code */
    s32 redirectCount;
    s32 idleCount;
    char* path;
} SCStackHttpCtx;

PEM_EXPORT extern SCStackHttpCtx* gCtx;

PEM_EXPORT s32 fnSCStack_Http_InitStack(void);
PEM_EXPORT s32 fnSCStack_Http_CloseStack(void);
PEM_EXPORT void fnSCStack_Http_SetProxy(const char* host, s32 port);
PEM_EXPORT s32 fnSCStack_Have_Proxy(void);
PEM_EXPORT void fnSCStack_Http_Head_SetDefault(void);
PEM_EXPORT s32 fnSCStack_Http_Head_Write(const char* name, const char* value);
PEM_EXPORT const char* fnSCStack_Http_Head_Read(const char* name);
PEM_EXPORT int fnSCStack_Http_Head_Compare(const void* a, const void* b);
PEM_EXPORT void fnSCStack_Http_Head_FreeNode(SCHttpHead** entry);
PEM_EXPORT void fnSCStack_Http_Head_FreeAll(void);

PEM_EXPORT SCStackHttpCtx* fnSCStack_Http_NewCtx(void);
PEM_EXPORT SCStackHttpCtx* fnSCStack_Http_Open_Get(const char* url);
PEM_EXPORT SCStackHttpCtx* fnSCStack_Http_Open_Head(const char* url);
PEM_EXPORT SCStackHttpCtx* fnSCStack_Http_Open_Post(const char* url, const char* body, s32 length, const char* contentType);
PEM_EXPORT SCStackHttpCtx* fnSCStack_Http_Open_Put(const char* url, const char* body, s32 length, const char* contentType);
PEM_EXPORT SCStackHttpCtx* fnSCStack_Http_Open_Connect(const char* host, s32 port);
PEM_EXPORT void fnSCStack_Http_FreeCtx(SCStackHttpCtx* ctx);
PEM_EXPORT s32 fnSCStack_Http_getState(SCStackHttpCtx* ctx);
PEM_EXPORT void fnSCStack_Http_Stop(SCStackHttpCtx* ctx);

PEM_EXPORT s32 fnSCStack_Http_Run(SCStackHttpCtx* ctx);
PEM_EXPORT s32 fnSCStack_Http_Call_Run(SCStackHttpCtx* ctx);
PEM_EXPORT s32 fnSCStack_Http_ReadRecvContext(SCStackHttpCtx* ctx, char* out, s32 n);
PEM_EXPORT s32 fnSCStack_Http_ReadRecvData(SCStackHttpCtx* ctx, char* out, s32 n);
PEM_EXPORT s32 fnSCStack_Http_Socket_SendData(SCStackHttpCtx* ctx, const char* bytes, s32 n);
PEM_EXPORT s32 fnSCStack_Http_Socket_Recvata(SCStackHttpCtx* ctx, char* bytes, s32 n);
PEM_EXPORT s32 fnSCStack_Http_LoadReponseFromFile(void);
PEM_EXPORT s32 fnSCStack_Http_LoadHeadFromFile(void);

PEM_EXPORT s32 fnSCStack_Http_ParseURL(SCStackHttpCtx* ctx, const char* url);
PEM_EXPORT s32 fnSCStack_Http_PrepareQuest(SCStackHttpCtx* ctx);
PEM_EXPORT s32 fnSCStack_Http_PrepareQuest_Connect(SCStackHttpCtx* ctx);
PEM_EXPORT s32 fnSCStack_Http_SendQuest(SCStackHttpCtx* ctx);
PEM_EXPORT s32 fnSCStack_Http_RecvConnectData(SCStackHttpCtx* ctx);
PEM_EXPORT s32 fnSCStack_Http_ParseAnswer(SCStackHttpCtx* ctx);

/* ---- WAP facade (stack version 2 only) --------------------------------- */
PEM_EXPORT s32 fnSCStack_Wap_InitStack(s32 version);
PEM_EXPORT s32 fnSCStack_Wap_CloseStack(void);
PEM_EXPORT void fnSCStack_Wap_SetProxy(const char* host, s32 port);
PEM_EXPORT SCStackHttpCtx* fnSCStack_Wap_Open_Get(const char* url);
PEM_EXPORT SCStackHttpCtx* fnSCStack_Wap_Open_Head(const char* url);
PEM_EXPORT SCStackHttpCtx* fnSCStack_Wap_Open_Post(const char* url, const char* body, s32 length, const char* contentType);
PEM_EXPORT SCStackHttpCtx* fnSCStack_Wap_Open_Put(const char* url, const char* body, s32 length, const char* contentType);
PEM_EXPORT SCStackHttpCtx* fnSCStack_Wap_Open_Connect(const char* host, s32 port);
PEM_EXPORT s32 fnSCStack_Wap_ReadRecvContext(SCStackHttpCtx* ctx, char* out, s32 n);
PEM_EXPORT s32 fnSCStack_Wap_ReadRecvData(SCStackHttpCtx* ctx, char* out, s32 n);
PEM_EXPORT s32 fnSCStack_Wap_getState(SCStackHttpCtx* ctx);
PEM_EXPORT void fnSCStack_Wap_Stop(SCStackHttpCtx* ctx);
PEM_EXPORT void fnSCStack_Wap_FreeCtx(SCStackHttpCtx* ctx);
PEM_EXPORT s32 fnSCStack_Wap_Socket_SendData(SCStackHttpCtx* ctx, const char* bytes, s32 n);
PEM_EXPORT s32 fnSCStack_Wap_Socket_Recvata(SCStackHttpCtx* ctx, char* bytes, s32 n);

/* ---- Entry points bound by name ---------------------------------------- */
PEM_EXPORT s32 MMS_fnSCStack_Wap_InitStack(s32 version);
PEM_EXPORT void MMS_fnSCStack_Wap_SetProxy(const char* host, s32 port);
PEM_EXPORT SCStackHttpCtx* MMS_fnSCStack_Wap_Open_Get(const char* url);
PEM_EXPORT SCStackHttpCtx* MMS_fnSCStack_Wap_Open_Post(const char* url, const char* body, s32 length, const char* contentType);
PEM_EXPORT s32 MMS_fnSCStack_Wap_ReadRecvContext(SCStackHttpCtx* ctx, char* out, s32 n);
PEM_EXPORT s32 MMS_fnSCStack_Wap_getState(SCStackHttpCtx* ctx);
PEM_EXPORT void MMS_fnSCStack_Wap_FreeCtx(SCStackHttpCtx* ctx);
PEM_EXPORT s32 MMS_fnSCStack_Wap_CloseStack(void);
PEM_EXPORT s32 MMS_fnSCStack_Http_Head_Write(const char* name, const char* value);

PEM_END_C

#endif
