/*
 * Runs an external editor on local copies of the server's tree files and sends the edited set
 * back. Form_Activate starts ExecuteAndWait once per load; it fetches the files of one table,
 * writes the announcement list, fetches the scripts, then hides the form while the editor runs. A
 * fingerprint of the cell file, taken before and after that run, decides whether the operator is
 * asked to send. On a yes the ranked files go back, and only a complete set is followed by the
 * request that puts it into force. Progress has no counter: its state is the text of Msg2.
 */
#include "applications/F_PLX.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/Compagnon.h"
#include "platform/Ftp.h"
#include "platform/Interaction.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "session/Demarrage.h"
#include "session/ExportCSV.h"
#include "session/FGenGra.h"
#include "session/FWaitConnect.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "session/Transferts.h"

namespace {

// The server's data files, in the order they are fetched; the local name is
// under the working folder. `envoi` is the rank of the files sent back (0:
// never sent back).
struct Fichier_Arbo
{
    const char* distant;
    const char* local;
    // Envoi_Fichiers looks for ranks 1 to 7 only, so a file given rank 8 would be left out until
    // that loop is widened.
    int envoi;
};

// Row order matters. Row 0 must stay the cell file: Lecture_Fichiers gives up when it does not
// come, and ExecuteAndWait compares that row's local copy before and after the editor. The rows
// that take a progress step of their own must come first.
constexpr Fichier_Arbo Fichiers[] = {
    {"etc/client/data_cli.cel", "data/data_cli.cel", 1},
    {"etc/client/data_cli.app", "data/data_cli.app", 2},
    {"etc/client/compteur.ot", "data/compteur.ot", 3},
    {"etc/client/data_cli.voi", "data/data_cli.voi", 4},
    {"etc/client/data_cli.vt2", "data/data_cli.vt2", 5},
    {"data/data_sys.cel", "data/data_sys.cel", 0},
    {"etc/client/data_sys.app", "data/data_sys.app", 0},
    {"data/data_sys.trt", "data/data_sys.trt", 0},
    {"etc/client/data_cli.bvo", "data/data_cli.bvo", 0},
    {"etc/client/data_cli.lst", "data/data_cli.lst", 0},
    {"data/data_ref.int", "data/data_ref.int", 0},
    {"etc/client/variable.cli", "data/variable.cli", 0},
    {"etc/config/ddi_req.cfg", "ddi_req.cfg", 6},
    {"etc/config/ticket.cfg", "ticket.cfg", 7},
};
// The data files each take a progress step; the two configuration files
// share the last one.
constexpr int Fichiers_Avec_Pas = 12;
constexpr int Dossiers_Scripts = 20;

// One pair per reading step: 12 data files, 1 for the two configuration files, 1 for the
// announcement list and 1 for all the script folders, 15 in all. A change in the number of steps
// needs the same change here, or the line ends too early or too late.
constexpr int Paires_Progression = 15;

// A pair is a sign and a space, so the line is 30 characters long. The last space counts: the
// steps below cut whole pairs from either end.
QString Ligne_Vide()
{
    return QStringLiteral("- ").repeated(Paires_Progression);
}

QString Local(const char* nom)
{
    return Session().Path_Temp + u'/' + QString::fromLatin1(nom);
}

// Each name brings its own line break in front, so the result is appended directly to a heading
// sentence; an empty list gives an empty text.
QString Liste_Noms(const QStringList& noms)
{
    QString texte;
    for (const QString& n : noms)
        texte += QStringLiteral("\n  ") + n;
    return texte;
}

// Hourglass for the whole hand-over, the normal pointer after it.
struct Sablier
{
    Sablier() { plat::setHourglass(true); }
    ~Sablier() { plat::setHourglass(false); }
    Sablier(const Sablier&) = delete;
    Sablier& operator=(const Sablier&) = delete;
};

} // namespace

// Adds a star pair on the left and drops the last pair, so the length stays the same: "- - - - "
// becomes "* - - - ". After 15 steps the full line is stars.
QString Pas_Lecture(const QString& ligne)
{
    return QStringLiteral("* ") + ligne.left(ligne.size() - 2);
}

// Drops two pairs on the left and adds two blank ones on the right: "* * * * " becomes "* * - - ".
// Sending has fewer steps than reading, hence two pairs at a time.
QString Pas_Envoi(const QString& ligne)
{
    return ligne.mid(4) + QStringLiteral("- - ");
}

F_PLX::F_PLX()
{
    Frame1 = new QFrame(this);
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Msg1 = new QLabel(Frame1);
    Msg1->setWordWrap(true);
    Msg1->setAlignment(Qt::AlignCenter);
    Msg1->setMinimumWidth(380);
    Msg2 = new QLabel(Frame1);
    Msg2->setAlignment(Qt::AlignCenter);
    // Every pair the same width, so that the line does not jitter as it moves.
    QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixe.setBold(true);
    Msg2->setFont(fixe);
    auto* cadre = new QVBoxLayout(Frame1);
    cadre->setSpacing(12);
    cadre->addWidget(Msg1);
    cadre->addWidget(Msg2);
    // The loop variable is a reference to the pointer, so the array itself is filled. These lists
    // and Plx_zrb are never shown here; they hold data for the steps that read the announcements
    // and the scripts.
    for (QListWidget*& l : List_Son) {
        l = new QListWidget(this);
        l->hide();
    }
    Plx_zrb = new QListWidget(this);
    Plx_zrb->hide();
    auto* page = new QVBoxLayout(this);
    page->addWidget(Frame1);
    // The window follows the size its contents ask for and cannot be resized by hand.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void F_PLX::Form_Load()
{
    loadPrelude(Chore::Centre | Chore::Icon);
    setWindowTitle(Lit_Texte("ABOUT", "Config_appli", "Configuration"));
    // A new load allows one more run; merely showing the form again does not.
    lance_ = false;
}

void F_PLX::Form_Activate()
{
    if (lance_)
        return;
    // The run turns the event loop, which may destroy the form; the members are touched afterwards
    // only if this pointer still holds.
    QPointer<F_PLX> moi(this);
    ExecuteAndWait(Chemin_Editeur());
    // Shown again after the editor's run (a failed start, the question
    // answered), the form stays until the operator closes it, also when its
    // caller showed it modally: hiding it for the run ended that display.
    if (moi && isModal() && isVisible()) {
        QEventLoop boucle;
        connect(this, &QDialog::finished, &boucle, &QEventLoop::quit);
        boucle.exec();
    }
}

QString F_PLX::Chemin_Editeur()
{
    return plat::Chemin_Compagnon(
        Lit_Config(QStringLiteral("CONFIG"), QStringLiteral("Plx_Path"), QStringLiteral(".")),
        QStringLiteral("plx_x.exe"));
}

// Type_Ligne 1 gives C, 2 gives D and any other value A. The path ends with "/", unlike Path_Temp
// as it is joined elsewhere here.
QStringList F_PLX::Arguments_Editeur()
{
    const Etat_Session& s = Session();
    QString type = QStringLiteral("A");
    if (s.Type_Ligne == 1)
        type = QStringLiteral("C");
    else if (s.Type_Ligne == 2)
        type = QStringLiteral("D");
    // The password is the editor's own way in to the server: it goes on its
    // command line and nowhere else.
    return {QStringLiteral("/LANG:") + QString::number(s.Langue),
            QStringLiteral("/PATH:") + s.Path_Temp + u'/',
            QStringLiteral("/TYPE:") + type,
            QStringLiteral("/ADDR:") + s.Server_Name,
            QStringLiteral("/USER:") + s.Server_User,
            QStringLiteral("/PASS:") + s.Server_Pass,
            QStringLiteral("/PROD:1")};
}

// A path that is not a regular file, or that cannot be opened, gives the default fingerprint with
// `existe` not set, so the caller cannot tell an unreadable file from a missing one.
F_PLX::Empreinte F_PLX::Empreinte_De(const QString& chemin)
{
    Empreinte e;
    const QFileInfo info(chemin);
    if (!info.isFile())
        return e;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return e;
    e.existe = true;
    e.taille = info.size();
    e.modifie = info.lastModified();
    e.contenu = f.readAll();
    return e;
}

void F_PLX::Montre_Progression(const QString& ligne)
{
    Msg2->setText(ligne);
    emit Progression(ligne);
    // Lets the label repaint during the transfers, while clicks and keys wait, so the operator
    // cannot close the form from inside a step.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void F_PLX::Pas(bool envoi)
{
    Montre_Progression(envoi ? Pas_Envoi(Msg2->text()) : Pas_Lecture(Msg2->text()));
}

void F_PLX::Affiche_Attente()
{
    Msg1->setText(Lit_Texte("FMenuGeneral", "L3",
                            "Veuillez patienter, la lecture des fichiers de l'arbosence peut "
                            "prendre quelques instants..."));
    Montre_Progression(Ligne_Vide());
}

// Fails only when the first file does not come; any other missing file is noted in `manquants` and
// the reading goes on. A failed connection gets no message here. A missing file still takes its
// step, so the line ends full.
bool F_PLX::Lecture_Fichiers(QStringList& manquants)
{
    for (int i = 0; i < static_cast<int>(std::size(Fichiers)); ++i) {
        const Fichier_Arbo& f = Fichiers[i];
        const QString distant = QString::fromLatin1(f.distant);
        if (!Ftp_Get(distant, Local(f.local))) {
            // The editor finds no earlier copy of a file that did not come.
            QFile::remove(Local(f.local));
            // Without the cell file the editor has no tree to work on.
            if (i == 0) {
                if (Ftp().failure() != plat::Ftp::Failure::Connect) {
                    plat::setHourglass(false);
                    plat::messageBox(Message_Trace_Absente(distant, Ftp()), plat::Icon::Exclamation,
                                     plat::Buttons::Ok, windowTitle());
                }
                return false;
            }
            manquants << distant;
        }
        if (i < Fichiers_Avec_Pas || i == static_cast<int>(std::size(Fichiers)) - 1)
            Pas(false);
    }
    return true;
}

void F_PLX::Ecrit_Annonces(QStringList& manquants)
{
    Charge_Liste_Son(List_Son[0], List_Son[1]);
    plat::setHourglass(true);
    const QString chemin = Local("data/annonce.csv");
    // Removed first, so that a failed write does not leave the editor an earlier list.
    QFile::remove(chemin);
    QStringList lignes{Lit_Texte("FrmListeBV", "Entete", "N°;Libellé;Date;Référence")};
    // The two lists are read side by side, one row for each announcement; the shorter one sets the
    // limit, so no item is asked for past an end.
    const int n = std::min(List_Son[0]->count(), List_Son[1]->count());
    for (int i = 0; i < n; ++i) {
        // Fields are cut by position: characters 0 to 4 and 8 to 37 of the visible text, then
        // characters 6 to 15 and the last 5 of the technical one. A change in how the lists are
        // laid out shifts these columns.
        const QString visible = List_Son[0]->item(i)->text();
        const QString technique = List_Son[1]->item(i)->text();
        lignes << visible.mid(0, 5) + u';' + visible.mid(8, 30) + u';' + technique.mid(6, 10) +
                      u';' + technique.right(5);
    }
    QString raison;
    if (!Ecrit_Lignes_CSV(chemin, lignes, raison))
        manquants << QStringLiteral("data/annonce.csv (%1)").arg(raison);
    Pas(false);
}

void F_PLX::Lecture_Scripts(QStringList& manquants, QStringList& ignores)
{
    const QString racine = Session().Path_Temp + QStringLiteral("/zrb");
    QDir().mkpath(racine);
    for (int n = 0; n < Dossiers_Scripts; ++n) {
        const QString distant = QStringLiteral("/data/zrb/base_%1").arg(n);
        const QString local = racine + QStringLiteral("/base_%1").arg(n);
        Plx_zrb->clear();
        QStringList noms;
        const int nombre = Ftp_Dir(distant, QStringLiteral(".txt"), noms);
        Plx_zrb->addItems(noms);
        // An empty folder and a negative count are treated alike: the folder is passed over and
        // nothing is reported.
        if (nombre <= 0)
            continue;
        // A name from the server never leaves the script's own folder.
        QStringList surs;
        for (const QString& nom : noms) {
            if (Nom_Copie_Sur(nom))
                surs << nom;
            else
                ignores << distant + u'/' + nom;
        }
        if (surs.isEmpty())
            continue;
        // Made only once a name has been accepted, so a folder with nothing to fetch is not
        // created.
        QDir().mkpath(local);
        for (const QString& nom : surs) {
            if (!Ftp_Get(distant + u'/' + nom, local + u'/' + nom)) {
                QFile::remove(local + u'/' + nom);
                manquants << distant + u'/' + nom;
            }
        }
    }
    Pas(false);
}

// Goes through the ranks in order, whatever the order of the table, and does not stop at a
// failure: both lists must be complete for the message that tells the operator what went. A local
// file that is missing counts as a failure.
QStringList F_PLX::Envoi_Fichiers(QStringList& envoyes)
{
    QStringList echecs;
    // With this first step and one per rank except 6, sending takes 7 steps and moves 14 of the 15
    // pairs.
    Pas(true);
    for (int rang = 1; rang <= 7; ++rang) {
        for (const Fichier_Arbo& f : Fichiers) {
            if (f.envoi != rang)
                continue;
            const QString distant = QString::fromLatin1(f.distant);
            if (!QFileInfo::exists(Local(f.local))) {
                echecs << distant;
            } else {
                if (!Ftp_Put(Local(f.local), distant))
                    echecs << distant;
                else
                    envoyes << distant;
            }
        }
        // The two configuration files share their step.
        if (rang != 6)
            Pas(true);
    }
    return echecs;
}

void F_PLX::ExecuteAndWait(const QString& programme)
{
    // Once per form: showing it again after the run starts no second one.
    lance_ = true;
    // Gives the normal pointer back on each return below. It holds nothing of the form, so it
    // still works when the form was destroyed during the run.
    const Sablier sablier;
    // Checked before any transfer, so a missing editor costs no waiting.
    if (!QFileInfo(programme).isFile()) {
        plat::setHourglass(false);
        plat::beep();
        plat::messageBox(QStringLiteral("Software \"PLEXORA\" is not loaded"),
                         plat::Icon::Exclamation, plat::Buttons::Ok, QStringLiteral("INFO"));
        return;
    }
    const QStringList arguments = Arguments_Editeur();

    Affiche_Attente();
    if (!Dossier_Travail_Pret())
        return;
    QDir().mkpath(Session().Path_Temp + QStringLiteral("/data"));
    QStringList manquants;
    QStringList ignores;
    if (!Lecture_Fichiers(manquants))
        return;
    const QString cellules = Local(Fichiers[0].local);
    // Must be taken after the fetch and before the editor starts: it is the reference for the
    // comparison after the run.
    const Empreinte apres_lecture = Empreinte_De(cellules);
    Ecrit_Annonces(manquants);
    Lecture_Scripts(manquants, ignores);
    // Missing or ignored files do not stop the run: the operator is told once, then the editor
    // starts with what came.
    if (!manquants.isEmpty() || !ignores.isEmpty()) {
        QString texte;
        if (!manquants.isEmpty())
            texte +=
                Lit_Texte("F_PLX", "E1", "Ces fichiers n'ont pas pu être lus sur le serveur :") +
                Liste_Noms(manquants);
        if (!ignores.isEmpty()) {
            if (!texte.isEmpty())
                texte += QStringLiteral("\n\n");
            texte += Lit_Texte("F_PLX", "E2",
                               "Ces noms de scripts ne sont pas des noms de fichiers simples ; "
                               "ils sont ignorés :") +
                     Liste_Noms(ignores);
        }
        plat::setHourglass(false);
        plat::messageBox(texte, plat::Icon::Exclamation, plat::Buttons::Ok, windowTitle());
        plat::setHourglass(true);
    }

    // Each later path on which the form survives calls this again with 1 as first argument; a new
    // early return after this point must do the same.
    Maintien_Session(0, 0);
    QPointer<F_PLX> moi(this);
    Hide();
    const bool demarre = plat::Execute_Et_Attend(programme, arguments);
    if (!moi)
        return;
    if (!demarre) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        Maintien_Session(1, 0);
        Show();
        return;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // The editor writes the cell file when it changed the tree: a file it
    // did not write is the one fetched, byte for byte, with its time.
    const Empreinte apres_edition = Empreinte_De(cellules);
    // One difference is enough, so a file rewritten with the same bytes but a new time still
    // brings the question. A cell file that is gone or unreadable counts as unchanged, and nothing
    // is sent.
    const bool change = apres_edition.existe && (apres_edition.contenu != apres_lecture.contenu ||
                                                 apres_edition.taille != apres_lecture.taille ||
                                                 apres_edition.modifie != apres_lecture.modifie);
    if (!change) {
        Maintien_Session(1, 0);
        return;
    }

    FGenGra& question = plat::formInstance<FGenGra>()();
    plat::setHourglass(false);
    question.Show(true);
    // The answer is read before the form that holds it is unloaded.
    const bool oui = question.Tag == plat::tagYes;
    plat::formInstance<FGenGra>().Unload();
    if (!moi)
        return;
    // Visible again so that the sending steps can be seen; `lance_` keeps this display from
    // starting a second run.
    Show();
    if (!oui) {
        Maintien_Session(1, 0);
        return;
    }

    Maintien_Session(1, 1);
    plat::setHourglass(true);
    QStringList envoyes;
    const QStringList echecs = Envoi_Fichiers(envoyes);
    if (!echecs.isEmpty()) {
        // Half a tree must not be put into force. The files that did go
        // stay on the server beside its older ones, and it loads that mix
        // at its next start: the operator is told which.
        QString texte = Lit_Texte("F_PLX", "E3",
                                  "Ces fichiers n'ont pas pu être envoyés au serveur ; la "
                                  "nouvelle arborescence n'a pas été prise en compte :") +
                        Liste_Noms(echecs);
        if (!envoyes.isEmpty())
            texte += QStringLiteral("\n\n") +
                     Lit_Texte("F_PLX", "E4",
                               "Ces fichiers ont été envoyés : le serveur les détient désormais "
                               "à côté de ses fichiers plus anciens, et les chargera avec eux "
                               "à son prochain démarrage :") +
                     Liste_Noms(envoyes);
        plat::setHourglass(false);
        plat::messageBox(texte, plat::Icon::Exclamation, plat::Buttons::Ok, windowTitle());
        return;
    }

    Bloc_Echange& bloc = Session().Bloc;
    Clear_Bloc_Entete(bloc);
    // The request is its code alone: only the header is sent, with no body after it.
    bloc.Entete.Code_Requete = Req_Nouvelle_Arbo;
    // The server restarts on it: no answer comes.
    Envoi_Bloc(bloc, Taille_Entete);

    // Back once the server takes logins again; closed before, the program
    // ends.
    QPointer<FWaitConnect> attente(&plat::formInstance<FWaitConnect>()());
    attente->Show(true);
    // Only state 7 counts as success. If the waiting form was destroyed or closed in another
    // state, the run ends without the closing message.
    const bool revenu = attente && attente->Etat_Attente == 7;
    plat::formInstance<FWaitConnect>().Unload();
    if (!moi || !revenu)
        return;
    plat::setHourglass(false);
    plat::messageBox(
        Lit_Texte("FMenuGeneral", "Arbo", "La nouvelle arborescence a été prise en compte"),
        plat::Icon::None, plat::Buttons::Ok, windowTitle());
}
