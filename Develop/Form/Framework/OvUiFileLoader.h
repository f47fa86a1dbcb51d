#pragma once
// Builds a form's widgets from its .ui file. The program's .ui files use Qt's own
// widgets only, so no designer plugin is loaded: a stock loader loads every plugin of
// the "designer" plugin folders into the process (the browser engine and Qt Quick
// among them, a good share of the start-up time).
class QIODevice;
class QWidget;

namespace OvUiFileLoader {
// The root widget of the form in device, made a child of parent; null on failure.
QWidget *load(QIODevice *device, QWidget *parent);
} // namespace OvUiFileLoader
