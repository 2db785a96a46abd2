/*
 * Builds the fields the launch screens have in common and runs the exchanges behind them.
 * Demande_Descripteur sends a name to the server and leaves the reply in the session's block,
 * where Montre_Libelle reads it, so the label has to be shown before another request uses the
 * block. The event filter routes the watched fields' events: gaining the focus records the shown
 * text in the session, and leaving the date or time compares against that record. The pickers and
 * the editor are separate screens, reached with a word and a name joined in one string.
 */
#include "campaigns/Ecran_Lancement.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>

#include "campaigns/FaaLstDs.h"
#include "campaigns/Lancement.h"
#include "campaigns/Module1.h"
#include "platform/Attente.h"
#include "platform/Interaction.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// The label in the descriptor's data area.
constexpr int Octet_Libelle = 90;

// How long the screen waits for the window system to hand it the focus
// back after a picker.
constexpr int Attente_Retour_Ms = 1000;

// What displayText() gives for an emptied box. The underscores are the blank character named after
// the semicolon in the input mask, so the two must change together.
const QString Date_Vide = QStringLiteral("__/__/__");
const QString Heure_Vide = QStringLiteral("__:__");

} // namespace

Ecran_Lancement::Ecran_Lancement(const QString& fonction) : fonction_(fonction)
{
    // Numbered from 1: this constructor leaves Label[0] and Label[6] onwards null.
    for (size_t i = 1; i <= 5; ++i)
        Label[i] = new QLabel(this);
    MaskEdBox1 = new QLineEdit(this);
    MaskEdBox1->setMaxLength(Largeur_Nom_Campagne);
    MaskEdBox1->setFixedWidth(MaskEdBox1->fontMetrics().horizontalAdvance(QString(14, u'M')));
    MaskEdBox2 = new QLineEdit(this);
    Champ_Chiffres(MaskEdBox2, 3);
    MaskEdBox3 = new QLineEdit(this);
    MaskEdBox3->setInputMask(QStringLiteral("99/99/99;_"));
    MaskEdBox3->setFixedWidth(
        MaskEdBox3->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00")) + 16);
    MaskEdBox4 = Cree_Champ_Heure(this);
    MaskEdBox4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SSCommand1 = new QToolButton(this);
    SSCommand1->setText(QStringLiteral("..."));
    SSCommand2 = new QToolButton(this);
    SSCommand2->setText(QStringLiteral("..."));
    SSCommand3 = new QPushButton(this);
    // Holds the room while the label is empty, so that filling or clearing it does not shift the
    // Edit button.
    Label[5]->setMinimumWidth(Label[5]->fontMetrics().horizontalAdvance(QString(27, u'M')));

    SSPanel1 = new QFrame(this);
    SSPanel1->setFrameShape(QFrame::StyledPanel);
    auto* champs = new QGridLayout(SSPanel1);
    champs->addWidget(Label[1], 0, 0);
    champs->addWidget(MaskEdBox1, 0, 1);
    champs->addWidget(SSCommand1, 0, 2);
    champs->addWidget(Label[5], 0, 3);
    champs->addWidget(SSCommand3, 0, 4);
    champs->addWidget(Label[2], 1, 0);
    champs->addWidget(MaskEdBox2, 1, 1, Qt::AlignLeft);
    champs->addWidget(SSCommand2, 1, 2);
    champs->addWidget(Label[3], 2, 0);
    champs->addWidget(MaskEdBox3, 2, 1, Qt::AlignLeft);
    champs->addWidget(Label[4], 3, 0);
    champs->addWidget(MaskEdBox4, 3, 1, Qt::AlignLeft);
    champs->setColumnStretch(3, 1);

    SSPanel2 = new QFrame(this);
    auto* boutons = new QHBoxLayout(SSPanel2);
    boutons->setContentsMargins(0, 0, 0, 0);
    boutons->addStretch(1);
    // SSCval_Click is pure virtual and a member pointer dispatches virtually, so a click reaches
    // the derived screen's version. This call has to come before the lines below, which use the
    // buttons it puts in SSCval.
    plat::createButtons(SSCval, SSPanel2, this, &Ecran_Lancement::SSCval_Click);
    plat::markCancel(SSCval[1]);
    for (QPushButton* b : SSCval)
        boutons->addWidget(b);

    // SSCommand1 has no handler in this class, so just the other two are connected here.
    connect(SSCommand2, &QToolButton::clicked, this, &Ecran_Lancement::SSCommand2_Click);
    connect(SSCommand3, &QPushButton::clicked, this, &Ecran_Lancement::SSCommand3_Click);
    for (QLineEdit* champ : {MaskEdBox1, MaskEdBox2, MaskEdBox3, MaskEdBox4})
        Surveille(champ);
}

Ecran_Lancement::~Ecran_Lancement() = default;

void Ecran_Lancement::Surveille(QLineEdit* champ)
{
    champ->installEventFilter(this);
}

void Ecran_Lancement::Prepare_Champs(const QString& titre)
{
    MaskEdBox1->clear();
    Label[5]->clear();
    MaskEdBox2->setText(QStringLiteral("1"));
    // Today and now, in the fields' own order whatever the locale.
    const QDateTime maintenant = QDateTime::currentDateTime();
    // Both fields come from one reading of the clock, so they cannot fall on either side of
    // midnight. In these formats MM is the month and mm the minutes: five past nine in the morning
    // gives "09:05".
    MaskEdBox3->setText(maintenant.date().toString(QStringLiteral("dd/MM/yy")));
    MaskEdBox4->setText(maintenant.time().toString(QStringLiteral("hh:mm")));
    setWindowTitle(titre);
    Label[1]->setText(Lit_Texte("FAAPlanc", "lib01", "Nom du fichier de campagne"));
    Label[2]->setText(Lit_Texte("FAAPlanc", "lib02", "Indice du fichier de campagne"));
    Label[3]->setText(Lit_Texte("FAAPlanc", "lib03", "Date de début"));
    Label[4]->setText(Lit_Texte("FAAPlanc", "lib04", "Heure de début"));
    SSCommand3->setText(Lit_Texte("BOUTON", "Edit", "&Editer"));
    SSCval[0]->setText(Lit_Texte("BOUTON", "ok", "&Ok"));
    SSCval[1]->setText(Lit_Texte("BOUTON", "Annuler", "&Annuler"));
    SSCval[2]->setText(Lit_Texte("BOUTON", "Appliquer", "A&ppliquer"));
}

std::optional<bool> Ecran_Lancement::Demande_Descripteur(const QString& nom)
{
    if (Nom_Vide(nom))
        return std::nullopt;
    // A refusal is kept silent because the caller learns of it from the false result.
    const Issue issue = Requete_Code(Req_Lect_Desc, 0, Refus::Silencieux, [&nom](Bloc_Entete& e) {
        conv_string_t7300(nom, Largeur_Nom_Campagne, e.Nom_Requete);
    });
    if (issue == Issue::Lien_Perdu)
        return std::nullopt;
    // A reference, not a copy: the status, name and data read below are those the exchange has
    // just left in the session.
    const Bloc_Echange& bloc = Session().Bloc;
    // The link was busy with another request: nothing was asked.
    if (issue == Issue::Refusee && bloc.Entete.Statut == Statut_Ok)
        return std::nullopt;
    // The field shows the name as the server spells it back.
    const QString echo = conv_byte_string(bloc.Entete.Nom_Requete, Largeur_Nom_Campagne);
    // Done for a refusal too; an empty echo leaves the typed name in place.
    if (!echo.isEmpty())
        MaskEdBox1->setText(echo);
    // An accepted answer with too little data counts as a refusal, so a caller that gets true can
    // read the whole descriptor.
    if (issue != Issue::Acceptee || !Donnees_Completes(Taille_Donnees_Descr)) {
        Label[5]->clear();
        return false;
    }
    return true;
}

// Call it after Demande_Descripteur has returned true; otherwise the bytes at this offset belong
// to some other answer.
void Ecran_Lancement::Montre_Libelle()
{
    Label[5]->setText(
        Texte_Affiche(Session().Bloc.Data + Octet_Libelle, Largeur_Libelle_Descr).trimmed());
}

QString Ecran_Lancement::Choisit(const QString& mot)
{
    const QString reponse = Choisit_Campagne(mot);
    // The screen comes back to the front once the picker has gone (the
    // launch screen reads its descriptor again then): that runs before
    // the answer is put in place, so that it does not overwrite it.
    activateWindow();
    // Events keep running during the wait, which lets the pending activation happen here. After
    // one second the answer is returned anyway, so a window system that never gives the focus back
    // cannot block the screen.
    plat::waitUntil([this] { return isActiveWindow() && !activationPending(); },
                    plat::Clock::now() + std::chrono::milliseconds(Attente_Retour_Ms));
    return reponse;
}

void Ecran_Lancement::SSCommand2_Click()
{
    const QString reponse = Choisit(QStringLiteral("CAMR") + MaskEdBox1->text());
    // An empty answer leaves the index as it was, and so does one from which no index can be
    // taken.
    if (reponse.isEmpty())
        return;
    if (const std::optional<QString> indice = Indice_Campagne_Choisie(reponse))
        MaskEdBox2->setText(*indice);
}

void Ecran_Lancement::SSCommand3_Click()
{
    const QString nom = MaskEdBox1->text();
    if (nom.isEmpty())
        return;
    plat::Form* editeur = Charge_Ecran(QStringLiteral("VEREDesc"));
    if (!editeur) {
        plat::beep();
        return;
    }
    // Set before Show so that the editor finds it on opening: "FCT_LAND" with the name "VENTES"
    // gives "FCT_LANDVENTES".
    editeur->Tag = fonction_ + nom;
    // Hidden rather than unloaded, so the values already entered stay in their fields.
    Hide();
    editeur->Show(false);
}

void Ecran_Lancement::Form_QueryUnload(bool& /*cancel*/)
{
    Montre_Ecran(QStringLiteral("VEREMenu"));
}

bool Ecran_Lancement::eventFilter(QObject* objet, QEvent* e)
{
    // Returning true stops the event before the field sees it; whatever Aiguille_Champ does not
    // take goes on to the base form.
    if (auto* champ = qobject_cast<QLineEdit*>(objet)) {
        if (Aiguille_Champ(*this, champ, e))
            return true;
    }
    return plat::Form::eventFilter(objet, e);
}

void Ecran_Lancement::Champ_GotFocus(QWidget* champ)
{
    auto* ligne = qobject_cast<QLineEdit*>(champ);
    if (!ligne)
        return;
    Selectionne_Texte(ligne);
    // The shown text, blanks included, because Champ_LostFocus compares displayText(); text()
    // drops the blanks and would not match a partly filled box. The session holds a single such
    // text, for the field being edited.
    Session().Texte_Avant_Saisie = ligne->displayText();
}

void Ecran_Lancement::Champ_Entree(QWidget* champ)
{
    Q_UNUSED(champ);
    focusNextChild();
}

void Ecran_Lancement::Champ_LostFocus(QWidget* champ)
{
    // The start date and time: a refused value (the check beeps), or an
    // emptied field, gets its former text back, and the press that left it
    // does not act: the campaign never starts at a time other than the one
    // the operator sees.
    const QString avant = Session().Texte_Avant_Saisie;
    const auto quitte = [&avant](QLineEdit* c, const QString& vide,
                                 QString (*controle)(const QString&, const QString&)) {
        const QString texte = c->displayText();
        // The value stands if it is unchanged, or if the check hands back exactly what was typed.
        // An emptied box is caught before the check runs: with "08:30" remembered, "__:__" goes
        // straight to the restore below and "08:30" returns.
        if (texte == avant || (texte != vide && controle(texte, avant) == texte))
            return;
        Met_Texte(c, avant);
        plat::refuseEntry();
    };
    // The name and the index match neither branch, so leaving them checks nothing here.
    if (champ == MaskEdBox3)
        quitte(MaskEdBox3, Date_Vide, &Ctrl_Date_Masque);
    else if (champ == MaskEdBox4)
        quitte(MaskEdBox4, Heure_Vide, &Ctrl_Heure_Masque);
}
