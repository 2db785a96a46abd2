/*
 * Runs a page of rows, each tied to the entry of the same index in Annonces of the shared mailbox
 * record. The constructor builds and wires the widgets; Form_Load registers the page in the shared
 * state, sets the captions and fills the rows, and Form_Unload takes the registration back.
 * Filling reads the slots and asks for labels through Cherche_Libelle. A click on a row button
 * goes the other way: it runs the picker and writes the row and its slot together. The page keeps
 * no copy of the record, so a change is in the shared state at once.
 */
#include "voicemail/FMV_Annonce.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "protocol/Texte.h"
#include "session/FModifSup.h"
#include "session/Fenetres.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "session/Textes.h"
#include "voicemail/Liens_Boite.h"

namespace {

// What a row shows when the server refuses its label.
const QString Etoiles = QStringLiteral("*****************");

// Object kind of the label request for a slot of kind 1.
constexpr int16_t Type_Objet_Annonce = 6;

QLabel* Case_Texte(QWidget* parent, int caracteres)
{
    auto* l = new QLabel(parent);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // With the plain text format, a label that happens to contain markup is shown as it is written
    // instead of being laid out as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setMinimumWidth(l->fontMetrics().averageCharWidth() * caracteres);
    return l;
}

} // namespace

FMV_Annonce::FMV_Annonce()
{
    for (QLabel*& t : Titre) {
        t = new QLabel(this);
        QFont gras = t->font();
        gras.setBold(true);
        t->setFont(gras);
    }
    Picture2 = new QLabel(this);
    // Starts at 1: Label[0] stays null, so a loop over the whole array must skip it.
    for (size_t i = 1; i < Label.size(); ++i)
        Label[i] = new QLabel(this);
    auto* grille = new QGridLayout;
    grille->setVerticalSpacing(4);
    grille->addWidget(Titre[0], 0, 2);
    grille->addWidget(Titre[1], 0, 3);
    for (int i = 0; i < Nb_Lignes; ++i) {
        bouton[i] = new QPushButton(this);
        bouton[i]->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
        // Qt makes a push button in a dialog auto-default, and Enter could then press it; with
        // this off, Enter does not open a picker.
        bouton[i]->setAutoDefault(false);
        number[i] = Case_Texte(this, 7);
        libel[i] = Case_Texte(this, 32);
        // Grid row 0 holds the two titles, so row i stands on grid row 1 + i: row 7 takes Label[8]
        // on grid row 8, and row 8 leaves column 0 empty.
        if (i < Nb_Legendes)
            grille->addWidget(Label[static_cast<size_t>(i) + 1], 1 + i, 0);
        grille->addWidget(bouton[i], 1 + i, 1);
        grille->addWidget(number[i], 1 + i, 2);
        grille->addWidget(libel[i], 1 + i, 3);
    }
    grille->setColumnStretch(3, 1);
    plat::connectButtons(bouton, this, &FMV_Annonce::bouton_Click);
    plat::createButtons(Boutons, this, this, &FMV_Annonce::Boutons_Click);
    plat::markCancel(Boutons[1]);

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(Picture2);
    boutons->addStretch(1);
    for (QPushButton* b : Boutons) {
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    auto* page = new QVBoxLayout(this);
    page->addLayout(grille);
    page->addStretch(1);
    page->addLayout(boutons);
}

void FMV_Annonce::Form_Load()
{
    // A page of the object window: the window places it.
    loadPrelude(Chore::Hourglass);
    Etat_Messagerie& m = Messagerie();
    m.Onglet_Charge[Onglet_Annonce] = 1;
    // Other code can reach the page through this entry while it is loaded; Form_Unload sets it
    // back to null together with the flag.
    m.Pages[Onglet_Annonce] = this;
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    Picture2->setPixmap(Image_Ressource(QStringLiteral("configuration")));
    setWindowTitle(Lit_Texte("FMV_Annonce", "Form", "Annonces sonores personnalisées"));
    const QString legendes[Nb_Legendes] = {
        Lit_Texte("FMV_Annonce", "Label0", "Annonce d'accueil diffusée en entrée :"),
        Lit_Texte("FMV_Annonce", "Label1", "Annonce d'accueil du propriétaire :"),
        Lit_Texte("FMV_Annonce", "Label2", "Annonce du rappel automatique numéro 1 :"),
        Lit_Texte("FMV_Annonce", "Label3", "Annonce du rappel automatique numéro 2 :"),
        Lit_Texte("FMV_Annonce", "Label4", "Annonce du rappel automatique numéro 3 :"),
        Lit_Texte("FMV_Annonce", "Label5", "Annonce du rappel automatique numéro 4 :"),
        Lit_Texte("FMV_Annonce", "Label6", "Annonce du rappel de rendez-vous :"),
        Lit_Texte("FMV_Annonce", "Label7", "Annonce du renvoi vers PABX :"),
    };
    for (int i = 0; i < Nb_Legendes; ++i)
        Label[static_cast<size_t>(i) + 1]->setText(legendes[i]);
    Titre[0]->setText(Lit_Texte("FMV_BV", "Label1(0)", "Numéro"));
    Titre[1]->setText(Lit_Texte("FMV_BV", "Label1(1)", "Libellé"));
    // The OK caption is the same in every language.
    Boutons[0]->setText(QStringLiteral("&OK"));
    Boutons[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Boutons[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    Affiche_BV_Annonce();
    // Reached even when the fill stops early on a lost link, because Affiche_BV_Annonce simply
    // returns.
    plat::setHourglass(false);
}

void FMV_Annonce::Form_Unload()
{
    Etat_Messagerie& m = Messagerie();
    m.Onglet_Charge[Onglet_Annonce] = 0;
    m.Pages[Onglet_Annonce] = nullptr;
    plat::formInstance<FModifSup>().Unload();
    plat::formInstance<FrmListSon>().Unload();
}

void FMV_Annonce::Affiche_BV()
{
    Affiche_BV_Annonce();
}

void FMV_Annonce::Affiche_BV_Annonce()
{
    // A reference into the live record: the fill only reads it, and a slot of any kind other than
    // the two tested below ends with both texts empty.
    const auto& annonces = Messagerie().Par_BV.Annonces;
    for (int i = 0; i < Nb_Lignes; ++i) {
        const Annonce_BV& a = annonces[i];
        // Each label is set once, to what it ends with: a label set to the
        // text it shows does nothing.
        QString numero;
        QString libelle;
        if (a.Type == Annonce_BV_Message || a.Type == Annonce_BV_Objet) {
            // The reference goes out sign-extended.
            const Libelle_Lie lie = Cherche_Libelle(
                a.Type == Annonce_BV_Message ? Type_Annonce : Type_Objet_Annonce, a.Reference, 30);
            // Ends the whole fill: this row is cleared, the rows above keep their new texts and no
            // label is asked for those below.
            if (lie.issue == Libelle_Lie::Issue::Lien_Perdu) {
                number[i]->clear();
                libel[i]->clear();
                return;
            }
            if (lie.issue == Libelle_Lie::Issue::Refusee)
                libelle = Etoiles;
            else if (lie.issue == Libelle_Lie::Issue::Trouvee && !lie.libelle.trimmed().isEmpty())
                libelle = lie.libelle;
            // A slot whose reference names nothing shows nothing; an object
            // of kind 6 shows its label without a number.
            if (lie.issue != Libelle_Lie::Issue::Aucune && a.Type == Annonce_BV_Message)
                numero = QString::number(a.Reference);
        }
        // For a message slot with reference 12, a label found gives "12" and that label, a refusal
        // gives "12" and the stars, and a reference that names nothing leaves both empty.
        number[i]->setText(numero);
        libel[i]->setText(libelle);
    }
}

void FMV_Annonce::bouton_Click(int index)
{
    if (index < 0 || index >= Nb_Lignes)
        return;
    const auto i = static_cast<size_t>(index);
    Annonce_BV& a = Messagerie().Par_BV.Annonces[i];
    // The label shown, not the slot's Type, decides whether the question is asked; a row without a
    // label goes straight to the picker.
    if (!libel[i]->text().isEmpty()) {
        switch (Demande_Choix_Lien()) {
        case Choix_Lien::Supprimer:
            number[i]->clear();
            libel[i]->clear();
            // Type and Reference are reset together, so the next fill finds an empty slot and asks
            // no label for it.
            a.Type = Annonce_BV_Vide;
            a.Reference = -1;
            return;
        case Choix_Lien::Quitter:
            return;
        case Choix_Lien::Changer:
            break;
        }
    }
    const auto choix = Choisit_Objet(FrmListe::Membre::Son);
    if (!choix)
        return;
    // The slot holds 16 bits: a larger reference would name another prompt.
    if (choix->reference < 0 || choix->reference > Reference_16_Bits_Max) {
        // Row and slot are written only after this test, so a refused reference leaves both as
        // they were.
        Affiche_Reference_Trop_Grande(choix->reference);
        return;
    }
    // Padded with zeros to five digits: reference 42 shows as 00042.
    number[i]->setText(QStringLiteral("%1").arg(choix->reference, 5, 10, QLatin1Char('0')));
    libel[i]->setText(choix->visible);
    // The kind is set along with the reference: a slot that held an Annonce_BV_Objet becomes a
    // message slot, and its label is then asked under Type_Annonce.
    a.Type = Annonce_BV_Message;
    a.Reference = static_cast<int16_t>(choix->reference);
}

void FMV_Annonce::Boutons_Click(int index)
{
    // Nothing has to be gathered from the rows first, since bouton_Click has already put each
    // change in the record.
    Clic_Bouton_Boite(index);
}
