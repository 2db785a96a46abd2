/*
 * Edits one destination in a modal dialog that talks to its caller through fixed-column text
 * lines. Edite_Ligne_Destinataire writes the request into the editor's Tag and shows the dialog,
 * which reads it at its first show. Valide_Destinataire overwrites the same Tag with the answer,
 * which Lit_Reponse_Destinataire decodes after the dialog has gone. The advanced parameters also
 * travel in a structure shared by both sides, because the line's number columns are narrow. The
 * Tag, the editor and that structure must therefore be set before Show.
 */
#include "campaigns/VEREMlst.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "campaigns/Lignes_Dialogue.h"
#include "campaigns/Module1.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Campagne.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// Where each value stands in both lines (0-based) and its width in the
// answer; the request gives the numbers 10 columns, read over their first 6.
constexpr int Col_Numero = 9;
// Position 0 holds the action letter. The writers and the readers of both lines share these
// positions, so moving one changes the request and the answer alike.
constexpr int Col_Libelle = 39;
constexpr int Col_Type = 69;
constexpr int Col_Application = 79;
constexpr int Col_Information = 89;
constexpr std::array<int, 2> Col_Reference{99, 129};
constexpr int Largeur_Type = 5;
constexpr int Largeur_Nombre_Requete = 10;

// A request's text: its trailing blanks are the line's filling, and would
// leave no room to type after the text.
QString Texte_Requete(const QString& ligne, int colonne, int largeur)
{
    // Only trailing blanks go; leading ones belong to the text and are kept.
    QString t = ligne.mid(colonne, largeur);
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    return t;
}

// A type code outside 1 to 4 is a standard destination.
int16_t Index_Type(int32_t code)
{
    // Codes start at 1 and buttons at 0: code 3 checks button 2, and Valide_Destinataire adds the
    // 1 back. Codes 0 and 9 both give button 0.
    return code >= 1 && code <= Nb_Types_Liste ? static_cast<int16_t>(code - 1) : int16_t{0};
}

QString Ligne_Vide(QChar action)
{
    // Answers are filled with null characters where requests are filled with blanks, so each has
    // its own way of reading texts: Lit_Texte_Ligne for the answer, Texte_Requete for the request.
    QString l(VEREMlst::Longueur_Ligne, QChar(u'\0'));
    l[0] = action;
    return l;
}

} // namespace

// Lays the destination out as the line Remplit reads. The numbers are written in plain decimal,
// unlike the answer's, which go through Nombre_Ligne.
QString Requete_Destinataire(QChar action, const Destinataire& valeurs)
{
    QString ligne(VEREMlst::Longueur_Ligne, u' ');
    ligne[0] = action;
    Ecrit_Colonne(ligne, Col_Numero, valeurs.Numero, Largeur_Numero_Liste2);
    Ecrit_Colonne(ligne, Col_Libelle, valeurs.Libelle, Largeur_Libelle_Liste2);
    Ecrit_Colonne(ligne, Col_Type, QString::number(valeurs.Type), Largeur_Nombre_Requete);
    Ecrit_Colonne(ligne, Col_Application, QString::number(valeurs.Avances.Application),
                  Largeur_Nombre_Requete);
    Ecrit_Colonne(ligne, Col_Information, QString::number(valeurs.Avances.Information),
                  Largeur_Nombre_Requete);
    Ecrit_Colonne(ligne, Col_Reference[0], valeurs.Avances.Reference1, Largeur_Reference_Liste2);
    Ecrit_Colonne(ligne, Col_Reference[1], valeurs.Avances.Reference2, Largeur_Reference_Liste2);
    return ligne;
}

Reponse_Destinataire Lit_Reponse_Destinataire(const QString& reponse,
                                              const std::optional<Parametres_Avances>& a_cote)
{
    Reponse_Destinataire r;
    // The letter 'A' has two meanings: "add" in a request, "cancelled" in an answer.
    r.Action = reponse.isEmpty() ? QChar(u'A') : reponse[0];
    // A dialog closed from its frame leaves the request itself in the Tag. Its 'M' is turned into
    // 'A' here and an 'A' stays as it is, so both read as cancelled.
    if (r.Action != u'O' && r.Action != u'S')
        r.Action = u'A';
    if (r.Action != u'O')
        return r;
    Destinataire& d = r.Valeurs;
    d.Numero = Lit_Texte_Ligne(reponse, Col_Numero, Largeur_Numero_Liste2);
    d.Libelle = Lit_Texte_Ligne(reponse, Col_Libelle, Largeur_Libelle_Liste2);
    d.Type = static_cast<int16_t>(Lit_Nombre_Ligne(reponse, Col_Type));
    // The value beside the line and the function that formatted it go to the reader together, as
    // six columns alone cannot give back every number. The function must be the one the answer was
    // written with.
    d.Avances.Application =
        Lit_Nombre_Ligne(reponse, Col_Application,
                         a_cote ? std::optional(a_cote->Application) : std::nullopt, Nombre_Ligne);
    d.Avances.Information =
        Lit_Nombre_Ligne(reponse, Col_Information,
                         a_cote ? std::optional(a_cote->Information) : std::nullopt, Nombre_Ligne);
    d.Avances.Reference1 = Lit_Texte_Ligne(reponse, Col_Reference[0], Largeur_Reference_Liste2);
    d.Avances.Reference2 = Lit_Texte_Ligne(reponse, Col_Reference[1], Largeur_Reference_Liste2);
    return r;
}

Reponse_Destinataire Edite_Ligne_Destinataire(plat::Form& editeur, QChar action,
                                              const Destinataire& actuel)
{
    // Replaces whatever the editor's Tag held, so the editor must be done with its former content.
    editeur.Tag = Requete_Destinataire(action, actuel);
    // Shared ownership lets the parameters outlive the dialog: they are read again below, after
    // Unload. They start as the current values and change only on OK.
    const auto a_cote = std::make_shared<Parametres_Avances>(actuel.Avances);
    VEREMlst& d = plat::formInstance<VEREMlst>()();
    d.Editeur = &editeur;
    d.A_Cote = a_cote;
    d.Show(true);
    // Closed from its frame, the dialog is already gone; else it goes now.
    plat::formInstance<VEREMlst>().Unload();
    return Lit_Reponse_Destinataire(editeur.Tag, *a_cote);
}

VEREMlst::VEREMlst()
{
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    MaskEdBox1 = new QLineEdit(this);
    MaskEdBox1->setMaxLength(Largeur_Numero_Liste2);
    MaskEdBox2 = new QLineEdit(this);
    MaskEdBox2->setMaxLength(Largeur_Libelle_Liste2);
    MaskEdBox2->setMinimumWidth(fontMetrics().horizontalAdvance(QString(26, u'W')));
    for (QLineEdit* champ : {MaskEdBox1, MaskEdBox2})
        champ->installEventFilter(this);

    Ftype = new QGroupBox(this);
    auto* types = new QGridLayout(Ftype);
    for (size_t i = 0; i < SSOtyp.size(); ++i) {
        SSOtyp[i] = new QRadioButton(Ftype);
        // Fills the columns from top to bottom: button 1 goes under button 0, and button 2 starts
        // the second column.
        types->addWidget(SSOtyp[i], static_cast<int>(i % 2), static_cast<int>(i / 2));
        // Qt emits clicked for the operator's clicks but not for setChecked, so Remplit must set
        // type_ itself when it checks a button.
        connect(SSOtyp[i], &QRadioButton::clicked, this,
                [this, i] { type_ = static_cast<int16_t>(i); });
    }

    SSCommand1 = new QPushButton(this);
    SSCommand1->setAutoDefault(false);
    connect(SSCommand1, &QPushButton::clicked, this, [this] { Ouvre_Options_Destinataire(); });
    plat::createButtons(SSCvalpar, this, this, &VEREMlst::Valide_Destinataire);
    plat::markCancel(SSCvalpar[1]);
    // Enter in a field moves on to the next one (Champ_Entree); an auto-default button could take
    // that key and close the dialog.
    for (QPushButton* b : SSCvalpar)
        b->setAutoDefault(false);

    auto* champs = new QGridLayout;
    champs->addWidget(Label1, 0, 0);
    champs->addWidget(MaskEdBox1, 0, 1);
    champs->addWidget(Label2, 1, 0);
    champs->addWidget(MaskEdBox2, 1, 1);
    champs->setColumnStretch(1, 1);

    auto* options = new QHBoxLayout;
    options->addWidget(SSCommand1);
    options->addStretch(1);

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

void VEREMlst::Form_Load()
{
    loadPrelude(Chore::Centre | Chore::Icon);
    setWindowTitle(Lit_Texte("VEREList", "lib008", "Paramètres du destinataire"));
    Label1->setText(Lit_Texte("VEREList", "lib002", "Numéro"));
    Label2->setText(Lit_Texte("VEREList", "lib003", "Libellé"));
    Ftype->setTitle(Lit_Texte("FAAPlist", "lib004", "Type"));
    // Must come before the loop, which reads the type names from Module1.
    Charge_Noms_Campagne();
    for (size_t i = 0; i < SSOtyp.size(); ++i) {
        // Trims a copy, so the shared name keeps its trailing blanks for its other users.
        QString nom = Module1().Types_Liste[i];
        while (!nom.isEmpty() && nom.back() == u' ')
            nom.chop(1);
        SSOtyp[i]->setText(nom);
    }
    SSCvalpar[0]->setText(Lit_Texte("BOUTON", "ok", "&Ok"));
    SSCvalpar[1]->setText(Lit_Texte("BOUTON", "Annuler", "&Annuler"));
    SSCvalpar[2]->setText(Lit_Texte("BOUTON", "supprimer", "&Supprimer"));
    SSCommand1->setText(Lit_Texte("BOUTON", "optionav", "&Options Avancées"));
}

// The line both read and answered: the editor's Tag, or the dialog's own when no editor was given.
// It returns a reference because Valide_Destinataire writes through it.
QString& VEREMlst::Ligne()
{
    return Editeur ? Editeur->Tag : Tag;
}

void VEREMlst::showEvent(QShowEvent* e)
{
    // The request is read at the first show, once the caller named the
    // editor whose Tag holds it.
    if (!lu_) {
        lu_ = true;
        Remplit();
    }
    plat::Form::showEvent(e);
}

void VEREMlst::Remplit()
{
    // Padding to the full length lets a short or empty Tag be read at every column, the first
    // character included.
    const QString requete = Ligne().leftJustified(Longueur_Ligne, u' ');
    MaskEdBox1->setText(Texte_Requete(requete, Col_Numero, Largeur_Numero_Liste2));
    MaskEdBox2->setText(Texte_Requete(requete, Col_Libelle, Largeur_Libelle_Liste2));
    type_ = Index_Type(Lit_Nombre_Ligne(requete, Col_Type));
    SSOtyp[static_cast<size_t>(type_)]->setChecked(true);
    // The request writes the numbers in decimal, 10 columns, read over 6.
    avances_.Application = Lit_Nombre_Ligne(
        requete, Col_Application, A_Cote ? std::optional(A_Cote->Application) : std::nullopt,
        Nombre_Decimal);
    avances_.Information = Lit_Nombre_Ligne(
        requete, Col_Information, A_Cote ? std::optional(A_Cote->Information) : std::nullopt,
        Nombre_Decimal);
    avances_.Reference1 = Texte_Requete(requete, Col_Reference[0], Largeur_Reference_Liste2);
    avances_.Reference2 = Texte_Requete(requete, Col_Reference[1], Largeur_Reference_Liste2);
    // A destination being added has nothing to delete yet.
    SSCvalpar[2]->setEnabled(requete[0] != u'A');
}

// ---- Fields ------------------------------------------------------------------------

bool VEREMlst::eventFilter(QObject* objet, QEvent* e)
{
    if (auto* champ = qobject_cast<QLineEdit*>(objet)) {
        if (Aiguille_Champ(*this, champ, e))
            return true;
    }
    return plat::Form::eventFilter(objet, e);
}

void VEREMlst::Champ_GotFocus(QWidget* champ)
{
    Selectionne_Texte(champ);
    if (auto* ligne = qobject_cast<QLineEdit*>(champ))
        Session().Texte_Avant_Saisie = ligne->text();
}

void VEREMlst::Champ_LostFocus(QWidget* champ)
{
    // The server keeps the number and the label in its code page.
    if (auto* ligne = qobject_cast<QLineEdit*>(champ))
        Quitte_Texte_Enregistrable(ligne, windowTitle());
}

void VEREMlst::Champ_Entree(QWidget* champ)
{
    Q_UNUSED(champ);
    focusNextChild();
}

// ---- Advanced parameters and answer ------------------------------------------------

void VEREMlst::Ouvre_Options_Destinataire()
{
    // The advanced parameters open over this dialog, which waits beneath.
    const QString colonnes_2_13 = Ligne().mid(1, 12);
    // No answer keeps the former parameters. New ones stay in avances_ until OK, so cancelling
    // this dialog drops them too.
    if (const auto lu = Param_Avances(u'L', colonnes_2_13, avances_))
        avances_ = *lu;
}

// Turns the button into an answer line: 0 gives 'O' with the values, 2 gives 'S', and the rest
// gives 'A'. OK with a blank number beeps and then closes as a cancellation, so the caller changes
// nothing.
void VEREMlst::Valide_Destinataire(int index)
{
    // OK checks the texts again, whatever put them there: one the server
    // cannot store keeps the dialog open.
    if (index == 0 && (!Texte_Enregistrable(MaskEdBox1->text(), windowTitle()) ||
                       !Texte_Enregistrable(MaskEdBox2->text(), windowTitle())))
        return;
    QString reponse;
    if (index == 0 && !MaskEdBox1->text().trimmed().isEmpty()) {
        reponse = Ligne_Vide(u'O');
        Ecrit_Colonne(reponse, Col_Numero, MaskEdBox1->text(), Largeur_Numero_Liste2);
        Ecrit_Colonne(reponse, Col_Libelle, MaskEdBox2->text(), Largeur_Libelle_Liste2);
        Ecrit_Colonne(reponse, Col_Type, Nombre_Ligne(type_ + 1), Largeur_Type);
        Ecrit_Colonne(reponse, Col_Application, Nombre_Ligne(avances_.Application),
                      Largeur_Nombre_Ligne);
        Ecrit_Colonne(reponse, Col_Information, Nombre_Ligne(avances_.Information),
                      Largeur_Nombre_Ligne);
        Ecrit_Colonne(reponse, Col_Reference[0], avances_.Reference1, Largeur_Reference_Liste2);
        Ecrit_Colonne(reponse, Col_Reference[1], avances_.Reference2, Largeur_Reference_Liste2);
        // Hands the caller the numbers in full, beside their column form. Other answers leave the
        // structure untouched.
        if (A_Cote)
            *A_Cote = avances_;
    } else if (index == 2) {
        reponse = Ligne_Vide(u'S');
    } else {
        // OK on a blank number is refused: nothing to call.
        if (index == 0)
            plat::beep();
        reponse = Ligne_Vide(u'A');
    }
    // The answer is written before Unload, since Ligne() needs this dialog's Editeur; the caller
    // reads the Tag once the dialog has gone.
    Ligne() = reponse;
    Unload();
}
