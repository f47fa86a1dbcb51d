#pragma once
// What forms may ask of the main service.
#include "OvServiceBase.h"

class OvServiceMainInterface : public OvServiceBase {
    Q_OBJECT
public:
    // Runs the device-inserted handling again (the data card restarts). True.
    virtual bool processRestartDatacard() = 0;
    // The last stage of quitting: radio off, services and SDK down, event loop ends. True.
    virtual bool processDoQuitProcess() = 0;
    // The full quit the user or the session asks for: updater told to close, forms
    // closed, then processDoQuitProcess.
    virtual void quitApp() = 0;
};
