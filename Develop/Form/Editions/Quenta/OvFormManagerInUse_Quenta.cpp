// The registry of the shipped program: the Quenta layer over the R19K layer over the
// base table. Linked into exactly one program.
#include "OvTopFormManager_Quenta.h"

OvTopFormManager *GetFormManager()
{
    return &OvTopFormManager_Quenta::FormMnger;
}
