#pragma once
// The video-telephony layer "vtlib.dll" of the program folder, loaded once by name
// with its seven entry points; kept until the program ends.
#include "vtlib/VtLib.h"

#include <QString>

struct OvVtlibInterface {
    H324M_Open_t H324M_Open = nullptr;
    H324M_ListenForCall_t H324M_ListenForCall = nullptr;
    H324M_UpDateVideoDev_t H324M_UpDateVideoDev = nullptr;
    H324M_HideVideoCall_t H324M_HideVideoCall = nullptr;
    H324M_MakeCall_t H324M_MakeCall = nullptr;
    H324M_AnswerCall_t H324M_AnswerCall = nullptr;
    H324M_HangUp_t H324M_HangUp = nullptr;
};

class OvLoadVtlibTool {
public:
    static OvLoadVtlibTool *getInstance();

    // Loads the layer (once found, kept) and tells whether all seven entry points are there.
    bool init();
    bool loadVtlibDll();
    bool isLibLoadSuccessful() const;
    const OvVtlibInterface &getInterface() const { return m_Interface; }

private:
    OvLoadVtlibTool() = default;

    static OvLoadVtlibTool *m_VtlibTool;
    QString m_LibName = QStringLiteral("vtlib.dll");
    OvVtlibInterface m_Interface;
};
