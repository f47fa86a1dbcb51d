#pragma once
// The connection facade: at most one connection object per kind for the whole
// process, one of them current, and the Con_ functions through which the data
// service reaches whichever kind is current. Results are SDK result codes:
// PEM_ERROR_INVALID_PARAMETER (13) for a missing pointer, PEM_ERROR_FALSE (1)
// when there is no current object (or no object of a requested kind).
//
// Every Con_ call holds the object it works on until it returns, and
// Con_Uninit frees an object only after the calls under way on it have ended,
// so a call never meets a freed object. State reports made during a call
// reach the session-state callbacks after it (SessionStates.h).
#include "dataconn/ConnectObj.h"

// Creates the objects of the set bits (1 dial-up, 2 NDIS, 4 ECM) whose slot is
// empty, then picks the default current object. 0 when at least one
// requested kind has an object afterwards, else 1.
s32 Con_Init(u32 flags);
// Frees the objects of the set bits, then picks the default current object. 0.
s32 Con_Uninit(u32 flags);
// Current := the dial-up object, else the ECM object, else the NDIS object
// (possibly none). 0.
s32 Con_SetDefaultConnectObj(void);
// 1 dial-up, 4 ECM, any other value NDIS. Object present: it becomes current,
// 0; else the default object becomes current, 1.
s32 Con_SetCurrentConnectType(u32 type);
// 1, 2 or 4 of the current object and 0; 1 without a current object.
s32 Con_GetCurrentConnectType(u32* type);

// Sets the callback of every existing object. NULL: 13 (the stored callbacks
// stay); 0 when at least one object exists, else 1.
s32 Con_RegConnectionStateCallback(ConnectionStateCallback callback);
s32 Con_RegConnectionStateCallbackIpv6(ConnectionStateCallback callback);

// The current object's operation and its result.
s32 Con_SetConnectProfile(const ConnectProfile* profile);
s32 Con_SetConnectProfile2(const ConnectProfile* profile);
s32 Con_GetConnectProfile(ConnectProfile* profile);

// type 1, 2, 4 selects the slot; other types and empty slots: 0 with *ready
// untouched; an object without GetPortState: *ready := 1, 0.
s32 Con_GetPortState(u32 type, u32* ready);

// The current object's operation; 0 whatever the operation gave.
s32 Con_GetConnectionState(u32* state);
s32 Con_GetConnectionStateIpv6(u32* state);
s32 Con_GetConnectionBaseInfo(ConnectionBaseInfo* info);
s32 Con_GetConnectionDnsInfo(ConnectionDnsInfo* info);
s32 Con_GetConnectionNetworkAdapterInfo(ConnectionNetworkAdapterInfo* info);
s32 Con_GetRxTxCount(RxTxCount* count);
s32 Con_GetRxTxRate(RxTxRate* rate);
s32 Con_GetConnectErrorCode(u32* code);
s32 Con_GetConnectErrorCodeIpv6(u32* code);

// Starts the family's connection unless it is connecting or connected (0) or
// disconnecting (1); else the object's result.
s32 Con_Connect(void);
s32 Con_ConnectIpv6(void);
// Stops the connection when either family is connecting or connected (the
// object's result); else 0.
s32 Con_Disconnect(void);
s32 Con_SetShowConnectedDisplay(u8 flag);

// The object of a kind's slot (1 dial-up, 2 NDIS, 4 ECM; any other value
// none), NULL when the slot is empty.
ConnectObj* Con_GetConnectObj(u32 type);
