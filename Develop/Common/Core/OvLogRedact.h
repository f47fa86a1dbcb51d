#pragma once
// Masks secrets (PIN, PUK, passwords, lock codes) in log messages as "***", so a
// careless caller cannot put them into a log file or on the log-server socket.
#include <QString>

namespace OvLogRedact {
QString Mask(const QString &message);
}
