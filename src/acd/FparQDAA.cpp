/*
 * Edits the codes and labels of the first call qualifications directly in the shared ACD record.
 * Row i ties together Valeur[i], Text1[i] and Qualifs[i], and Form_Load fills the rows from the
 * record. The fields' events pass through eventFilter to Aiguille_Champ. Champ_GotFocus keeps the
 * text as it was on entry, and Champ_LostFocus compares against it and writes only a changed field
 * back, so the two must run in that order.
 */
#include "acd/FparQDAA.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "acd/Acd.h"
#include "platform/ChampNombre.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Texte.h"
#include "session/Fenetres.h"
#include "session/Textes.h"

namespace {

// Four digits give at most 9999, so a typed code can never equal Code_Vide.
constexpr int Chiffres_Code = 4;
// No code.
constexpr uint16_t Code_Vide = 65535;

// Label2's index for the number of row i: 0, then 4 to 12.
size_t Numero_De_Ligne(int ligne)
{
    // Indexes 1 to 3 hold the column titles and the page title, so the numbers jump over them: row
    // 1 uses label 4 and row 9 uses label 12.
    return ligne == 0 ? 0 : static_cast<size_t>(ligne) + 3;
}

} // namespace

FparQDAA::FparQDAA()
{
    // Taken by reference so that the loop fills the array itself; every label must exist before
    // the layout code below uses it.
    for (QLabel*& l : Label2)
        l = new QLabel(this);
    QFont gras = Label2[3]->font();
    gras.setBold(true);
    Label2[3]->setFont(gras);

    auto* g = new QGridLayout;
    g->setVerticalSpacing(3);
    g->addWidget(Label2[1], 0, 1);
    g->addWidget(Label2[2], 0, 2);
    for (int i = 0; i < Nb_Lignes; ++i) {
        const auto u = static_cast<size_t>(i);
        QLabel* numero = Label2[Numero_De_Ligne(i)];
        numero->setText(QStringLiteral("%1 :").arg(i + 1));
        numero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Valeur[u] = new QLineEdit(this);
        Champ_Chiffres(Valeur[u], Chiffres_Code);
        Text1[u] = new QLineEdit(this);
        // Limits typing to the width of the label in the record, so the padding done on storing
        // has nothing typed to cut off.
        Text1[u]->setMaxLength(Largeur_Libelle_Qualif);
        Text1[u]->setMinimumWidth(Text1[u]->fontMetrics().averageCharWidth() *
                                  (Largeur_Libelle_Qualif + 4));
        g->addWidget(numero, 1 + i, 0);
        g->addWidget(Valeur[u], 1 + i, 1);
        g->addWidget(Text1[u], 1 + i, 2);
        // Both fields of the row need the filter, or their events would never reach eventFilter.
        Valeur[u]->installEventFilter(this);
        Text1[u]->installEventFilter(this);
    }
    g->setColumnStretch(3, 1);

    plat::createButtons(Boutons, this, this, &FparQDAA::Boutons_Click);
    plat::markCancel(Boutons[1]);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    for (QPushButton* b : Boutons) {
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    auto* page = new QVBoxLayout(this);
    page->addWidget(Label2[3]);
    page->addLayout(g);
    page->addStretch(1);
    page->addLayout(boutons);

    // Row by row: the code, then its label.
    QWidget* precedent = Valeur[0];
    // The chain runs Valeur[0], Text1[0], Valeur[1], Text1[1] and so on. Row 0 skips the first
    // link because `precedent` already is its code field. Champ_Entree follows this same order.
    for (int i = 0; i < Nb_Lignes; ++i) {
        const auto u = static_cast<size_t>(i);
        if (i > 0) {
            setTabOrder(precedent, Valeur[u]);
            precedent = Valeur[u];
        }
        setTabOrder(precedent, Text1[u]);
        precedent = Text1[u];
    }
}

void FparQDAA::Form_Load()
{
    // A page of the object window: the window places it.
    loadPrelude(Chore::Hourglass);
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    setWindowTitle(QString());
    Label2[1]->setText(Lit_Texte("FPargenDAA_2", "L33", "Code"));
    Label2[2]->setText(Lit_Texte("FPargenDAA_2", "L34", "Libellé"));
    Label2[3]->setText(Lit_Texte("FPargenDAA_2", "L21", "Qualifications des appels"));
    Boutons[0]->setText(Lit_Texte("Bouton", "OK", "&Ok"));
    Boutons[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Boutons[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));

    // The rows show the record as the window read it; a later read is
    // shown at the window's next opening.
    const Par_gen_DAA& p = Acd().Par_gen_DAA;
    for (int i = 0; i < Nb_Lignes; ++i) {
        const auto u = static_cast<size_t>(i);
        const Qualif_DAA& q = p.Qualifs[i];
        // The code is shown as a signed 16-bit number, so a stored 40000 reads -25536, while 65535
        // gives an empty field. The unconverted code is handed over beside the text.
        plat::showStored(Valeur[u],
                         q.Code == Code_Vide ? QString()
                                             : QString::number(static_cast<int16_t>(q.Code)),
                         q.Code);
        // A label of blanks is none; any other keeps its trailing blanks.
        const QString libelle = Texte_Affiche(q.Libelle, Largeur_Libelle_Qualif);
        Text1[u]->setText(libelle.trimmed().isEmpty() ? QString() : libelle);
    }
    Tag = plat::tagYes;
    plat::setHourglass(false);
}

// ---- Fields ----------------------------------------------------------------

void FparQDAA::Champ_GotFocus(QWidget* champ)
{
    // One saved string serves all the fields, since only one has the focus at a time.
    if (auto* ligne = qobject_cast<QLineEdit*>(champ))
        texte_avant_ = ligne->text();
    Selectionne_Texte(champ);
}

void FparQDAA::Champ_LostFocus(QWidget* champ)
{
    auto* ligne = qobject_cast<QLineEdit*>(champ);
    // A field left as it was stores nothing.
    if (!ligne || ligne->text() == texte_avant_)
        return;
    Qualif_DAA* qualifs = Acd().Par_gen_DAA.Qualifs;
    for (int i = 0; i < Nb_Lignes; ++i) {
        const auto u = static_cast<size_t>(i);
        // A field without a number stores Code_Vide, which Form_Load shows as an empty field
        // again.
        if (ligne == Valeur[u]) {
            // Four typed digits at most: no code the field cannot hold.
            qualifs[i].Code = static_cast<uint16_t>(plat::numberIn(ligne).value_or(Code_Vide));
            return;
        }
        if (ligne == Text1[u]) {
            QString t = ligne->text();
            qsizetype debut = 0;
            // Only leading spaces are dropped; those inside or after the text are kept.
            while (debut < t.size() && t.at(debut) == u' ')
                ++debut;
            // Pads with spaces, or cuts, to exactly the record's width, so no remains of a longer
            // old label survive. An emptied field becomes all blanks, which Form_Load shows as no
            // label.
            t = t.mid(debut).leftJustified(Largeur_Libelle_Qualif, u' ', true);
            conv_string_t7300(t, Largeur_Libelle_Qualif, qualifs[i].Libelle);
            return;
        }
    }
}

void FparQDAA::Champ_Entree(QWidget* champ)
{
    Q_UNUSED(champ);
    // Moves on along the tab order set in the constructor; leaving the field is what stores it.
    focusNextChild();
}

void FparQDAA::Boutons_Click(int index)
{
    // No field is collected here: edits reach the record as each field loses the focus.
    Clic_Bouton_Acd(*this, index, Section_Generale);
}

bool FparQDAA::eventFilter(QObject* objet, QEvent* e)
{
    if (auto* champ = qobject_cast<QLineEdit*>(objet)) {
        // Returning true stops the event from reaching the field; what Aiguille_Champ does not
        // consume takes the normal path.
        if (Aiguille_Champ(*this, champ, e))
            return true;
    }
    return plat::Form::eventFilter(objet, e);
}
