#pragma once
// The form rules of SIM code entries, as pure functions. Lengths count characters.
#include <QString>

namespace OvSimCodeRules {

inline bool isPinLength(const QString &pin)
{
    return pin.size() >= 4 && pin.size() <= 8;
}

// A PUK of exactly 8 characters and a new PIN of 4 to 8 typed twice alike.
inline bool isPukEntryValid(const QString &puk, const QString &newPin, const QString &repeat)
{
    return puk.size() == 8 && isPinLength(newPin) && isPinLength(repeat) && newPin == repeat;
}

// The current PIN and a new PIN of 4 to 8 typed twice alike (the new may equal the old).
inline bool isChangePinEntryValid(const QString &oldPin, const QString &newPin, const QString &repeat)
{
    return isPinLength(oldPin) && isPinLength(newPin) && isPinLength(repeat) && newPin == repeat;
}

} // namespace OvSimCodeRules
