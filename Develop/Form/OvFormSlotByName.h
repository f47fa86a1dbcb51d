#pragma once
// Calls a slot of a form of the registry by its name: the way pages reach forms whose
// class may come later (a form not built yet is a placeholder without that slot).
#include "OvFormId.h"

#include <QGenericArgument>

// Builds the form (initFormUi) and invokes the slot; false when the form or the slot
// is missing.
bool OvCallFormSlot(FormId id, const char *slot, QGenericArgument first = QGenericArgument(),
                    QGenericArgument second = QGenericArgument());
