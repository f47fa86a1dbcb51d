#pragma once
// A style sheet's text without what only its reader needs: comments, and blanks that
// neither separate two words nor stand between a selector and what follows it. Qt
// keeps the words of the application's style sheet in memory for the program's life
// (a list of them, 40 bytes a word, blanks included), so the rules are handed over
// compact; they mean the same.
#include <QString>

namespace OvStyleSheetText {

// Comments go; a run of blanks becomes one blank, or none next to "{", "}", ";" and
// ",", or after ":" (a blank before ":" stays: "QWidget :hover" selects otherwise
// than "QWidget:hover"). Quoted texts and url(...) stay as they are.
QString Compact(const QString &sheet);

} // namespace OvStyleSheetText
