/*
 * Prints in two ways: a widget's picture on one page, or text and lines placed in twips through
 * TwipPrinter. There begin must succeed before anything is drawn, since it sets the scale, the dot
 * and the page size, and end closes the job. Each print leaves the position below its text in y_,
 * from which printHeading stacks its lines. Under TestHooks no dialog opens.
 */
#include "platform/Impression.h"

#include <cmath>

#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

#include "platform/Interaction.h"

namespace plat {

bool printerDialog(QPrinter& printer, QWidget* parent)
{
    if (TestHooks* hooks = TestHooks::current()) {
        ++hooks->printDialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(hooks->printToPdf);
        printer.setCopyCount(hooks->printCopies);
        return hooks->printAccepted;
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void systemPrinter(QPrinter& printer)
{
    if (TestHooks* hooks = TestHooks::current()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(hooks->printToPdf);
    }
}

bool printWidget(QPrinter& printer, QWidget* widget)
{
    const QPixmap image = widget->grab();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    QSize size = image.size();
    // A 400 x 200 image on a 1000 x 1000 page gets a 1000 x 500 viewport at the top left.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(image.rect());
    painter.drawPixmap(0, 0, image);
    return painter.end();
}

TwipPrinter::TwipPrinter(QPrinter& printer) : printer_(printer) {}

bool TwipPrinter::begin()
{
    // The page is laid out from the paper's edges.
    printer_.setFullPage(true);
    if (!painter_.begin(&printer_))
        return false;
    const double dpi = printer_.resolution();
    painter_.scale(dpi / 1440.0, dpi / 1440.0);
    // At 600 dpi a dot is 2.4 twips, kept as 2.
    dot_ = static_cast<int>(std::lround(1440.0 / dpi));
    const QRectF page = printer_.pageLayout().fullRectPoints();
    // A point is 20 twips: a page 595 points wide gives 11900.
    width_ = static_cast<int>(page.width() * 20);
    height_ = static_cast<int>(page.height() * 20);
    setFont(QStringLiteral("Arial"), 8);
    return true;
}

bool TwipPrinter::end()
{
    if (TestHooks* hooks = TestHooks::current())
        hooks->printedCopies = printer_.copyCount();
    return painter_.end();
}

void TwipPrinter::newPage()
{
    // y_ is not reset: currentY keeps the old page's position until the next print.
    printer_.newPage();
    painter_.setFont(font_);
    painter_.setPen(QPen(Qt::black, 0));
}

void TwipPrinter::setFont(const QString& family, double points)
{
    font_ = QFont(family);
    font_.setPointSizeF(points);
    // Point sizes on a painter in twips: a point is 20 twips.
    font_.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 20))));
    painter_.setFont(font_);
    // A pen of width 0 draws one device pixel wide whatever the painter's scale.
    painter_.setPen(QPen(Qt::black, 0));
}

int TwipPrinter::textWidth(const QString& text) const
{
    // The font's pixel size is in twips, so its metrics are too.
    return QFontMetrics(font_).horizontalAdvance(text);
}

int TwipPrinter::lineHeight() const
{
    return QFontMetrics(font_).height();
}

void TwipPrinter::print(int x, int y, const QString& text)
{
    // drawText places the baseline, so the ascent is added to make y the top.
    painter_.drawText(QPointF(x, y + QFontMetrics(font_).ascent()), text);
    y_ = y + lineHeight();
}

void TwipPrinter::print(int x, int y, const QString& text, int left, int right)
{
    painter_.save();
    painter_.setClipRect(QRect(left, y, std::max(0, right - left), lineHeight()));
    print(x, y, text);
    // Drops the clip; y_ is no painter state and keeps the new position.
    painter_.restore();
}

void TwipPrinter::line(int x1, int y1, int x2, int y2)
{
    painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

namespace {
// The text before the first blank, taken off `text` with the blank.
QString firstWord(QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        return text;
    const QString word = text.left(blank);
    text = text.mid(blank + 1);
    return word;
}
} // namespace

QStringList TwipPrinter::headingLines(int width, QString text) const
{
    while (text.startsWith(u' '))
        text.remove(0, 1);
    QStringList lines;
    // In a narrow cell "Date de fin prévue" gives "Date", "de" and "fin prévue"; the last piece
    // may still be wider than the cell. An empty text gives one empty line.
    for (int split = 0; split < 2; ++split) {
        if (textWidth(text) < width || !text.contains(u' '))
            break;
        lines << firstWord(text);
    }
    return lines << text;
}

int TwipPrinter::printHeading(int x, int y, int width, const QString& text, Blank blank)
{
    const QStringList lines = headingLines(width, text);
    int left = x + 2 * dot_;
    for (const QString& l : lines) {
        print(left, y, blank == Blank::Before ? u' ' + l : l + u' ');
        // The inner print has just moved y_ one line down.
        y = y_;
        left = x + 1;
    }
    return static_cast<int>(lines.size());
}

} // namespace plat
