/*
 * Looks a form up by id and invokes one of its slots by name, with or without building the form
 * first.
 */
#include "OvFormSlotByName.h"

#include "OvFormBase.h"
#include "OvTopFormManager.h"

#include <QMetaMethod>

// Compares the bare name without parameters and includes inherited methods. Checking first spares
// the callers Qt's warning about an unknown method.
bool OvFormHasSlot(const QObject &object, const char *slot)
{
    const QMetaObject *meta = object.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
        if (meta->method(i).name() == slot)
            return true;
    return false;
}

bool OvCallFormSlot(FormId id, const char *slot, QGenericArgument first, QGenericArgument second)
{
    OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(id);
    if (!form)
        return false;
    form->initFormUi();
    if (!OvFormHasSlot(*form, slot))
        return false;
    // Also false when the arguments do not fit the slot's parameters.
    return QMetaObject::invokeMethod(form, slot, first, second);
}

bool OvCallUnbuiltFormSlot(FormId id, const char *slot, QGenericArgument first, QGenericArgument second)
{
    OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(id);
    if (!form || !OvFormHasSlot(*form, slot))
        return false;
    return QMetaObject::invokeMethod(form, slot, first, second);
}
