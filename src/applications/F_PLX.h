#pragma once

// The hand-over to the voice-script editor: the server's data files and
// voice scripts are fetched into the working folder with the list of
// announcements, the editor runs on them while the console is hidden, and a
// changed tree is sent back and put into force on the operator's word (the
// server restarts on it).

#include <array>
#include <cstdint>

#include <QByteArray>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QString>
#include <QStringList>

#include "platform/Form.h"

// The progress line: 15 pairs, "* " for each step done. A download step
// puts a "* " in front; an upload step shifts the line two pairs to the left.
QString Pas_Lecture(const QString& ligne);
QString Pas_Envoi(const QString& ligne);

class F_PLX final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(F_PLX)

public:
    F_PLX();

    QFrame* Frame1 = nullptr;
    QLabel* Msg1 = nullptr;
    QLabel* Msg2 = nullptr;
    // Not shown: the announcements (visible and technical items) and the
    // script names of one folder.
    std::array<QListWidget*, 2> List_Son{};
    QListWidget* Plx_zrb = nullptr;

    // The editor program this workstation has.
    static QString Chemin_Editeur();
    // The editor's arguments for the session.
    static QStringList Arguments_Editeur();

    // The whole hand-over with the editor at `programme`.
    void ExecuteAndWait(const QString& programme);
    // The wait message and the progress line at its start.
    void Affiche_Attente();

signals:
    // The progress line has changed.
    void Progression(const QString& ligne);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    // The local data_cli.cel as it stood after the fetch.
    struct Empreinte
    {
        bool existe = false;
        qint64 taille = 0;
        QDateTime modifie;
        QByteArray contenu;
    };
    static Empreinte Empreinte_De(const QString& chemin);

    bool Lecture_Fichiers(QStringList& manquants);
    void Ecrit_Annonces(QStringList& manquants);
    void Lecture_Scripts(QStringList& manquants, QStringList& ignores);
    // Sends the files back: returns those that could not be sent, and
    // adds those that were to `envoyes`.
    QStringList Envoi_Fichiers(QStringList& envoyes);
    void Pas(bool envoi);
    void Montre_Progression(const QString& ligne);

    bool lance_ = false;
};
