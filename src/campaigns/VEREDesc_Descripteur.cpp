// The descriptor editor's record: reading a descriptor by name (with the
// creation or import of a missing one), showing it, writing it, emptying
// the screen, and the import and export of descriptor files.

#include <algorithm>

#include <QFile>
#include <QFileInfo>

#include "campaigns/Champs_Desc.h"
#include "campaigns/FAAPcred.h"
#include "campaigns/FaaLstDs.h"
#include "campaigns/Module1.h"
#include "campaigns/VEREDesc.h"
#include "platform/Fichiers.h"
#include "platform/Ftp.h"
#include "platform/Interaction.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Enregistrement.h"
#include "session/Erreurs.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "session/Transferts.h"

namespace {

// The server has no file of that name.
constexpr uint32_t Fichier_Absent = 0xFFFF;
// The FAX marker and the label in the answer's data area.
constexpr int Octet_Fax = 45;
constexpr int Octet_Libelle = 90;

QString Dossier_Descr()
{
    return QStringLiteral("/DESCR/");
}

// The name of a request or answer header.
QString Nom_Entete(const Bloc_Entete& e)
{
    return conv_byte_string(e.Nom_Requete, Largeur_Nom_Campagne);
}

// Request 221 for `nom`, its refusal left to the caller.
Issue Demande_Descripteur(const QString& nom)
{
    // Both callers treat a missing file as a normal answer, so the refusal is not shown here. They
    // must read Statut and code_err in the session block before another request overwrites them.
    return Requete_Code(Req_Lect_Desc, 0, Refus::Silencieux, [&nom](Bloc_Entete& e) {
        conv_string_t7300(nom, Largeur_Nom_Campagne, e.Nom_Requete);
    });
}

QString Filtre_Fdc()
{
    QString filtre = Lit_Texte("VEREDesc", "ficfdc", "Descripteurs de campagne (*.fdc)");
    // A translated text may lack the pattern in parentheses. It is added then, so that the dialog
    // still filters on *.fdc.
    if (!filtre.contains(u'('))
        filtre += QStringLiteral(" (*.fdc)");
    return filtre;
}

// The name a local descriptor file takes on the server.
QString Nom_Descripteur_Import(const QString& chemin)
{
    // At most 13 characters; a longer name keeps its extension.
    QString nom = QFileInfo(chemin).fileName();
    const QLatin1String fdc(".fdc");
    // With a width of 13, "campagne_printemps.fdc" (22 characters) becomes its first 9 characters
    // plus the last 4, "campagne_.fdc". Two long names with the same beginning can thus give the
    // same server name, which Remplacement_Accepte catches before the upload.
    if (nom.size() > Largeur_Nom_Campagne)
        nom = nom.endsWith(fdc, Qt::CaseInsensitive)
                  ? nom.left(Largeur_Nom_Campagne - fdc.size()) + nom.right(fdc.size())
                  : nom.left(Largeur_Nom_Campagne);
    return Nom_Fichier_Serveur(nom);
}

} // namespace

// Only the widgets and the list count are reset. The record, present_, nom_lu_ and the name in
// Text1 are left alone, so a caller that no longer shows a descriptor has to reset present_ and
// nom_lu_ itself, as Lire_Descripteur does for a FAX one.
void VEREDesc::Effacer_Descripteur()
{
    MaskEdBox[14]->clear();
    for (int n = 1; n < Nb_Champs; ++n)
        Montre_Champ(n, QString());
    Combo1->setCurrentIndex(-1);
    // When the index is already -1, setting it again changes nothing and typed text would stay, so
    // the text is emptied separately.
    Combo1->setEditText(QString());
    Label[35]->clear();
    Label[36]->clear();
    Label[37]->clear();
    for (QCheckBox* c : prn)
        c->setChecked(false);
    for (QCheckBox* c : rep)
        c->setChecked(false);
    Vide_Grille();
    Nb_Listes_Desc = 0;
    for (QFrame* f : fraTab)
        f->setEnabled(false);
    SSCexporter->setEnabled(false);
    SSCsupprimer->setEnabled(false);
}

// The name is taken by value because the loop rewrites it: with the server's echo, or with a
// model's name. Each return of 1 comes before the record is replaced, so the former descriptor
// stays usable.
int16_t VEREDesc::Lire_Descripteur(QString nom)
{
    nom = nom.trimmed();
    // A name that would not stay in the descriptors' folder is refused
    // before anything is sent.
    if (nom.isEmpty() || !Verifie_Nom_Fichier(nom, windowTitle()))
        return 1;
    // Once the operator chose to create the descriptor, the name field
    // keeps the new name while the model is read.
    bool creation = false;
    // Each turn asks for one name. A second turn follows only when the operator chose a model to
    // create from, or when a local file was just uploaded under the missing name and can now be
    // read back.
    for (;;) {
        const Issue issue = Demande_Descripteur(nom);
        if (issue == Issue::Lien_Perdu)
            return 1;
        // This is the session's shared block, not a copy: the next request overwrites it, so what
        // is needed from the answer must be taken out within the turn.
        const Bloc_Echange& bloc = Session().Bloc;
        const QString echo = Nom_Entete(bloc.Entete);
        if (!echo.isEmpty())
            nom = echo;
        // The same name again keeps the field as it is (its selection).
        if (!creation && Text1->text() != nom)
            Text1->setText(nom);
        if (issue != Issue::Acceptee) {
            // The link was busy with another request: nothing was asked.
            if (bloc.Entete.Statut == Statut_Ok)
                return 1;
            // The cast brings the code to 16 bits before the comparison, so a code held as -1 also
            // matches 0xFFFF. Other codes are real errors and end the read.
            if (static_cast<uint16_t>(bloc.Entete.code_err) != Fichier_Absent) {
                Affiche_Erreur(bloc.Entete);
                return 1;
            }
            // The dialog receives the missing name and gives back its answer through the same Tag,
            // which is why the answer is copied before Unload.
            FAAPcred& d = plat::formInstance<FAAPcred>()();
            d.Tag = QStringLiteral("DESC") + nom;
            d.Show(true);
            const QString reponse = d.Tag;
            plat::formInstance<FAAPcred>().Unload();
            // The default model cannot be created from itself: if it is the missing one, accepting
            // CREER would only ask for the same absent name again.
            if (reponse == QLatin1String("CREER") && nom != Nom_Modele) {
                creation = true;
                const QString modele = [] {
                    FaaLstDs& p = plat::formInstance<FaaLstDs>()();
                    p.Tag = QStringLiteral("DESR");
                    p.Show(true);
                    const QString choix = p.Tag;
                    plat::formInstance<FaaLstDs>().Unload();
                    return choix;
                }();
                // Without a choice the default model is read. Otherwise the name is the first 13
                // characters of the line picked, without its padding. Nothing is written to the
                // server here: the new descriptor exists there only once it is saved.
                nom = modele.isEmpty() ? Nom_Modele : modele.left(Largeur_Nom_Campagne).trimmed();
                continue;
            }
            if (reponse == QLatin1String("IMPOR")) {
                const QString chemin = Choisit_Fichier_Import(nom);
                // The dialog hands back the proposed name when nothing was
                // chosen; a chosen file comes with its whole path, whatever
                // its own name.
                if (chemin.isEmpty() || chemin == nom || !QFileInfo(chemin).isFile()) {
                    return 1;
                }
                // The file is parsed locally first, so that a file that is no descriptor never
                // reaches the server's folder.
                if (!Fichier_Importable(chemin) || !Envoie_Descripteur(chemin, nom))
                    return 1;
                continue;
            }
            return 1;
        }
        // The fixed offsets read below, 45 and 90, are meaningful only once the whole data area
        // has arrived.
        if (!Donnees_Completes(Taille_Donnees_Descr))
            return 1;
        // The descriptor shown next rewrites every field; the screen is
        // emptied only when none will be shown.
        if (static_cast<uint8_t>(bloc.Data[Octet_Fax]) == 1) {
            Effacer_Descripteur();
            present_ = false;
            nom_lu_.clear();
            Affiche_Refus_Fax();
            return 2;
        }
        // The answer is decoded into a copy, and the record is replaced only after the decoding
        // succeeded. Decoding straight into the record would leave it half changed on a refusal.
        Descr lu = *descr_;
        int nb = 0;
        const Refus_Campagne refus = AAPrd_Descr(bloc, lu, &nb);
        // Bytes that are no descriptor are told; what was shown stays.
        if (refus != Refus_Campagne::Aucun) {
            plat::beep();
            plat::messageBox(Message_Refus_Campagne(refus, nom), plat::Icon::Exclamation,
                             plat::Buttons::Ok, windowTitle());
            return 1;
        }
        // The label is taken from the raw answer because Affiche_Descripteur fills boxes 1 to 13
        // only.
        MaskEdBox[14]->setText(
            Texte_Affiche(bloc.Data + Octet_Libelle, Largeur_Libelle_Descr).trimmed());
        *descr_ = lu;
        // The server's count, within what the record holds.
        Nb_Listes_Desc = static_cast<int16_t>(std::clamp(bloc.Entete.Val_Retour, 0, 401));
        // The record has to be stored before this call, which reads it and not the answer.
        Affiche_Descripteur();
        present_ = true;
        // After a creation the local name is the model's, while Text1 still holds the new one. The
        // field is therefore the right source for the name.
        nom_lu_ = Text1->text();
        return 0;
    }
}

void VEREDesc::Affiche_Descripteur()
{
    for (QFrame* f : fraTab)
        f->setEnabled(true);
    SSCexporter->setEnabled(true);
    // The default model is never offered for deletion. The test relies on Text1, so the name must
    // be in the field before this method runs.
    SSCsupprimer->setEnabled(Text1->text() != Nom_Modele);
    const Descr& d = *descr_;
    for (int n = 1; n <= 4; ++n)
        Montre_Champ(n, Texte_Champ_Desc(n, d));
    // Any Nature other than 0 is shown as index 1: a value of 2 gives index 1 and disables boxes 5
    // and 6.
    index_nature_ = d.Nature == 0 ? 0 : 1;
    MaskEdBox[5]->setEnabled(index_nature_ == 0);
    MaskEdBox[6]->setEnabled(index_nature_ == 0);
    Combo1->setCurrentIndex(index_nature_);

    // The lookups below leave their results in this shared state. Each number and name must be
    // copied to the screen before the next lookup replaces it.
    Etat_Module1& m = Module1();
    int32_t nature = index_nature_;
    Lit_Libelle_Information(d.Ident_Information, nature, Appli_Radio_Messagerie);
    Label[35]->setText(m.Nom_Objet.texte().trimmed());

    for (int n = 5; n <= 11; ++n)
        Montre_Champ(n, Texte_Champ_Desc(n, d));

    int32_t reference = -1;
    Rech_Objet_Campagne(2, reference, d.Appli_Appelee);
    Met_Texte(MaskEdBox[12], Texte_Application_Desc(d.Appli_Appelee, m.Num_Objet.texte()));
    Label[36]->setText(m.Nom_Objet.texte().trimmed());
    // Reset so that the second lookup starts from -1 like the first, whatever that one left in the
    // variable.
    reference = -1;
    Rech_Objet_Campagne(2, reference, d.Appli_Entrante);
    Met_Texte(MaskEdBox[13], Texte_Application_Desc(d.Appli_Entrante, m.Num_Objet.texte()));
    Label[37]->setText(m.Nom_Objet.texte().trimmed());

    // The rows do not follow the byte order: row 4 shows Impression[9] and row 5 shows
    // Impression[4]. Saving must use the same tables, or the flags would change places.
    for (size_t i = 0; i < prn.size(); ++i)
        prn[i]->setChecked(d.Impression[VEREDesc::Octet_Impression[i]] != 0);
    for (size_t i = 0; i < rep.size(); ++i)
        rep[i]->setChecked(d.Repetition[VEREDesc::Octet_Repetition[i]] != 0);
    Remplit_Grille();
}

int16_t VEREDesc::Ecrire_Descripteur(const QString& nom)
{
    if (nom.isEmpty() || nom.front() == u' ')
        return 0;
    Bloc_Echange& bloc = Session().Bloc;
    // The list count is in the header before the data are built, and is set again when the
    // request's header is filled.
    bloc.Entete.Index_Debut = Nb_Listes_Desc;
    const int longueur = AAPwr_Descr(*descr_, bloc);
    const int32_t nb = Nb_Listes_Desc;
    const Issue issue =
        Requete_Code(Req_Ecr_Desc, longueur, Refus::Silencieux, [&nom, nb](Bloc_Entete& e) {
            e.Index_Debut = nb;
            conv_string_t7300(nom, Largeur_Nom_Campagne, e.Nom_Requete);
        });
    if (issue == Issue::Lien_Perdu)
        return 1;
    if (issue == Issue::Refusee) {
        // Statut_Ok here means that the server reported no error, as when the link was busy, so
        // there is nothing to show. The result is still 2, so that the caller does not take the
        // descriptor as written.
        if (bloc.Entete.Statut != Statut_Ok)
            Affiche_Erreur_Campagne(bloc.Entete);
        return 2;
    }
    return 0;
}

// ---- Import and export -------------------------------------------------------------

QString VEREDesc::Choisit_Fichier_Import(const QString& propose)
{
    return plat::openFileDialog(this, Lit_Texte("VEREDesc", "importfdc", "Importer un descripteur"),
                                Filtre_Fdc(), propose);
}

bool VEREDesc::Fichier_Importable(const QString& chemin)
{
    QFile f(chemin);
    QByteArray octets;
    // One byte more than a descriptor is read, so a file that is too long can be told from one of
    // the exact size without loading all of it.
    if (f.open(QIODevice::ReadOnly))
        octets = f.read(Taille_Donnees_Descr + 1);
    // A scratch record: the check leaves the descriptor on screen untouched.
    Descr essai{};
    int nb = 0;
    const Refus_Campagne refus =
        !f.isOpen() ? Refus_Campagne::Absent : Lit_Descr(octets, essai, nb);
    if (refus == Refus_Campagne::Aucun)
        return true;
    plat::beep();
    plat::messageBox(Message_Refus_Campagne(refus, chemin), plat::Icon::Exclamation,
                     plat::Buttons::Ok, windowTitle());
    return false;
}

bool VEREDesc::Envoie_Descripteur(const QString& chemin, const QString& nom)
{
    plat::setHourglass(true);
    const bool envoye = Ftp_Put(chemin, Dossier_Descr() + nom);
    plat::setHourglass(false);
    if (envoye)
        return true;
    plat::messageBox(
        Lit_Texte("VEREDesc", "envoi", "Le fichier %1 n'a pas pu être envoyé au serveur.")
                .arg(chemin) +
            u'\n' + Raison_Ftp(Ftp()),
        plat::Icon::Exclamation, plat::Buttons::Ok, QStringLiteral("Erreur FTP"));
    return false;
}

// The existence test is a plain read of the descriptor. It replaces the content of the session
// block, but neither the record nor the screen.
bool VEREDesc::Remplacement_Accepte(const QString& nom)
{
    const Issue issue = Demande_Descripteur(nom);
    if (issue == Issue::Lien_Perdu)
        return false;
    const Bloc_Entete& e = Session().Bloc.Entete;
    if (issue == Issue::Refusee) {
        if (e.Statut == Statut_Ok)
            return false;
        // A missing file is the favourable case here: nothing would be overwritten, so no question
        // is asked.
        if (static_cast<uint16_t>(e.code_err) == Fichier_Absent)
            return true;
        Affiche_Erreur(e);
        return false;
    }
    // No is the default answer, so a hasty Enter does not replace the server's descriptor.
    return plat::messageBox(
               Lit_Texte("VEREDesc", "remplace", "Le descripteur %1 existe déjà. Le remplacer ?")
                   .arg(nom),
               plat::Icon::Question, plat::Buttons::YesNo, windowTitle(),
               plat::Answer::No) == plat::Answer::Yes;
}

void VEREDesc::Importe_Descripteur()
{
    const QString chemin = Choisit_Fichier_Import(QStringLiteral("*.fdc"));
    if (chemin.isEmpty())
        return;
    // The proposed "*.fdc" handed back unchanged is not a file and stops here.
    if (!QFileInfo(chemin).isFile()) {
        plat::beep();
        return;
    }
    const QString nom = Nom_Descripteur_Import(chemin);
    // The order matters: the local check spares the server a useless question, and the operator's
    // consent comes before the upload that overwrites.
    if (!Fichier_Importable(chemin) || !Remplacement_Accepte(nom) ||
        !Envoie_Descripteur(chemin, nom))
        return;
    Text1->setText(nom);
    // Reading the file back shows what the server now holds, through the same checks as any other
    // descriptor.
    Lire_Descripteur(nom);
}

// The export copies the server's file of the name in Text1, not the record in memory: changes not
// yet applied are absent from the exported file.
void VEREDesc::Exporte_Descripteur()
{
    const QString nom = Text1->text();
    if (nom.isEmpty())
        return;
    const QString chemin =
        plat::saveFileDialog(this, Lit_Texte("VEREDesc", "importfdc", "Exporter un descripteur"),
                             Filtre_Fdc(), nom, QStringLiteral("fdc"));
    if (chemin.isEmpty())
        return;
    const QString distant = Dossier_Descr() + nom;
    plat::setHourglass(true);
    const bool recu = Ftp_Get(distant, chemin);
    plat::setHourglass(false);
    // A failed connection brings no message from this method; the other transfer failures do.
    if (!recu && Ftp().failure() != plat::Ftp::Failure::Connect)
        plat::messageBox(Message_Trace_Absente(distant, Ftp()), plat::Icon::Exclamation,
                         plat::Buttons::Ok, QStringLiteral("Erreur FTP"));
}
