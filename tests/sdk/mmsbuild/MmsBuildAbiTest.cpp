// The interface of PemMms.so as a host compiled for it sees it: the result
// codes after 801 one lower than the full build's, no 814, the smaller
// operator, phonebook-field and emergency-number records. PemVousb.so loaded
// into the same process keeps its own numbering.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "SdkLibrary.h"
#include "pem/PemErrors.h"
#include "pem/PemNetwork.h"
#include "pem/PemPhonebook.h"
#include "pem/PemVoice.h"

namespace {

static_assert(PEM_ERROR_PB_NOT_SUPPORTED == 802 && PEM_ERROR_OTHERCLIENT_ISUSING == 813);
static_assert(sizeof(_KV_RES_COPS_T) == 108);
static_assert(sizeof(_KV_PB_FIELD_T) == 136);
static_assert(sizeof(_KV_RES_ZECC_T) == 4 + 16 * 50);

// The KV_ names of an export list.
std::set<std::string> kvNames(const std::string& library)
{
    std::ifstream in(std::string(PEM_EXPORT_LIST_DIR) + "/" + library + ".txt");
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("KV_", 0) == 0) names.insert(line.substr(0, line.find_first_of(" \t#")));
    return names;
}

// This build exports the full build's KV_ functions except exactly these,
// and four MMS entry points of its own: 175 in all.
TEST(MmsBuildAbi, ExportsTheFullBuildsFunctionsLessItsOwnOmissions)
{
    const std::set<std::string> omitted = {
        "KV_CancelThread", "KV_log", "KV_Log_format", "KV_OutputDebugStringA", "KV_OutputDebugStringHex",
        "KV_SetLogPath", "KV_GetDriverVersion", "KV_EncodeSmsPdu", "KV_DecodeSmsPdu", "KV_DecodeSmsPdu_Class0",
        "KV_DecodePdu_CellBroadcast", "KV_GetDecodeLongSms", "KV_TestSmsLength", "KV_SetSmsLanguage",
        "KV_EncodePBItem", "KV_PreEncodePBItem", "KV_DecodePBItem", "KV_PreDecodePBItem", "KV_EncodeStkInfo",
        "KV_PreEncodeStkInfo", "KV_DecodeStkInfo", "KV_PreDecodeStkInfo", "KV_DecodeUssdResponse",
        "KV_PreDecodeUssdResponse", "KV_ParseSPNName", "KV_SetFacilityLock", "KV_GetHardLockStatus",
        "KV_SetZPSWDCode", "KV_GetZPSWDCode", "KV_SetZVPINState", "KV_GetZVPINState", "KV_GetSerialNumber",
        "KV_GetCellInfo", "KV_GetSpnInfo", "KV_SpnFriendOperlistInvert", "KV_GetNetworkBandPreference",
        "KV_SetNetworkBandPreference", "KV_SetNetworkZdsntPreference", "KV_GetOperationMode", "KV_SetOperationMode",
        "KV_SetNewSmsReportCallback", "KV_SetNewClass0SmsCallback", "KV_SetCellBroadcastCallback",
        "KV_SetSimSmsState", "KV_GetSMSPPDownloadMode", "KV_SetSMSPPDownloadMode", "KV_SetCharactorSetType",
        "KV_SetPBType", "KV_GetHangupId", "KV_SetDefaultProfile2", "KV_StartDataSessionIpv6",
        "KV_GetSessionStateIpv6", "KV_SetSessionStateCallbackIpv6", "KV_GetIPAddressIPv6", "KV_GetDnsAddress",
        "KV_GetDnsAddressIPV6", "KV_GetPortState", "KV_GetCurrentNetworkAdapter", "KV_GetConnectionMaxSpeedInTheory",
        "KV_SetShowingConnectedDisplay", "KV_VousbLoadMicSpeakerVolumeDll", "KV_VousbFreeMicSpeakerVolumeDll",
        "KV_VousbGetMicLevel", "KV_VousbSetMicLevel", "KV_VousbGetSpeakerLevel", "KV_VousbSetSpeakerLevel",
        "KV_VousbSetMicMute", "KV_VousbSetSpeakerMute"
    };
    ASSERT_EQ(omitted.size(), 68u);
    const auto full = kvNames("PemVousb");
    const auto mms = kvNames("PemMms");
    const std::set<std::string> ownMms = {"KV_MMS_PushParse", "KV_MMS_DownloadMms", "KV_MMS_SendMms",
                                          "KV_MMS_SendNotifyRecvOK"};
    EXPECT_EQ(mms.size(), 175u); // with the stepped phonebook initialisation, the network refresh pace, a pass on demand and the lock failure
    for (const auto& name : mms)
        EXPECT_TRUE(full.count(name) || ownMms.count(name)) << name << " is not a full-build function";
    for (const auto& name : ownMms) EXPECT_FALSE(full.count(name)) << name << " belongs to this build only";
    for (const auto& name : full) EXPECT_NE(mms.count(name), omitted.count(name)) << name;

    pemtest::SdkLibrary lib("PemMms.so");
    for (const auto& name : omitted) EXPECT_THROW(lib.fn<void (*)()>(name.c_str()), std::runtime_error) << name;
}

using ErrorString = decltype(&KV_GetErrorString);

TEST(MmsBuildAbi, ResultNamesFollowThisBuildsNumbers)
{
    pemtest::SdkLibrary mms("PemMms.so");
    const auto name = mms.fn<ErrorString>("KV_GetErrorString");
    const struct {
        s32 code;
        const char* name;
    } cases[] = {
        {801, "PEM_ERROR_SMS_NOT_SUPPORTED"},   {802, "PEM_ERROR_PB_NOT_SUPPORTED"},
        {803, "PEM_ERROR_CLIENT_NOT_READY"},    {805, "PEM_ERROR_SIM_UNKNOWN"},
        {806, "PEM_ERROR_SIM_NOT_INSERTED"},    {807, "PEM_ERROR_SIM_PIN_REQUIRED"},
        {808, "PEM_ERROR_SIM_PUK_REQUIRED"},    {811, "PEM_ERROR_SIM_INVALID"},
        {813, "PEM_ERROR_OTHERCLIENT_ISUSING"}, {814, "unkown error"},
        {PEM_ERROR_SIM_BUSY, "PEM_ERROR_SIM_BUSY"},
    };
    for (const auto& c : cases) EXPECT_STREQ(name(c.code), c.name) << c.code;

    // The full build in the same process is untouched by this build.
    pemtest::SdkLibrary vousb("PemVousb.so");
    const auto fullName = vousb.fn<ErrorString>("KV_GetErrorString");
    EXPECT_STREQ(fullName(806), "PEM_ERROR_SIM_UNKNOWN");
    EXPECT_STREQ(fullName(814), "PEM_ERROR_OTHERCLIENT_ISUSING");
}

} // namespace
