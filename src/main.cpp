#include <QApplication>

#include "Demarrage.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vsconsole"));
    QApplication::setQuitOnLastWindowClosed(true);

    Main(QApplication::arguments().mid(1));
    return QApplication::exec();
}
