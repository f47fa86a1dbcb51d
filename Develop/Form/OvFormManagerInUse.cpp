// The registry object in use: the base registry until customer editions supply theirs.
#include "OvTopFormManager.h"

OvTopFormManager *GetFormManager()
{
    static OvTopFormManager *const manager = new OvTopFormManager(nullptr);
    return manager;
}
