#pragma once
// Posted by the animation tool to its receiver when an effect ends (type 1971).
#include "OvAnimationType.h"
#include "OvEvent.h"

class OvAnimationFinishedEvent : public OvEvent
{
public:
    OvAnimationFinishedEvent(QEvent::Type type, AnimationType kind)
        : OvEvent(type)
        , m_Kind(kind)
    {
    }
    AnimationType getAnimationType() const { return m_Kind; }

private:
    AnimationType m_Kind;
};
