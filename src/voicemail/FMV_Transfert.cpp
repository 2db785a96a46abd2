/*
 * Shows and edits one page of call-back entries, a group of Par_BV.Rappels chosen by instance_.
 * Every column reaches its entry through Rappel, so the same code serves each instance and edits
 * go straight into the shared record. Cree_Page_Rappel returns the loaded page of an instance or
 * makes one, and Form_Load registers it and fills it. Later reads come through Affiche_BV, which
 * on a hidden page only sets a_montrer_ for showEvent. Boxes are stored when clicked; typed fields
 * are stored when they lose the focus, and only if their text differs from the one saved in the
 * session on entry.
 */
#include "voicemail/FMV_Transfert.h"

#include <algorithm>

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/ChampNombre.h"
#include "platform/Interaction.h"
#include "protocol/Texte.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// The lines of the page, under the titles.
enum Ligne
{
    Ligne_Titre,
    Ligne_Numero,
    Ligne_Plage1,
    Ligne_Plage2,
    Ligne_Jours,
    Ligne_Appels,
    Ligne_Periode,
    Ligne_Sonnerie,
    Ligne_Actif,
    Nb_Lignes
};

// These limits act only on a count the operator has changed, in Champ_LostFocus.
constexpr int Periode_Max = 240;
constexpr int Sonnerie_Min = 5;

// The titles of the nine entries, by entry.
QString Titre_Entree(int entree)
{
    switch (entree) {
    case 0:
        return Lit_Texte("FMV_Transfert", "Titre(0)", "Rappel Auto 1");
    case 1:
        return Lit_Texte("FMV_Transfert", "Titre(1)", "Rappel Auto 2");
    case 2:
        return Lit_Texte("FMV_Transfert", "Titre(2)", "Rappel Auto 3");
    case 3:
        return Lit_Texte("FMV_Transfert", "Titre(3)", "Rappel Auto 4");
    case 4:
        return Lit_Texte("FMV_Transfert", "Titre(4)", "Pager");
    case 5:
        return Lit_Texte("FMV_Transfert", "Titre(5)", "-- 6 --");
    case 6:
        return Lit_Texte("FMV_Transfert", "Titre(6)", "Rappel de R.D.V");
    case 7:
        return Lit_Texte("FMV_Transfert", "Titre(7)", "Renvoi PABX");
    default:
        return Lit_Texte("FMV_Transfert", "Titre(8)", "-- 9 --");
    }
}

// A count field with its unit label beside it.
QHBoxLayout* Compte(QLineEdit* champ, QLabel* unite)
{
    // The stretch on either side keeps the field and its unit together in the middle of the
    // column.
    auto* ligne = new QHBoxLayout;
    ligne->addStretch(1);
    ligne->addWidget(champ);
    ligne->addWidget(unite);
    ligne->addStretch(1);
    return ligne;
}

QLineEdit* Champ_Compte(QWidget* parent, int chiffres)
{
    auto* champ = new QLineEdit(parent);
    Champ_Chiffres(champ, chiffres);
    champ->setAlignment(Qt::AlignRight);
    // The three counts one under the other, whatever their digits.
    champ->setFixedWidth(champ->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    return champ;
}

// The number in a count field: the value as read while the box shows it,
// else the digits typed, 0 when there are none.
int Valeur(const QLineEdit* champ)
{
    // The 0 given for an empty box lies below the least value of each of the three counts, so
    // Champ_LostFocus raises it to that least value.
    return static_cast<int>(plat::numberIn(champ).value_or(0));
}

} // namespace

// Creates and places the widgets only. The instance plays no part in the layout; it matters from
// Form_Load on, for the titles, the entries and the disabled fields.
FMV_Transfert::FMV_Transfert(int instance) : instance_(instance)
{
    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(10);
    for (size_t l = 0; l < Label1.size(); ++l) {
        Label1[l] = new QLabel(this);
        grille->addWidget(Label1[l], Ligne_Numero + static_cast<int>(l), 0);
    }
    // Only the characters a number to call may hold: a paste cannot bring
    // others in.
    const QRegularExpression numerotation(QStringLiteral("[0-9A-D*#PRTtIF]{0,16}"));
    for (int k = 0; k < Nb_Rappels_Page; ++k) {
        const auto uk = static_cast<size_t>(k);
        const int colonne = 1 + k;
        Titre[uk] = Place_Colonne(grille, colonne, Nb_Lignes, this);

        T_Num[uk] = new QLineEdit(this);
        T_Num[uk]->setMaxLength(Largeur_Numero_Rappel);
        // The validator belongs to its field and is deleted with it.
        T_Num[uk]->setValidator(new QRegularExpressionValidator(numerotation, T_Num[uk]));
        T_Num[uk]->setFixedWidth(T_Num[uk]->fontMetrics().horizontalAdvance(QLatin1Char('0')) *
                                     (Largeur_Numero_Rappel + 1) +
                                 12);
        T_Num[uk]->installEventFilter(this);
        auto* numero = new QHBoxLayout;
        numero->setContentsMargins(6, 0, 6, 0);
        numero->addWidget(T_Num[uk], 0, Qt::AlignHCenter);
        grille->addLayout(numero, Ligne_Numero, colonne);

        for (int j = 0; j < Nb_Champs_Heure; ++j) {
            QLineEdit*& champ = Heure_BV[Indice(Nb_Champs_Heure, k, j)];
            champ = Cree_Champ_Heure(this);
            champ->installEventFilter(this);
        }
        // Takes the address of the column's first time field, so the loop above must have filled
        // the slots first.
        Place_Plages(grille, Ligne_Plage1, colonne, &Heure_BV[Indice(Nb_Champs_Heure, k)]);
        Place_Jours(grille, Ligne_Jours, colonne, JourAbrege[uk],
                    &jour[Indice(Nb_Jours_Semaine, k)], this);

        // The second argument is the number of digits: one for the calls, three for the period,
        // two for the ringing.
        Nb_Appel[uk] = Champ_Compte(this, 1);
        Periode[uk] = Champ_Compte(this, 3);
        Duree_son[uk] = Champ_Compte(this, 2);
        // These three are unit captions, not limits: Max goes beside the number of calls, Min
        // reads minutes beside the period, Sec reads seconds beside the ringing.
        Max[uk] = new QLabel(this);
        Min[uk] = new QLabel(this);
        Sec[uk] = new QLabel(this);
        for (QLineEdit* champ : {Nb_Appel[uk], Periode[uk], Duree_son[uk]})
            champ->installEventFilter(this);
        grille->addLayout(Compte(Nb_Appel[uk], Max[uk]), Ligne_Appels, colonne);
        grille->addLayout(Compte(Periode[uk], Min[uk]), Ligne_Periode, colonne);
        grille->addLayout(Compte(Duree_son[uk], Sec[uk]), Ligne_Sonnerie, colonne);

        Actif[uk] = new QCheckBox(this);
        grille->addWidget(Actif[uk], Ligne_Actif, colonne, Qt::AlignHCenter);
    }
    plat::connectButtons(jour, this, &FMV_Transfert::jour_Click);
    plat::connectButtons(Actif, this, &FMV_Transfert::Actif_Click);
    plat::createButtons(Boutons, this, this, &FMV_Transfert::Boutons_Click);
    plat::markCancel(Boutons[1]);
    Place_Page(this, grille, Boutons);

    // The tab order goes down each entry, then to the next one.
    std::vector<QWidget*> ordre;
    // The order follows the lines of the page: number, four times, seven days, three counts and
    // the active box, 16 widgets a column, then the page buttons.
    const auto suivant = [&ordre](QWidget* w) { ordre.push_back(w); };
    for (int k = 0; k < Nb_Rappels_Page; ++k) {
        const auto uk = static_cast<size_t>(k);
        suivant(T_Num[uk]);
        for (int j = 0; j < Nb_Champs_Heure; ++j)
            suivant(Heure_BV[Indice(Nb_Champs_Heure, k, j)]);
        for (int d = 0; d < Nb_Jours_Semaine; ++d)
            suivant(jour[Indice(Nb_Jours_Semaine, k, d)]);
        suivant(Nb_Appel[uk]);
        suivant(Periode[uk]);
        suivant(Duree_son[uk]);
        suivant(Actif[uk]);
    }
    for (QPushButton* b : Boutons)
        suivant(b);
    Ordre_Tabulation(ordre);
}

// The method can be const and still give a writable entry, because the record belongs to
// Messagerie() and not to the page.
Rappel_BV& FMV_Transfert::Rappel(int colonne) const
{
    return Messagerie().Par_BV.Rappels[entree(colonne)];
}

void FMV_Transfert::Form_Load()
{
    // A page of the object window: the window places it.
    loadPrelude(Chore::Hourglass);
    setWindowTitle(QString());
    // The OK caption is the same in every language.
    Boutons[0]->setText(QStringLiteral("&OK"));
    Boutons[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Boutons[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    Etat_Messagerie& m = Messagerie();
    // The instances take consecutive tabs from Onglet_Rappel on. The page is also entered in
    // Forms_Transfert, where Cree_Page_Rappel looks for it.
    m.Onglet_Charge[Onglet_Rappel + instance_] = 1;
    m.Pages[Onglet_Rappel + instance_] = this;
    m.Forms_Transfert[static_cast<size_t>(instance_)] = this;
    for (int k = 0; k < Nb_Rappels_Page; ++k)
        Titre[static_cast<size_t>(k)]->setText(Titre_Entree(entree(k)));
    const QString initiales = Lit_Texte("FrmChild_BV", "JourAbrege", "L   M   M   J   V   S   D");
    for (int k = 0; k < Nb_Rappels_Page; ++k) {
        const auto uk = static_cast<size_t>(k);
        Ecrit_Initiales(JourAbrege[uk], initiales);
        Max[uk]->setText(Lit_Texte("Commun", "Maximum", "Maximum"));
        Min[uk]->setText(Lit_Texte("Commun", "Minutes", "Minutes"));
        Sec[uk]->setText(Lit_Texte("Commun", "Secondes", "Secondes"));
        // The units as wide as the widest, so that the counts line up.
        int largeur = 0;
        // The size hints depend on the captions, so this must come after the three setText calls.
        // One pass finds the widest unit, the next gives that width to all three.
        for (const QLabel* unite : {Max[uk], Min[uk], Sec[uk]})
            largeur = std::max(largeur, unite->sizeHint().width());
        for (QLabel* unite : {Max[uk], Min[uk], Sec[uk]})
            unite->setMinimumWidth(largeur);
    }
    Label1[0]->setText(Lit_Texte("FrmChild_BV", "N_Appel", "Numéro d'appel"));
    Label1[1]->setText(Lit_Texte("FrmChild_BV", "Hor1", "Tranche horaire 1"));
    Label1[2]->setText(Lit_Texte("FrmChild_BV", "Hor2", "Tranche horaire 2"));
    Label1[3]->setText(Lit_Texte("FrmChild_BV", "Semaine", "Jours opérationnels"));
    Label1[4]->setText(Lit_Texte("FrmChild_BV", "Nb_Appel", "Nombre d'appels"));
    Label1[5]->setText(Lit_Texte("FrmChild_BV", "Periode", "Périodicité"));
    Label1[6]->setText(Lit_Texte("FrmChild_BV", "Timeson", "Durée de sonnerie"));
    Label1[7]->setText(Lit_Texte("FrmChild_BV", "Actif", "Actif"));

    // Called directly rather than through Affiche_BV, which would put the filling off while the
    // page is not visible.
    Affiche_BV_Transfert();
    // The appointment call-back has a start time only, and the PABX
    // forwarding no calls, period or ringing.
    if (instance_ == 2) {
        // Column 0 of this instance is the appointment entry: its fields 1 to 3 are closed and
        // field 0, the start of the first range, stays open. Column 1 is the PABX entry, which
        // keeps its times and loses its three counts. Qt passes over disabled fields in the tab
        // order.
        for (int j = 1; j < Nb_Champs_Heure; ++j)
            Heure_BV[static_cast<size_t>(j)]->setEnabled(false);
        Nb_Appel[1]->setEnabled(false);
        Periode[1]->setEnabled(false);
        Duree_son[1]->setEnabled(false);
    }
}

void FMV_Transfert::Form_Unload()
{
    Etat_Messagerie& m = Messagerie();
    const auto i = static_cast<size_t>(instance_);
    m.Onglet_Charge[Onglet_Rappel + i] = 0;
    // The two pointers are cleared only while they still name this page, so another page
    // registered in its place is not lost.
    if (m.Pages[Onglet_Rappel + i] == this)
        m.Pages[Onglet_Rappel + i] = nullptr;
    if (m.Forms_Transfert[i] == this)
        m.Forms_Transfert[i] = nullptr;
}

void FMV_Transfert::Affiche_BV()
{
    // The record is not copied for later: showEvent reads Par_BV as it stands then, so several
    // reads while the page is hidden cost a single filling.
    if (!isVisible()) {
        a_montrer_ = true;
        return;
    }
    Affiche_BV_Transfert();
}

void FMV_Transfert::showEvent(QShowEvent* e)
{
    plat::Form::showEvent(e);
    if (a_montrer_)
        Affiche_BV_Transfert();
}

void FMV_Transfert::Affiche_BV_Transfert()
{
    a_montrer_ = false;
    plat::setHourglass(true);
    for (int k = 0; k < Nb_Rappels_Page; ++k) {
        const auto uk = static_cast<size_t>(k);
        const Rappel_BV& r = Rappel(k);
        // The entry holds the number at a fixed width; the blanks around it are taken off for
        // display, and Champ_LostFocus pads it again.
        Met_Texte(T_Num[uk], conv_t7300_string(r.Numero, Largeur_Numero_Rappel).trimmed());
        // No range is applied on display: a stored count outside the limits is left as it is until
        // the operator changes it.
        plat::showStored(Nb_Appel[uk], r.Nb_Appels);
        plat::showStored(Periode[uk], r.Periode);
        plat::showStored(Duree_son[uk], r.Duree_Sonnerie);
        Actif[uk]->setChecked(r.Actif != 0);
        for (int j = 0; j < Nb_Champs_Heure; ++j)
            Montre_Heure_BV(Heure_BV[Indice(Nb_Champs_Heure, k, j)], r.Heures, j);
        for (int d = 0; d < Nb_Jours_Semaine; ++d)
            jour[Indice(Nb_Jours_Semaine, k, d)]->setChecked(r.Jours[d] != 0);
    }
    plat::setHourglass(false);
}

// Champ_LostFocus depends on the text saved here to tell a changed field from one merely passed
// through.
void FMV_Transfert::Champ_GotFocus(QLineEdit* champ)
{
    Session().Texte_Avant_Saisie = champ->text();
    Selectionne_Texte(champ);
}

void FMV_Transfert::Champ_LostFocus(QLineEdit* champ)
{
    const QString avant = Session().Texte_Avant_Saisie;
    // A box passed through keeps what it shows, and the entry what the
    // server sent.
    if (champ->text() == avant)
        return;
    // The field is found by comparing pointers, column by column: first the number, then the
    // times, then the counts. The first match stores the value and ends the search.
    for (int k = 0; k < Nb_Rappels_Page; ++k) {
        const auto uk = static_cast<size_t>(k);
        Rappel_BV& r = Rappel(k);
        if (champ == T_Num[uk]) {
            // Pads with blanks to the full width, or cuts what goes beyond it, so that the
            // conversion gets exactly Largeur_Numero_Rappel characters and an old, longer number
            // leaves no digits behind.
            conv_string_t7300(T_Num[uk]->text().leftJustified(Largeur_Numero_Rappel, u' ', true),
                              Largeur_Numero_Rappel, r.Numero);
            return;
        }
        for (int j = 0; j < Nb_Champs_Heure; ++j) {
            if (champ == Heure_BV[Indice(Nb_Champs_Heure, k, j)]) {
                Quitte_Champ_Heure(champ, avant, r.Heures, j);
                return;
            }
        }
        // None of this column's fields matched, so the next column is tried.
        if (champ != Nb_Appel[uk] && champ != Periode[uk] && champ != Duree_son[uk])
            continue;
        // Out-of-range counts are put right silently; an empty box takes
        // the least. A count put right (a number typed, or an emptied box
        // given the least) is not what was left: the press that left the
        // box waits for the operator to see it.
        const int tape = Valeur(champ);
        // The number typed is kept apart from the one stored so that the two can be compared. A
        // period of 300 is stored as 240, a ringing of 3 as 5, and an emptied number of calls as
        // 1; each counts as a correction.
        int valeur = tape;
        if (champ == Nb_Appel[uk]) {
            valeur = std::max(valeur, 1);
            r.Nb_Appels = static_cast<int16_t>(valeur);
        } else if (champ == Periode[uk]) {
            valeur = std::clamp(valeur, 1, Periode_Max);
            r.Periode = static_cast<int16_t>(valeur);
        } else {
            valeur = std::max(valeur, Sonnerie_Min);
            r.Duree_Sonnerie = static_cast<int16_t>(valeur);
        }
        const bool corrige = champ->text().trimmed().isEmpty() || valeur != tape;
        // The box is rewritten even without a correction: a period typed as 007 gives 7 on both
        // sides, so it shows 7 and nothing is refused.
        champ->setText(QString::number(valeur));
        if (corrige)
            plat::refuseEntry();
        return;
    }
}

void FMV_Transfert::Champ_Entree(QLineEdit* champ)
{
    // Enter in a number goes on to the column's first time.
    for (int k = 0; k < Nb_Rappels_Page; ++k) {
        // Moving the focus also takes it away from the number field, so the number goes into the
        // entry as it does on any other exit. Enter in another field matches nothing here.
        if (champ == T_Num[static_cast<size_t>(k)])
            Heure_BV[Indice(Nb_Champs_Heure, k)]->setFocus(Qt::TabFocusReason);
    }
}

// Index 9 is column 9 / 7 = 1 and day 9 % 7 = 2, the Wednesday of the second column; Rappel then
// turns the column into the entry.
void FMV_Transfert::jour_Click(int index)
{
    Rappel(index / Nb_Jours_Semaine).Jours[index % Nb_Jours_Semaine] =
        Etat_Case(jour[static_cast<size_t>(index)]);
}

void FMV_Transfert::Actif_Click(int index)
{
    Rappel(index).Actif = Etat_Case(Actif[static_cast<size_t>(index)]);
}

void FMV_Transfert::Boutons_Click(int index)
{
    // The edits are already in Par_BV by now, so only the button's index is passed on.
    Clic_Bouton_Boite(index);
}

bool FMV_Transfert::eventFilter(QObject* objet, QEvent* e)
{
    // The code below is for line edits; an event of another object goes straight to the base
    // class.
    auto* champ = qobject_cast<QLineEdit*>(objet);
    if (!champ)
        return plat::Form::eventFilter(objet, e);
    const bool numero = std::find(T_Num.begin(), T_Num.end(), champ) != T_Num.end();
    // The dial characters only; a refused key beeps.
    if (numero && e->type() == QEvent::KeyPress &&
        Touche_Refusee(static_cast<const QKeyEvent*>(e), Filtre_Num_Transfert))
        return true;
    // Comes after the key test, so a refused key is neither handled as a field event nor delivered
    // to the field. A true answer stops the event here.
    if (Aiguille_Champ(*this, champ, e))
        return true;
    return plat::Form::eventFilter(objet, e);
}

// Gives the page of an instance, made and loaded if need be, or null when the instance is out of
// range. Callers can ask again freely: a page still loaded is returned as it is, not filled again.
plat::Form* Cree_Page_Rappel(int instance)
{
    if (instance < 0 || instance >= Nb_Rappels_Onglets)
        return nullptr;
    // A QPointer turns null when its page is destroyed, but a page can also remain after being
    // unloaded; the second test keeps such a page from being handed out.
    QPointer<plat::Form>& page = Messagerie().Forms_Transfert[static_cast<size_t>(instance)];
    if (page && !page->isUnloaded())
        return page.data();
    // The new page is not stored in the slot here: Form_Load enters it there.
    auto* nouvelle = new FMV_Transfert(instance);
    nouvelle->Load();
    return nouvelle;
}
