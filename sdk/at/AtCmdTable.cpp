// The AT command vocabulary: every command the SDK can send, by id, in table
// order. The MMS build lacks the rows marked full-build only. Ids 7-97 standard, 4097-4185 vendor WCDMA/LTE, 8193-8226 CDMA. A name
// that also names an unsolicited result stands twice (command id first).
#include "at/AtTable.h"

#include "Public/PemVariant.h"

// Lookups by id and by name both take the first matching row, so order matters where something
// stands twice: "+CREG" by name gives id 63, not 64, and ids 4124 and 8202 are served by their
// earlier rows. Ids are not sorted (22 follows 66), so a position can't be worked out from an id.
// The name is what goes between "AT" and the form suffix: id 9 in the AT_FORM_EXEC form becomes
// "AT+CSQ" and a CR, and id 7 with its empty name a bare "AT". Full-build rows keep their comma
// inside the macro, so a dropped row leaves no stray comma.
const AT_CMD_ITEM_T KivWcdma_AtCmdTable[] = {
    {7, ""}, {8, "E"}, {9, "+CSQ"}, {10, "^HDRCSQ"},
    {11, "I"}, {12, "+GSN"}, {13, "+GMI"}, {14, "+GMR"},
    {15, "+GMM"}, {16, "+CGMI"}, {17, "+CGMR"}, {18, "+CGMM"},
    {19, "+CIMI"}, {20, "+CGSN"}, {21, "^HWVER"}, {23, "+CMGF"},
    {24, "+CMTI"}, {25, "+CDSI"}, {26, "+CDS"}, {27, "+CMT"},
    PEM_FULL_BUILD_ONLY({28, "+CBM"},) {29, "+CNMI"}, {30, "+CMGD"}, {31, "+CPMS"},
    {32, "+CSCA"}, {33, "+CMGS"}, {34, "+CMGW"}, {35, "+CMGL"},
    {36, "+CMGR"}, {37, "+CSMS"}, {38, "+CNMA"}, {39, "+CGSMS"},
    {40, "+CPWD"}, {41, "+CPIN"}, {42, "^CPIN"}, {43, "+CLCK"},
    {44, "+CRSM"}, {45, "+CGDCONT"}, {46, "+CGATT"}, {47, "+CGACT"},
    PEM_FULL_BUILD_ONLY({48, "+ZMCON"},) PEM_FULL_BUILD_ONLY({50, "+IPv6_info"},) PEM_FULL_BUILD_ONLY({51, "+IPv4_info"},) PEM_FULL_BUILD_ONLY({52, "+ZMCON"},)
    PEM_FULL_BUILD_ONLY({49, "+ZMCONV6"},) PEM_FULL_BUILD_ONLY({53, "+ZMCONV6"},) PEM_FULL_BUILD_ONLY({54, "+CON_STATUS"},) PEM_FULL_BUILD_ONLY({55, "+CON_STATUS"},)
    {56, "+CPBS"}, {57, "+CPBR"}, {58, "+CPBW"}, {60, "+CSCS"},
    {61, "+COPS"}, {62, "+CFUN"}, {63, "+CREG"}, {64, "+CREG"},
    {65, "+CNUM"}, {66, "+CGREG"}, {22, "+CMEE"}, {67, "D"},
    {68, "+CDV"}, {69, "A"}, {70, "+CHUP"}, {71, "H"},
    {72, "+CHV"}, {73, "+CRING"}, {74, "+RING"}, {75, "+VOICE NO CARRIER"},
    {77, "+STOPRING"}, {78, "+RINGBACK"}, {76, "+VOICE CONNECT"}, {79, "+ANSWER"},
    {80, "+HANGUP"}, {81, "+CLIP"}, {82, "+VTS"}, {83, "+CMUT"},
    {84, "+CLVL"}, {85, "+CMVL"}, {86, "+ZECC"}, {87, "+CBST"},
    {88, "+ZDET"}, {89, "%ICSCALL"}, {90, "%IGSC"}, PEM_FULL_BUILD_ONLY({91, "%ILOCKNUM"},)
    {93, "+CCFC"}, {94, "+CCWA"}, {95, "+CHLD"}, {96, "+CUSD"},
    {97, "+CUSD"}, {92, "+CLCC"}, {4097, "+ZCLAS"}, {4098, "+ZSTM"},
    {4099, "*TSTMENU"}, {4100, "+ZSELM"}, {4124, "*TSTMS"}, {4101, "+ZSTI"},
    {4102, "+ZSELI"}, {4103, "+ZDIST"}, {4104, "+ZGINK"}, {4105, "+ZGINP"},
    {4106, "+ZPSTM"}, {4107, "+ZEND"}, {4108, "+ZSMSR"}, {4109, "+ZMTime"},
    {4110, "+Zunsupport"}, {4113, "+ZBK"}, {4114, "+ZINKR"}, {4115, "+ZINPR"},
    {4116, "+ZDISTR"}, {4117, "+ZRSDL"}, {4118, "*TSTEV"}, {4119, "*TSTAUTO"},
    {4120, "*TSTRT"}, {4121, "*TSTTONE"}, {4122, "*TSTRF"}, {4123, "*TSTPD"},
    {4124, "*TSTMS"}, {4125, "*TSTMODE"}, {4126, "*TSTCR"}, {4127, "*TSTGC"},
    {4128, "+ZDON"}, {4129, "%IPSYS"}, {4130, "+ZSNT"}, PEM_FULL_BUILD_ONLY({4131, "+ZDSNT"},)
    {4133, "%NWSTATE"}, {4132, "+ZPAS"}, {4134, "%IHPLMN"}, {4135, "%IFWR"},
    {4136, "+ZPCB"}, {4137, "+ZOPRT"}, {4138, "+ZSMSD"}, {4139, "+ZUSIM"},
    {4140, "+ZCPBR"}, {4141, "+ZCPBW"}, {4142, "%PINNUM"}, {4143, "+ZPINPUK"},
    {4144, "+ZRSSI"}, {4145, "+CQIUPD"}, {4146, "+ZDFLOW"}, {4147, "+ZSEC"},
    PEM_FULL_BUILD_ONLY({4148, "+ZLOCK"},) {4149, "+ZNCK"}, {4150, "+ZLKLIST"}, {4151, "+ZBANDI"},
    {8202, "^SYSINFO"}, PEM_FULL_BUILD_ONLY({4152, "+Zppdl"},) PEM_FULL_BUILD_ONLY({4154, "+ZDONR"},) PEM_FULL_BUILD_ONLY({4153, "+ZPASR"},)
    PEM_FULL_BUILD_ONLY({4155, "+ZMSN"},) PEM_FULL_BUILD_ONLY({4156, "%IPDPACT"},) PEM_FULL_BUILD_ONLY({4157, "%IPDPCFG"},) PEM_FULL_BUILD_ONLY({4159, "+ZPREFBAND"},)
    PEM_FULL_BUILD_ONLY({4160, "+ZTAG"},) PEM_FULL_BUILD_ONLY({4161, "+ZVPIN"},) PEM_FULL_BUILD_ONLY({4162, "+ZPSWD"},) PEM_FULL_BUILD_ONLY({4163, "+ZCELLINFO"},)
    {4166, "+ZGSWITCH"}, {4167, "+ZGINIT"}, {4168, "+ZGRUN"}, {4169, "+ZGMODE"},
    {4170, "+ZGQOS"}, {4171, "+ZGFIXRATE"}, {4172, "+ZGURL"}, {4173, "+ZGTIMEINJ"},
    {4174, "+zgautodown"}, {4175, "+zgquery"}, {4176, "+ZGSETDATA"}, {4177, "+zgdelet"},
    {4178, "+ZGXTRA"}, {4179, "+ZGSTATE"}, {4180, "+ZGPSR"}, {4181, "+ZGPSERROR"},
    {4182, "+ZGMEASURE"}, {4183, "+GPSEVENT"}, {4184, "+ZGPS_XTRA_VALID"}, {4185, "+ZGPS_XTRA_FILE_DOWN"},
    {8209, "^SMMEMFULL"}, {8210, "^HCMT"}, {8211, "^HCDS"}, {8212, "^HCMGSS"},
    {8213, "^HCMGSF"}, {8214, "^HSMSSS"}, {8215, "^HCMGS"}, {8216, "^HCMGW"},
    {8217, "^HCMGL"}, {8218, "^HCMGR"}, {8219, "+CCMGW"}, {8220, "+CCMGL"},
    {8221, "+CCMGR"}, {8222, "+CCMGD"}, {8223, "+CCNMI"}, {8224, "+CCPMS"},
    {8225, "^CPBR"}, {8226, "^CPBW"}, {8193, "^CONN"}, {8194, "^CEND"},
    {8195, "^HRSSILVL"}, {8196, "^MODE"}, {8197, "^SIMST"}, {8198, "^ORIG"},
    {8199, "^DTMF"}, {8200, "^CVOICE"}, {8201, "^DDSETEX"}, {8202, "^SYSINFO"},
    {8203, "^PREFMODE"}, {8204, "^RESET"}, {8205, "^VOLT"}, {8206, "^MEID"},
    {8207, "^DSDORMANT"}, {8208, "^FLASH"},
    // +CPBF (id 59) has a row of its own so its command line can be built and
    // its "+CPBF: " lines are gathered as its answer.
    {59, "+CPBF"},
};

// Taken from the array after the preprocessor has dropped rows, so it fits either build. It is a
// constant expression and therefore set before any start-up code runs; the engine's default
// binding in another file copies it during start-up and would otherwise depend on the order in
// which files are initialised.
const u32 KivWcdma_AtCmdTableSize = sizeof(KivWcdma_AtCmdTable) / sizeof(KivWcdma_AtCmdTable[0]);
// Stops the build when a row is lost or added by accident. The two numbers differ by the 23 rows
// marked full-build only: a new common row raises both, a new full-build row only 211. A build
// checks just its own number, so compile both after an edit. Rows are counted, not distinct ids,
// so an id entered twice passes unnoticed.
static_assert(sizeof(KivWcdma_AtCmdTable) / sizeof(KivWcdma_AtCmdTable[0]) == (pem::variant::kMms ? 188 : 211));
