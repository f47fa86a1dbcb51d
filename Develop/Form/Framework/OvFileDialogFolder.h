#pragma once
// Where the program's file dialogs open: the folder the user last chose a file in, else
// the user's home folder, never the program's own folder (the working directory).
#include <QString>

class QWidget;

namespace OvFileDialogFolder {

// The folder a file dialog starts in.
QString start();
// Keeps the folder of a chosen file for the next dialog; an empty path keeps the last.
void remember(const QString &chosenFile);
// Forgets the last folder (tests).
void reset();
// A text file ("*.txt") to save to or to read, in Qt's own dialog; "" when cancelled.
// A name saved without the extension gets it.
QString chooseTextFile(QWidget *parent, bool save);

} // namespace OvFileDialogFolder
