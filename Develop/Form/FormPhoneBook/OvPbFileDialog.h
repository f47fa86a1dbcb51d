#pragma once
// The contact file ("*.txt") the user chooses to save to or to read, in Qt's own file
// dialog, the same on every desktop; "" when the dialog is cancelled.
#include <QFileDialog>

inline QString OvChooseContactFile(QWidget *parent, bool save)
{
    const auto options = QFileDialog::DontUseNativeDialog;
    const QString filter = QStringLiteral("*.txt");
    return save ? QFileDialog::getSaveFileName(parent, QString(), QString(), filter, nullptr, options)
                : QFileDialog::getOpenFileName(parent, QString(), QString(), filter, nullptr, options);
}
