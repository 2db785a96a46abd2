/*
 * Runs the modal dialog that edits the values overriding a campaign descriptor, and the
 * fixed-column lines that carry them. Param_Avances writes a request line into the dialog's Tag,
 * with the same values in A_Cote, and shows it; Remplit then spreads them over the fields. Leaving
 * a field runs its check against the text saved when it took the focus. OK or cancel replaces Tag
 * and A_Cote with the answer and hides the dialog, which lets Param_Avances read both, unload the
 * form and decode the line. Request and answer share the same column positions but differ in
 * length, filling and number format, so a column moved here moves in both.
 */
#include "campaigns/VEREAlst.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "campaigns/FaaLstDs.h"
#include "campaigns/Lignes_Dialogue.h"
#include "campaigns/Module1.h"
#include "platform/ChampNombre.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// Where each value stands in both lines (0-based) and its width.
constexpr int Col_Application = 49;
// Offsets count from 0: 59 here is column 60 of the line as the header describes it.
constexpr int Col_Information = 59;
constexpr int Largeur_Nombre = Largeur_Nombre_Ligne;
// With 20 characters each, the references take offsets 69 to 88 and 99 to 118, so the second still
// ends inside the 128-character answer.
constexpr std::array<int, 2> Col_Reference{69, 99};

// Serves twice: as the limit given to the field when it is built, and in the check made when the
// field is left.
constexpr int Plus_Grande_Information = 65535;
// No override.
constexpr int32_t Aucun_Nombre = -1;
// Also the number of leading characters read as the application number in the picker's answer.
constexpr int Chiffres_Application = 3;
constexpr int Chiffres_Information = 5;

// A request's reference: trailing blanks are the line's filling and would
// leave no room to type after the text.
QString Reference_Requete(const QString& ligne, int colonne)
{
    QString t = ligne.mid(colonne, VEREAlst::Longueur_Reference);
    // Only the right end is trimmed, so blanks inside or before the text stay; a column of blanks
    // comes back empty.
    while (!t.isEmpty() && t.back() == u' ')
        t.chop(1);
    return t;
}

// A number field's text as answered: its digits; empty when it holds none
// (blank, or only the mask's places).
QString Texte_Nombre(const QLineEdit* champ)
{
    return Chiffres_De(champ->displayText());
}

} // namespace

// Starts from a line of blanks and writes each value over its own columns, so whatever is not
// written stays blank. The numbers go through Nombre_Ligne, and Remplit passes that same function
// when it reads them back; the two must change together.
QString Requete_Param_Avances(QChar mode, const QString& colonnes_2_13,
                              const Parametres_Avances& valeurs)
{
    QString ligne(VEREAlst::Longueur_Requete, u' ');
    ligne[0] = mode;
    Ecrit_Colonne(ligne, 1, colonnes_2_13, 12);
    Ecrit_Colonne(ligne, Col_Application, Nombre_Ligne(valeurs.Application), Largeur_Nombre);
    Ecrit_Colonne(ligne, Col_Information, Nombre_Ligne(valeurs.Information), Largeur_Nombre);
    Ecrit_Colonne(ligne, Col_Reference[0], valeurs.Reference1, VEREAlst::Longueur_Reference);
    Ecrit_Colonne(ligne, Col_Reference[1], valeurs.Reference2, VEREAlst::Longueur_Reference);
    return ligne;
}

// Tests the first character before reading anything else: an empty line, left by closing the
// window, and an "A" line both give no values, whatever a_cote holds. For an accepted line each
// number is read with its counterpart from a_cote, when there is one, and with Nombre_Decimal, the
// format Reponse_OK writes.
std::optional<Parametres_Avances>
Lit_Reponse_Avances(const QString& reponse, const std::optional<Parametres_Avances>& a_cote)
{
    if (!reponse.startsWith(u'O'))
        return std::nullopt;
    Parametres_Avances p;
    p.Application = Lit_Nombre_Ligne(reponse, Col_Application,
                                     a_cote ? std::optional(a_cote->Application) : std::nullopt,
                                     Nombre_Decimal);
    p.Information = Lit_Nombre_Ligne(reponse, Col_Information,
                                     a_cote ? std::optional(a_cote->Information) : std::nullopt,
                                     Nombre_Decimal);
    p.Reference1 = Lit_Texte_Ligne(reponse, Col_Reference[0], VEREAlst::Longueur_Reference);
    p.Reference2 = Lit_Texte_Ligne(reponse, Col_Reference[1], VEREAlst::Longueur_Reference);
    return p;
}

// Tag and A_Cote must both be set before Show, because the fields are filled from them while the
// dialog is up. Show returns once the dialog hides, and the two members then hold the answer; they
// are copied out before Unload.
std::optional<Parametres_Avances> Param_Avances(QChar mode, const QString& colonnes_2_13,
                                                const Parametres_Avances& actuels)
{
    VEREAlst& d = plat::formInstance<VEREAlst>()();
    d.A_Cote = actuels;
    d.Tag = Requete_Param_Avances(mode, colonnes_2_13, actuels);
    d.Show(true);
    const QString reponse = d.Tag;
    const std::optional<Parametres_Avances> a_cote = d.A_Cote;
    plat::formInstance<VEREAlst>().Unload();
    return Lit_Reponse_Avances(reponse, a_cote);
}

// Builds the widgets, their connections and the layout once per instance. Texts are left to
// Form_Load and values to Remplit, so nothing here depends on the request.
VEREAlst::VEREAlst()
{
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    for (QLabel** l : {&Label2, &Label3, &Label4, &Label6})
        *l = new QLabel(this);
    QFont gras = Label2->font();
    gras.setBold(true);
    Label2->setFont(gras);

    MaskEdBox1 = new QLineEdit(this);
    Champ_Chiffres(MaskEdBox1, Chiffres_Application);
    Label5 = new QLabel(this);
    Label5->setTextFormat(Qt::PlainText);
    Label5->setFrameShape(QFrame::Panel);
    Label5->setFrameShadow(QFrame::Sunken);
    Label5->setMinimumWidth(fontMetrics().horizontalAdvance(QString(18, u'W')));
    SSCommand1 = new QToolButton(this);
    SSCommand1->setText(QStringLiteral("..."));
    // The click leaves the field being edited, whose check runs first.
    SSCommand1->setFocusPolicy(Qt::StrongFocus);
    connect(SSCommand1, &QToolButton::clicked, this, [this] { Choisit_Application_Avancee(); });
    MaskEdBox2 = new QLineEdit(this);
    Champ_Chiffres(MaskEdBox2, Chiffres_Information, Plus_Grande_Information);
    for (size_t i = 0; i < MEBref.size(); ++i) {
        ref[i] = new QLabel(this);
        MEBref[i] = new QLineEdit(this);
        MEBref[i]->setMaxLength(Longueur_Reference);
        MEBref[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QString(22, u'W')));
    }
    // The filter brings these fields' events to eventFilter, and from there to the Champ_
    // handlers. A field left out of this list would lose its check on leaving and the saved text
    // that the check compares with.
    for (QLineEdit* champ : {MaskEdBox1, MaskEdBox2, MEBref[0], MEBref[1]})
        champ->installEventFilter(this);
    const int largeur_nombre = fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12;
    MaskEdBox1->setFixedWidth(largeur_nombre);
    MaskEdBox2->setFixedWidth(largeur_nombre);

    // The position in the array is the index that Valide_Param_Avances receives: 0 accepts, 1
    // cancels.
    plat::createButtons(SSCvalpar, this, this, &VEREAlst::Valide_Param_Avances);
    plat::markCancel(SSCvalpar[1]);
    // An auto-default button in a Qt dialog can be pressed by Enter typed in a field; here Enter
    // moves to the next field instead, through Champ_Entree.
    for (QPushButton* b : SSCvalpar)
        b->setAutoDefault(false);

    auto* application = new QGridLayout;
    application->addWidget(Label2, 0, 0, 1, 3);
    application->addWidget(Label3, 1, 0);
    application->addWidget(Label4, 1, 2);
    auto* numero = new QHBoxLayout;
    numero->addWidget(MaskEdBox1);
    numero->addWidget(SSCommand1);
    application->addLayout(numero, 2, 0);
    application->addWidget(Label5, 2, 2);
    application->setColumnStretch(2, 1);
    application->setColumnMinimumWidth(1, 12);

    auto* autres = new QGridLayout;
    autres->addWidget(Label6, 0, 0);
    autres->addWidget(MaskEdBox2, 0, 1, Qt::AlignLeft);
    for (int i = 0; i < 2; ++i) {
        autres->addWidget(ref[static_cast<size_t>(i)], i + 1, 0);
        autres->addWidget(MEBref[static_cast<size_t>(i)], i + 1, 1);
    }
    autres->setColumnStretch(1, 1);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(SSCvalpar[0]);
    boutons->addWidget(SSCvalpar[1]);

    auto* page = new QVBoxLayout(this);
    page->addWidget(Label1);
    page->addSpacing(8);
    page->addLayout(application);
    page->addSpacing(8);
    page->addLayout(autres);
    page->addStretch(1);
    page->addLayout(boutons);
    // The explanation wraps within the width of the fields.
    Label1->setMinimumWidth(fontMetrics().horizontalAdvance(QString(48, u'W')));
}

// Sets only the captions common to both modes. The window title and the explanation depend on the
// request's mode and wait for Remplit.
void VEREAlst::Form_Load()
{
    loadPrelude(Chore::Centre | Chore::Icon);
    Label2->setText(Lit_Texte("VEREList", "lib013", "Application associée au scénario déroulé"));
    Label3->setText(Lit_Texte("FAAPlist", "lib002", "Numéro"));
    Label4->setText(Lit_Texte("FAAPlist", "lib003", "Libellé"));
    Label6->setText(Lit_Texte("VEREList", "lib014", "Identifiant de l'information diffusée"));
    SSCvalpar[0]->setText(Lit_Texte("BOUTON", "ok", "&Ok"));
    SSCvalpar[1]->setText(Lit_Texte("BOUTON", "Annuler", "&Annuler"));
    ref[0]->setText(Lit_Texte("VEREList", "lib015", "Référence 1"));
    ref[1]->setText(Lit_Texte("VEREList", "lib016", "Rérérence 2"));
}

void VEREAlst::showEvent(QShowEvent* e)
{
    // Set before the base class handles the event, so that an activation arriving during that call
    // already finds the fill pending.
    a_remplir_ = true;
    plat::Form::showEvent(e);
    // Filled at the first turn of the loop once shown, or at the activation
    // if it comes first: not every window system activates a dialog by
    // itself.
    QTimer::singleShot(0, this, [this] { Remplit_Une_Fois(); });
}

void VEREAlst::Form_Activate()
{
    Remplit_Une_Fois();
}

void VEREAlst::Remplit_Une_Fois()
{
    // Filled once per show: the application picker closing over the dialog
    // must not put back the request's values over what the operator typed.
    if (!a_remplir_)
        return;
    // Cleared before the fill and not after it: a second call arriving while Remplit is still
    // running returns at once.
    a_remplir_ = false;
    Remplit();
}

void VEREAlst::Remplit()
{
    // Padding guarantees that the first character and every column exist even when the Tag is
    // empty; a blank mode is then treated as a destination.
    const QString requete = Tag.leftJustified(Longueur_Requete, u' ');
    const bool liste = requete[0] == u'D';
    const QString titre =
        liste ? Lit_Texte("VEREList", "lib009", "Paramètres avancés de la liste")
              : Lit_Texte("VEREList", "lib010", "Paramètres avancés du destinataire");
    Label1->setText(
        liste ? Lit_Texte("VEREList", "lib011",
                          "Ces Paramètres s'ils sont renseignés se substituent, pour cette liste, "
                          "aux paramètres spécifiés dans le descripteur de campagne")
              : Lit_Texte("VEREList", "lib012",
                          "Ces paramètres s'ils sont renseignés se substituent, pour ce "
                          "destinataire, aux paramètres spécifiés dans le descripteur de "
                          "campagne"));
    // References are loaded even when their boxes are disabled for a call list. OK reads the boxes
    // in both modes, so the values received go back with the answer.
    for (size_t i = 0; i < MEBref.size(); ++i) {
        MEBref[i]->setEnabled(!liste);
        ref[i]->setEnabled(!liste);
        MEBref[i]->setText(Reference_Requete(requete, Col_Reference[i]));
    }

    // -1 overrides nothing and shows an empty box; any other number shows
    // whole. The values go back as they came unless the operator changes
    // them.
    const int32_t application =
        Lit_Nombre_Ligne(requete, Col_Application,
                         A_Cote ? std::optional(A_Cote->Application) : std::nullopt, Nombre_Ligne);
    // An absent override shows as an empty box with an empty name, and the server is not asked.
    // Zero is a real number here, so it is shown and looked up.
    if (application == Aucun_Nombre) {
        plat::showStored(MaskEdBox1, QString(), application);
        Label5->clear();
    } else {
        plat::showStored(MaskEdBox1, application);
        // A reference of -1 makes the look-up go by the number. The return code is not tested: the
        // label takes whatever text the look-up leaves in Nom_Objet.
        int32_t reference = -1;
        Rech_Objet_Campagne(2, reference, application);
        Label5->setText(Module1().Nom_Objet.texte());
    }
    const int32_t information =
        Lit_Nombre_Ligne(requete, Col_Information,
                         A_Cote ? std::optional(A_Cote->Information) : std::nullopt, Nombre_Ligne);
    if (information == Aucun_Nombre)
        plat::showStored(MaskEdBox2, QString(), information);
    else
        plat::showStored(MaskEdBox2, information);
    // Named last: the window's title says the fields are filled.
    setWindowTitle(titre);
}

// ---- Fields ------------------------------------------------------------------------

bool VEREAlst::eventFilter(QObject* objet, QEvent* e)
{
    // An event that Aiguille_Champ reports as handled stops here; the others continue to the base
    // class.
    if (auto* champ = qobject_cast<QLineEdit*>(objet)) {
        if (Aiguille_Champ(*this, champ, e))
            return true;
    }
    return plat::Form::eventFilter(objet, e);
}

// Saves the displayed text in the session's single slot, which the leave checks read as the text
// from before editing. The next field to take the focus overwrites it.
void VEREAlst::Champ_GotFocus(QWidget* champ)
{
    auto* ligne = qobject_cast<QLineEdit*>(champ);
    if (!ligne)
        return;
    Selectionne_Texte(ligne);
    Session().Texte_Avant_Saisie = ligne->displayText();
}

// Moves the focus on from whichever field holds it, so the argument is not needed.
void VEREAlst::Champ_Entree(QWidget* champ)
{
    Q_UNUSED(champ);
    focusNextChild();
}

void VEREAlst::Champ_LostFocus(QWidget* champ)
{
    if (champ == MaskEdBox1) {
        Verifie_Application_Avancee();
    } else if (champ == MaskEdBox2) {
        Verifie_Information_Avancee();
    } else if (auto* reference = qobject_cast<QLineEdit*>(champ)) {
        // The server keeps the references in its code page.
        Quitte_Texte_Enregistrable(reference, windowTitle());
    }
}

// An unchanged text ends the check at once, so tabbing through the field costs no request. A
// changed one is either emptied, which clears the name without asking the server, or sent to
// Verifie_Application_Saisie, whose result decides both the number and the name shown.
void VEREAlst::Verifie_Application_Avancee()
{
    // Copied first because the session slot is shared and changes as soon as another field takes
    // the focus.
    const QString avant = Session().Texte_Avant_Saisie;
    if (MaskEdBox1->displayText() == avant)
        return;
    const QString tape = Texte_Nombre(MaskEdBox1);
    if (tape.isEmpty()) {
        MaskEdBox1->clear();
        Label5->clear();
        return;
    }
    const Application_Saisie trouvee = Verifie_Application_Saisie(tape, avant);
    // A refusal does not end the method: the number handed back, normally the one from before
    // editing, must still be put in the field with its name.
    if (!trouvee.accepte)
        plat::refuseEntry();
    if (trouvee.numero.isEmpty()) {
        // The field was empty before: it is again, and so is its name.
        MaskEdBox1->clear();
        Label5->clear();
        return;
    }
    Met_Texte(MaskEdBox1, trouvee.numero);
    // Keeps 16 characters of the name, as many as Choisit_Application_Avancee takes from the
    // picker.
    Label5->setText(trouvee.nom.left(16));
}

void VEREAlst::Verifie_Information_Avancee()
{
    const QString avant = Session().Texte_Avant_Saisie;
    if (MaskEdBox2->displayText() == avant)
        return;
    const QString tape = Texte_Nombre(MaskEdBox2);
    // Five digits can spell up to 99999, so length alone is not enough: 65535 passes, while 70000
    // beeps and the earlier text is restored. An empty field passes, since it means no override.
    if (!tape.isEmpty() && tape.toInt() > Plus_Grande_Information) {
        plat::beep();
        Refuse_Saisie(MaskEdBox2, avant);
    }
}

// The picker takes its request and gives its choice through its Tag, as this dialog does with its
// own caller. An empty Tag on return leaves the number and the name untouched.
void VEREAlst::Choisit_Application_Avancee()
{
    FaaLstDs& p = plat::formInstance<FaaLstDs>()();
    p.Tag = QStringLiteral("APPA");
    p.Show(true);
    // The dialog's own activation runs here; it fills nothing again.
    QCoreApplication::processEvents();
    const QString choix = p.Tag;
    if (!choix.isEmpty()) {
        // Going through a number drops leading zeros: a choice starting with "007" puts "7" in the
        // field.
        Met_Texte(MaskEdBox1, QString::number(static_cast<int32_t>(
                                  plat::val(choix.left(Chiffres_Application)))));
        // The name is the last 16 characters of the choice, while the number was read from its
        // start.
        Label5->setText(choix.right(16));
    }
    plat::formInstance<FaaLstDs>().Unload();
}

// ---- Answer ------------------------------------------------------------------------

QString VEREAlst::Reponse_OK() const
{
    // Filled with NUL and not with blanks, unlike the request; columns not written below stay NUL.
    QString reponse(Longueur_Reponse, QChar(u'\0'));
    reponse[0] = u'O';
    // Nombre_Decimal is the format that Lit_Reponse_Avances expects; an empty box is written as
    // -1.
    Ecrit_Colonne(reponse, Col_Application, Nombre_Decimal(Valeur_Champ(MaskEdBox1)),
                  Largeur_Nombre);
    Ecrit_Colonne(reponse, Col_Information, Nombre_Decimal(Valeur_Champ(MaskEdBox2)),
                  Largeur_Nombre);
    for (size_t i = 0; i < MEBref.size(); ++i)
        Ecrit_Colonne(reponse, Col_Reference[i], MEBref[i]->text(), Longueur_Reference);
    return reponse;
}

int32_t VEREAlst::Valeur_Champ(const QLineEdit* champ)
{
    // A box emptied by the operator overrides nothing.
    return static_cast<int32_t>(plat::numberIn(champ).value_or(-1));
}

// Either button leaves a complete answer in Tag and A_Cote before hiding, because hiding hands
// control back to Param_Avances, which reads them at once.
void VEREAlst::Valide_Param_Avances(int index)
{
    if (index == 0) {
        // OK checks the references again, whatever put them there: one the
        // server cannot store keeps the dialog open.
        for (QLineEdit* reference : MEBref) {
            // Returns before Tag or A_Cote is touched, so the dialog stays open with the request
            // still in place and OK can be tried again.
            if (!Texte_Enregistrable(reference->text(), windowTitle()))
                return;
        }
        Tag = Reponse_OK();
        // Carries the same values as the line just written, with the numbers as integers, for
        // those too wide for their columns.
        A_Cote = Parametres_Avances{Valeur_Champ(MaskEdBox1), Valeur_Champ(MaskEdBox2),
                                    MEBref[0]->text(), MEBref[1]->text()};
    } else {
        // A cancelled answer keeps the full length, with only its first character set;
        // Lit_Reponse_Avances stops at that character.
        Tag = QString(Longueur_Reponse, QChar(u'\0'));
        Tag[0] = u'A';
        A_Cote.reset();
    }
    Hide();
}

void VEREAlst::Form_QueryUnload(bool& cancel)
{
    // Closed from its frame: no answer, the caller keeps its values and
    // unloads the dialog.
    cancel = true;
    // The Tag still holds the request at this point; emptying it keeps the caller from reading
    // that line as an answer.
    Tag.clear();
    A_Cote.reset();
    Hide();
}
