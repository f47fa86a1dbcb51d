#pragma once
// Calls a form's slot by name through Qt's meta-object system, as forms reach forms of
// other areas (some of which are still placeholders without the slot). The form comes
// from the registry and is built first; a missing form or slot does nothing.
#include "OvFormBase.h"
#include "OvTopFormManager.h"

#include <QMetaMethod>
#include <QMetaObject>

namespace OvFormInvoke {

inline bool hasMethod(const QObject &object, const char *name)
{
    const QMetaObject *meta = object.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
        if (meta->method(i).name() == name)
            return true;
    return false;
}

// True when the slot exists and ran.
template <class... Args>
bool callForm(FormId id, const char *slot, Args... arguments)
{
    OvFormBase *form = GetFormManager()->GetOvForm(id);
    if (!form)
        return false;
    form->initFormUi();
    if (!hasMethod(*form, slot))
        return false;
    return QMetaObject::invokeMethod(form, slot, Qt::DirectConnection, arguments...);
}

// The same without building the form first (a value handed over before its first show).
template <class... Args>
bool callUnbuilt(FormId id, const char *slot, Args... arguments)
{
    OvFormBase *form = GetFormManager()->GetOvForm(id);
    if (!form || !hasMethod(*form, slot))
        return false;
    return QMetaObject::invokeMethod(form, slot, Qt::DirectConnection, arguments...);
}

} // namespace OvFormInvoke
