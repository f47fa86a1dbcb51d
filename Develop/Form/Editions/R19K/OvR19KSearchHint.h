#pragma once
// The search field look of the R19K lists: a rounded field with the hint "search"
// laid over it while it is empty, and its clear button beside it.
class OvFormWatercolour;
class QLineEdit;
class QPushButton;

namespace OvR19KSearchHint {

// The hint lives in the field's own parent (so layouts keep the field); null for a
// null field.
OvFormWatercolour *attach(QLineEdit *search, QPushButton *clear);

} // namespace OvR19KSearchHint
