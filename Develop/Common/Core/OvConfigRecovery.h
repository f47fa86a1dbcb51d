#pragma once
// Shipped defaults of the configuration files: "Defaults/<name>" beside each file, or,
// when that copy is missing or unreadable, the one the program was built with
// (":/pemdash-defaults/<name>", the program's own edition). A file that cannot be read
// (or is empty) when its store loads is moved aside to "<name>.damaged-<date>-<time>"
// and the defaults take its place; the names the damaged files were kept under wait
// here until the program tells the user.
#include <QString>
#include <QStringList>

class QDomDocument;

namespace OvConfigRecovery {

// The readable defaults of the file: the copy beside it, else the built-in one; empty
// when there are none.
QString DefaultsPathFor(const QString &path);
// Keeps the file as it is under "<name>.damaged-<date>-<time>" (named in keptAs).
bool KeepAside(const QString &path, QString &keptAs);
// Moves the damaged file aside and puts the defaults in its place; false when there
// are no readable defaults or the files cannot be moved.
bool RestoreDefaults(const QString &path, QString &keptAs);
// Copies the defaults to a missing file; false when there are none.
bool StartFromDefaults(const QString &path);
void NoteRecovered(const QString &keptAs);
// The names noted since the last call (so the user is told once).
QStringList TakeRecoveredFiles();

// Sections of the defaults that the document lacks (none when there are no defaults):
// a file without them leaves the program without its pages, however well-formed.
QStringList MissingSections(const QString &path, const QDomDocument &document);
// Adds to the document each section of the defaults it lacks, whole.
void AddMissingSections(const QString &path, QDomDocument &document);

} // namespace OvConfigRecovery
