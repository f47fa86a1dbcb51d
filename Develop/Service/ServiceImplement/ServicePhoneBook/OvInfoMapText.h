#pragma once
// The list models answer a row's display value as its info map, which the painters
// and pages read with toMap(). Carried as a type of its own that converts to the map
// and to text (the name, key "1"), so views and checks that want text get the name.
#include <QMetaType>
#include <QVariant>
#include <QVariantMap>

struct OvInfoMap : QVariantMap {
    OvInfoMap() = default;
    OvInfoMap(const QVariantMap &map) : QVariantMap(map) {}
};
Q_DECLARE_METATYPE(OvInfoMap)

// The display value of an info map.
QVariant OvInfoMapVariant(const QVariantMap &info);
