/*
 * Keeps the callbacks of the status notices in one shared object: the Reg functions put a pointer
 * into a slot, and the notice handlers fetch it when a notice arrives.
 */
#pragma once
// The callback slots of the status notice handlers.
#include "at/urc/AtNotifyStatus.h"
#include "at/urc/NoticeFields.h"

namespace pem::at::urc {

struct StatusSlots {
    CallbackSlot<CregNotifyCallBack> creg;
    // Shares its type with the IPv6 slot, so the compiler will not notice a mix-up.
    CallbackSlot<EcmConnectStatusCallBack> ecmConnect;
    CallbackSlot<EcmConnectStatusCallBack> ecmConnectIpv6;
    CallbackSlot<ConStatusCallBack> conStatus;
    CallbackSlot<IceraNdisEventCallBack> ipdpact;
    CallbackSlot<GpsDataChangeCallBack> gpsData;
    CallbackSlot<GpsErrorCallBack> gpsError;
    CallbackSlot<GpsMeasureCallBack> gpsMeasure;
    CallbackSlot<GpsEventCallBack> gpsEvent;
    CallbackSlot<XtraValidityCallBack> xtraValidity;
    CallbackSlot<XtraFileInjectEventCallBack> xtraFileInject;
    CallbackSlot<XtraTimeInjectEventCallBack> xtraTimeInject;
    CallbackSlot<CdmaStatusCallBack> cdmaRssi;
    CallbackSlot<CdmaStatusCallBack> cdmaSystem;
    CallbackSlot<CdmaStatusCallBack> cdmaSim;
};

// Bind the result to a reference; registering in a copy would not reach the handlers.
StatusSlots& slots();

} // namespace pem::at::urc
