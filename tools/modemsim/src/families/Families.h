#pragma once
// One registration function per command family file. A new family file adds
// its function here and its name to the lists in Families.cpp.
#include "modemsim/Handler.h"

namespace modemsim::families {

// AT, E, Z, &F, I and the identity commands of 3GPP TS 27.007 / V.250.
void registerGeneral(Registry& registry);
// +CIMI, +CRSM, +ZRSDL (SimFiles.cpp).
void registerSimFiles(Registry& registry);
// +CREG, +CGREG, +CSQ, +COPS (Network.cpp).
void registerNetwork(Registry& registry);
// +CGATT, +CGACT, +ZMCON, +ZMCONV6, +CON_STATUS, +IPv4_info, +IPv6_info (PacketData.cpp).
void registerPacketData(Registry& registry);

// +CPIN, +CPWD, +CLCK (SimSecurity.cpp).
void registerSimSecurity(Registry& registry);
// Vendor automatic PIN verification +ZVPIN, +ZPSWD (SimVendorLocks.cpp).
void registerAutoPin(Registry& registry);
// Icera lock counter %ILOCKNUM (SimVendorLocks.cpp).
void registerIceraLocks(Registry& registry);
// +CFUN, +CMEE, +CSCS, +CGDCONT, +CNUM (DeviceSettings.cpp).
void registerDeviceSettings(Registry& registry);
// Vendor network and identity commands +ZRSSI, +ZPAS, +ZDON, +ZSNT, +ZDSNT,
// +ZBANDI, +ZMSN, +ZPCB (VendorNetwork.cpp); the LTE ones +ZRSSI?,
// +ZCELLINFO, +ZPREFBAND (VendorNetwork.cpp).
void registerVendorNetwork(Registry& registry);
void registerVendorLte(Registry& registry);
// The selection mode of +ZSNT moves the +COPS selection, and a registration
// shows in +ZDON and %NWSTATE (NetworkSelectionMode.cpp); registered after
// registerNetwork and the vendor network commands.
void registerNetworkSelectionMode(Registry& registry);
// Icera %IPSYS, %NWSTATE, %IHPLMN, %IPDPACT, %IPDPCFG, %IFWR, %PINNUM (VendorIcera.cpp).
void registerVendorIcera(Registry& registry);
// Vendor SIM settings and locks +Zppdl, +ZOPRT, +ZUSIM, +ZPINPUK, +ZNCK, +ZLOCK,
// +ZSEC (VendorSim.cpp); registered after registerSimSecurity.
void registerVendorSim(Registry& registry);
// CDMA ^SYSINFO, ^PREFMODE, ^HDRCSQ, ^DSDORMANT, ^MEID, ^VOLT, ^HWVER, ^FLASH,
// ^RESET, ^CPIN (VendorCdma.cpp); registered after registerSimSecurity.
void registerVendorCdma(Registry& registry);

// Short messages +CMGF, +CSMS, +CGSMS, +CNMI, +CNMA, +CPMS, +CSCA, +CMGR,
// +CMGL, +CMGD, +CMGW, +CMGS and the vendor +ZTAG, +ZSMSD (Sms.cpp).
void registerSms(Registry& registry);

// SIM toolkit: the standard vendor +ZSTM, +ZSELM, +ZSELI, +ZBK, +ZDISTR,
// +ZINKR, +ZINPR and the star commands *TSTPD, *TSTMENU, *TSTMS, *TSTGC,
// *TSTCR... (Toolkit.cpp).
void registerToolkit(Registry& registry);
void registerToolkitStar(Registry& registry);
// Extended phonebook +ZCPBR, +ZCPBW; CDMA messages ^HSMSSS, ^HCMGS, ^HCMGW,
// ^HCMGR, ^HCMGL, +CCPMS, +CCNMI, +CCMGD, +CCMGR, +CCMGL, +CCMGW and the CDMA
// phonebook ^CPBR, ^CPBW (VendorMessaging.cpp); after registerSms.
void registerVendorMessaging(Registry& registry);
void registerCdmaMessaging(Registry& registry);

// Dial-up data calls ATD*99# / ATD#777 and ATH (Dialup.cpp).
void registerDialup(Registry& registry);

// GPS receiver and XTRA assistance commands +ZGSTATE ... +zgdelet (Gps.cpp).
void registerGps(Registry& registry);

// The SIM busy after power-on (SimStartup.cpp); wraps the SIM commands, so it
// is registered last.
void registerSimStartup(Registry& registry);

} // namespace modemsim::families
