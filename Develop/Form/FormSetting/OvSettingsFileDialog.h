#pragma once
// The file dialogs of the settings pages, in one place so that tests can answer them:
// a replacement set with setChooser() gets the dialog's kind and start folder and
// gives the chosen path ("" for a cancelled dialog).
#include <QFileDialog>

#include <functional>

namespace OvSettingsFileDialog {

enum Kind { Open, Save };
using Chooser = std::function<QString(Kind kind, const QString &folder, const QString &filter)>;

inline Chooser &chooser()
{
    static Chooser current;
    return current;
}

inline void setChooser(Chooser replacement)
{
    chooser() = std::move(replacement);
}

inline QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    if (chooser())
        return chooser()(Open, folder, filter);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

inline QString getSaveFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    if (chooser())
        return chooser()(Save, folder, filter);
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

} // namespace OvSettingsFileDialog
