// The SIM phonebook's configuration from the SDK's phonebook parameters.
#include "Functor/PbSetting.h"

#include "Core/RaxCallBack.h"
#include "SdkApi/SdkApiTables.h"

SimPbConfig CPbSetting::ConfigOf(const _KV_PB_INFO_T& info)
{
    SimPbConfig config;
    config.m_Total = static_cast<uint32_t>(info.total);
    config.m_Used = static_cast<uint32_t>(info.used);
    int lengths[6] = {};
    for (const auto& field : info.fields)
        if (field.kind >= 0 && field.kind < 6) lengths[field.kind] = field.maxLength;
    config.m_NumberLength = static_cast<uint32_t>(lengths[KV_PB_NUMBER]);
    config.m_NameLength = static_cast<uint32_t>(lengths[KV_PB_NAME]);
    if (info.isExtended == 1 && info.isUsim == 1) {
        config.m_SecondNameLength = static_cast<uint32_t>(lengths[KV_PB_NAME2]);
        config.m_OfficeNumberLength = static_cast<uint32_t>(lengths[KV_PB_NUMBER2]);
        config.m_HomeNumberLength = static_cast<uint32_t>(lengths[KV_PB_NUMBER3]);
        config.m_EmailLength = static_cast<uint32_t>(lengths[KV_PB_EMAIL]);
        config.m_NameFields = lengths[KV_PB_NAME2] > 0 ? 2 : 1;
        config.m_NumberFields = 1 + (lengths[KV_PB_NUMBER2] > 0) + (lengths[KV_PB_NUMBER3] > 0);
        config.m_HasEmail = lengths[KV_PB_EMAIL] > 0 ? 1 : 0;
    } else {
        config.m_NameFields = 1;
        config.m_NumberFields = 1;
        config.m_HasEmail = 0;
    }
    config.m_FirstIndex = static_cast<uint32_t>(info.firstIndex);
    config.m_LastIndex = static_cast<uint32_t>(info.lastIndex);
    return config;
}

int CPbSetting::InitPbConfig()
{
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Config = SimPbConfig{};
    }
    if (qSdkApi.KV_GetPhonebookInfo == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    if (qSdkApi.KV_UninitPhoneBookService) qSdkApi.KV_UninitPhoneBookService();
    if (qSdkApi.KV_InitPhoneBookService) qSdkApi.KV_InitPhoneBookService();
    return readConfig();
}

int CPbSetting::InitPbConfigStep(bool begin, bool& done)
{
    done = true;
    // An SDK without the stepped read reads the whole book in one step.
    if (qSdkApi.KV_InitPhoneBookServiceStep == nullptr) return InitPbConfig();
    if (begin) {
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Config = SimPbConfig{};
        }
        m_ConfigStepDue = false;
        if (qSdkApi.KV_GetPhonebookInfo == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
        if (qSdkApi.KV_UninitPhoneBookService) qSdkApi.KV_UninitPhoneBookService();
    } else if (m_ConfigStepDue) {
        m_ConfigStepDue = false;
        return readConfig();
    }
    u32 finished = 0;
    // A failed step ends the read: the parameters are asked all the same,
    // as after a whole read.
    if (qSdkApi.KV_InitPhoneBookServiceStep(&finished) != PEM_ERROR_SUCCESS) return readConfig();
    // The parameters are asked in a step of their own after the last chunk: a slow
    // SIM answers each of their commands seconds late, and what waits for the modem
    // goes between the two.
    m_ConfigStepDue = finished != 0;
    done = false;
    return KIV_RAX_ERROR_SUCCESS;
}

int CPbSetting::readConfig()
{
    if (qSdkApi.KV_GetPhonebookInfo == nullptr) return KIV_RAX_ERROR_NOT_SUPPORTED;
    _KV_PB_INFO_T info{};
    if (qSdkApi.KV_GetPhonebookInfo(0, &info) != PEM_ERROR_SUCCESS)
        return KIV_RAX_ERROR_SDK_FAILURE;
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Info = info;
    m_InfoRead = true;
    m_Flags.m_Extended = info.isExtended == 1;
    m_Flags.m_Zcpbm = info.isZcpbm == 1;
    m_Flags.m_Usim = info.isUsim == 1;
    m_Config = ConfigOf(info);
    return KIV_RAX_ERROR_SUCCESS;
}

WcdmaPbPara CPbSetting::GetWcdmaPbPara() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Flags;
}

bool CPbSetting::GetPhonebookStorebility(Storebility& storebility) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (!m_InfoRead) return false;
    storebility.m_Total = m_Info.total;
    storebility.m_Used = m_Info.used;
    return true;
}
