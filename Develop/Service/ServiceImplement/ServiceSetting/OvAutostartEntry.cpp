#include "OvAutostartEntry.h"

#include "OvWholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// One argument of an Exec line: in double quotes, with the characters the desktop
// entry format reserves escaped; "%" doubled so it is no field code.
QString quotedArgument(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\\')) {
            // Escaped for the quoting, then once more for the value string itself.
            out += QStringLiteral("\\\\\\\\");
            continue;
        }
        if (c == QLatin1Char('%')) {
            out += QStringLiteral("%%");
            continue;
        }
        out += c;
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace

QString OvAutostartEntry::path()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/pemdash.desktop");
}

QString OvAutostartEntry::entryText(const QString &program)
{
    if (program.isEmpty() || program.contains(QLatin1Char('\n')) || program.contains(QLatin1Char('\r')))
        return {};
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=pemdash\n"
                          "Exec=%1\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(quotedArgument(program));
}

bool OvAutostartEntry::apply(bool on)
{
    const QString file = path();
    if (!on)
        return !QFileInfo::exists(file) || QFile::remove(file);
    const QString text = entryText(QCoreApplication::applicationFilePath());
    if (text.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    return OvWholeFile::Write(file, text.toUtf8(), OvWholeFile::Shared);
}
