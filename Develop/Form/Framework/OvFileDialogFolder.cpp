#include "OvFileDialogFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {

// Qt's own provider tells a file's icon and type from its content, opening and closing
// every file of the folder shown, in this process. Closing any descriptor of a file
// drops every lock the process holds on it: a dialog showing the program's folder took
// SQLite's locks off the database while its connections stayed open, and another
// program's last close then removed the write-ahead log in use. Icons and types are
// told from the names only; no file is opened.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override
    {
        return QFileIconProvider::icon(info.isDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
    }
    QString type(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::type(info);
        return m_Types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension).comment();
    }

private:
    QMimeDatabase m_Types;
};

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

void listByNamesOnly(QFileDialog &dialog)
{
    static NameOnlyIconProvider provider;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&provider);
}

QString chooseFile(QWidget *parent, const QString &caption, const QString &folder, const QString &filter, bool save)
{
    QFileDialog dialog(parent, caption, folder, filter);
    listByNamesOnly(dialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString chooseTextFile(QWidget *parent, bool save)
{
    QString name = chooseFile(parent, QString(), start(), QStringLiteral("*.txt"), save);
    if (save && !name.isEmpty() && !name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        name += QStringLiteral(".txt");
    remember(name);
    return name;
}

} // namespace OvFileDialogFolder
