/*
 * Writes and reads whole files by name in the folder; a failed open for writing ends the run,
 * while an unreadable file reads as empty.
 */
#include "support/TempDir.h"

#include <QFile>

TempDir::TempDir() = default;

void TempDir::write(const QString& name, const QByteArray& content) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(file(name)));
    f.write(content);
}

QByteArray TempDir::read(const QString& name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
