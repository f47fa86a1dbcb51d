#pragma once
// Typed access to the entries of the main configuration file ("OvConfig.xml") through
// the shared in-memory copy: a text, a whole number or a switch, each with the value
// used when the entry is absent. Every part reads its settings here, so a stored text
// means the same number or switch wherever it is read.
#include <QString>

// Where an entry lives: its section and its key.
struct OvConfigEntry {
    QString section;
    QString key;
};

// The sections that several parts read.
namespace OvConfigSection {
inline const QString Public = QStringLiteral("PublicConfig");
inline const QString Update = QStringLiteral("UpdateConfig");
inline const QString UpdatingInfo = QStringLiteral("UpdatingInfo");
inline const QString Language = QStringLiteral("LanguageConfig");
inline const QString FeatureSwitch = QStringLiteral("FeatureSwitch");
inline const QString Animation = QStringLiteral("AnimationConfig");
inline const QString DataLimit = QStringLiteral("DataLimitConfig");
inline const QString PhoneBook = QStringLiteral("PhoneBookConfig");
} // namespace OvConfigSection

namespace OvConfig {

// The stored text, or fallback when the entry is absent.
QString text(const OvConfigEntry &entry, const QString &fallback = {});

// The stored whole number (blanks around it ignored), or fallback when the entry is
// absent; a stored text that is no number is 0.
qint64 number(const OvConfigEntry &entry, qint64 fallback = 0);

// A stored amount that cannot be negative: a text that is no unsigned number is 0.
quint64 amount(const OvConfigEntry &entry);

// A switch: on when the stored text is a whole number other than 0; off for empty or
// other text; fallback when the entry is absent.
bool isOn(const OvConfigEntry &entry, bool fallback = false);

// A feature stored as a word: on when the stored text is "enabled"; fallback when the
// entry is absent.
bool isEnabled(const OvConfigEntry &entry, bool fallback = false);

// Stores a text, a number, or a switch as "1"/"0". False when the file could not be written.
bool write(const OvConfigEntry &entry, const QString &value);
bool writeNumber(const OvConfigEntry &entry, qint64 value);
bool writeSwitch(const OvConfigEntry &entry, bool on);

// The default of an entry that a start found missing: reads answer it at once, and the
// file gets it (where it still lacks the entry) with its next write, writeNoted() or
// any other. A start that finds many entries missing so writes the file once.
void noteMissing(const OvConfigEntry &entry, const QString &value);
// Writes the entries noted missing, all with one write of the file (none when nothing
// is owed). Waits for the disk. False when the write failed (told as any failed save).
bool writeNoted();
// The same write, handed to the start's worker: the caller does not wait for the disk.
void writeNotedAhead();

// The switch's stored form: "1" or "0".
QString switchText(bool on);

// The same rules for a setting's text read elsewhere (a row of built-in defaults).
qint64 numberFromText(const QString &text);
bool switchFromText(const QString &text);

} // namespace OvConfig
