// The registry of the base-linked program: the base table alone.
#include "OvTopFormManager.h"

OvTopFormManager *GetFormManager()
{
    static OvTopFormManager *const manager = new OvTopFormManager(nullptr);
    return manager;
}
