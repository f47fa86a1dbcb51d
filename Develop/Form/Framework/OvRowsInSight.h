#pragma once
// Long lists whose rows are sized by their painters: only the rows in sight are
// measured (and those scrolled into sight later), so a list of thousands of contacts
// costs no more to fill or filter than the screenful it shows.
class QTableView;

namespace OvRowsInSight {

// Sizes the rows in sight to their contents.
void resize(QTableView *table);
// Rows start at this height and are sized as they come into sight: at each scroll, and
// (after the view took them) at each reset of the model.
void follow(QTableView *table, int unsizedHeight);

} // namespace OvRowsInSight
