#include "acd/FparGenDAA.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "acd/Acd.h"
#include "platform/ChampNombre.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// Digits of each box, Valeur(0) to Valeur(6).
constexpr int Chiffres[FparGenDAA::Nb_Valeurs] = {3, 3, 2, 2, 2, 3, 2};
// From this major version on, the server keeps channels for dissuasion calls.
constexpr int Version_Dissuasion = 200;

// Where each box stores in the record.
int16_t& Champ_De(Par_gen_DAA& p, int index)
{
    switch (index) {
    case 0:
        return p.Seuil_S1;
    case 1:
        return p.Seuil_S2;
    case 2:
        return p.Repos_Apres_Appel;
    case 3:
        return p.Sonnerie_Max;
    case 4:
        return p.Tempo_Surcharge;
    case 5:
        return p.Duree_Retrait;
    default:
        return p.Voies_Dissuasion;
    }
}

// The value a box stores when it is left, its text already "0" if it was
// empty.
int16_t Borne_Saisie(int index, int16_t v)
{
    switch (index) {
    case 2:
        return v == 0 ? int16_t{1} : v;
    case 3:
        return v < 10 ? int16_t{10} : v;
    case 5:
        return v < 5 ? int16_t{5} : (v > 240 ? int16_t{240} : v);
    case 6:
        return v < 1 ? int16_t{0} : (v > 14 ? int16_t{14} : v);
    default:
        return v;
    }
}

// The major version of the server: its version text up to its first point,
// read as a number; 0 without a point.
int Version_Majeure(const QString& version)
{
    const qsizetype point = version.indexOf(u'.');
    if (point < 0)
        return 0;
    return static_cast<int>(plat::val(version.left(point + 1)));
}

} // namespace

FparGenDAA::FparGenDAA()
{
    for (QLabel*& l : Label1)
        l = new QLabel(this);
    for (QLabel*& l : Label2)
        l = new QLabel(this);
    for (size_t i = 0; i < Valeur.size(); ++i) {
        Valeur[i] = new QLineEdit(this);
        // A value out of the box's digits (a negative threshold) is shown
        // as it is.
        Champ_Chiffres(Valeur[i], Chiffres[i]);
        Valeur[i]->installEventFilter(this);
    }
    auto* periode = new QHBoxLayout;
    for (QRadioButton*& o : Option1) {
        o = new QRadioButton(this);
        periode->addWidget(o);
        connect(o, &QRadioButton::clicked, this, [this] { Option1_Click(); });
    }
    periode->addStretch(1);
    for (size_t i = 0; i < Affichage.size(); ++i) {
        Affichage[i] = new QCheckBox(this);
        const int index = static_cast<int>(i);
        connect(Affichage[i], &QCheckBox::clicked, this, [this, index] { Affichage_Click(index); });
    }

    // Label, box, unit; the period's options take the box's place.
    auto* g = new QGridLayout;
    g->setColumnStretch(3, 1);
    const auto ligne = [g](int rangee, QLabel* libelle, QWidget* champ, QLabel* unite) {
        g->addWidget(libelle, rangee, 0);
        g->addWidget(champ, rangee, 1);
        if (unite)
            g->addWidget(unite, rangee, 2);
    };
    for (int i = 0; i < 6; ++i) {
        const auto u = static_cast<size_t>(i);
        // Label1(5) is the withdrawal time's, Label1(6) the period's.
        ligne(i, Label1[u], Valeur[u], Label2[u]);
    }
    g->addWidget(Label1[6], 6, 0);
    g->addLayout(periode, 6, 1, 1, 2);
    ligne(7, Label1[7], Valeur[6], nullptr);

    plat::createButtons(Boutons, this, this, &FparGenDAA::Boutons_Click);
    plat::markCancel(Boutons[1]);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    for (QPushButton* b : Boutons) {
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    auto* page = new QVBoxLayout(this);
    page->addLayout(g);
    page->addSpacing(8);
    for (QCheckBox* c : Affichage)
        page->addWidget(c);
    page->addStretch(1);
    page->addLayout(boutons);

    QWidget* precedent = Valeur[0];
    for (int i = 1; i < 6; ++i) {
        setTabOrder(precedent, Valeur[static_cast<size_t>(i)]);
        precedent = Valeur[static_cast<size_t>(i)];
    }
    for (QWidget* w : {static_cast<QWidget*>(Option1[0]), static_cast<QWidget*>(Option1[1]),
                       static_cast<QWidget*>(Valeur[6])}) {
        setTabOrder(precedent, w);
        precedent = w;
    }
}

void FparGenDAA::Form_Load()
{
    // A page of the object window: the window places it.
    loadPrelude(Chore::Hourglass);
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    setWindowTitle(QString());

    Boutons[0]->setText(Lit_Texte("Bouton", "OK", "&Ok"));
    Boutons[1]->setText(Lit_Texte("Bouton", "annuler", "&Annuler"));
    Boutons[2]->setText(Lit_Texte("Bouton", "appliquer", "A&ppliquer"));
    Label1[0]->setText(Lit_Texte("FParGenDAA_1", "L0", "Valeur du seuil d'attente S1"));
    Label1[1]->setText(Lit_Texte("FParGenDAA_1", "L1", "Valeur du seuil d'attente S2"));
    Label1[2]->setText(
        Lit_Texte("FParGenDAA_1", "L2", "Durée du repos consécutif au traitement d'un appel"));
    Label1[3]->setText(Lit_Texte("FParGenDAA_1", "L3", "Durée maximum de sonnerie"));
    Label1[4]->setText(
        Lit_Texte("FParGenDAA_1", "L4", "Temporisation avant gradation des messages de surcharge"));
    Label1[5]->setText(Lit_Texte(
        "FParGenDAA_1", "L11", "Durée de retrait temporaire des agents, suite à une non réponse"));
    Label1[6]->setText(Lit_Texte("FParGenDAA_1", "L6",
                                 "Durée de la période de calcul des taux d'activité des agents"));
    Label1[7]->setText(
        Lit_Texte("FParGenDAA_1", "L12", "Nombre de voie réservée pour les appels en dissuasions"));
    const QString blancs(3, u' ');
    // The printer trace keeps its caption in every language.
    Affichage[0]->setText(QStringLiteral("Génération des messages de trace sur imprimante   "));
    Affichage[1]->setText(
        Lit_Texte("FParGenDAA_1", "L8",
                  "La non réponse d'un agent, entraine son retrait automatiquement   ") +
        blancs);
    Affichage[2]->setText(Lit_Texte("FParGenDAA_1", "L9",
                                    "L'attente commence avant la temporisation de débordement   ") +
                          blancs);
    const QString secondes = Lit_Texte("Commun", "Secondes", "Secondes");
    for (QLabel* l : Label2)
        l->setText(secondes);
    const QString heure = Lit_Texte("Commun", "Heure", "Heure");
    Option1[0]->setText(QStringLiteral("1 ") + heure);
    Option1[1]->setText(QStringLiteral("½ ") + heure);

    // The ACD window reads the record as its first page loads.
    Lit_Par_Gen_DAA();
    Tag = plat::tagYes;
    plat::setHourglass(false);
}

void FparGenDAA::showEvent(QShowEvent* e)
{
    plat::Form::showEvent(e);
    // Brought to the front (its tab picked, or shown on its own); a window
    // restored from the task bar is not.
    if (!e->spontaneous())
        Affiche_Par_Gen();
}

void FparGenDAA::Affiche_Par_Gen()
{
    Par_gen_DAA& p = Acd().Par_gen_DAA;
    // Out-of-range values are corrected in the record, so the next write
    // sends what the page shows.
    const auto corrige = [](int16_t& v, int16_t plafond, int16_t remplacement) {
        if (v > plafond)
            v = remplacement;
    };
    corrige(p.Seuil_S1, 999, 0);
    corrige(p.Seuil_S2, 999, 0);
    corrige(p.Repos_Apres_Appel, 99, 1);
    corrige(p.Sonnerie_Max, 99, 10);
    corrige(p.Tempo_Surcharge, 99, 20);
    for (int i = 0; i < 5; ++i)
        plat::showStored(Valeur[static_cast<size_t>(i)], Champ_De(p, i));

    Option1[p.Periode_Taux != 0 ? 0 : 1]->setChecked(true);

    p.Trace_Imprimante = 0;
    Affichage[0]->setChecked(false);
    corrige(p.Retrait_Auto, 1, 1);
    corrige(p.Attente_Avant_Debordement, 1, 1);
    // A negative value shows the box clear; the record keeps it.
    Affichage[1]->setChecked(p.Retrait_Auto == 1);
    Affichage[2]->setChecked(p.Attente_Avant_Debordement == 1);

    if (p.Duree_Retrait == 0 || p.Duree_Retrait >= 251)
        p.Duree_Retrait = 10;
    plat::showStored(Valeur[5], p.Duree_Retrait);
    Valeur[5]->setEnabled(!Affichage[1]->isChecked());

    const bool dissuasion = Version_Majeure(Session().Version_Serveur) >= Version_Dissuasion;
    if (dissuasion) {
        if (p.Voies_Dissuasion < 1 || p.Voies_Dissuasion >= 15)
            p.Voies_Dissuasion = 0;
        plat::showStored(Valeur[6], p.Voies_Dissuasion);
    } else {
        p.Voies_Dissuasion = 0;
        plat::showStored(Valeur[6], 0);
    }
    Valeur[6]->setVisible(dissuasion);
    Label1[7]->setVisible(dissuasion);
}

// ---- Fields ----------------------------------------------------------------

void FparGenDAA::Champ_GotFocus(QWidget* champ)
{
    if (auto* ligne = qobject_cast<QLineEdit*>(champ))
        Session().Texte_Avant_Saisie = ligne->text();
    Selectionne_Texte(champ);
}

void FparGenDAA::Champ_LostFocus(QWidget* champ)
{
    for (int i = 0; i < Nb_Valeurs; ++i) {
        QLineEdit* boite = Valeur[static_cast<size_t>(i)];
        if (champ != boite)
            continue;
        // A box left as it was entered keeps what it shows, and the record
        // what it holds, also out of the bounds below. A value typed over
        // and typed back is stored again: the record holds what is shown.
        if (boite->text() == Session().Texte_Avant_Saisie)
            return;
        // An emptied box is 0; a value the bounds put right (a number
        // typed, or the 0 of an emptied box) is not the one left, and the
        // press that left the box waits for the operator to see it.
        if (boite->text().trimmed().isEmpty())
            boite->setText(QStringLiteral("0"));
        const auto lu = static_cast<int16_t>(plat::numberIn(boite).value_or(0));
        const int16_t v = Borne_Saisie(i, lu);
        if (v != lu) {
            boite->setText(QString::number(v));
            plat::refuseEntry();
        }
        Champ_De(Acd().Par_gen_DAA, i) = v;
        return;
    }
}

void FparGenDAA::Champ_Entree(QWidget* champ)
{
    Q_UNUSED(champ);
    focusNextChild();
}

void FparGenDAA::Affichage_Click(int index)
{
    Par_gen_DAA& p = Acd().Par_gen_DAA;
    const int16_t coche = Affichage[static_cast<size_t>(index)]->isChecked() ? 1 : 0;
    switch (index) {
    case 0:
        p.Trace_Imprimante = coche;
        break;
    case 1:
        p.Retrait_Auto = coche;
        // The withdrawal time is typed only without automatic withdrawal.
        Valeur[5]->setEnabled(coche == 0);
        break;
    case 2:
        p.Attente_Avant_Debordement = coche;
        break;
    default:
        break;
    }
}

void FparGenDAA::Option1_Click()
{
    Acd().Par_gen_DAA.Periode_Taux = Option1[1]->isChecked() ? int16_t{0} : int16_t{1};
}

void FparGenDAA::Boutons_Click(int index)
{
    Clic_Bouton_Acd(*this, index, Section_Generale);
}

bool FparGenDAA::eventFilter(QObject* objet, QEvent* e)
{
    if (auto* champ = qobject_cast<QLineEdit*>(objet)) {
        if (Aiguille_Champ(*this, champ, e))
            return true;
    }
    return plat::Form::eventFilter(objet, e);
}
