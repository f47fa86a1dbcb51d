/*
 * Stores an adapter callback's code and device name, moving the name in.
 */
#include "OvCallbackEvent.h"

#include <utility>

OvCallbackEvent::OvCallbackEvent(QEvent::Type type, KIV_RAX_CALLBACK id, std::wstring deviceName)
    : OvEvent(type), m_CallbackId(id), m_DeviceName(std::move(deviceName))
{
}

OvCallbackEvent::~OvCallbackEvent() = default;
