#pragma once

// The printer dialog and printing a widget's image.

class QPrinter;
class QWidget;

namespace plat {

// Shows the printer-selection dialog; true when the operator confirmed it.
// Under TestHooks the printer prints to the hooks' PDF file and the answer
// is the hooks' answer.
bool printerDialog(QPrinter& printer, QWidget* parent);

// Prints the widget's image on one page, scaled to fit the page; false when
// the printer could not start.
bool printWidget(QPrinter& printer, QWidget* widget);

} // namespace plat
