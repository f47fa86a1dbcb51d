#pragma once
// Small steps the SMS list forms share: the compose form made ready, the progress
// window of bulk operations, the text-file dialogs of export and import, and the
// result notice of a store operation.
#include <QString>

#include <functional>

class OvFormBase;
class OvFormNewSmsBox;
class OvServiceSmsInterface;
struct OvSmsRestoreOutcome;
class QFontMetrics;
class QWidget;

namespace OvSmsFormKit {

// The compose form (form 24), built; null while the registry has none.
OvFormNewSmsBox *composeForm();

// Follows the SMS read-bean's progress value: the progress window hides at 100 and
// otherwise shows, centred over the main window while that is visible.
void followProgress();

// Qt's own file dialog (not the desktop's) with the filter "*.txt"; a save name
// without the extension (any letter case) gets ".txt" appended. "" when cancelled.
QString chooseTextFile(QWidget *parent, bool save);

// The wording with %1 and %2 replaced by the two numbers, shown for 3000 ms with the
// OK and close buttons.
void showResult(const QString &wording, int done, int notDone);

// The counter of a message being written: a wording with %1 and %2 takes the
// characters and the parts in place; one without them is followed by
// "<characters>/<storage>/<parts>".
QString countText(const QString &wording, int characters, int storage, int parts);

// Starts an export (start calls the service) and calls told(written) once its file was
// written or not; a start refused is told at once as not written.
void exportToFile(OvFormBase &form, const std::function<bool()> &start, const std::function<void(bool)> &told);

// Starts the restore of a backup file; when it ends, `ended` runs (the form shows its
// rows again) and the outcome is shown in a message box over the form (a warning when
// something was not restored). False when the restore did not start (one runs
// already, no service).
bool restoreFromFile(OvFormBase &form, OvServiceSmsInterface *service, const QString &file,
                     const std::function<void()> &ended = {});

// The outcome of a restore as the user reads it, its wordings looked up by id.
QString restoreText(const OvSmsRestoreOutcome &outcome, const std::function<QString(const QString &)> &wording);

// A conversation's title in a field `width` pixels wide: the members' names (stored
// as "Anna;Ben") read "Anna, Ben", cut with "…" when they do not fit.
QString chatTitle(const QString &names, const QFontMetrics &metrics, int width);
// The members' names in full, "Anna, Ben".
QString chatTitle(const QString &names);

} // namespace OvSmsFormKit
