#pragma once
// The local database checked before any table is opened: a file SQLite cannot read
// (damaged, or not a database at all) is moved aside to "<name>.damaged-<date>-<time>"
// so a new one is made in its place; a missing or empty file is made anew too. Either
// way the caller seeds the shipped rows (the default profile) again.
#include <QString>

namespace OvDbRecovery {

enum class State {
    Readable,   // in use as it is
    New,        // missing or empty: made anew
    MovedAside, // unreadable: kept under another name, made anew
    Unusable    // unreadable and could not be moved aside
};

State Check(const QString &path, QString &keptAs);

// Starts reading the file for the check on the start's worker, so the read runs
// while the program starts. Nothing is moved or made there: the next Check of the same
// path takes what the read found, unless the file changed since, and acts on it.
void StartCheck(const QString &path);
// Waits for a read StartCheck began and no Check took, before the program ends early.
void WaitForStartedCheck();

} // namespace OvDbRecovery
