// Loading the layer: the program folder's file, resolved entry by entry; the library
// object is dropped afterwards without unloading, so the entry points stay valid.
#include "OvLoadVtlibTool.h"

#include "OvGlobalEnv.h"

#include <QDir>
#include <QLibrary>

OvLoadVtlibTool *OvLoadVtlibTool::m_VtlibTool = nullptr;

OvLoadVtlibTool *OvLoadVtlibTool::getInstance()
{
    if (!m_VtlibTool)
        m_VtlibTool = new OvLoadVtlibTool;
    return m_VtlibTool;
}

bool OvLoadVtlibTool::init()
{
    // The test looks at the entry points, not at a flag, so a complete set is kept and a failed
    // load is tried again on the next call.
    if (!isLibLoadSuccessful())
        loadVtlibDll();
    return isLibLoadSuccessful();
}

bool OvLoadVtlibTool::loadVtlibDll()
{
    const QString path = QDir::toNativeSeparators(OvGlobalEnv::GetAppWorkingPath()) + QDir::separator() + m_LibName;
    QLibrary library(path);
    OvVtlibInterface found;
    // QLibrary::resolve loads the file on first use and returns null when the file or the symbol
    // is missing, so a failure shows only as a null entry. The reference is stripped because a
    // cast needs the plain pointer type.
    auto resolve = [&](auto &entry, const char *name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(library.resolve(name));
    };
    resolve(found.H324M_Open, "H324M_Open");
    resolve(found.H324M_ListenForCall, "H324M_ListenForCall");
    resolve(found.H324M_UpDateVideoDev, "H324M_UpDateVideoDev");
    resolve(found.H324M_HideVideoCall, "H324M_HideVideoCall");
    resolve(found.H324M_MakeCall, "H324M_MakeCall");
    resolve(found.H324M_AnswerCall, "H324M_AnswerCall");
    resolve(found.H324M_HangUp, "H324M_HangUp");
    m_Interface = found;
    return isLibLoadSuccessful();
}

// One missing entry makes the whole layer count as not loaded, so callers need not test single
// pointers.
bool OvLoadVtlibTool::isLibLoadSuccessful() const
{
    const OvVtlibInterface &f = m_Interface;
    return f.H324M_Open && f.H324M_ListenForCall && f.H324M_UpDateVideoDev && f.H324M_HideVideoCall &&
           f.H324M_MakeCall && f.H324M_AnswerCall && f.H324M_HangUp;
}
