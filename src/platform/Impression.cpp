#include "platform/Impression.h"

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
        return hooks->printAccepted;
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool printWidget(QPrinter& printer, QWidget* widget)
{
    const QPixmap image = widget->grab();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(image.rect());
    painter.drawPixmap(0, 0, image);
    return painter.end();
}

} // namespace plat
