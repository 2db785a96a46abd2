/*
 * Shows and edits the forwarding entries of Messagerie().Par_BV, writing straight into that shared
 * record and keeping no copy of it. The constructor lays the widgets out in flat arrays, one block
 * per entry, and the handlers get the entry and the field back from an index by division and
 * remainder. Form_Load registers the page, writes the captions and fills it; Affiche_BV_Renvoi
 * fills it again for a record read later. The target numbers are looked up at once, while the
 * times and boxes of a hidden page wait for showEvent, with a_montrer_ as the reminder.
 */
#include "voicemail/FMV_Renvoi.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "session/FModifSup.h"
#include "session/Fenetres.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "voicemail/Liens_Boite.h"

namespace {

constexpr int16_t Type_BV = 5;
// Only this many leading characters of the line chosen in the list go into the target label.
constexpr int Largeur_Numero_BV = 6;
// A target whose mailbox the server no longer knows.
const QString Cible_Inconnue = QStringLiteral("******");

// The lines of the page, under the titles.
enum Ligne
{
    Ligne_Titre,
    Ligne_Numero,
    Ligne_Plage1,
    Ligne_Plage2,
    Ligne_Jours,
    Ligne_Actif,
    Nb_Lignes
};

// Gives the entry itself, not a copy: an assignment through it changes the mailbox record. The
// index is not checked and must lie between 0 and Nb_Renvois_BV - 1.
Renvoi_BV& Entree(int e)
{
    return Messagerie().Par_BV.Renvois[e];
}

} // namespace

// Creates and places the widgets only; captions and values come with Form_Load.
FMV_Renvoi::FMV_Renvoi()
{
    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(10);
    for (size_t l = 0; l < Label.size(); ++l) {
        Label[l] = new QLabel(this);
        grille->addWidget(Label[l], Ligne_Numero + static_cast<int>(l), 0);
    }
    for (int e = 0; e < Nb_Renvois_BV; ++e) {
        const auto ue = static_cast<size_t>(e);
        // Column 0 holds the line headings, so entry e stands in column e + 1.
        const int colonne = 1 + e;
        Titre[ue] = Place_Colonne(grille, colonne, Nb_Lignes, this);

        NBV[ue] = new QLabel(this);
        NBV[ue]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        NBV[ue]->setTextFormat(Qt::PlainText);
        NBV[ue]->setAlignment(Qt::AlignCenter);
        NBV[ue]->setFixedWidth(NBV[ue]->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) +
                               8);
        bouton[ue] = new QPushButton(this);
        bouton[ue]->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
        bouton[ue]->setAutoDefault(false);
        auto* cible = new QHBoxLayout;
        cible->addStretch(1);
        cible->addWidget(NBV[ue]);
        cible->addWidget(bouton[ue]);
        cible->addStretch(1);
        grille->addLayout(cible, Ligne_Numero, colonne);

        // Points at the entry's first slot in Heure, still null here. The loop below fills the
        // slots, and must do so before Place_Plages takes the fields from them.
        QLineEdit* const* heures = &Heure[Indice(Nb_Champs_Heure, e)];
        for (int k = 0; k < Nb_Champs_Heure; ++k) {
            QLineEdit*& champ = Heure[Indice(Nb_Champs_Heure, e, k)];
            champ = Cree_Champ_Heure(this);
            // The focus changes of the field reach the page through eventFilter.
            champ->installEventFilter(this);
        }
        Place_Plages(grille, Ligne_Plage1, colonne, heures);
        Place_Jours(grille, Ligne_Jours, colonne, JourAbrege[ue],
                    &jour[Indice(Nb_Jours_Semaine, e)], this);

        Actif[ue] = new QCheckBox(this);
        grille->addWidget(Actif[ue], Ligne_Actif, colonne, Qt::AlignHCenter);
    }
    plat::connectButtons(bouton, this, &FMV_Renvoi::bouton_Click);
    plat::connectButtons(jour, this, &FMV_Renvoi::jour_Click);
    plat::connectButtons(Actif, this, &FMV_Renvoi::Actif_Click);
    plat::createButtons(Boutons, this, this, &FMV_Renvoi::Boutons_Click);
    plat::markCancel(Boutons[1]);
    Place_Page(this, grille, Boutons);

    // The tab order goes down each entry, then to the next one.
    std::vector<QWidget*> ordre;
    // Each entry adds its target button, four times, seven days and the active box, 13 widgets in
    // all; the three page buttons come last.
    const auto suivant = [&ordre](QWidget* w) { ordre.push_back(w); };
    for (int e = 0; e < Nb_Renvois_BV; ++e) {
        suivant(bouton[static_cast<size_t>(e)]);
        for (int k = 0; k < Nb_Champs_Heure; ++k)
            suivant(Heure[Indice(Nb_Champs_Heure, e, k)]);
        for (int d = 0; d < Nb_Jours_Semaine; ++d)
            suivant(jour[Indice(Nb_Jours_Semaine, e, d)]);
        suivant(Actif[static_cast<size_t>(e)]);
    }
    for (QPushButton* b : Boutons)
        suivant(b);
    Ordre_Tabulation(ordre);
}

void FMV_Renvoi::Form_Load()
{
    // A page of the object window: the window places it.
    loadPrelude(Chore::Hourglass);
    Etat_Messagerie& m = Messagerie();
    m.Onglet_Charge[Onglet_Renvoi] = 1;
    m.Pages[Onglet_Renvoi] = this;
    setWindowTitle(QString());
    // The OK caption is the same in every language.
    Boutons[0]->setText(QStringLiteral("&OK"));
    Boutons[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Boutons[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    Titre[0]->setText(Lit_Texte("FMV_Renvoi", "Titre(0)", "Renvoi fixe"));
    Titre[1]->setText(Lit_Texte("FMV_Renvoi", "Titre(1)", "Renvoi si saturé"));
    Titre[2]->setText(Lit_Texte("FMV_Renvoi", "Titre(2)", "Copie de messages"));
    Titre[3]->setText(Lit_Texte("FMV_Renvoi", "Titre(3)", "-- 4 --"));
    Label[0]->setText(Lit_Texte("FrmChild_BV", "N_BV", "N°de boîte"));
    Label[1]->setText(Lit_Texte("FrmChild_BV", "Hor1", "Tranche horaire 1"));
    Label[2]->setText(Lit_Texte("FrmChild_BV", "Hor2", "Tranche horaire 2"));
    Label[3]->setText(Lit_Texte("FrmChild_BV", "Semaine", "Jours opérationnels"));
    Label[4]->setText(Lit_Texte("FrmChild_BV", "Actif", "Actif"));
    const QString initiales = Lit_Texte("FrmChild_BV", "JourAbrege", "L   M   M   J   V   S   D");
    for (const auto& jours : JourAbrege)
        Ecrit_Initiales(jours, initiales);

    // While the page is not visible yet, this leaves a_montrer_ set, and the test that follows
    // fills the boxes without waiting for showEvent.
    Affiche_BV_Renvoi();
    // A page just loaded shows its record whole, shown yet or not.
    if (a_montrer_)
        Montre_Horaires();
    // Kept at hand for the target buttons.
    plat::formInstance<FModifSup>()();
    plat::setHourglass(false);
}

void FMV_Renvoi::Form_Activate()
{
    plat::setHourglass(false);
}

void FMV_Renvoi::Form_Unload()
{
    // The FModifSup instance fetched in Form_Load is unloaded together with the page.
    plat::formInstance<FModifSup>().Unload();
    Etat_Messagerie& m = Messagerie();
    m.Onglet_Charge[Onglet_Renvoi] = 0;
    m.Pages[Onglet_Renvoi] = nullptr;
}

void FMV_Renvoi::Affiche_BV_Renvoi()
{
    plat::setHourglass(true);
    for (int e = 0; e < Nb_Renvois_BV; ++e) {
        const auto ue = static_cast<size_t>(e);
        const Renvoi_BV& r = Entree(e);
        // No target asks nothing and shows empty. A target the server no
        // longer knows shows stars: the entry keeps it, and the operator
        // sees a link to remove.
        const Libelle_Lie lie = Cherche_Libelle(Type_BV, r.BV_Cible, 0);
        switch (lie.issue) {
        // A lost link ends the whole display, not just this entry: the targets after it are not
        // asked for, and the steps below the loop do not run.
        case Libelle_Lie::Issue::Lien_Perdu:
            NBV[ue]->clear();
            return;
        case Libelle_Lie::Issue::Trouvee:
            NBV[ue]->setText(lie.numero);
            break;
        case Libelle_Lie::Issue::Refusee:
            NBV[ue]->setText(Cible_Inconnue);
            break;
        case Libelle_Lie::Issue::Aucune:
            NBV[ue]->clear();
            break;
        }
    }
    // The boxes of a hidden page are filled when it is shown: they lay their
    // text out again at each change, which a hidden page need not pay at
    // each read.
    if (isVisible())
        Montre_Horaires();
    else
        a_montrer_ = true;
    plat::setHourglass(false);
}

void FMV_Renvoi::Montre_Horaires()
{
    // Once the flag is down, showing the page again leaves the boxes alone until another read
    // comes while it is hidden.
    a_montrer_ = false;
    for (int e = 0; e < Nb_Renvois_BV; ++e) {
        const Renvoi_BV& r = Entree(e);
        for (int k = 0; k < Nb_Champs_Heure; ++k)
            Montre_Heure_BV(Heure[Indice(Nb_Champs_Heure, e, k)], r.Heures, k);
        for (int d = 0; d < Nb_Jours_Semaine; ++d)
            jour[Indice(Nb_Jours_Semaine, e, d)]->setChecked(r.Jours[d] != 0);
        Actif[static_cast<size_t>(e)]->setChecked(r.Actif != 0);
    }
}

void FMV_Renvoi::showEvent(QShowEvent* e)
{
    plat::Form::showEvent(e);
    if (a_montrer_)
        Montre_Horaires();
}

// The text on entry is kept in the session, in one place for all fields, which is enough because
// only one field has the focus at a time. Heure_LostFocus hands it on as the text before typing.
void FMV_Renvoi::Heure_GotFocus(int index)
{
    QLineEdit* champ = Heure[static_cast<size_t>(index)];
    Session().Texte_Avant_Saisie = champ->text();
    Selectionne_Texte(champ);
}

// The flat index gives both entry and field: 6 is entry 6 / 4 = 1 and field 6 % 4 = 2, the start
// of the second range.
void FMV_Renvoi::Heure_LostFocus(int index)
{
    Quitte_Champ_Heure(Heure[static_cast<size_t>(index)], Session().Texte_Avant_Saisie,
                       Entree(index / Nb_Champs_Heure).Heures, index % Nb_Champs_Heure);
}

void FMV_Renvoi::bouton_Click(int index)
{
    const auto e = static_cast<size_t>(index);
    // The label tells whether there is a target to change or remove. The stars of an unknown
    // mailbox count as one, so such a link can be removed here; an empty label leads straight to
    // the list.
    if (!NBV[e]->text().isEmpty()) {
        const Choix_Lien reponse = Demande_Choix_Lien();
        if (reponse == Choix_Lien::Supprimer) {
            NBV[e]->clear();
            // -1 marks an entry without a target. The label is cleared with it, since the next
            // click goes by the label.
            Entree(index).BV_Cible = -1;
            return;
        }
        if (reponse != Choix_Lien::Changer)
            return;
    }
    const auto choisie = Choisit_Objet(FrmListe::Membre::BV);
    if (!choisie || choisie->reference < 0)
        return;
    // The entry holds the mailbox's reference, not its number.
    if (choisie->reference > Reference_16_Bits_Max) {
        // BV_Cible is a 16-bit field. A reference that does not fit is reported, and both the
        // label and the entry keep the former target.
        Affiche_Reference_Trop_Grande(choisie->reference);
        return;
    }
    NBV[e]->setText(choisie->visible.left(Largeur_Numero_BV));
    Entree(index).BV_Cible = static_cast<int16_t>(choisie->reference);
}

// Index 16 is entry 16 / 7 = 2 and day 16 % 7 = 2, the Wednesday of the third entry.
void FMV_Renvoi::jour_Click(int index)
{
    Entree(index / Nb_Jours_Semaine).Jours[index % Nb_Jours_Semaine] =
        Etat_Case(jour[static_cast<size_t>(index)]);
}

void FMV_Renvoi::Actif_Click(int index)
{
    Entree(index).Actif = Etat_Case(Actif[static_cast<size_t>(index)]);
}

void FMV_Renvoi::Boutons_Click(int index)
{
    // Nothing is gathered from the widgets here: the handlers have already put the edits in
    // Par_BV.
    Clic_Bouton_Boite(index);
}

// The focus handlers run on the side: the event still goes on to the base class, and its answer
// decides whether the field receives it.
bool FMV_Renvoi::eventFilter(QObject* objet, QEvent* e)
{
    for (size_t i = 0; i < Heure.size(); ++i) {
        if (objet != Heure[i])
            continue;
        switch (Evenement_De_Champ(Heure[i], e)) {
        case Evenement_Champ::Entree:
            Heure_GotFocus(static_cast<int>(i));
            break;
        case Evenement_Champ::Sortie:
            Heure_LostFocus(static_cast<int>(i));
            break;
        default:
            break;
        }
    }
    return plat::Form::eventFilter(objet, e);
}
