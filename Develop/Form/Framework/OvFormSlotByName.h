#pragma once
// Calls a slot of a form of the registry by its name: the way pages reach forms whose
// class may come later (a form not built yet is a placeholder without that slot).
#include "OvFormId.h"

#include <QGenericArgument>

class QObject;

// Builds the form (initFormUi) and invokes the slot; false when the form or the slot
// is missing.
bool OvCallFormSlot(FormId id, const char *slot, QGenericArgument first = QGenericArgument(),
                    QGenericArgument second = QGenericArgument());

// The same without building the form first (a value handed over before its first show).
bool OvCallUnbuiltFormSlot(FormId id, const char *slot, QGenericArgument first = QGenericArgument(),
                           QGenericArgument second = QGenericArgument());

// Whether the object has a method of that name.
bool OvFormHasSlot(const QObject &object, const char *slot);
