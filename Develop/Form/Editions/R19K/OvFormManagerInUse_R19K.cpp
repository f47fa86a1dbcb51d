// The registry of the R19K program: the R19K layer over the base table.
#include "OvTopFormManager_R19K.h"

OvTopFormManager *GetFormManager()
{
    return &OvTopFormManager_R19K::FormMnger;
}
