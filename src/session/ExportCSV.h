#pragma once

// Lists exported for a spreadsheet: the pickers, the PABX directory, the
// counters, and every table that offers "Exporter"; and the lists imported
// back.

#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;
class QWidget;

// Writes lines in the workstation's 8-bit code page, each ended by CR LF;
// false (with the reason) when the file cannot be written.
bool Ecrit_Lignes_CSV(const QString& chemin, const QStringList& lignes, QString& raison);

// The exports' save dialog (title, the filter's text, proposed file name),
// then the lines written; a file that cannot be written is reported. A
// cancelled dialog writes nothing.
void Exporte_CSV(QWidget* parent, const QString& titre, QString filtre, const QString& fichier,
                 const std::function<QStringList()>& lignes);

// The imports' open dialog (the same title, filter and proposed name as the
// exports'), then the chosen file handed open to `lit`, which reads it
// through and checks it before anything changes; the hourglass is on
// meanwhile. A file that cannot be opened or read is reported. False when
// the dialog was cancelled or the file unreadable.
bool Importe_CSV(QWidget* parent, const QString& titre, const QString& filtre,
                 const QString& fichier, const std::function<void(QIODevice&)>& lit);
