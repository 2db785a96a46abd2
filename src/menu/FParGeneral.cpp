#include "menu/FParGeneral.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/ChampMasque.h"
#include "platform/ChampNombre.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// The digits of the hour field, without its separator.
QString Chiffres_Heure(const QLineEdit* champ)
{
    QString t = champ->text();
    t.remove(u':');
    return t.trimmed();
}

// A flag from its box: the stored value while the box shows it (any value
// but 0 is ticked), else -1 ticked and 0 not.
void Case(const QCheckBox* c, int16_t& drapeau)
{
    if (c->isChecked() != (drapeau != 0))
        drapeau = c->isChecked() ? int16_t{-1} : int16_t{0};
}

} // namespace

FParGeneral::FParGeneral()
{
    Picture1 = new QLabel(this);
    for (auto& l : Label1)
        l = new QLabel(this);
    libelle = new QLineEdit(this);
    libelle->setMaxLength(Largeur_Nom_Installation);
    libelle->setMinimumWidth(libelle->fontMetrics().averageCharWidth() *
                             (Largeur_Nom_Installation + 4));
    List_Msg = new QComboBox(this);
    List_Com = new QComboBox(this);
    Tp_Com = new QLineEdit(this);
    Champ_Chiffres(Tp_Com, 3);
    Tp_Com->setMaximumWidth(Tp_Com->fontMetrics().averageCharWidth() * 8);
    Tp_Com->installEventFilter(this);

    for (auto& c : Cadre1)
        c = new QGroupBox(this);
    Trace[0] = new QRadioButton(Cadre1[0]);
    Trace[1] = new QRadioButton(Cadre1[0]);
    Valid[0] = new QCheckBox(Cadre1[1]);
    Valid[1] = new QCheckBox(Cadre1[1]);
    Heure = new QLineEdit(Cadre1[2]);
    Heure->setInputMask(QStringLiteral("99:99;_"));
    Heure->setMaximumWidth(Heure->fontMetrics().averageCharWidth() * 9);
    Heure->installEventFilter(this);
    for (auto& j : Jour_Dos)
        j = new QCheckBox(Cadre1[2]);
    plat::createButtons(Bouton, this, this, &FParGeneral::Bouton_Click);
    const char* boutons[3] = {"&OK", "&Annuler", "&Appliquer"};
    for (int i = 0; i < 3; ++i) {
        Bouton[i]->setText(QString::fromLatin1(boutons[i]));
        // Enter moves between fields on this screen, buttons included.
        Bouton[i]->setAutoDefault(false);
    }
    plat::markCancel(Bouton[1]);
    for (QComboBox* liste : {List_Msg, List_Com})
        connect(liste, &QComboBox::currentIndexChanged, this, [this, liste] { List_Click(liste); });

    auto* trace = new QVBoxLayout(Cadre1[0]);
    trace->addWidget(Trace[0]);
    trace->addWidget(Trace[1]);
    auto* valid = new QVBoxLayout(Cadre1[1]);
    valid->addWidget(Valid[0]);
    valid->addWidget(Valid[1]);
    auto* retour = new QGridLayout(Cadre1[2]);
    retour->addWidget(Label1[5], 0, 0);
    retour->addWidget(Heure, 0, 1);
    for (int i = 0; i < 7; ++i)
        retour->addWidget(Jour_Dos[i], 1 + i / 4, i % 4);

    auto* champs = new QGridLayout;
    champs->addWidget(Picture1, 0, 0, 3, 1, Qt::AlignTop);
    champs->addWidget(Label1[0], 0, 1);
    champs->addWidget(libelle, 0, 2, 1, 2);
    champs->addWidget(Label1[1], 1, 1);
    champs->addWidget(List_Msg, 1, 2, 1, 2);
    champs->addWidget(Label1[2], 2, 1);
    champs->addWidget(List_Com, 2, 2, 1, 2);
    champs->addWidget(Label1[3], 3, 1);
    champs->addWidget(Tp_Com, 3, 2);
    champs->addWidget(Label1[4], 3, 3);
    auto* cadres_haut = new QHBoxLayout;
    cadres_haut->addWidget(Cadre1[0]);
    cadres_haut->addWidget(Cadre1[1]);
    auto* rangee = new QHBoxLayout;
    rangee->addStretch(1);
    for (QPushButton* b : Bouton)
        rangee->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addLayout(champs);
    page->addLayout(cadres_haut);
    page->addWidget(Cadre1[2]);
    page->addLayout(rangee);
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void FParGeneral::Form_Load()
{
    loadPrelude();
    chargement_ = true;
    Picture1->setPixmap(Image_Ressource(QStringLiteral("pargen")));

    setWindowTitle(Lit_Texte("FParGeneral", "Form", "Paramètres généraux du système"));
    Cadre1[0]->setTitle(Lit_Texte("FParGeneral", "Cadre2", "Trace"));
    Cadre1[1]->setTitle(Lit_Texte("FParGeneral", "Cadre3", "Validation"));
    Cadre1[2]->setTitle(Lit_Texte("FParGeneral", "Cadre4", "Retour au système"));
    Bouton[0]->setText(Lit_Texte("Bouton", "OK", "&Ok"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Bouton[2]->setText(Lit_Texte("Bouton", "Appliquer", "&Appliquer"));
    Label1[0]->setText(Lit_Texte("FParGeneral", "Label1(0)", "Nom de l'installation :"));
    Label1[1]->setText(Lit_Texte("FParGeneral", "Label1(1)", "Langue de gestion des Annonces :"));
    Label1[2]->setText(Lit_Texte("FParGeneral", "Label1(2)", "Langue des Communications :"));
    Label1[3]->setText(Lit_Texte("FParGeneral", "Label1(3)", "Temps maximum de communication :"));
    Label1[4]->setText(Lit_Texte("FParGeneral", "Label1(4)", "Minutes"));
    Label1[5]->setText(Lit_Texte("FParGeneral", "Label1(5)", " Heure :"));
    Trace[0]->setText(Lit_Texte("FParGeneral", "Trace(0)", "Application ET voie"));
    Trace[1]->setText(Lit_Texte("FParGeneral", "Trace(1)", "Application OU voie"));
    Valid[0]->setText(Lit_Texte("FParGeneral", "Valid(0)", "Sortie sur imprimante"));
    Valid[1]->setText(Lit_Texte("FParGeneral", "Valid(1)", "Accès à l'éditeur vocal"));
    Jour_Dos[0]->setText(Lit_Texte("Commun", "Jour(0)", "&Lundi"));
    Jour_Dos[1]->setText(Lit_Texte("Commun", "Jour(1)", "&Mardi"));
    Jour_Dos[2]->setText(Lit_Texte("Commun", "Jour(2)", "&Mercredi"));
    Jour_Dos[3]->setText(Lit_Texte("Commun", "Jour(3)", "&Jeudi"));
    Jour_Dos[4]->setText(Lit_Texte("Commun", "Jour(4)", "&Vendredi"));
    Jour_Dos[5]->setText(Lit_Texte("Commun", "Jour(5)", "&Samedi"));
    Jour_Dos[6]->setText(Lit_Texte("Commun", "Jour(6)", "&Dimanche"));

    const bool langues_lues = [this] {
        Lit_Langues_Dispo();
        return Session().Bloc.Entete.Statut == Statut_Ok;
    }();

    if (Lit_Enregistrement(Req_Lect_Par_Generaux, par_, Rd_Par_generaux) != Issue::Acceptee) {
        Tag = plat::tagNo;
        plat::setHourglass(false);
        chargement_ = false;
        return;
    }
    // Without the server's answer on its languages, only those the record
    // names can be chosen.
    const auto langue_valide = [](int l) { return l >= 0 && l <= 6; };
    if (!langues_lues) {
        Langue_Dispo.fill(false);
        if (langue_valide(par_.Langue_Annonces))
            Langue_Dispo[par_.Langue_Annonces] = true;
        if (langue_valide(par_.Langue_Com))
            Langue_Dispo[par_.Langue_Com] = true;
    }
    Remplit_Langues(List_Msg);
    Remplit_Langues(List_Com);

    const QString nom = conv_t7300_string(par_.Nom_Installation, Largeur_Nom_Installation);
    libelle->setText(Sans_Blancs_Finaux(nom));
    nom_lu_ = libelle->text();
    // The stored value stands on one option; another value on neither, and
    // it is written back as it came.
    if (par_.Mode_Trace == 0 || par_.Mode_Trace == 1)
        Trace[par_.Mode_Trace]->setChecked(true);
    // Shown whole: 540 is the box's check when the operator leaves it.
    plat::showStored(Tp_Com, par_.Tps_Max_Com);
    Valid[1]->setChecked(par_.Acces_Editeur != 0);
    Valid[0]->setChecked(par_.Sortie_Imprimante != 0);

    chargement_ = false;
    List_Com->setCurrentIndex(langue_valide(par_.Langue_Com) ? par_.Langue_Com : -1);
    List_Msg->setCurrentIndex(langue_valide(par_.Langue_Annonces) ? par_.Langue_Annonces : -1);
    chargement_ = true;

    // A time out of its range is shown as it stands, whole, and kept so
    // unless the operator types over it.
    Montre_Heure_Lue(Heure, par_.Heure_Retour, par_.Minute_Retour);
    for (int i = 0; i < 7; ++i)
        Jour_Dos[i]->setChecked(par_.Jours_Retour[i] != 0);

    Tag = plat::tagYes;
    plat::setHourglass(false);
    chargement_ = false;
}

void FParGeneral::Lit_Langues_Dispo()
{
    Langue_Dispo.fill(false);
    // A refused answer carries no list of languages: nothing is read from it.
    Lit_Entete(Req_Langues_Dispo, Langue_Dispo,
               [](const Bloc_Echange& bloc, std::array<bool, 8>& langues) {
                   for (int i = 0; i < 7; ++i)
                       langues[i] = bloc.Entete.Nom_Requete[i] == 1;
               });
}

bool FParGeneral::Ecrit_Par_Generaux()
{
    // Each control writes its field only when it shows another value than
    // the one read (or last written): a record saved untouched goes back
    // byte for byte.
    if (libelle->text() != nom_lu_) {
        conv_string_t7300(libelle->text().leftJustified(Largeur_Nom_Installation, u' ', true),
                          Largeur_Nom_Installation, par_.Nom_Installation);
        nom_lu_ = libelle->text();
    }
    if (Trace[0]->isChecked())
        par_.Mode_Trace = 0;
    else if (Trace[1]->isChecked())
        par_.Mode_Trace = 1;
    par_.Tps_Max_Com = static_cast<int16_t>(plat::numberIn(Tp_Com).value_or(0));
    Case(Valid[1], par_.Acces_Editeur);
    Case(Valid[0], par_.Sortie_Imprimante);
    if (List_Com->currentIndex() >= 0)
        par_.Langue_Com = static_cast<int16_t>(List_Com->currentIndex());
    if (List_Msg->currentIndex() >= 0)
        par_.Langue_Annonces = static_cast<int16_t>(List_Msg->currentIndex());
    // An empty box is no return to system, 255 in both; a time still shown
    // as read stays as it is, even one out of range.
    const QString chiffres = Chiffres_Heure(Heure);
    if (chiffres.isEmpty()) {
        par_.Heure_Retour = 255;
        par_.Minute_Retour = 255;
    } else if (!plat::showsStoredMasked(Heure)) {
        par_.Heure_Retour = static_cast<int16_t>(plat::val(chiffres.left(2)));
        par_.Minute_Retour = static_cast<int16_t>(plat::val(chiffres.right(2)));
    }
    for (int i = 0; i < 7; ++i)
        Case(Jour_Dos[i], par_.Jours_Retour[i]);

    return Ecrit_Enregistrement(Req_Ecr_Par_Generaux, par_, Wr_Par_generaux, Refus::Affiche,
                                [](Bloc_Entete& e) { e.Statut = -1; }) == Issue::Acceptee;
}

void FParGeneral::Bouton_Click(int index)
{
    if (const auto bouton = Bouton_Fiche_De(index))
        Clic_Bouton_Fiche(*this, *bouton, [this] { return Ecrit_Par_Generaux(); });
}

void FParGeneral::Heure_GotFocus()
{
    Session().Texte_Avant_Saisie = Heure->text();
    Selectionne_Texte(Heure);
}

void FParGeneral::Heure_LostFocus()
{
    const QString avant = Session().Texte_Avant_Saisie;
    if (Heure->text() == avant)
        return;
    const QString chiffres = Chiffres_Heure(Heure);
    if (chiffres.isEmpty())
        return; // no return to system
    // A refused time gives the text before editing back, as it was shown.
    if (Ctrl_Heure(chiffres, QString()) != chiffres)
        Refuse_Saisie(Heure, avant);
}

void FParGeneral::Tp_Com_LostFocus()
{
    // The check is of what the operator typed: a box passed through keeps
    // the value read, even one past 540.
    if (plat::showsStored(Tp_Com))
        return;
    const std::optional<int64_t> v = plat::numberIn(Tp_Com);
    // An emptied box shows the 0 it stands for, and the press goes on.
    if (!v) {
        Tp_Com->setText(QStringLiteral("0"));
        return;
    }
    if (*v <= 540)
        return;
    Tp_Com->setText(QStringLiteral("540"));
    // Not what was typed: the press that left the box does not act.
    plat::refuseEntry();
}

void FParGeneral::List_Click(QComboBox* liste)
{
    if (chargement_)
        return;
    const int i = liste->currentIndex();
    if (i < 0 || Langue_Dispo[static_cast<size_t>(i)])
        return;
    plat::beep();
    plat::messageBox(
        u'"' + liste->currentText() + QStringLiteral("\"  ") +
            Lit_Texte("FParGeneral", "info1", "n'est pas disponible sur votre système"),
        plat::Icon::Exclamation, plat::Buttons::Ok,
        Lit_Texte("FParGeneral", "info2", "Fichier non trouvé"));
    const int enregistre = liste == List_Msg ? par_.Langue_Annonces : par_.Langue_Com;
    const QSignalBlocker bloque(liste);
    liste->setCurrentIndex(enregistre >= 0 && enregistre <= 6 ? enregistre : -1);
}

void FParGeneral::Form_QueryUnload(bool& cancel)
{
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
}

bool FParGeneral::eventFilter(QObject* objet, QEvent* e)
{
    if (objet != Heure && objet != Tp_Com)
        return plat::Form::eventFilter(objet, e);
    // The focus leaving with the window (another program, a message box)
    // neither leaves nor enters the field: its text before editing stays.
    switch (Evenement_De_Champ(static_cast<QWidget*>(objet), e)) {
    case Evenement_Champ::Entree:
        if (objet == Heure) {
            Heure_GotFocus();
            Retient_Texte_Avant(Heure);
        }
        break;
    case Evenement_Champ::Sortie:
        if (objet == Heure) {
            Reprend_Texte_Avant(Heure);
            Heure_LostFocus();
        } else {
            Tp_Com_LostFocus();
        }
        break;
    default:
        break;
    }
    return plat::Form::eventFilter(objet, e);
}

void FParGeneral::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on to the next field, as Tab does.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    plat::Form::keyPressEvent(e);
}
