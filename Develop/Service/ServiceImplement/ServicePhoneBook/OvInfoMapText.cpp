/*
 * Wraps an info map in a QVariant, after registering once, on the first call, the conversions that
 * let toMap() and toString() read it.
 */
#include "OvInfoMapText.h"

#include <QString>

QVariant OvInfoMapVariant(const QVariantMap &info)
{
    static const bool registered = [] {
        QMetaType::registerConverter<OvInfoMap, QVariantMap>([](const OvInfoMap &map) { return QVariantMap(map); });
        QMetaType::registerConverter<OvInfoMap, QString>(
            [](const OvInfoMap &map) { return map.value(QStringLiteral("1")).toString(); });
        return true;
    }();
    (void)registered;
    return QVariant::fromValue(OvInfoMap(info));
}
