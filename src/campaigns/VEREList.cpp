// The call-list editor's screen and its list file: loading, emptying,
// opening a list (with the creation or import of a missing one), saving it,
// and closing.

#include "campaigns/VEREList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "campaigns/FAAPcred.h"
#include "campaigns/Module1.h"
#include "platform/Ftp.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Demarrage.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Erreurs.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "session/Transferts.h"

namespace {

// 234's answer: the list's path and the server's folder of lists.
constexpr int Octet_Chemin = 64;
// The path at 64 and the folder at 128 are both 30 bytes wide, so the path ends at byte 93 and the
// two never overlap. Demande_Liste asks for 128 + 30 = 158 bytes of data, which covers both fields
// with one check.
constexpr int Octet_Dossier = 128;
constexpr int Largeur_Chemin = 30;

// The working file of the list shown, and the one a download goes to until
// it proved to be a list file.
QString Fichier_Travail()
{
    return Session().Path_Temp + QStringLiteral("/fichier.tmp");
}
QString Fichier_Recu()
{
    // It lies in the same folder as the working file, so Lit_Liste can turn one into the other by
    // a plain rename.
    return Session().Path_Temp + QStringLiteral("/fichier.recu");
}

} // namespace

// Builds the widgets, their layouts and their connections, but no captions except the "..." of the
// picker: Form_Load has them set by Met_Legendes and then puts the screen in its empty state with
// Vide_Liste.
VEREList::VEREList()
{
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Text1 = new QLineEdit(this);
    Text1->setMaxLength(Largeur_Nom_Campagne);
    SSCommand1 = new QToolButton(this);
    SSCommand1->setText(QStringLiteral("..."));
    SSPanel1 = new QFrame(this);
    Label3 = new QLabel(SSPanel1);
    MaskEdBox1 = new QLineEdit(SSPanel1);
    MaskEdBox1->setMaxLength(Largeur_Libelle_Liste);
    // Half the width of 34 W's: if a W takes 12 pixels, 34 * 12 / 2 = 204 pixels.
    MaskEdBox1->setMinimumWidth(fontMetrics().horizontalAdvance(QString(34, u'W')) / 2);
    auto* panneau = new QHBoxLayout(SSPanel1);
    panneau->setContentsMargins(0, 0, 0, 0);
    panneau->addWidget(Label3);
    panneau->addWidget(MaskEdBox1, 1);

    FGliste = new plat::VueGrille(Nb_Colonnes, this);
    plat::createButtons(SSCgest, this, this, &VEREList::SSCgest_Click);
    SSCimport = new QPushButton(this);
    SSCexporter = new QPushButton(this);
    SSCsupprimer = new QPushButton(this);
    plat::createButtons(SSCval, this, this, &VEREList::SSCval_Click);
    plat::markCancel(SSCval[1]);

    auto* entete = new QGridLayout;
    entete->addWidget(Label1, 0, 0);
    entete->addWidget(Text1, 0, 1);
    entete->addWidget(SSCommand1, 0, 2);
    entete->addWidget(SSPanel1, 1, 0, 1, 4);
    // Column 3 holds no button of its own and takes the spare width, which pushes the file buttons
    // in column 4 to the right edge.
    entete->setColumnStretch(3, 1);
    auto* fichiers = new QHBoxLayout;
    fichiers->addWidget(SSCimport);
    fichiers->addWidget(SSCexporter);
    fichiers->addWidget(SSCsupprimer);
    entete->addLayout(fichiers, 0, 4);
    auto* gestion = new QHBoxLayout;
    for (QPushButton* b : SSCgest)
        gestion->addWidget(b);
    gestion->addStretch(1);
    auto* bas = new QHBoxLayout;
    bas->addStretch(1);
    for (QPushButton* b : SSCval)
        bas->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addLayout(entete);
    page->addWidget(Label2);
    page->addWidget(FGliste, 1);
    page->addLayout(gestion);
    page->addLayout(bas);

    connect(SSCommand1, &QToolButton::clicked, this, &VEREList::SSCommand1_Click);
    connect(SSCimport, &QPushButton::clicked, this, &VEREList::Importe_Liste);
    connect(SSCexporter, &QPushButton::clicked, this, &VEREList::Exporte_Liste);
    connect(SSCsupprimer, &QPushButton::clicked, this, &VEREList::SSCsupprimer_Click);
    connect(FGliste, &plat::VueGrille::rowDoubleClicked, this, &VEREList::FGliste_DblClick);
    connect(FGliste, &plat::VueGrille::keyPressed, this, &VEREList::FGliste_KeyPress);
    Text1->installEventFilter(this);
    MaskEdBox1->installEventFilter(this);
}

VEREList::~VEREList() = default;

void VEREList::Form_Load()
{
    loadPrelude();
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    // The letter Ferme puts after FCT_LIST when it goes back to the descriptor editor; "A" is what
    // it sends if nothing has changed it since loading.
    Code_Sortie = QStringLiteral("A");
    // Zero means that no descriptor's call has been handled yet: Form_Activate reads Tag only in
    // that state.
    Appel_Desc = 0;
    Charge_Noms_Campagne();

    for (int c = 0; c <= 4; ++c)
        FGliste->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    // Widths in units of the first column as the grid is created: five
    // digits of the grid's font.
    FGliste->setColumnWidth(0,
                            FGliste->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 4);
    // The unit must be read before column 0 is widened to four of it. With w = 40 the columns get
    // 160, 232, 120, 200, 96, 200 and 200 pixels, 1208 in all.
    const int w = FGliste->ColWidth(0);
    FGliste->setColWidth(0, 4 * w);
    FGliste->setColWidth(1, static_cast<int>(std::lround(5.8 * w)));
    FGliste->setColWidth(2, 3 * w);
    FGliste->setColWidth(3, 5 * w);
    FGliste->setColWidth(4, static_cast<int>(std::lround(2.4 * w)));
    FGliste->setColWidth(5, 5 * w);
    FGliste->setColWidth(6, 5 * w);
    // A zero width keeps the type code in the grid without showing it, and adds nothing to the sum
    // below.
    FGliste->setColWidth(Col_Code_Type, 0);
    int largeur = 0;
    for (int c = 0; c < Nb_Colonnes; ++c)
        largeur += FGliste->columnWidth(c);
    FGliste->setMinimumWidth(plat::Largeur_Sur_Ecran(this, largeur + 24, 40));
    // About fifteen destinations in sight.
    FGliste->setMinimumHeight(FGliste->verticalHeader()->defaultSectionSize() * 16);
    Met_Legendes();
    Vide_Liste();
    plat::setHourglass(false);
}

void VEREList::Met_Legendes()
{
    setWindowTitle(Lit_Texte("VEREList", "titre", "Gestion des listes d'appel"));
    Label1->setText(Lit_Texte("VEREDesc", "nom", "Nom"));
    Label3->setText(Lit_Texte("VEREDesc", "lib303", "Libellé"));
    Label2->setText(Lit_Texte("VEREList", "lib001", "Paramètres des numéros d'appel"));
    // The number's header is read from the list's own section.
    FGliste->setTextMatrix(0, 0, Lit_Texte("VEREList", "lib002", "Numéro"));
    // The headers are in row 0, which Vide_Liste leaves in place when it cuts the grid, so they
    // are set once and outlive each change of list.
    FGliste->setTextMatrix(0, 1, Lit_Texte("VEREList", "lib003", "Libellé"));
    FGliste->setTextMatrix(0, 2, Lit_Texte("VEREList", "lib004", "Type"));
    FGliste->setTextMatrix(0, 3, Lit_Texte("VEREList", "lib005", "Application"));
    FGliste->setTextMatrix(0, 4, Lit_Texte("VEREList", "lib006", "Information"));
    FGliste->setTextMatrix(0, 5, Lit_Texte("VEREList", "lib015", "Référence 1"));
    FGliste->setTextMatrix(0, 6, Lit_Texte("VEREList", "lib016", "Rérérence 2"));
    SSCgest[0]->setText(Lit_Texte("BOUTON", "Changer", "Modifier"));
    SSCgest[1]->setText(Lit_Texte("BOUTON", "Ajouter", "Ajouter"));
    SSCgest[2]->setText(Lit_Texte("BOUTON", "Supprimer", "Supprimer"));
    SSCimport->setText(Lit_Texte("BOUTON", "importer", "&Importer"));
    SSCexporter->setText(Lit_Texte("BOUTON", "exporter", "E&xporter"));
    SSCsupprimer->setText(Lit_Texte("BOUTON", "Supprimer", "&Supprimer"));
    SSCval[0]->setText(Lit_Texte("BOUTON", "ok", "&Ok"));
    SSCval[1]->setText(Lit_Texte("BOUTON", "Annuler", "&Annuler"));
    SSCval[2]->setText(Lit_Texte("BOUTON", "Appliquer", "A&ppliquer"));
}

void VEREList::Montre_Nom(const QString& nom)
{
    // The name field compares what it holds on leaving with what it held
    // on entering: a name the screen puts there counts as held on entering,
    // so that leaving the field opens nothing more.
    Text1->setText(nom);
    Session().Texte_Avant_Saisie = nom;
}

void VEREList::Active_Liste(bool active)
{
    // Only what needs an open list is switched here. Import stays usable, being one way to get a
    // list, and so do the grid and its row buttons, which is how destinations can be typed with no
    // list open.
    SSPanel1->setEnabled(active);
    SSCexporter->setEnabled(active);
    SSCsupprimer->setEnabled(active);
}

// ---- The list file ---------------------------------------------------------------

void VEREList::Vide_Liste()
{
    Montre_Nom(QString());
    MaskEdBox1->clear();
    FGliste->setRedraw(false);
    // Cutting to the header row first drops the old destinations; going straight to two rows would
    // keep the first of them in row 1. The second call then adds a blank entry row.
    FGliste->setRows(1);
    FGliste->setRows(2);
    FGliste->setRedraw(true);
    FGliste->setRow(1);
    // The rows are gone before the records are, because rows added by Lit_Liste are made from lus_
    // by their index. Of these, lignes_ and reste_ are what Sauve_Liste writes.
    lus_.clear();
    lignes_.clear();
    noms_.clear();
    reste_.clear();
    // Chemin_Liste and Fich_Local keep their old values here; it is present_ being false that
    // stops Sauve_Liste from writing to them.
    present_ = false;
    Active_Liste(false);
    Selectionne_Texte(Text1);
}

// True means that the server answered in full, not that the list exists: the caller tells that
// from Val_Retour. The answer stays in the session's exchange block, so the caller must take what
// it needs from there before another request is made.
bool VEREList::Demande_Liste(const QString& nom)
{
    const Issue issue = Requete_Code(Req_Lect_Liste, 0, Refus::Silencieux, [&nom](Bloc_Entete& e) {
        conv_string_byte(nom, Largeur_Nom_Campagne, e.Nom_Requete);
    });
    if (issue == Issue::Lien_Perdu)
        return false;
    const Bloc_Echange& bloc = Session().Bloc;
    if (issue != Issue::Acceptee) {
        // The link was busy with another request: nothing was asked.
        if (bloc.Entete.Statut != Statut_Ok)
            Affiche_Erreur(bloc.Entete);
        return false;
    }
    if (!Donnees_Completes(Octet_Dossier + Largeur_Chemin))
        return false;
    Rep_Listes = Texte_Affiche(bloc.Data + Octet_Dossier, Largeur_Chemin).trimmed();
    return true;
}

// Each turn of the loop asks the server about one name, then reads the list, creates it or imports
// it. Only an import that went through starts another turn, under the name it gave. `nom` comes
// back changed to the name in force; 0 means that a list is open, anything else that none was
// opened by this call.
int16_t VEREList::Ouvre_Liste(QString& nom)
{
    QString n = nom.trimmed();
    // A name that would not stay in the lists' folder is refused before
    // anything is sent.
    if (n.isEmpty() || !Verifie_Nom_Fichier(n, windowTitle()))
        return 1;
    for (;;) {
        if (!Demande_Liste(n))
            return 1;
        const Bloc_Echange& bloc = Session().Bloc;
        const QString echo = conv_byte_string(bloc.Entete.Nom_Requete, Largeur_Nom_Campagne);
        // The server's form of the name replaces the typed one from here on; an empty echo leaves
        // the typed one.
        if (!echo.isEmpty())
            n = echo;
        // A copy is taken because the block is shared: the lookups made while the list is read can
        // overwrite the answer.
        const QString chemin = Texte_Affiche(bloc.Data + Octet_Chemin, Largeur_Chemin).trimmed();
        if (bloc.Entete.Val_Retour == 0) {
            // Destinations typed with no list open go only when the
            // operator says so.
            if (!present_ && !lignes_.empty() &&
                plat::messageBox(Lit_Texte("VEREList", "saisis",
                                           "Les destinataires saisis sans liste ouverte seront "
                                           "abandonnés. Ouvrir la liste %1 ?")
                                     .arg(n),
                                 plat::Icon::Question, plat::Buttons::YesNo, windowTitle(),
                                 plat::Answer::No) != plat::Answer::Yes)
                return 1;
            const int16_t lu = Lit_Liste(n, chemin);
            if (lu == 0)
                nom = n;
            return lu;
        }

        // The server has no file for it.
        FAAPcred& d = plat::formInstance<FAAPcred>()();
        // Tag carries the question in and the answer out: the dialog gets LIST and the name, and
        // leaves its reply in the same place. The reply is copied before Unload, after which `d`
        // must not be used.
        d.Tag = QStringLiteral("LIST") + n;
        d.Show(true);
        const QString reponse = d.Tag;
        plat::formInstance<FAAPcred>().Unload();
        if (reponse == QLatin1String("CREER")) {
            if (chemin.isEmpty() || !Dossier_Travail_Pret()) {
                plat::beep();
                return 1;
            }
            // The new list takes the destinations typed with no list open.
            if (present_ || lignes_.empty())
                Vide_Liste();
            // These lines must follow Vide_Liste, which empties the name, clears present_ and
            // disables the list's controls.
            Montre_Nom(n);
            // Nothing is written or sent at this point. The new list exists on the server only
            // once Sauve_Liste has written Fich_Local and sent it to this path.
            Chemin_Liste = chemin;
            Fich_Local = Fichier_Travail();
            present_ = true;
            Active_Liste(true);
            Deplace_Focus(MaskEdBox1);
            nom = n;
            return 0;
        }
        if (reponse != QLatin1String("IMPOR"))
            return 1;
        const QString fichier = Choisit_Fichier_Import(n);
        if (fichier.isEmpty() || !QFileInfo(fichier).isFile())
            return 1;
        const std::optional<QString> importe = Envoie_Import(fichier);
        if (!importe)
            return 1;
        // The imported list is not shown from the local file: the next turn asks the server for it
        // and downloads it like any other list.
        n = *importe;
        nom = n;
    }
}

int16_t VEREList::Lit_Liste(const QString& nom, const QString& chemin)
{
    if (chemin.isEmpty() || !Dossier_Travail_Pret())
        return 1;
    // The download goes beside the working file: the list shown keeps its
    // own until this one proved whole.
    const QString recu = Fichier_Recu();
    plat::setHourglass(true);
    const bool recue = Ftp_Get(chemin, recu);
    plat::setHourglass(false);
    if (!recue) {
        // A failure to connect gets no message here; other failures are told with the path that
        // was asked for.
        if (Ftp().errorNumber() != plat::Ftp::ErrorConnect)
            plat::messageBox(Message_Trace_Absente(chemin, Ftp()), plat::Icon::Exclamation,
                             plat::Buttons::Ok, QStringLiteral("Erreur FTP"));
        return 1;
    }
    Entete_Liste2 entete{};
    const Refus_Campagne refus = Lit_Entete_Liste2(recu, entete);
    if (refus != Refus_Campagne::Aucun) {
        QFile::remove(recu);
        plat::beep();
        plat::messageBox(Message_Refus_Campagne(refus, chemin), plat::Icon::Exclamation,
                         plat::Buttons::Ok, windowTitle());
        return 1;
    }
    const QString travail = Fichier_Travail();
    // QFile::rename does not replace an existing file, so the old working file has to go first.
    QFile::remove(travail);
    if (!QFile::rename(recu, travail)) {
        plat::messageBox(Message_Refus_Campagne(Refus_Campagne::Lecture, travail),
                         plat::Icon::Exclamation, plat::Buttons::Ok, windowTitle());
        return 1;
    }

    plat::setHourglass(true);
    const auto total = static_cast<qint64>(entete.Nb_Enregistrements);
    // One read of the whole file (the header check matched its size to its
    // count): the first records go to the grid, the destinations past it
    // stay as they are, to be written back.
    std::vector<Liste2> lus(static_cast<size_t>(total));
    // An empty list is not read at all, and a negative result counts as no record, so n can be
    // used as a size below.
    const int n =
        total > 0 ? std::max(AAPrd_Liste2(travail, lus.data(), static_cast<int>(total), 0), 0) : 0;
    const int montres = std::min(n, Max_Lignes);
    // Every application is looked up now, before the screen changes: a row
    // is made only when it is first drawn or read, and that asks the server
    // nothing.
    QHash<int32_t, std::pair<QString, QString>> noms =
        Noms_Applications(std::span<const Liste2>(lus.data(), static_cast<size_t>(montres)));
    // Vide_Liste clears the very members filled below, which is why the new records and names wait
    // in local variables until it has run.
    Vide_Liste();
    Active_Liste(true);
    Montre_Nom(nom);
    MaskEdBox1->setText(conv_byte_string(entete.Libelle, Largeur_Libelle_Liste));
    Chemin_Liste = chemin;
    Fich_Local = travail;
    // The tail is taken before the resize cuts it off. With ten records more than Max_Lignes,
    // those ten go to reste_ and lus_ keeps Max_Lignes. Stopping at n leaves out records that were
    // not read.
    reste_.assign(lus.begin() + montres, lus.begin() + n);
    lus.resize(static_cast<size_t>(montres));
    lus_ = std::move(lus);
    lignes_ = lus_;
    noms_ = std::move(noms);
    FGliste->setRedraw(false);
    // The function runs when a row is first needed, so lus_ and noms_ must be in place before and
    // lus_ must keep its order afterwards. Vide_Liste left two rows, so the rows go in at 2 - 1 =
    // 1, ahead of the blank entry row.
    FGliste->AddItemsDifferes(
        montres, [this](int k) { return Texte_Ligne(lus_[static_cast<size_t>(k)]); },
        FGliste->Rows() - 1);
    FGliste->setRedraw(true);
    FGliste->setRow(1);
    present_ = true;
    plat::setHourglass(false);
    if (!reste_.empty()) {
        plat::messageBox(
            Lit_Texte("VEREList", "limite",
                      "La liste %1 compte %2 destinataires : les %3 premiers sont affichés, les "
                      "autres sont gardés et enregistrés après eux.")
                .arg(nom)
                .arg(total)
                .arg(Max_Lignes),
            plat::Icon::Information, plat::Buttons::Ok, windowTitle());
    }
    return 0;
}

QHash<int32_t, std::pair<QString, QString>> VEREList::Noms_Applications(std::span<const Liste2> lus)
{
    QHash<int32_t, std::pair<QString, QString>> noms;
    Etat_Module1& m = Module1();
    for (const Liste2& r : lus) {
        // One lookup per distinct application: codes 7, -1, 7, 12 make two, since -1 stands for no
        // application.
        if (r.Application == -1 || noms.contains(r.Application))
            continue;
        int32_t reference = -1;
        Rech_Objet_Campagne(2, reference, r.Application);
        // The lookup leaves its result in the shared Module1 state, so both texts are stored
        // before the next turn replaces them.
        noms.insert(r.Application, {m.Num_Objet.texte(), m.Nom_Objet.texte()});
    }
    return noms;
}

QString VEREList::Texte_Ligne(const Liste2& r) const
{
    // A code missing from noms_ gives two empty texts, as -1 does.
    const std::pair<QString, QString> noms =
        r.Application == -1 ? std::pair<QString, QString>() : noms_.value(r.Application);
    return AAPconv_Liste_List2(r, noms.first, noms.second, Module1().Types_Liste);
}

int16_t VEREList::Sauve_Liste(const QString& nom)
{
    // Without a usable name there is nothing to save and 0 is returned, as for a success. The name
    // serves only for this test: the file goes to Chemin_Liste.
    if (nom.isEmpty() || nom.front() == u' ')
        return 0;
    if (!present_ || Chemin_Liste.isEmpty() || Fich_Local.isEmpty())
        return 1;
    const QString libelle = MaskEdBox1->text().left(Largeur_Libelle_Liste);
    // The label is checked again, whatever saves the list (a button, or the
    // question on closing): one the server cannot store is not written.
    if (!Texte_Enregistrable(libelle, windowTitle()))
        return 1;
    plat::setHourglass(true);
    // The file is written anew: destination rows only (never the entry
    // row), then the destinations kept past the grid.
    QFile::remove(Fich_Local);
    // Joined in a copy, so that lignes_ still matches the grid after saving.
    std::vector<Liste2> ecrits = lignes_;
    ecrits.insert(ecrits.end(), reste_.begin(), reste_.end());
    const auto total = static_cast<int>(ecrits.size());
    const Refus_Campagne refus = AAPwr_Liste2(Fich_Local, ecrits.data(), total, 0, libelle);
    if (refus != Refus_Campagne::Aucun) {
        plat::setHourglass(false);
        plat::messageBox(Message_Refus_Campagne(refus, Fich_Local), plat::Icon::Exclamation,
                         plat::Buttons::Ok, windowTitle());
        return 1;
    }
    // If sending fails, the records in memory are untouched, and the save can be tried again.
    const bool envoyee = Ftp_Put(Fich_Local, Chemin_Liste);
    plat::setHourglass(false);
    if (!envoyee) {
        plat::messageBox(Lit_Texte("VEREList", "envoi",
                                   "La liste %1 n'a pas pu être envoyée au serveur ; elle reste "
                                   "affichée.")
                                 .arg(Chemin_Liste) +
                             u'\n' + Raison_Ftp(Ftp()),
                         plat::Icon::Exclamation, plat::Buttons::Ok, QStringLiteral("Erreur FTP"));
        return 1;
    }
    return 0;
}

// ---- Opening and closing ------------------------------------------------------------

void VEREList::Form_Activate()
{
    if (Tag.left(8) != QLatin1String("FCT_DESC") || Appel_Desc != 0)
        return;
    // Set before the list is opened, so that coming back from a dialog shown meanwhile does not
    // open it a second time. It stays 1 even if opening fails, and Ferme then still returns to the
    // descriptor editor.
    Appel_Desc = 1;
    const QString avant = Text1->text();
    // The name follows the eight characters of the marker: FCT_DESCCLIENTS gives CLIENTS.
    const QString nom = Tag.mid(8, Largeur_Nom_Campagne).trimmed();
    Montre_Nom(nom);
    QString ouvert = nom;
    if (Ouvre_Liste(ouvert) != 0)
        Montre_Nom(avant);
}

void VEREList::Form_QueryUnload(bool& /*cancel*/)
{
    // `cancel` is left as it came: closing is not refused here, it only chooses the next screen.
    Ferme();
}

void VEREList::Ferme()
{
    if (Appel_Desc == 1) {
        if (plat::Form* desc = Charge_Ecran(QStringLiteral("VEREDesc"))) {
            const QString debut = QStringLiteral("FCT_LIST") + Code_Sortie + Text1->text();
            // The label must start at position 22. FCT_LIST, the exit letter A and CLIENTS make 16
            // characters, so six blanks are added; a longer beginning is cut to 22 for the same
            // reason.
            desc->Tag = debut.leftJustified(22, u' ', true) + MaskEdBox1->text();
            desc->Show(false);
            return;
        }
    }
    // Reached when no descriptor called this screen, and also when the descriptor editor could not
    // be loaded.
    Montre_Ecran(QStringLiteral("VEREMenu"));
}
