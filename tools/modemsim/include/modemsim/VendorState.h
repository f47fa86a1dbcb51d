#pragma once
// State behind the vendor network, device and SIM-setting commands: network
// type and operator display (+ZPAS, +ZDON), signal (+ZRSSI), cell (+ZCELLINFO),
// mode and band preferences (+ZSNT, +ZDSNT, +ZBANDI, +ZPREFBAND), the Icera
// percent commands (%IPSYS, %NWSTATE, %IHPLMN, %IPDPACT, %IPDPCFG, %IFWR), the
// CDMA caret commands (^SYSINFO, ^PREFMODE, ^HDRCSQ...), the identity texts
// (+ZMSN, +ZPCB) and the SIM settings (+Zppdl, +ZOPRT, +ZUSIM, +ZLOCK, +ZSEC).
//
// Profile section [vendor], all keys optional (lists are comma separated):
//   network_type = UMTS         service_domain = CS_PS
//   serving = PEM Net,460,00    home = PEM Net,460,00    (name,mcc,mnc;
//                               an empty serving name answers +ZDON from ",,,")
//   roaming = off               rssi = -75,-10,-80        lte_signal = -95,-11,13
//   cell = 26524417,105,460-00,1 (eci,pci,text,extra)
//   zsnt = 0,0,0  zdsnt = 0  zbandi = 0  prefband = 3
//   ipsys = 5,3   nwstate = 0,46000,3G,HSDPA-HSUPA   ihplmn = 460,00
//   serial = SN0123456789     (+ZPCB, ^HWVER and %IFWR answer from [identity])
//   zppdl = 0  zoprt = 5  zusim = 1  zlock = 2,1  zsec = 2,0
//   sysinfo = 2,3,0,5,1  prefmode = 8  hdrcsq = 40  dsdormant = 0
//   meid = 270113177  volt = 3800
#include "modemsim/Profile.h"

#include <map>
#include <string>
#include <vector>

namespace modemsim {

struct VendorOperator {
    std::string name;
    std::string mcc;
    std::string mnc;
};

struct VendorNetwork {
    std::string networkType = "UMTS"; // +ZPAS first value
    std::string serviceDomain = "CS_PS";
    VendorOperator serving{"PEM Net", "460", "00"};
    VendorOperator home{"PEM Net", "460", "00"};
    bool roaming = false;
    std::vector<int> rssi{-75, -10, -80};      // AT+ZRSSI: rssi, ecio, rscp
    std::vector<int> lteSignal{-95, -11, 13};  // AT+ZRSSI?: 1, 2 or 3 values
    int eci = 26524417;
    int pci = 105;
    std::string cellText = "460-00";
    int cellExtra = 1;
    std::vector<int> zsnt{0, 0, 0};          // cm_mode, net_sel_mode, pref_acq
    int zdsnt = 0;
    int zbandi = 0;
    std::vector<std::string> prefBands{"3"}; // +ZPREFBAND
    std::vector<int> ipsys{5, 3};            // %IPSYS mode, domain
    int nwState = 0;                         // %NWSTATE
    std::string plmn = "46000";
    std::string technology = "3G";
    std::string radioRelease = "HSDPA-HSUPA";
    std::string homeMcc = "460";             // %IHPLMN
    std::string homeMnc = "00";
    std::map<int, std::string> pdpActivations; // %IPDPACT: cid -> last parameters
    std::map<int, std::string> pdpConfigs;     // %IPDPCFG: cid -> last parameters
};

struct VendorDevice {
    std::string serial = "SN0123456789"; // +ZMSN?
    std::vector<int> sysinfo{2, 3, 0, 5, 1}; // ^SYSINFO
    int prefMode = 8;
    int hdrCsq = 40;
    int dsDormant = 0;
    int meid = 270113177;
    int volt = 3800;
    std::vector<std::string> flashed; // ^FLASH= parameters received
    int resets = 0;                   // ^RESET received
};

struct VendorSimSettings {
    int ppdl = 0;   // +Zppdl SMS-PP download mode
    int oprt = 5;   // +ZOPRT operation mode (5 online)
    int usim = 1;   // +ZUSIM card kind
    std::vector<int> zlock{2, 1};
    std::vector<int> zsec{2, 0};
};

struct VendorState {
    VendorNetwork network;
    VendorDevice device;
    VendorSimSettings sim;

    static VendorState fromProfile(const Profile& profile);
};

} // namespace modemsim
