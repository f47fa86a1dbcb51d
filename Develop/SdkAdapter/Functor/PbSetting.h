#pragma once
// The SIM phonebook's configuration, read once the SIM is ready.
#include <mutex>

#include "Interface/ISettingFunctors.h"
#include "SdkApi/SdkApiTables.h"

class CPbSetting : public IPbSetting {
public:
    SimPbConfig GetSimPbConfig() override
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Config;
    }

    // 0 when the configuration was read, 103 without the SDK's phonebook, 105.
    int InitPbConfig();
    // The same in steps, so the caller's thread is free between them: `begin`
    // starts the read of the SIM book, each further call takes one step of it
    // (one of the parameters asked, or a chunk of entries), and the step after
    // the last chunk reads the configuration; `done` turns true with that step
    // (its code then as InitPbConfig's).
    int InitPbConfigStep(bool begin, bool& done);
    WcdmaPbPara GetWcdmaPbPara() const;
    bool IsSupportExtendPhonebook() const { return GetWcdmaPbPara().m_Extended != 0; }
    bool IsSupportZCPBM() const { return GetWcdmaPbPara().m_Zcpbm != 0; }
    bool IsSupportUSim() const { return GetWcdmaPbPara().m_Usim != 0; }
    bool GetPhonebookStorebility(Storebility& storebility) const;
    int SetPbCharactorSet(KIV_RAX_PB_CHARACTOR) { return 1; }

    // The configuration the SDK's parameters give (pure).
    static SimPbConfig ConfigOf(const _KV_PB_INFO_T& info);

private:
    int readConfig(); // the book's parameters, once its read is done

    mutable std::mutex m_Lock;
    SimPbConfig m_Config;
    WcdmaPbPara m_Flags;
    _KV_PB_INFO_T m_Info{};
    bool m_InfoRead = false;
    // The stepped read has read the book: its next step asks the parameters (the
    // caller's thread only).
    bool m_ConfigStepDue = false;
};
