/*
 * Collects a label and an optional model object, then asks the server to create an object under a
 * given number. Propose_Creation sets the type in the session and the number in Tag, shows the
 * form modally and turns the final Tag into a bool. Tag thus carries the number in and the answer
 * out, so Prepare has to read it before a button overwrites it. etat_ is 6 while a showing still
 * needs preparing and 7 once that is done.
 */
#include "session/FCreate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Bloc.h"
#include "protocol/Cellule.h"
#include "protocol/ParApplication.h"
#include "protocol/ParBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Erreurs.h"
#include "session/Fenetres.h"
#include "session/FrmListe.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"

FCreate::FCreate()
{
    Label1 = new QLabel(this);
    QFont gras = Label1->font();
    gras.setBold(true);
    Label1->setFont(gras);
    Label2 = new QLabel(this);
    lib = new QLineEdit(this);
    lib->setMinimumWidth(lib->fontMetrics().averageCharWidth() * 34);
    Cadre1 = new QGroupBox(this);
    libelle = new QLabel(Cadre1);
    libelle->setMinimumWidth(lib->minimumWidth());
    const char* textes[3] = {"&Ok", "&Annuler", "&Liste"};
    for (int i = 0; i < 3; ++i) {
        Bouton[i] = new QPushButton(QString::fromLatin1(textes[i]),
                                    i == 2 ? static_cast<QWidget*>(Cadre1) : this);
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
    }
    Bouton[0]->setDefault(true);

    auto* cadre = new QHBoxLayout(Cadre1);
    cadre->addWidget(Bouton[2]);
    cadre->addWidget(libelle, 1);
    auto* nom = new QHBoxLayout;
    nom->addWidget(Label2);
    nom->addWidget(lib, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(Bouton[0]);
    boutons->addWidget(Bouton[1]);
    auto* page = new QVBoxLayout(this);
    page->addWidget(Label1);
    page->addLayout(nom);
    page->addWidget(Cadre1);
    page->addLayout(boutons);
    // The window keeps to the layout's size, so it adapts to longer translated titles and the user
    // cannot resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void FCreate::Form_Load()
{
    loadPrelude(Chore::Hourglass | Chore::Centre);
    setWindowTitle(Lit_Texte("FCreate", "Form", "Création"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Bouton[2]->setText(Lit_Texte("Bouton", "Liste", "&Liste"));
    Label2->setText(Lit_Texte("FAppli", "Label1(1)", "Libellé"));
    etat_ = 6;
    plat::setHourglass(false);
}

void FCreate::showEvent(QShowEvent* e)
{
    // Prepared for each showing; not every window system activates the
    // dialog by itself.
    if (etat_ == 6)
        Prepare();
    plat::Form::showEvent(e);
}

// Whichever of showEvent and Form_Activate comes first prepares the form; the other finds etat_ at
// 7 and leaves the typed text alone.
void FCreate::Form_Activate()
{
    if (etat_ == 6)
        Prepare();
    plat::setHourglass(false);
}

// Resets the fields for a new object. The type picks the titles and the longest label allowed; a
// type other than 0, 2 or 5 leaves the frame title and the length limit as they were.
void FCreate::Prepare()
{
    Centre_Form(this);
    numero_ = static_cast<int32_t>(plat::val(Tag));
    const int16_t type = Session().Type_Objet_Courant;
    QString titre;
    if (type == 0) {
        Cadre1->setTitle(Lit_Texte("FCreate", "CEL1", "cellule de référence"));
        titre = Lit_Texte("FCreate", "CEL2", "Création de la cellule :");
        lib->setMaxLength(Largeur_Libelle_Cellule);
    } else if (type == 2) {
        Cadre1->setTitle(Lit_Texte("FCreate", "APP1", "Application de référence"));
        titre = Lit_Texte("FCreate", "APP2", "Création de l'application :");
        lib->setMaxLength(Largeur_Libelle_Appli);
    } else if (type == 5) {
        Cadre1->setTitle(Lit_Texte("FCreate", "BV1", "Boîte vocale de référence"));
        titre = Lit_Texte("FCreate", "BV2", "Création de la boîte vocale :");
        lib->setMaxLength(Largeur_Libelle_BV);
    }
    Label1->setText(titre + QStringLiteral("\n\n") + QString::number(numero_));
    lib->clear();
    // -1 stands for no model, and is sent as such when none is picked.
    modele_ = -1;
    libelle->clear();
    etat_ = 7;
}

void FCreate::Bouton_Click(int index)
{
    switch (index) {
    case 0: {
        Bloc_Echange& bloc = Session().Bloc;
        Clear_Bloc_Entete(bloc);
        // The name is brought to exactly 30 characters: "Accueil" gets 23 trailing blanks, and a
        // longer text would be cut.
        conv_string_t7300(lib->text().leftJustified(30, u' ', true), 30, bloc.Entete.Nom_Requete);
        bloc.Entete.Code_Requete = Req_Cree;
        bloc.Entete.Type_Objet = Session().Type_Objet_Courant;
        bloc.Entete.Ident_Objet = numero_;
        bloc.Entete.Ref_Cible = modele_;
        const Issue issue = Requete(bloc);
        // A lost link leaves the form open with its input, and etat_ at 7, so that a new
        // activation does not clear the fields.
        if (issue == Issue::Lien_Perdu)
            return;
        if (issue == Issue::Refusee) {
            Tag = QStringLiteral("-1");
        } else {
            // Ref_Objet is written only on success; a refusal leaves the earlier reference in
            // place.
            Session().Ref_Objet = bloc.Entete.Val_Retour;
            Tag = QStringLiteral("0");
        }
        etat_ = 6;
        Hide();
        break;
    }
    case 1:
        etat_ = 6;
        Hide();
        Tag = QStringLiteral("1");
        break;
    case 2: {
        std::optional<Choix> choix;
        switch (Session().Type_Objet_Courant) {
        case 0:
            choix = Choisit_Objet(FrmListe::Membre::Cellule);
            break;
        case 2:
            choix = Choisit_Objet(FrmListe::Membre::Application);
            break;
        case 5:
            choix = Choisit_Objet(FrmListe::Membre::BV);
            break;
        default:
            return;
        }
        // Leaving the list without a choice also drops a model picked earlier: the label is
        // emptied and modele_ goes back to -1.
        libelle->setText(choix ? choix->visible : QString());
        modele_ = choix ? choix->reference : -1;
        break;
    }
    default:
        break;
    }
}

void FCreate::Form_QueryUnload(bool& cancel)
{
    // The close box is Cancel: never a stale answer.
    cancel = true;
    Bouton_Click(1);
}

bool Propose_Creation(int16_t type, int32_t numero)
{
    // Set before the form is shown, because Prepare and later the buttons read the type from the
    // session.
    Session().Type_Objet_Courant = type;
    FCreate& creation = plat::formInstance<FCreate>()();
    creation.Tag = QString::number(numero);
    creation.Show(true);
    // loaded() is tested first, because the form may have been unloaded while it was shown and its
    // Tag must not be read then. Unload comes after the answer has been copied for the same
    // reason.
    const bool cree = plat::formInstance<FCreate>().loaded() && creation.Tag == QLatin1String("0");
    plat::formInstance<FCreate>().Unload();
    return cree;
}
