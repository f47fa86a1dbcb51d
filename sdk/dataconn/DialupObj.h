#pragma once
// The dial-up kind of ConnectObj: a connection through pppd on the modem
// port. Applying a profile writes and installs pppd's files; Connect starts
// the monitor (DialupMonitor.h), which starts pppd and follows the link.
// newRasConnectObj() itself is declared in dataconn/ConnectObj.h.
#include "dataconn/ConnectObj.h"

// The operations the constructor installs. All but Init and Free give 1 when
// the object has no private record.
s32 _RAS_Init(ConnectObj* self);
s32 _RAS_Uninit(ConnectObj* self);
// 0 applied; 13 when a profile value is refused (no file changes); 1 when a
// file could not be written.
s32 _RAS_SetConnectProfile(const ConnectProfile* profile, ConnectObj* self);
s32 _RAS_GetConnectProfile(ConnectProfile* out, ConnectObj* self);
s32 _RAS_Connect(ConnectObj* self);
s32 _RAS_Disconnect(ConnectObj* self);
s32 _RAS_GetConnectionState(u32* out, ConnectObj* self);
s32 _RAS_GetConnectionBaseInfo(ConnectionBaseInfo* out, ConnectObj* self);
s32 _RAS_GetConnectionNetworkAdapterInfo(ConnectionNetworkAdapterInfo* out, ConnectObj* self);
s32 _RAS_GetRxTxCount(RxTxCount* out, ConnectObj* self);
s32 _RAS_GetRxTxRate(RxTxRate* out, ConnectObj* self);
s32 _RAS_GetConnectErrorCode(u32* out, ConnectObj* self);
