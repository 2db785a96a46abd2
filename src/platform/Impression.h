#pragma once

// The printer dialog, the system printer, printing a widget's image, and the
// printer as the grid printers drive it.

#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace plat {

// Shows the printer-selection dialog; true when the operator confirmed it.
// Under TestHooks the printer prints to the hooks' PDF file, with the hooks'
// copy count, and the answer is the hooks' answer.
bool printerDialog(QPrinter& printer, QWidget* parent);

// The system's default printer as it is set up, for printing without a
// dialog. Under TestHooks the printer prints to the hooks' PDF file.
void systemPrinter(QPrinter& printer);

// Prints the widget's image on one page, scaled to fit the page; false when
// the printer could not start.
bool printWidget(QPrinter& printer, QWidget* widget);

// The printer in twips from the paper's top-left corner. Each piece of text
// is printed with its top at the given position; the position then stands
// one text line lower.
class TwipPrinter
{
public:
    explicit TwipPrinter(QPrinter& printer);
    TwipPrinter(const TwipPrinter&) = delete;
    TwipPrinter& operator=(const TwipPrinter&) = delete;

    // Starts the document; false when the printer cannot start.
    bool begin();
    // Ends the document and sends it; under TestHooks the copy count it
    // went with is recorded.
    bool end();
    void newPage();

    void setFont(const QString& family, double points);
    int textWidth(const QString& text) const;
    int lineHeight() const;
    void print(int x, int y, const QString& text);
    // The same, showing only what falls between `left` and `right`.
    void print(int x, int y, const QString& text, int left, int right);
    // The vertical position after the last text printed.
    int currentY() const { return y_; }
    void line(int x1, int y1, int x2, int y2);

    // Where printHeading puts the blank of each piece of a heading.
    enum class Blank
    {
        Before,
        After
    };

    // A heading in a cell whose left edge is `x` and width `width`, its top
    // at `y`: from two dots right of the edge, each piece with a blank
    // before it or after it. A text at least as wide as the cell goes over
    // up to three lines, split at its first and second blanks; the following
    // lines start one twip right of the edge. Returns the number of lines.
    int printHeading(int x, int y, int width, const QString& text, Blank blank = Blank::Before);
    // The lines that printHeading prints.
    QStringList headingLines(int width, QString text) const;

    // One printer dot, in twips.
    int dot() const { return dot_; }
    int pageWidth() const { return width_; }
    int pageHeight() const { return height_; }

private:
    QPrinter& printer_;
    QPainter painter_;
    QFont font_;
    int dot_ = 2;
    int width_ = 0;
    int height_ = 0;
    int y_ = 0;
};

} // namespace plat
