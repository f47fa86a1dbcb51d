/*
 * Looks a form up in the registry, builds its UI, then invokes the method of the given name once
 * the meta-object confirms it exists.
 */
#include "OvFormSlotByName.h"

#include "OvFormBase.h"
#include "OvTopFormManager.h"

#include <QMetaMethod>

namespace {

bool HasMethod(const QObject &object, const char *name)
{
    const QMetaObject *meta = object.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
        if (meta->method(i).name() == name)
            return true;
    return false;
}

} // namespace

bool OvCallFormSlot(FormId id, const char *slot, QGenericArgument first, QGenericArgument second)
{
    OvFormBase *form = OvTopFormManager::GetInstance()->GetOvForm(id);
    if (!form)
        return false;
    form->initFormUi();
    // Only the name is compared, so arguments that do not fit still make invokeMethod return
    // false.
    if (!HasMethod(*form, slot))
        return false;
    return QMetaObject::invokeMethod(form, slot, first, second);
}
