#pragma once
// The page area of an edition window: its stack of pages keeps the place the window's
// .ui gives it instead of growing to the widest page of the program (the base pages
// are made for a larger window), and a page that needs more room than the place
// scrolls inside it. Pages that fit show no scroll bars.
class QScrollArea;
class QStackedWidget;

namespace OvEditionPageArea {

// Puts the stack into a scroll area at the stack's place (the same parent and
// stacking order) and keeps the stack as large as its current page needs. Call before
// pages are added. Returns the scroll area (null without a stack or parent).
QScrollArea *fit(QStackedWidget *stack);

} // namespace OvEditionPageArea
