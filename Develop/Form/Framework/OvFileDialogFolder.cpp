#include "OvFileDialogFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QString &lastFolder()
{
    static QString folder;
    return folder;
}

} // namespace

namespace OvFileDialogFolder {

QString start()
{
    const QString &last = lastFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

void remember(const QString &chosenFile)
{
    if (!chosenFile.isEmpty())
        lastFolder() = QFileInfo(chosenFile).absolutePath();
}

void reset()
{
    lastFolder().clear();
}

QString chooseTextFile(QWidget *parent, bool save)
{
    const auto options = QFileDialog::DontUseNativeDialog;
    const QString filter = QStringLiteral("*.txt");
    QString name = save ? QFileDialog::getSaveFileName(parent, QString(), start(), filter, nullptr, options)
                        : QFileDialog::getOpenFileName(parent, QString(), start(), filter, nullptr, options);
    if (save && !name.isEmpty() && !name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        name += QStringLiteral(".txt");
    remember(name);
    return name;
}

} // namespace OvFileDialogFolder
