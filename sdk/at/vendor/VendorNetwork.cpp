// Vendor network executors of the WCDMA, LTE and Icera modems.
#include "at/vendor/VendorNetwork.h"

#include <cstring>
#include <string_view>

#include "at/exec/AtExecutor.h"
#include "at/vendor/VendorAnswers.h"
#include "at/vendor/VendorQuery.h"
#include "pem/PemErrors.h"

using namespace pem::at::exec;
using namespace pem::at::vendor;

namespace {

// Rows of the command table.
constexpr u16 kZdon = 4128;
constexpr u16 kIpsys = 4129;
constexpr u16 kZsnt = 4130;
constexpr u16 kZdsnt = 4131;
constexpr u16 kZpas = 4132;
constexpr u16 kNwstate = 4133;
constexpr u16 kIhplmn = 4134;
constexpr u16 kZrssi = 4144;
constexpr u16 kZbandi = 4151;
constexpr u16 kIpdpact = 4156;
constexpr u16 kIpdpcfg = 4157;
constexpr u16 kZprefband = 4159;
constexpr u16 kZcellinfo = 4163;

// An unquoted text parameter: it may not end the line, open a quote or start
// a further parameter or command.
bool isBareText(const char* text, std::size_t field)
{
    // field is the full array size, so at most field - 1 characters are allowed beside the
    // terminator. checkText has to come first, since strpbrk needs a terminated text and runs only
    // on one that was accepted.
    return checkText(text, field - 1) == PEM_ERROR_SUCCESS && std::strpbrk(text, ",;") == nullptr;
}

} // namespace

int ZRSSI_Exec(_KV_RES_ZRSSI_T* pZrssi)
{
    // ZRSSI_LTE_Read uses the same table row; the command form decides the shape of the answer, so
    // form and reader must be changed together.
    return queryRecord(kZrssi, AT_FORM_EXEC, pZrssi, readZrssiAnswer);
}

int ZRSSI_LTE_Read(_KV_RES_ZRSSI_T* pZrssi)
{
    // Which fields hold values depends on the kind that the reader sets, so callers have to look
    // at kind first.
    return queryRecord(kZrssi, AT_FORM_READ, pZrssi, readZrssiLteAnswer);
}

int GetZrssiResParasCount(const AT_RES_T* response)
{
    if (response == nullptr) return 0;
    // strnlen keeps the count inside the text array even when it is full. An empty text counts as
    // 1; 0 comes only from a NULL response.
    return static_cast<int>(valueCount(std::string_view(response->text, strnlen(response->text, sizeof(response->text)))));
}

int ZCELLINFO_Read(_KV_RES_ZCELLINFO_T* pCell)
{
    return queryRecord(kZcellinfo, AT_FORM_READ, pCell, readZcellinfoAnswer);
}

int ZPAS_Read(_KV_RES_ZPAS_T* pZpas)
{
    return queryRecord(kZpas, AT_FORM_READ, pZpas, readZpasAnswer);
}

int ZDON_Read(_KV_RES_ZDON_T* pZdon)
{
    return queryRecord(kZdon, AT_FORM_READ, pZdon, readZdonAnswer);
}

int ZSNT_Read(s32* pCmMode, s32* pNetSelMode, s32* pPrefAcq)
{
    // The pointers stand in the order of the values in the answer, and their number must agree
    // with the template argument.
    return queryNumbers<3>(kZsnt, AT_FORM_READ, {pCmMode, pNetSelMode, pPrefAcq});
}

int ZSNT_Set(s32 cmMode, s32 netSelMode, s32 prefAcq)
{
    return runCommandWith(kZsnt, AT_FORM_SET, "%d,%d,%d", cmMode, netSelMode, prefAcq);
}

int ZDSNT_Read(s32* pMode)
{
    return queryNumbers<1>(kZdsnt, AT_FORM_READ, {pMode});
}

int ZDSNT_Set(s32 mode)
{
    return runCommandWith(kZdsnt, AT_FORM_SET, "%d", mode);
}

int ZBANDI_Read(s32* pBand)
{
    return queryNumbers<1>(kZbandi, AT_FORM_READ, {pBand});
}

int ZBANDI_Set(s32 band)
{
    return runCommandWith(kZbandi, AT_FORM_SET, "%d", band);
}

int ZPREFBAND_Read(_KV_RES_ZPREFBAND_T* pBands)
{
    return queryRecord(kZprefband, AT_FORM_READ, pBands, readZprefbandAnswer);
}

int ZPREFBAND_Set(s32 band)
{
    // The band goes out in quotes, so 5 is printed as "5", while ZBANDI_Set sends its number bare.
    return runCommandWith(kZprefband, AT_FORM_SET, "\"%d\"", band);
}

int IPSYS_Read(s32* pMode, s32* pDomain)
{
    return queryNumbers<2>(kIpsys, AT_FORM_READ, {pMode, pDomain});
}

int IPSYS_Set(s32 mode, s32 domain)
{
    return runCommandWith(kIpsys, AT_FORM_SET, "%d,%d", mode, domain);
}

int NWSTATE_Exec(_KV_RES_NWSTATE_T* pState)
{
    return queryRecord(kNwstate, AT_FORM_EXEC, pState, readNwstateAnswer);
}

int IHPLMN_Read(char* pHomeMcc, char* pHomeMnc)
{
    // readTwoTexts refuses NULL as well, but it runs on the answer, when the command has already
    // been sent.
    if (pHomeMcc == nullptr || pHomeMnc == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    return queryAnswer(kIhplmn, AT_FORM_READ, [&](std::string_view data) {
        // Both buffers need KV_IHPLMN_TEXT_SIZE bytes, because readTwoTexts copies that many into
        // each, however short the text is.
        return readTwoTexts(data, pHomeMcc, pHomeMnc, KV_IHPLMN_TEXT_SIZE);
    });
}

int IPDPACT_Read(s32 values[2])
{
    // The array parameter is really a pointer, so the 2 is not enforced: the caller must supply
    // two elements, and NULL has to be caught before their addresses are formed.
    if (values == nullptr) return PEM_ERROR_INVALID_PARAMETER;
    return queryNumbers<2>(kIpdpact, AT_FORM_READ, {&values[0], &values[1]});
}

int IPDPACT_Set(const _KV_IPDPACT_PARA_T* pPara)
{
    // The NULL test must stay first, as the text checks read through the pointer. sizeof sees the
    // array fields themselves and so gives their full size.
    if (pPara == nullptr || !isBareText(pPara->text1, sizeof(pPara->text1)) ||
        !isBareText(pPara->text2, sizeof(pPara->text2)))
        return PEM_ERROR_INVALID_PARAMETER;
    // The closing comma leaves an empty last parameter: values 1 and 0 with texts a and b are
    // printed as 1,0,a,b, with the comma at the end.
    return runCommandWith(kIpdpact, AT_FORM_SET, "%d,%d,%s,%s,", pPara->value1, pPara->value2, pPara->text1,
                          pPara->text2);
}

int IPDPCFG_Set(_KV_IPDPCFG_PARA_T para)
{
    if (!isBareText(para.text1, sizeof(para.text1)) || !isBareText(para.text2, sizeof(para.text2)))
        return PEM_ERROR_INVALID_PARAMETER;
    // Same layout as IPDPACT_Set but with three numbers in front: 1, 2, 3, a and b become
    // 1,2,3,a,b, and the final comma is again part of the line. The texts are unquoted, which is
    // why a comma or semicolon in them was refused above.
    return runCommandWith(kIpdpcfg, AT_FORM_SET, "%d,%d,%d,%s,%s,", para.value1, para.value2, para.value3,
                          para.text1, para.text2);
}
