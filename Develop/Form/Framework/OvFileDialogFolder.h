#pragma once
// Where the program's file dialogs open: the folder the user last chose a file in, else
// the user's home folder, never the program's own folder (the working directory).
#include <QString>

class QFileDialog;
class QWidget;

namespace OvFileDialogFolder {

// The folder a file dialog starts in.
QString start();
// Keeps the folder of a chosen file for the next dialog; an empty path keeps the last.
void remember(const QString &chosenFile);
// Forgets the last folder (tests).
void reset();
// Qt's own dialog, whose folder listing opens no file: it tells icons and types from
// the names (opening and closing the database would drop the program's locks on it).
void listByNamesOnly(QFileDialog &dialog);
// A file to save to or to read, in such a dialog; "" when cancelled.
QString chooseFile(QWidget *parent, const QString &caption, const QString &folder, const QString &filter, bool save);
// A text file ("*.txt") to save to or to read, in Qt's own dialog; "" when cancelled.
// A name saved without the extension gets it.
QString chooseTextFile(QWidget *parent, bool save);

} // namespace OvFileDialogFolder
