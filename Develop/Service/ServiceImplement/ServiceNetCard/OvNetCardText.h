#pragma once
// How the data-card service tidies the texts the modem reports.
#include <QString>

namespace OvNetCardText {

// The model without any double quote and without surrounding blanks.
inline QString Model(const QString &reported)
{
    QString model = reported;
    model.remove(QLatin1Char('"'));
    return model.trimmed();
}

// A device name starting with "\\.\" loses every such prefix; others stay as they are.
inline QString DeviceName(const QString &reported)
{
    const QString prefix = QStringLiteral("\\\\.\\");
    if (!reported.startsWith(prefix))
        return reported;
    QString name = reported;
    return name.remove(prefix);
}

} // namespace OvNetCardText
