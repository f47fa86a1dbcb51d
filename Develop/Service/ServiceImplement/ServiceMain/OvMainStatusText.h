#pragma once
// The words the windows show for the device's and the SIM's status.
#include <QString>

namespace OvMainStatusText {

// The wording of the current language, or the English text when the id is missing.
QString Wording(const char *id, const char *english);
// The device status of the main read-bean, in words.
QString Device(int status);
// The SIM status of the main read-bean, in words.
QString Sim(int status);

} // namespace OvMainStatusText
