#pragma once
// The kinds of window effect that the animation tool prepares, and one key frame.
#include <QVariant>
#include <QVector>
#include <QtGlobal>

enum AnimationType {
    ANIMATION_FORM_SWITCH_FORWARD = 0,
    ANIMATION_FORM_SWITCH_BACKWARD = 1,
    ANIMATION_FADE_IN = 2,
    ANIMATION_FADE_OUT = 3,
    ANIMATION_SHAKE = 4,
    ANIMATION_TOP_LEFT_ZOOM = 5,
    ANIMATION_CENTER_ZOOM = 6,
    ANIMATION_MAIN_FORM_GEOMETRY = 7,
    ANIMATION_MENU_ZOOM = 8,
    ANIMATION_SHUTTER = 9,
    ANIMATION_MINIMIZE = 10,
    ANIMATION_MAXIMIZE = 11,
    ANIMATION_MOVE = 12,
    ANIMATION_NONE = 13,
};

struct AnimationKeyValue {
    qreal step = 0;  // 0 to 1
    QVariant value;
};
using AnimationKeyValues = QVector<AnimationKeyValue>;
