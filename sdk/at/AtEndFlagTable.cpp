// Every text that ends or starts a piece of modem output the engine knows:
// final results, the prompt and the unsolicited results. Row order matters:
// on equal positions the lower row wins, and the first row of an id that has
// a handler serves every row of that id. The MMS build lacks the rows marked
// full-build only and knows the hang-up notice without its colon.
#include "at/AtTable.h"

#include "Public/PemVariant.h"

namespace {

// One fillable slot per handler; the handler modules fill them at start-up.
AT_URC_SLOT g_AtUrcSlot_TSTUD_Notify = {"TSTUD_Notify", nullptr};
// The name is the key for AtUrc_SetHandler, which compares it exactly, case included, and stops at
// the first match, so names must stay unique. While the handler is null, AtUrc_FindHandler passes
// over the rows that point here. The slots are not const because handlers are stored at run time,
// while the table holds only their addresses.
AT_URC_SLOT g_AtUrcSlot_TSTC_Notify = {"TSTC_Notify", nullptr};
// The slot name is all capitals although the modem text in the table is "+ZUnsupport";
// registration needs the slot's spelling.
AT_URC_SLOT g_AtUrcSlot_ZUNSUPPORT_Notify = {"ZUNSUPPORT_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZMTIME_Notify = {"ZMTIME_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZSMSR_Notify = {"ZSMSR_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZDIST_Notify = {"ZDIST_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZSTI_Notify = {"ZSTI_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZEND_Notify = {"ZEND_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZPSTM_Notify = {"ZPSTM_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZGINP_Notify = {"ZGINP_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZGINK_Notify = {"ZGINK_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZCLAS_Notify = {"ZCLAS_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_CMTI_Notify = {"CMTI_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_CDSI_Notify = {"CDSI_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_CDS_Notify = {"CDS_Notify", nullptr};
// This slot exists in the MMS build too, though its table row does not. Registering a handler
// there succeeds, but no row leads to it. The same holds for the CDS, ZDONR, ZPASR, IPDPACT,
// ZMCON, ZMCONV6 and CON_STATUS slots.
AT_URC_SLOT g_AtUrcSlot_CBM_Notify = {"CBM_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_CUSD_Notify = {"CUSD_Notify", nullptr};
// Its row uses id 64, the second "+CREG" of the command table, so a handler lookup with the
// command's id 63 finds nothing. CUSD works the same way with 97 and 96.
AT_URC_SLOT g_AtUrcSlot_CREG_Notify = {"CREG_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZDONR_Notify = {"ZDONR_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZPASR_Notify = {"ZPASR_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_VOICE_NO_CARRIER_Notify = {"VOICE_NO_CARRIER_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_VOICE_CONNECT_Notify = {"VOICE_CONNECT_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_STOPRING_Notify = {"STOPRING_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_RINGBACK_Notify = {"RINGBACK_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ANSWER_Notify = {"ANSWER_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_HANGUP_Notify = {"HANGUP_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_CRING_Notify = {"CRING_Notify", nullptr};
// Five rows share this slot and id 74, since a ring can come with or without the caller's number
// line. One registration covers them all.
AT_URC_SLOT g_AtUrcSlot_RING_Notify = {"RING_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZGPSR_Notify = {"ZGPSR_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZGPSERROR_Notify = {"ZGPSERROR_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZGMEASURE_Notify = {"ZGMEASURE_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_GPSEVENT_Notify = {"GPSEVENT_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZGPS_XTRA_VALID_Notify = {"ZGPS_XTRA_VALID_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZGPS_XTRA_FILE_DOWN_Notify = {"ZGPS_XTRA_FILE_DOWN_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_CONN_Notify = {"CONN_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_CEND_Notify = {"CEND_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_HRSSILVL_Notify = {"HRSSILVL_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_MODE_Notify = {"MODE_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_SIMST_Notify = {"SIMST_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_SMMEMFULL_Notify = {"SMMEMFULL_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_HCMT_Notify = {"HCMT_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_HCDS_Notify = {"HCDS_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_HCMGSS_Notify = {"HCMGSS_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_HCMGSF_Notify = {"HCMGSF_Notify", nullptr};
// Its row has id 4158, which is not in the command table; the command of that name is 4156.
AT_URC_SLOT g_AtUrcSlot_IPDPACT_Notify = {"IPDPACT_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZMCON_Notify = {"ZMCON_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_ZMCONV6_Notify = {"ZMCONV6_Notify", nullptr};
AT_URC_SLOT g_AtUrcSlot_CON_STATUS_Notify = {"CON_STATUS_Notify", nullptr};

} // namespace

// Each text begins with CR LF, so a word in the middle of a line does not match. The closing colon
// separates names that start alike: "+CDS: " does not match "+CDSI: ", nor "+ZMCON:" the longer
// "+ZMCONV6:". Rows with a slot all have 12 in the second column; the others have no slot and end
// or prompt a command. The third column is the id AtUrc_FindHandler searches for. Ids 7 to 9 of
// the last rows also occur in the command table, but without a slot they never yield a handler.
const AT_END_FLAG_ITEM_T KivWcdma_AtEndFlgTable[] = {
    {"\r\nOK\r\n", 1, 1, 0, nullptr},
    {"\r\nERROR\r\n", 2, 2, 0, nullptr},
    {"\r\n+CMS ERROR: ", 3, 3, 1, nullptr},
    {"\r\n+CME ERROR: ", 4, 4, 1, nullptr},
    {"\r\n> ", 11, 5, 0, nullptr},
    {"\r\nnot support\r\n", 13, 6, 0, nullptr},
    {"\r\n+TSTUD: ", 12, 4112, 1, &g_AtUrcSlot_TSTUD_Notify},
    {"\r\n+TSTC: ", 12, 4111, 1, &g_AtUrcSlot_TSTC_Notify},
    {"\r\n+ZUnsupport: ", 12, 4110, 1, &g_AtUrcSlot_ZUNSUPPORT_Notify},
    {"\r\n+ZMTime: ", 12, 4109, 1, &g_AtUrcSlot_ZMTIME_Notify},
    {"\r\n+ZSMSR: ", 12, 4108, 1, &g_AtUrcSlot_ZSMSR_Notify},
    {"\r\n+ZDIST: ", 12, 4103, 1, &g_AtUrcSlot_ZDIST_Notify},
    {"\r\n+ZSTI: ", 12, 4101, 1, &g_AtUrcSlot_ZSTI_Notify},
    {"\r\n+ZEND\r\n", 12, 4107, 0, &g_AtUrcSlot_ZEND_Notify},
    {"\r\n+ZPSTM: ", 12, 4106, 1, &g_AtUrcSlot_ZPSTM_Notify},
    {"\r\n+ZGINP: ", 12, 4105, 1, &g_AtUrcSlot_ZGINP_Notify},
    {"\r\n+ZGINK: ", 12, 4104, 1, &g_AtUrcSlot_ZGINK_Notify},
    {"\r\n+ZCLAS: ", 12, 4097, 1, &g_AtUrcSlot_ZCLAS_Notify},
    {"\r\n+CMTI: ", 12, 24, 1, &g_AtUrcSlot_CMTI_Notify},
    {"\r\n+CDSI: ", 12, 25, 1, &g_AtUrcSlot_CDSI_Notify},
    PEM_FULL_BUILD_ONLY({"\r\n+CDS: ", 12, 26, 1, &g_AtUrcSlot_CDS_Notify},)
    PEM_FULL_BUILD_ONLY({"\r\n+CBM: ", 12, 28, 1, &g_AtUrcSlot_CBM_Notify},)
    {"\r\n+CUSD: ", 12, 97, 1, &g_AtUrcSlot_CUSD_Notify},
    {"\r\n+CREG: ", 12, 64, 1, &g_AtUrcSlot_CREG_Notify},
    PEM_FULL_BUILD_ONLY({"\r\n+ZDONR: ", 12, 4154, 1, &g_AtUrcSlot_ZDONR_Notify},)
    PEM_FULL_BUILD_ONLY({"\r\n+ZPASR: ", 12, 4153, 1, &g_AtUrcSlot_ZPASR_Notify},)
    {"\r\nVOICE NO CARRIER", 12, 75, 1, &g_AtUrcSlot_VOICE_NO_CARRIER_Notify},
    {"\r\nVOICE CONNECT", 12, 76, 1, &g_AtUrcSlot_VOICE_CONNECT_Notify},
    {"\r\nSTOPRING", 12, 77, 1, &g_AtUrcSlot_STOPRING_Notify},
    {"\r\nRINGBACK", 12, 78, 1, &g_AtUrcSlot_RINGBACK_Notify},
    {"\r\nANSWER", 12, 79, 1, &g_AtUrcSlot_ANSWER_Notify},
    {PEM_BUILD_PICK("\r\nHANGUP", "\r\nHANGUP: "), 12, 80, 1, &g_AtUrcSlot_HANGUP_Notify},
    {"\r\n+CRING: ", 12, 73, 1, &g_AtUrcSlot_CRING_Notify},
    {"\r\n+RING: ", 12, 74, 1, &g_AtUrcSlot_RING_Notify},
    {"\r\nRING\r\n\r\n+CLIP: ", 12, 74, 1, &g_AtUrcSlot_RING_Notify},
    {"\r\nRING\r\n+CLIP: ", 12, 74, 1, &g_AtUrcSlot_RING_Notify},
    {"\r\nCLIP: ", 12, 74, 1, &g_AtUrcSlot_RING_Notify},
    {"\r\n+CLIP: ", 12, 74, 1, &g_AtUrcSlot_RING_Notify},
    {"\r\n+ZGPSR: ", 12, 4180, 1, &g_AtUrcSlot_ZGPSR_Notify},
    {"\r\n+ZGPSERROR: ", 12, 4181, 1, &g_AtUrcSlot_ZGPSERROR_Notify},
    {"\r\n+ZGMEASURE: ", 12, 4182, 1, &g_AtUrcSlot_ZGMEASURE_Notify},
    {"\r\n+GPSEVENT: ", 12, 4183, 1, &g_AtUrcSlot_GPSEVENT_Notify},
    {"\r\n+ZGPS_XTRA_VALID: ", 12, 4184, 1, &g_AtUrcSlot_ZGPS_XTRA_VALID_Notify},
    {"\r\n+ZGPS_XTRA_FILE_DOWN: ", 12, 4185, 1, &g_AtUrcSlot_ZGPS_XTRA_FILE_DOWN_Notify},
    {"\r\n^CONN:", 12, 8193, 1, &g_AtUrcSlot_CONN_Notify},
    {"\r\n^CEND:", 12, 8194, 1, &g_AtUrcSlot_CEND_Notify},
    {"\r\n^HRSSILVL: ", 12, 8195, 1, &g_AtUrcSlot_HRSSILVL_Notify},
    {"\r\n^MODE: ", 12, 8196, 1, &g_AtUrcSlot_MODE_Notify},
    {"\r\n^SIMST: ", 12, 8197, 1, &g_AtUrcSlot_SIMST_Notify},
    {"\r\n^SMMEMFULL: ", 12, 8209, 1, &g_AtUrcSlot_SMMEMFULL_Notify},
    {"\r\n^HCMT: ", 12, 8210, 1, &g_AtUrcSlot_HCMT_Notify},
    {"\r\n^HCDS: ", 12, 8211, 1, &g_AtUrcSlot_HCDS_Notify},
    {"\r\n^HCMGSS: ", 12, 8212, 1, &g_AtUrcSlot_HCMGSS_Notify},
    {"\r\n^HCMGSF: ", 12, 8213, 1, &g_AtUrcSlot_HCMGSF_Notify},
    PEM_FULL_BUILD_ONLY({"\r\n%IPDPACT: ", 12, 4158, 1, &g_AtUrcSlot_IPDPACT_Notify},)
    PEM_FULL_BUILD_ONLY({"\r\n+ZMCON:", 12, 52, 1, &g_AtUrcSlot_ZMCON_Notify},)
    PEM_FULL_BUILD_ONLY({"\r\n+ZMCONV6:", 12, 53, 1, &g_AtUrcSlot_ZMCONV6_Notify},)
    PEM_FULL_BUILD_ONLY({"\r\n+CON_STATUS:", 12, 55, 1, &g_AtUrcSlot_CON_STATUS_Notify},)
    // A dial or an answer the network refuses ends with one of these instead
    // of OK; without them the command would wait for its time-out.
    {"\r\nNO CARRIER\r\n", 2, 7, 0, nullptr},
    {"\r\nBUSY\r\n", 2, 8, 0, nullptr},
    {"\r\nNO ANSWER\r\n", 2, 9, 0, nullptr},
};

// Counted after the build has dropped its rows, and constant, so it is ready before the engine's
// default binding copies it at start-up.
const u32 KivWcdma_AtEndFlgTableSize = sizeof(KivWcdma_AtEndFlgTable) / sizeof(KivWcdma_AtEndFlgTable[0]);
// The difference of 8 is the number of rows marked full-build only, so a new common row raises
// both numbers and a full-build row only 61. Of the 61 rows, 9 have no slot; the other 52 share 48
// slots because five of them use the ring slot.
static_assert(sizeof(KivWcdma_AtEndFlgTable) / sizeof(KivWcdma_AtEndFlgTable[0]) == (pem::variant::kMms ? 53 : 61));

// AtUrc_SetHandler searches this list and not the flag table. A new slot therefore needs three
// entries: its definition, its table row and its address here. If the address is left out the code
// still compiles, but registration by that name fails and the row never gets a handler. The list
// is the same in both builds. Its order has no effect as long as the names differ.
AT_URC_SLOT* const g_AtUrcSlots[] = {
    &g_AtUrcSlot_TSTUD_Notify,
    &g_AtUrcSlot_TSTC_Notify,
    &g_AtUrcSlot_ZUNSUPPORT_Notify,
    &g_AtUrcSlot_ZMTIME_Notify,
    &g_AtUrcSlot_ZSMSR_Notify,
    &g_AtUrcSlot_ZDIST_Notify,
    &g_AtUrcSlot_ZSTI_Notify,
    &g_AtUrcSlot_ZEND_Notify,
    &g_AtUrcSlot_ZPSTM_Notify,
    &g_AtUrcSlot_ZGINP_Notify,
    &g_AtUrcSlot_ZGINK_Notify,
    &g_AtUrcSlot_ZCLAS_Notify,
    &g_AtUrcSlot_CMTI_Notify,
    &g_AtUrcSlot_CDSI_Notify,
    &g_AtUrcSlot_CDS_Notify,
    &g_AtUrcSlot_CBM_Notify,
    &g_AtUrcSlot_CUSD_Notify,
    &g_AtUrcSlot_CREG_Notify,
    &g_AtUrcSlot_ZDONR_Notify,
    &g_AtUrcSlot_ZPASR_Notify,
    &g_AtUrcSlot_VOICE_NO_CARRIER_Notify,
    &g_AtUrcSlot_VOICE_CONNECT_Notify,
    &g_AtUrcSlot_STOPRING_Notify,
    &g_AtUrcSlot_RINGBACK_Notify,
    &g_AtUrcSlot_ANSWER_Notify,
    &g_AtUrcSlot_HANGUP_Notify,
    &g_AtUrcSlot_CRING_Notify,
    &g_AtUrcSlot_RING_Notify,
    &g_AtUrcSlot_ZGPSR_Notify,
    &g_AtUrcSlot_ZGPSERROR_Notify,
    &g_AtUrcSlot_ZGMEASURE_Notify,
    &g_AtUrcSlot_GPSEVENT_Notify,
    &g_AtUrcSlot_ZGPS_XTRA_VALID_Notify,
    &g_AtUrcSlot_ZGPS_XTRA_FILE_DOWN_Notify,
    &g_AtUrcSlot_CONN_Notify,
    &g_AtUrcSlot_CEND_Notify,
    &g_AtUrcSlot_HRSSILVL_Notify,
    &g_AtUrcSlot_MODE_Notify,
    &g_AtUrcSlot_SIMST_Notify,
    &g_AtUrcSlot_SMMEMFULL_Notify,
    &g_AtUrcSlot_HCMT_Notify,
    &g_AtUrcSlot_HCDS_Notify,
    &g_AtUrcSlot_HCMGSS_Notify,
    &g_AtUrcSlot_HCMGSF_Notify,
    &g_AtUrcSlot_IPDPACT_Notify,
    &g_AtUrcSlot_ZMCON_Notify,
    &g_AtUrcSlot_ZMCONV6_Notify,
    &g_AtUrcSlot_CON_STATUS_Notify,
};
// Bounds the search in AtUrc_SetHandler and follows the list by itself; unlike the two tables, no
// expected number is checked here.
const u32 g_AtUrcSlotCount = sizeof(g_AtUrcSlots) / sizeof(g_AtUrcSlots[0]);
