/*
 * Edits one call-list entry by passing text lines to and fro instead of records. Ligne_Liste_Desc
 * turns an entry into a request, Edite_Ligne_Liste puts it in the Tag and shows the dialog
 * modally, and the answer comes back through the same Tag. The first showing copies the request
 * into the fields and into the values kept aside, from which OK builds the answer. Whatever hides
 * the dialog sets its state first and leaves it loaded, because the caller must still read the Tag
 * or run the advanced parameters before it unloads the form.
 */
#include "campaigns/VEREPlst.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "campaigns/FaaLstDs.h"
#include "campaigns/Lignes_Dialogue.h"
#include "campaigns/Module1.h"
#include "campaigns/VEREAlst.h"
#include "platform/Interaction.h"
#include "protocol/Campagne.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "session/Transferts.h"

namespace {

constexpr int Col_Nom = VEREPlst::Col_Nom;
constexpr int Col_Type = VEREPlst::Col_Type;
constexpr int Col_Application = VEREPlst::Col_Application;
constexpr int Col_Information = VEREPlst::Col_Information;
// The name's width in an answer, and what the picker's line holds.
constexpr int Largeur_Nom_Reponse = 16;
constexpr int Largeur_Libelle_Choix = 24;
// The caller's line's columns 2-13, carried to the advanced parameters.
constexpr int Largeur_Report = 12;
// An application or information of 65535 is none, as -1 is.
constexpr int32_t Non_Renseigne = 65535;

// Folds both ways of saying "none" into the -1 of the lines: 65535 and -5 give -1, while 0 and 12
// pass unchanged, 0 being a real value.
int32_t Valeur_Requete(int32_t valeur)
{
    return valeur < 0 || valeur == Non_Renseigne ? -1 : valeur;
}

// A name field's text: trailing blanks and NULs are the line's filling.
QString Sans_Remplissage(QString t)
{
    // Stops at the first character from the end that is neither blank nor NUL, so blanks inside a
    // name stay: "LISTE 1" followed by filling gives "LISTE 1". A field of nothing but filling
    // gives an empty text.
    while (!t.isEmpty() && (t.back() == u' ' || t.back() == QChar(u'\0')))
        t.chop(1);
    return t;
}

QString Reponse(QChar action)
{
    // NULs rather than blanks fill an answer, so that each value written into it ends where its
    // own text ends.
    QString r(VEREPlst::Longueur_Reponse, QChar(u'\0'));
    r[0] = action;
    return r;
}

} // namespace

// A null entry stands for a new one: type 1, no application, no information, and a name left
// blank, which Remplit then shows as an empty field.
QString Ligne_Liste_Desc(const Entree_Descr* entree)
{
    QString ligne(VEREPlst::Longueur_Requete, u' ');
    if (!entree) {
        ligne[0] = u'A';
        Ecrit_Colonne(ligne, Col_Type, QStringLiteral("1"), Largeur_Nombre_Ligne);
        Ecrit_Colonne(ligne, Col_Application, QStringLiteral("-1"), Largeur_Nombre_Ligne);
        Ecrit_Colonne(ligne, Col_Information, QStringLiteral("-1"), Largeur_Nombre_Ligne);
        return ligne;
    }
    ligne[0] = u'M';
    Ecrit_Colonne(ligne, Col_Nom, conv_byte_string(entree->Nom_Liste, Largeur_Nom_Campagne),
                  Largeur_Nom_Campagne);
    Ecrit_Colonne(ligne, Col_Type, Nombre_Ligne(entree->Type_Liste), Largeur_Nombre_Ligne);
    Ecrit_Colonne(ligne, Col_Application, Nombre_Ligne(Valeur_Requete(entree->Appli_Liste)),
                  Largeur_Nombre_Ligne);
    Ecrit_Colonne(ligne, Col_Information, Nombre_Ligne(Valeur_Requete(entree->Info_Liste)),
                  Largeur_Nombre_Ligne);
    return ligne;
}

QString Edite_Ligne_Liste(const QString& requete)
{
    VEREPlst& d = plat::formInstance<VEREPlst>()();
    // The Tag must be set before Show, since the first showing reads it at once.
    d.Tag = requete;
    d.Show(true);
    // The advanced parameters hide the dialog while they are open.
    while (plat::formInstance<VEREPlst>().loaded() && d.Options_Demandees()) {
        // This call clears the request for the parameters before it opens them, so the loop goes
        // round again only if the operator asks once more during the next showing.
        d.Param_Options_Liste();
        d.Show(true);
    }
    // The answer is copied before Unload. A dialog that is no longer loaded has no Tag worth
    // reading, and the request comes back in its place.
    const QString reponse = plat::formInstance<VEREPlst>().loaded() ? d.Tag : requete;
    plat::formInstance<VEREPlst>().Unload();
    return reponse;
}

VEREPlst::VEREPlst()
{
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    MaskEdBox1 = new QLineEdit(this);
    MaskEdBox1->setMaxLength(Longueur_Nom);
    MaskEdBox1->setMinimumWidth(fontMetrics().horizontalAdvance(QString(15, u'W')));
    MaskEdBox1->installEventFilter(this);
    SSCommand2 = new QToolButton(this);
    SSCommand2->setText(QStringLiteral("..."));
    // The click leaves the name field, whose check runs first.
    SSCommand2->setFocusPolicy(Qt::StrongFocus);
    connect(SSCommand2, &QToolButton::clicked, this, [this] { Choisit_Liste_Desc(); });
    Label6 = new QLabel(this);
    Label6->setTextFormat(Qt::PlainText);
    Label6->setFrameShape(QFrame::Panel);
    Label6->setFrameShadow(QFrame::Sunken);
    Label6->setMinimumWidth(fontMetrics().horizontalAdvance(QString(26, u'W')));

    Ftype = new QGroupBox(this);
    auto* types = new QGridLayout(Ftype);
    for (size_t i = 0; i < SSOtyp.size(); ++i) {
        SSOtyp[i] = new QRadioButton(Ftype);
        types->addWidget(SSOtyp[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
        const int index = static_cast<int>(i);
        // Qt sends clicked for the operator's clicks and not for setChecked, so Remplit and
        // SSOtyp_Click can check a button without coming back here. The index is captured by value
        // because the loop variable moves on.
        connect(SSOtyp[i], &QRadioButton::clicked, this, [this, index] { SSOtyp_Click(index); });
    }

    SSCommand1 = new QPushButton(this);
    // Push buttons in a Qt dialog are automatic defaults unless told otherwise, and Enter typed in
    // the name field could then press one of them.
    SSCommand1->setAutoDefault(false);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { Ouvre_Options_Liste(); });
    plat::createButtons(SSCvalpar, this, this, &VEREPlst::Valide_Liste_Desc);
    plat::markCancel(SSCvalpar[1]);
    for (QPushButton* b : SSCvalpar)
        b->setAutoDefault(false);

    auto* champs = new QGridLayout;
    champs->addWidget(Label1, 0, 0);
    auto* nom = new QHBoxLayout;
    nom->addWidget(MaskEdBox1);
    nom->addWidget(SSCommand2);
    nom->addStretch(1);
    champs->addLayout(nom, 0, 1);
    champs->addWidget(Label2, 1, 0);
    champs->addWidget(Label6, 1, 1);
    champs->setColumnStretch(1, 1);

    auto* options = new QHBoxLayout;
    options->addStretch(1);
    options->addWidget(SSCommand1);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    for (QPushButton* b : SSCvalpar)
        boutons->addWidget(b);

    auto* page = new QVBoxLayout(this);
    page->addLayout(champs);
    page->addWidget(Ftype);
    page->addLayout(options);
    page->addStretch(1);
    page->addLayout(boutons);
}

void VEREPlst::Form_Load()
{
    loadPrelude(Chore::Centre | Chore::Icon);
    setWindowTitle(Lit_Texte("VEREList", "lib007", "Paramètres de la liste"));
    Label1->setText(Lit_Texte("VEREList", "lib002n", "Nom"));
    Label2->setText(Lit_Texte("VEREList", "lib003", "Libellé"));
    Ftype->setTitle(Lit_Texte("FAAPlist", "lib004", "Type"));
    const std::array<QString, 4> types{
        Lit_Texte("VERE", "typenu01", "Standard        "),
        Lit_Texte("VERE", "typenu02", "Tête de liste   "),
        Lit_Texte("VERE", "typenu03", "Remplacement    "),
        Lit_Texte("VERE", "typenu04", "Radio Messagerie"),
    };
    // The type names are padded to 16 characters; the padding is cut here so that the options show
    // the bare words.
    for (size_t i = 0; i < SSOtyp.size(); ++i)
        SSOtyp[i]->setText(Sans_Remplissage(types[i]));
    SSCvalpar[0]->setText(Lit_Texte("BOUTON", "ok", "&Ok"));
    SSCvalpar[1]->setText(Lit_Texte("BOUTON", "Annuler", "&Annuler"));
    SSCvalpar[2]->setText(Lit_Texte("BOUTON", "supprimer", "&Supprimer"));
    SSCommand1->setText(Lit_Texte("BOUTON", "optionav", "&Options Avancées"));
}

void VEREPlst::showEvent(QShowEvent* e)
{
    // Filled from the request at the first showing only: shown again after
    // the advanced parameters, it keeps what the operator chose.
    if (!rempli_) {
        rempli_ = true;
        Remplit();
    }
    plat::Form::showEvent(e);
}

void VEREPlst::Remplit()
{
    // Padding to 200 keeps the column reads below in range even for an empty or short Tag. The
    // copy is kept because the Tag is overwritten by the answer, while the advanced parameters and
    // a close from the frame still need the request.
    requete_ = Tag.leftJustified(Longueur_Requete, u' ');
    MaskEdBox1->setText(Sans_Remplissage(requete_.mid(Col_Nom, Largeur_Nom_Reponse)));
    // Whatever the server says: stars for a list it does not have. Asked
    // once the dialog runs, not while it is being shown: an answer given
    // before the dialog waits for one would be lost.
    Label6->clear();
    // The dialog is the timer's context object, so the look-up is dropped if the dialog is
    // destroyed first. The result code is ignored here: an existing entry must open even when its
    // list has gone.
    QTimer::singleShot(0, this, [this] {
        Lit_Libelle_Liste(MaskEdBox1->text());
        Label6->setText(Module1().Lib_Liste.texte());
    });
    // Codes 1 to 4 become indexes 0 to 3: " 3" selects option 2. A code outside that range, such
    // as 0 or 7, selects option 0.
    const int32_t type = Lit_Nombre_Ligne(requete_, Col_Type) - 1;
    Index_Type = static_cast<int16_t>(type < 0 || type > 3 ? 0 : type);
    SSOtyp[static_cast<size_t>(Index_Type)]->setChecked(true);
    Appli_Liste = Lit_Nombre_Ligne(requete_, Col_Application);
    Info_Liste = Lit_Nombre_Ligne(requete_, Col_Information);
    const bool nouvelle = requete_[0] == u'A';
    MaskEdBox1->setEnabled(nouvelle);
    SSCommand2->setEnabled(nouvelle);
    SSCvalpar[2]->setEnabled(!nouvelle);
}

// ---- Fields ------------------------------------------------------------------------

bool VEREPlst::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == MaskEdBox1 && Aiguille_Champ(*this, MaskEdBox1, e))
        return true;
    return plat::Form::eventFilter(objet, e);
}

void VEREPlst::Champ_GotFocus(QWidget* champ)
{
    if (champ != MaskEdBox1)
        return;
    Selectionne_Texte(MaskEdBox1);
    // The text found on entry is what Verifie_Liste_Desc compares with and puts back on a refusal,
    // so it has to be taken before the operator types.
    Session().Texte_Avant_Saisie = MaskEdBox1->text();
}

void VEREPlst::Champ_Entree(QWidget* champ)
{
    Q_UNUSED(champ);
    focusNextChild();
}

void VEREPlst::Champ_LostFocus(QWidget* champ)
{
    if (champ == MaskEdBox1)
        Verifie_Liste_Desc();
}

void VEREPlst::Verifie_Liste_Desc()
{
    const QString avant = Session().Texte_Avant_Saisie;
    // A name left as it was costs no request to the server.
    if (MaskEdBox1->text() == avant)
        return;
    // An emptied field is refused as an unknown name is, and so is a name
    // that no list file of the server can bear: it is not asked for.
    if (!Nom_Fichier_Sur(MaskEdBox1->text()) || Lit_Libelle_Liste(MaskEdBox1->text()) != 0) {
        plat::beep();
        Refuse_Saisie(MaskEdBox1, avant);
        return;
    }
    // Reached only after a look-up that returned 0, which left the label in Module1. A refused
    // name returns earlier, so the label shown still belongs to the earlier text.
    Label6->setText(Module1().Lib_Liste.texte());
}

void VEREPlst::Choisit_Liste_Desc()
{
    FaaLstDs& p = plat::formInstance<FaaLstDs>()();
    p.Tag = QStringLiteral("LIST");
    p.Show(true);
    QCoreApplication::processEvents();
    // The choice is copied before the picker is unloaded. Its line holds the name, then the label
    // right after it; an empty line leaves both fields as they were.
    const QString choix = p.Tag;
    if (!choix.isEmpty()) {
        MaskEdBox1->setText(Sans_Remplissage(choix.left(Largeur_Nom_Campagne)));
        Label6->setText(choix.mid(Largeur_Nom_Campagne, Largeur_Libelle_Choix));
    }
    plat::formInstance<FaaLstDs>().Unload();
}

void VEREPlst::SSOtyp_Click(int index)
{
    if (index < 0 || index >= static_cast<int>(SSOtyp.size()))
        return;
    Index_Type = static_cast<int16_t>(index);
    // Checking the button here keeps the screen and Index_Type in step when the call does not come
    // from a click.
    SSOtyp[static_cast<size_t>(index)]->setChecked(true);
}

// ---- Advanced parameters -----------------------------------------------------------

void VEREPlst::Ouvre_Options_Liste()
{
    // Hidden while they are open: Edite_Ligne_Liste opens them and shows this
    // dialog again.
    options_ = true;
    // The flag is set before hiding, because the loop in Edite_Ligne_Liste tests it as soon as the
    // modal showing ends.
    Hide();
}

void VEREPlst::Param_Options_Liste()
{
    options_ = false;
    Parametres_Avances valeurs;
    valeurs.Application = Appli_Liste;
    valeurs.Information = Info_Liste;
    // Only the application and the information are taken from the reply; no reply leaves both as
    // they were.
    const auto reponse = Param_Avances(u'D', requete_.mid(Col_Nom, Largeur_Report), valeurs);
    if (reponse) {
        Appli_Liste = reponse->Application;
        Info_Liste = reponse->Information;
    }
}

// ---- Answer ------------------------------------------------------------------------

void VEREPlst::Valide_Liste_Desc(int index)
{
    // Blanks name no list.
    const QString nom = MaskEdBox1->text().trimmed().isEmpty() ? QString() : MaskEdBox1->text();
    QString reponse;
    switch (index) {
    case 0:
        // OK without a name beeps and leaves the dialog open with its Tag untouched, so no
        // accepted answer goes out with a blank name.
        if (nom.isEmpty()) {
            plat::beep();
            return;
        }
        reponse = Reponse(u'O');
        Ecrit_Colonne(reponse, Col_Nom, nom, Largeur_Nom_Reponse);
        // The index goes back to a code: option 2 is written as " 3" from column 40.
        Ecrit_Colonne(reponse, Col_Type, Nombre_Ligne(Index_Type + 1), Largeur_Nombre_Ligne);
        Ecrit_Colonne(reponse, Col_Application, Nombre_Ligne(Appli_Liste), Largeur_Nombre_Ligne);
        Ecrit_Colonne(reponse, Col_Information, Nombre_Ligne(Info_Liste), Largeur_Nombre_Ligne);
        break;
    case 1:
        reponse = Reponse(u'A');
        break;
    case 2:
        // Deleting with a blank name designates no entry, so it is answered as a cancellation.
        reponse = Reponse(nom.isEmpty() ? u'A' : u'S');
        break;
    default:
        return;
    }
    // The Tag and the flag are settled before Hide, which lets the caller's loop end and read the
    // answer.
    Tag = reponse;
    options_ = false;
    Hide();
}

void VEREPlst::Form_QueryUnload(bool& cancel)
{
    // Closed from its frame: no answer, the request stays and changes
    // nothing; the caller unloads the dialog.
    cancel = true;
    // Column 1 then holds the request's own letter: "A" reads as a cancellation and "M" is not an
    // answer letter.
    Tag = requete_;
    options_ = false;
    Hide();
}
