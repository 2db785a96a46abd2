#include <QApplication>

#include "platform/Gesture.h"

#include "session/Demarrage.h"
#include "session/Visionneuse.h"

int main(int argc, char* argv[])
{
    plat::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vsconsole"));

    const QStringList arguments = QApplication::arguments().mid(1);
    // The console opens the server logs in a second copy of itself.
    if (arguments.value(0) == QLatin1String("--view"))
        return Lance_Visionneuse(arguments.value(1));

    Main(arguments);
    return QApplication::exec();
}
