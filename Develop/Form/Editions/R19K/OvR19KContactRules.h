#pragma once
// Pure rules of the R19K contact list and contact editor: where a row's check box is
// hit, which rows a Shift click marks, what the select-all box and the copy commands
// show for the marks, the SMS number text of the marked rows, the text of a row, and
// which optional rows and add-menu entries the editor offers. No widgets, no I/O.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace OvR19KContactRules {

// Contact locations as the phonebook service takes them.
constexpr int kLocationSim = 0;
constexpr int kLocationPc = 1;
constexpr int kLocationAll = 3;

// The check box of a cell at (left, top) of this size, in the cell's coordinates
// system: 30..10 px from the right edge, the last 20 px of the height (ends included).
QRect checkBoxHitRect(int left, int top, int width, int height);
// The rows a Shift click on row marks from the anchor: both ends, either direction.
struct RowRange {
    int first;
    int last;
};
RowRange shiftRange(int anchor, int row);

// The select-all box after the marks changed: checked when every row of a non-empty
// list is marked; unchecked with its signal quiet (the marks stay) while some are
// marked; unchecked normally when none is.
enum class SelectAllBox { Checked, UncheckedKeepMarks, Unchecked };
SelectAllBox selectAllBox(int marked, int rows);

// 0 for no marked row, 1 for one, 2 for several.
int selectionStatus(int marked);

// The copy commands for the marked rows' locations: the location they all share (0 SIM,
// 1 PC) when the SIM book is ready and at least one row is marked, else -1 (none).
int copySource(const QList<int> &markedLocations, bool simReady);
// What the copy commands show for a copy source: copy to PC from the SIM, to the SIM
// from the PC, neither for 3 or -1. Other values leave the commands as they are.
struct CopyCommands {
    bool toPc;
    bool toSim;
    bool changes;
};
CopyCommands copyCommands(int source);

// The SMS recipients of the marked rows: each mobile number (empty ones too) with ";".
QString smsNumbers(const QStringList &mobiles);
// A row's text: the name, and the mobile number on a second line when there is one.
QString rowText(const QString &name, const QString &mobile);

// The editor's optional rows, in the order of the add menu.
enum OptionalRow { HomeRow = 0, OfficeRow = 1, EmailRow = 2, NotesRow = 3, OptionalRowCount = 4 };
// Which optional rows a SIM can hold, by its maximum lengths (0: the SIM has no such
// field); notes never go to a SIM.
QList<bool> simOffers(int homeMax, int officeMax, int emailMax);

} // namespace OvR19KContactRules
