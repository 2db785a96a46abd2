// The call-list editor's handlers: the name and label fields, the list
// picker, the export and import of list files, the destination edits, the
// deletion of the list and the OK, Cancel and Apply buttons.

#include <QEvent>
#include <QFileInfo>

#include "campaigns/FAAPsupp.h"
#include "campaigns/FaaLstDs.h"
#include "campaigns/Module1.h"
#include "campaigns/VEREList.h"
#include "campaigns/VEREMlst.h"
#include "platform/Fichiers.h"
#include "platform/Ftp.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Enregistrement.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "session/Transferts.h"

namespace {

QString Titre_Import()
{
    return Lit_Texte("VEREList", "importlst", "Importer une liste");
}

// The name a local file takes as a list: after the last "/", cut to 13
// characters, ending in ".lst" (its last 4 characters replaced otherwise),
// each character a server name cannot hold made "_". Empty when it is too
// short for that.
QString Nom_Liste_Import(const QString& chemin)
{
    // Without a "/", lastIndexOf gives -1 and the whole text is taken. The cut comes before the
    // ending is forced, so "clients_paris.csv" becomes "clients_paris", then "clients_p.lst",
    // still 13 characters long.
    QString nom = chemin.mid(chemin.lastIndexOf(u'/') + 1).left(Largeur_Nom_Campagne);
    if (nom.size() < 4)
        return {};
    // The comparison is case-sensitive: "A.LST" also goes through the replacement and becomes
    // "A.lst".
    if (!nom.endsWith(QLatin1String(".lst")))
        nom = nom.left(nom.size() - 4) + QStringLiteral(".lst");
    return Nom_Fichier_Serveur(nom);
}

} // namespace

// ---- Fields --------------------------------------------------------------------------

bool VEREList::eventFilter(QObject* objet, QEvent* e)
{
    if (auto* champ = qobject_cast<QLineEdit*>(objet)) {
        if (Aiguille_Champ(*this, champ, e))
            return true;
    }
    return plat::Form::eventFilter(objet, e);
}

// Keeps the field's text as it was before typing. Champ_LostFocus compares the name with it, and
// puts it back when the new name does not open.
void VEREList::Champ_GotFocus(QWidget* champ)
{
    auto* ligne = qobject_cast<QLineEdit*>(champ);
    if (!ligne)
        return;
    Selectionne_Texte(ligne);
    if (ligne == Text1 || ligne == MaskEdBox1)
        Session().Texte_Avant_Saisie = ligne->text();
}

void VEREList::Champ_Entree(QWidget* champ)
{
    Q_UNUSED(champ);
    focusNextChild();
}

// Leaving the name field with another name opens that list. An unchanged name does nothing, so
// tabbing through the field does not reopen the list over the edits in the grid.
void VEREList::Champ_LostFocus(QWidget* champ)
{
    if (champ == MaskEdBox1) {
        // The server keeps the label in its code page.
        Quitte_Texte_Enregistrable(MaskEdBox1, windowTitle());
        return;
    }
    if (champ != Text1)
        return;
    // A copy, taken before Ouvre_Liste: the session's text is shared with the fields of other
    // dialogs, which write it when they get the focus.
    const QString avant = Session().Texte_Avant_Saisie;
    if (Text1->text() == avant)
        return;
    // The field takes a list's whole name (13 characters): a list name is
    // never cut to another one.
    QString nom = Text1->text();
    // Ouvre_Liste may change `nom` to the imported list's name. On failure the former list is
    // still the open one, so its name returns to the field and the focus with it.
    if (Ouvre_Liste(nom) != 0) {
        Montre_Nom(avant);
        plat::refuseEntry();
        plat::beep();
        Deplace_Focus(Text1);
    }
}

// `nom` comes by value because Ouvre_Liste may rewrite it. Here the old name is read from the
// field itself, before Montre_Nom covers it; Champ_LostFocus cannot do so, its field already
// holding the new name.
void VEREList::Ouvre_Depuis(QString nom)
{
    const QString avant = Text1->text();
    Montre_Nom(nom);
    if (Ouvre_Liste(nom) != 0)
        Montre_Nom(avant);
}

// ---- Picker, export, import ------------------------------------------------------------

void VEREList::SSCommand1_Click()
{
    FaaLstDs& p = plat::formInstance<FaaLstDs>()();
    p.Tag = QStringLiteral("LIST");
    p.Show(true);
    // The choice is copied out before Unload, since `p` refers to the instance being unloaded.
    const QString choix = p.Tag;
    plat::formInstance<FaaLstDs>().Unload();
    if (!choix.isEmpty())
        Ouvre_Depuis(choix.left(Largeur_Nom_Campagne).trimmed());
}

void VEREList::Exporte_Liste()
{
    const QString nom = Text1->text();
    if (nom.isEmpty())
        return;
    // The export fetches the server's file, so it needs an open list whose server path is known.
    if (!present_ || Chemin_Liste.isEmpty()) {
        plat::beep();
        return;
    }
    const QString filtre = Lit_Texte("VEREDesc", "ficlst", "Listes de numéros d'appel (*.lst)");
    const QString chemin =
        plat::saveFileDialog(this, Lit_Texte("VEREDesc", "importlst", "Exporter une liste"), filtre,
                             nom, QStringLiteral("lst"));
    if (chemin.isEmpty()) {
        plat::beep();
        return;
    }
    // The server's file as it stands: what the grid shows unsaved is not
    // in it.
    plat::setHourglass(true);
    const bool recu = Ftp_Get(Chemin_Liste, chemin);
    plat::setHourglass(false);
    // A failure to connect shows no message from here; any other FTP error is told with the server
    // path.
    if (!recu && Ftp().errorNumber() != plat::Ftp::ErrorConnect)
        plat::messageBox(Message_Trace_Absente(Chemin_Liste, Ftp()), plat::Icon::Exclamation,
                         plat::Buttons::Ok, QStringLiteral("Erreur FTP"));
}

QString VEREList::Choisit_Fichier_Import(const QString& propose)
{
    // ";;" is Qt's separator between filters. The extension chosen decides nothing: Envoie_Import
    // reads the file's header, whatever its name.
    const QString filtre =
        Lit_Texte("VEREList", "ficlst", "Liste de numéros d'appel (*.lst)") + QStringLiteral(";;") +
        Lit_Texte("VEREList", "ficlst2", "Liste de numéros d'appel (*.csv)") +
        QStringLiteral(";;") + Lit_Texte("VEREList", "ficlst3", "Liste de numéros d'appel (*.txt)");
    return plat::openFileDialog(this, Titre_Import(), filtre, propose);
}

void VEREList::Refuse_Import(const QString& raison)
{
    plat::beep();
    plat::messageBox(raison, plat::Icon::Exclamation, plat::Buttons::Ok, Titre_Import());
}

// The checks run from the cheapest to the last question: the name, the file's header, the server's
// answer, then the operator's consent to replace. A refusal at one of them returns before the FTP
// transfer, so the server's file stays as it was.
std::optional<QString> VEREList::Envoie_Import(const QString& chemin)
{
    const QString nom = Nom_Liste_Import(chemin);
    if (!Nom_Fichier_Sur(nom)) {
        Refuse_Import(Lit_Texte("VEREList", "nom",
                                "Le nom du fichier %1 ne peut pas nommer une liste d'appel.")
                          .arg(chemin));
        return std::nullopt;
    }
    // Only a list file goes: another one would leave the server a list it
    // cannot read.
    Entete_Liste2 entete{};
    const Refus_Campagne refus = Lit_Entete_Liste2(chemin, entete);
    if (refus != Refus_Campagne::Aucun) {
        Refuse_Import(Message_Refus_Campagne(refus, chemin) + u'\n' +
                      Lit_Texte("VEREList", "format",
                                "Seul un fichier liste de numéros d'appel peut être importé."));
        return std::nullopt;
    }
    // The server says where lists go, and whether this one exists.
    if (!Demande_Liste(nom))
        return std::nullopt;
    // Val_Retour 0 means that the server already has the list. It is read straight after the
    // request because the session's block is shared. The question defaults to No, so a hasty Enter
    // does not overwrite the list.
    if (Session().Bloc.Entete.Val_Retour == 0 &&
        plat::messageBox(
            Lit_Texte("VEREList", "remplace", "La liste %1 existe déjà. La remplacer ?").arg(nom),
            plat::Icon::Question, plat::Buttons::YesNo, Titre_Import(),
            plat::Answer::No) != plat::Answer::Yes)
        return std::nullopt;
    // Joined without a separator: Rep_Listes must already end with one.
    const QString distant = Rep_Listes + nom;
    plat::setHourglass(true);
    const bool envoye = Ftp_Put(chemin, distant);
    plat::setHourglass(false);
    if (!envoye) {
        plat::messageBox(
            Lit_Texte("VEREDesc", "envoi", "Le fichier %1 n'a pas pu être envoyé au serveur.")
                    .arg(chemin) +
                u'\n' + Raison_Ftp(Ftp()),
            plat::Icon::Exclamation, plat::Buttons::Ok, QStringLiteral("Erreur FTP"));
        return std::nullopt;
    }
    return nom;
}

void VEREList::Importe_Liste()
{
    const QString chemin = Choisit_Fichier_Import(QString());
    if (chemin.isEmpty())
        return;
    // The dialog's path may name a folder or a file that does not exist; it stops here, before a
    // name is made from it.
    if (!QFileInfo(chemin).isFile()) {
        plat::beep();
        return;
    }
    // The list is opened by name, as if picked, once the transfer has succeeded. If that opening
    // fails, the file sent remains on the server and the former name comes back.
    if (const std::optional<QString> nom = Envoie_Import(chemin))
        Ouvre_Depuis(*nom);
}

// ---- Destinations ------------------------------------------------------------------------

void VEREList::FGliste_DblClick()
{
    const int ligne = FGliste->Row();
    // Row 0 is the heading and the last row is the empty entry row. With 3 destinations Rows() is
    // 5: rows 1 to 3 are edited, row 4 adds one.
    Mode_Destinataire = ligne >= 1 && ligne < FGliste->Rows() - 1 ? 1 : 0;
    Edite_Destinataire();
}

void VEREList::FGliste_KeyPress(int touche)
{
    if (touche == 13) {
        FGliste_DblClick();
    } else if (touche == u'+') {
        // Edite_Destinataire finds the entry row by itself when adding; moving there shows where
        // the new row will go, and the selection stays there if the dialog is cancelled.
        FGliste->setRow(FGliste->Rows() - 1);
        Mode_Destinataire = 0;
        Edite_Destinataire();
    }
}

void VEREList::SSCgest_Click(int index)
{
    const int ligne = FGliste->Row();
    // Retire_Destinataire and the edit of a row index lignes_ without testing the row, so this
    // test is what keeps the heading and the entry row away from them.
    const bool existante = ligne >= 1 && ligne < FGliste->Rows() - 1;
    switch (index) {
    case 0:
        if (!existante) {
            plat::beep();
            return;
        }
        Mode_Destinataire = 1;
        Edite_Destinataire();
        break;
    case 1:
        FGliste->setRow(FGliste->Rows() - 1);
        Mode_Destinataire = 0;
        Edite_Destinataire();
        break;
    case 2:
        if (!existante) {
            plat::beep();
            return;
        }
        Retire_Destinataire(ligne);
        break;
    default:
        break;
    }
}

// Runs the dialog, then applies its answer to the grid and to lignes_ together. Row n of the grid
// must stay record n - 1 of lignes_, because the records, not the cells, are what is saved.
// Mode_Destinataire must be set before the call, and 1 requires the current row to be a
// destination.
void VEREList::Edite_Destinataire()
{
    const int ligne = Mode_Destinataire == 1 ? FGliste->Row() : FGliste->Rows() - 1;
    // The dialog shows the destination's record, not its row's texts (an
    // application whose name the server refused shows stars there).
    Destinataire actuel;
    if (Mode_Destinataire == 1) {
        const Liste2& r = lignes_.at(static_cast<size_t>(ligne - 1));
        actuel.Numero = conv_byte_string(r.Numero, Largeur_Numero_Liste2);
        actuel.Libelle = conv_byte_string(r.Libelle, Largeur_Libelle_Liste2);
        actuel.Type = static_cast<int16_t>(r.Type);
        actuel.Avances.Application = r.Application;
        actuel.Avances.Information = r.Information;
        actuel.Avances.Reference1 = conv_byte_string(r.Reference_1, Largeur_Reference_Liste2);
        actuel.Avances.Reference2 = conv_byte_string(r.Reference_2, Largeur_Reference_Liste2);
    }
    // 'M' or 'A' also decides whether the dialog offers its Delete button, which is disabled for
    // 'A'.
    const Reponse_Destinataire reponse =
        Edite_Ligne_Destinataire(*this, Mode_Destinataire == 1 ? u'M' : u'A', actuel);
    if (reponse.Action == u'S') {
        // A destination being added has neither row nor record yet, so there is nothing to delete.
        if (Mode_Destinataire != 1) {
            plat::beep();
            return;
        }
        Retire_Destinataire(ligne);
        return;
    }
    if (reponse.Action != u'O')
        return;
    const Destinataire& v = reponse.Valeurs;
    // The record is built from zeros instead of being patched, so a reference the operator emptied
    // leaves zero bytes and not its former text.
    Liste2 r{};
    conv_string_byte(v.Numero, Largeur_Numero_Liste2, r.Numero);
    conv_string_byte(v.Libelle, Largeur_Libelle_Liste2, r.Libelle);
    r.Type = v.Type;
    r.Application = v.Avances.Application;
    r.Information = v.Avances.Information;
    if (!v.Avances.Reference1.isEmpty())
        conv_string_byte(v.Avances.Reference1, Largeur_Reference_Liste2, r.Reference_1);
    if (!v.Avances.Reference2.isEmpty())
        conv_string_byte(v.Avances.Reference2, Largeur_Reference_Liste2, r.Reference_2);
    // The application is looked up at each edit.
    Etat_Module1& m = Module1();
    int32_t reference = -1;
    Rech_Objet_Campagne(2, reference, r.Application);
    // The edit may name an application that the opening never looked up in noms_, hence the lookup
    // just above; its number and name are taken from Module1 at once, before another lookup can
    // replace them.
    const QString texte = AAPconv_Liste_List2(r, m.Num_Objet, m.Nom_Objet, m.Types_Liste);
    // The new row goes in first and pushes the old one down. Editing row 2 puts the new text in
    // row 2, the old one in row 3, and removes row 3. When adding, the row pushed down is the
    // empty entry row, which therefore stays last.
    FGliste->AddItem(texte, ligne);
    if (Mode_Destinataire == 1) {
        FGliste->RemoveItem(ligne + 1);
        lignes_.at(static_cast<size_t>(ligne - 1)) = r;
    } else {
        // `ligne` was the entry row's index: with 3 destinations it is 4, and the insertion at
        // offset 3 appends the fourth record.
        lignes_.insert(lignes_.begin() + (ligne - 1), r);
    }
    FGliste->setRow(ligne);
}

// `ligne` must be a destination's row, from 1 to Rows() - 2; the callers check it. The row and its
// record go together so that the two lists stay aligned.
void VEREList::Retire_Destinataire(int ligne)
{
    FGliste->RemoveItem(ligne);
    lignes_.erase(lignes_.begin() + (ligne - 1));
    // The following destination takes the selection. Deleting row 3 of 3 leaves Rows() at 4 and
    // selects row 3, now the entry row.
    FGliste->setRow(std::min(ligne, FGliste->Rows() - 1));
}

// ---- Deletion, OK, Cancel, Apply ---------------------------------------------------------

void VEREList::SSCsupprimer_Click()
{
    const QString nom = Text1->text();
    if (nom.isEmpty())
        return;
    FAAPsupp& d = plat::formInstance<FAAPsupp>()();
    d.Tag = QStringLiteral("LIST") + nom;
    d.Show(true);
    // The dialog answers through its Tag, "0" meaning deleted, and it is read before Unload. The
    // screen is then emptied, so no list is open and a later Apply cannot write the deleted one
    // back.
    const bool supprime = d.Tag == QLatin1String("0");
    plat::formInstance<FAAPsupp>().Unload();
    if (supprime)
        Vide_Liste();
}

void VEREList::SSCval_Click(int index)
{
    const std::optional<Bouton_Fiche> bouton = Bouton_Fiche_De(index);
    if (!bouton)
        return;
    if (*bouton == Bouton_Fiche::Annuler) {
        Code_Sortie = QStringLiteral("A");
    } else if (!present_) {
        // No list is open: nothing to write, and rows typed are not lost.
        if (*bouton == Bouton_Fiche::Appliquer) {
            plat::beep();
            return;
        }
        // An empty grid has 2 rows, the heading and the entry row. One typed destination makes 3,
        // and OK then stays on the screen; with none, OK leaves as Cancel does.
        if (FGliste->Rows() > 2) {
            plat::beep();
            plat::messageBox(Lit_Texte("VEREList", "nonouverte",
                                       "Aucune liste ouverte : rien n'est enregistré."),
                             plat::Icon::Exclamation, plat::Buttons::Ok, windowTitle());
            return;
        }
        Code_Sortie = QStringLiteral("A");
        close();
        return;
    }
    const bool ok = *bouton == Bouton_Fiche::OK;
    // The exit code changes only after a successful save, so a failed one never reports "O" or "P"
    // to the descriptor editor. The false returned tells Clic_Bouton_Fiche that the save failed.
    Clic_Bouton_Fiche(*this, *bouton, [this, ok] {
        if (Sauve_Liste(Text1->text()) != 0)
            return false;
        Code_Sortie = ok ? QStringLiteral("O") : QStringLiteral("P");
        return true;
    });
}
