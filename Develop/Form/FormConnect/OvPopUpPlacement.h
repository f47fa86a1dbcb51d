#pragma once
// Where the pop-ups of the connection area appear: over the main window while it is
// visible, else centred on the screen.
#include "FormMain/OvFormMain.h"
#include "OvTopFormManager.h"

inline void ovPlaceOverMainWindow(OvFormBase &popUp)
{
    auto *main = qobject_cast<OvFormMain *>(OvTopFormManager::GetInstance()->GetOvForm(OvForms::Main));
    if (main && main->isVisible())
        popUp.move(main->getPopUpWindowShowPos(popUp.size()));
    else
        popUp.centerWindow();
}
