#include "platform/Compagnon.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>

namespace plat {

QString Chemin_Compagnon(const QString& dossier, const QString& nom)
{
    QString fichier = nom;
    if (fichier.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        fichier.chop(4);
    return QDir(dossier).filePath(fichier);
}

bool Execute_Et_Attend(const QString& programme, const QStringList& arguments,
                       const std::function<void()>& au_depart)
{
    QProcess processus;
    processus.setProcessChannelMode(QProcess::ForwardedChannels);
    processus.setInputChannelMode(QProcess::ForwardedInputChannel);
    processus.setProgram(programme);
    processus.setArguments(arguments);
    // A crash ends the wait too: it is reported as finished.
    QEventLoop boucle;
    QObject::connect(&processus, &QProcess::finished, &boucle, &QEventLoop::quit);
    processus.start();
    if (!processus.waitForStarted())
        return false;
    if (au_depart)
        au_depart();
    // The program may have ended meanwhile: its end was then seen already.
    if (processus.state() != QProcess::NotRunning)
        boucle.exec(QEventLoop::ExcludeUserInputEvents);
    return true;
}

} // namespace plat
