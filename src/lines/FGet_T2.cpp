/*
 * Asks for one value and the rows it goes to, and hands both back as text in the Tag. The caller
 * runs Prepare, then Montre_Controle, then shows the dialog; until an answer is written the Tag
 * holds the parameter number, which decides the control that is read and what Enter does. OK and
 * Enter in a value control end in Repond, which corrects the fields before building the text;
 * Annuler, Esc and the close box end in Annule. Keys and focus changes pass through eventFilter
 * first. An answer only hides the dialog, so its lists can still be read.
 */
#include "lines/FGet_T2.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "lines/Colonnes_Voies.h"
#include "lines/Textes_Voies.h"
#include "platform/VbConv.h"
#include "protocol/ParVoie.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// The line interface of a T2 server.
constexpr int32_t Type_Ligne_T2 = 1;
// The range names rows up to 1000, the size of the CSTA number table.
constexpr int Chiffres_Plage = 4;
// The highest row a range field keeps: 16 on a T2 line, 1000 on the others. Num_LostFocus picks
// one of the two by the session's line type.
constexpr int Derniere_Ligne_T2 = 16;
constexpr int Derniere_Ligne_Autre = 1000;
// The highest value kept as typed. Valeur_LostFocus turns anything above it into 255.
constexpr int Valeur_Max = 254;

// A number as the answer writes it: a blank before a positive one.
QString Str(qint64 n)
{
    // 5 gives " 5" and 0 gives " 0", while -1 gives "-1": the minus sign takes the place of the
    // blank.
    return n < 0 ? QString::number(n) : u' ' + QString::number(n);
}

qint64 Nombre(const QLineEdit* champ)
{
    return static_cast<qint64>(plat::val(champ->text()));
}

bool Entre(int p, int de, int a)
{
    return p >= de && p <= a;
}

bool Touche_Entree(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

FGet_T2::FGet_T2()
{
    setWindowTitle(QStringLiteral("Paramètres"));
    for (QLabel*& l : Label1) {
        l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
    }
    T_Num = new QLineEdit(this);
    // The limit holds for typing; the four extra characters in the width below only give the text
    // some room.
    T_Num->setMaxLength(Largeur_Numero_Voie);
    T_Num->setMinimumWidth(T_Num->fontMetrics().averageCharWidth() * (Largeur_Numero_Voie + 4));
    for (QComboBox*& l : List)
        l = new QComboBox(this);
    // An application entry: number, three blanks and a 16-character name.
    List[0]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    List[0]->setMinimumContentsLength(26);
    // The technical list is in no layout and stays hidden; it only carries the entry that matches
    // the one chosen in List[0].
    List[1]->hide();
    connect(List[0], &QComboBox::currentIndexChanged, this, [this](int index) {
        // The technical list follows the applications' visible list.
        if (Parametre() == 2)
            List[1]->setCurrentIndex(index);
    });
    Valeur = new QLineEdit(this);
    Champ_Chiffres(Valeur, 3);
    Valid = new QCheckBox(this);

    Cadre1 = new QGroupBox(this);
    for (size_t i = 0; i < Option1.size(); ++i) {
        // Radio buttons with the same parent exclude each other, so checking one clears the other
        // two. Repond relies on this when it takes "neither 0 nor 1" to mean the range.
        Option1[i] = new QRadioButton(Cadre1);
        connect(Option1[i], &QRadioButton::clicked, this,
                [this, i] { Option1_Click(static_cast<int>(i)); });
    }
    for (QLineEdit*& n : Num) {
        n = new QLineEdit(Cadre1);
        Champ_Chiffres(n, Chiffres_Plage);
    }
    // The buddies let the "&" letters of the captions, set in Form_Load, move the focus to the
    // range fields.
    Label1[0]->setBuddy(Num[0]);
    Label1[1]->setBuddy(Num[1]);
    plat::createButtons(Bouton, this, this, &FGet_T2::Valide_Choix);

    auto* valeur = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(T_Num), static_cast<QWidget*>(List[0]),
                       static_cast<QWidget*>(Valeur), static_cast<QWidget*>(Valid)})
        valeur->addWidget(w);
    valeur->addStretch(1);

    auto* cadre = new QGridLayout(Cadre1);
    cadre->addWidget(Option1[0], 0, 0, 1, 5);
    cadre->addWidget(Option1[1], 1, 0, 1, 5);
    cadre->addWidget(Option1[2], 2, 0);
    cadre->addWidget(Label1[0], 2, 1, Qt::AlignRight);
    cadre->addWidget(Num[0], 2, 2);
    cadre->addWidget(Label1[1], 2, 3, Qt::AlignRight);
    cadre->addWidget(Num[1], 2, 4);
    cadre->setColumnStretch(5, 1);

    auto* boutons = new QVBoxLayout;
    for (QPushButton* b : Bouton)
        boutons->addWidget(b);
    boutons->addStretch(1);

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(Label1[2]);
    gauche->addLayout(valeur);
    gauche->addWidget(Cadre1);
    auto* page = new QHBoxLayout(this);
    page->addLayout(gauche, 1);
    page->addLayout(boutons);
    // With a fixed size constraint the window follows its layout's size hint, so it shrinks and
    // grows as Prepare hides the value controls and Montre_Controle shows one.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    for (QWidget* w : {static_cast<QWidget*>(T_Num), static_cast<QWidget*>(List[0]),
                       static_cast<QWidget*>(List[1]), static_cast<QWidget*>(Valeur),
                       static_cast<QWidget*>(Valid), static_cast<QWidget*>(Num[0]),
                       static_cast<QWidget*>(Num[1]), static_cast<QWidget*>(Bouton[0]),
                       static_cast<QWidget*>(Bouton[1]), static_cast<QWidget*>(Option1[0]),
                       static_cast<QWidget*>(Option1[1]), static_cast<QWidget*>(Option1[2])})
        w->installEventFilter(this);
}

// The texts come mostly from the FGetParLine section, so both range dialogs share their captions.
// The value caption set here lasts only until Prepare replaces it.
void FGet_T2::Form_Load()
{
    loadPrelude(Chore::Centre | Chore::Icon);
    Cadre1->setTitle(Lit_Texte("FGetParLine", "Cadre1", "Appliquer"));
    Valid->setText(Lit_Texte("FGetParLine", "Valid", "Validation"));
    Bouton[0]->setText(Lit_Texte("Bouton", "OK", "&Ok"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Label1[0]->setText(Lit_Texte("Commun", "De", "&De : "));
    Label1[1]->setText(Lit_Texte("Commun", "A", "&A : "));
    Label1[2]->setText(Lit_Texte("Commun", "Valeur", "Valeur"));
    // Only the two fixed range captions may hold markup. Label1[2] keeps the plain format of the
    // constructor, so a column caption is shown literally.
    for (QLabel* l : {Label1[0], Label1[1]})
        l->setTextFormat(Qt::AutoText);
}

// Must run before Montre_Controle: it hides the control of the previous column, empties the lists
// that are filled again there, and puts in the Tag the parameter that the link between the two
// lists tests.
void FGet_T2::Prepare(const QString& titre, const QString& libelle, int parametre)
{
    setWindowTitle(titre);
    Label1[2]->setText(libelle);
    for (QWidget* w : {static_cast<QWidget*>(Valeur), static_cast<QWidget*>(Valid),
                       static_cast<QWidget*>(T_Num), static_cast<QWidget*>(List[0])})
        w->hide();
    List[0]->clear();
    List[1]->clear();
    const std::array<QString, 3> options = Textes_Options_Tableau();
    for (size_t i = 0; i < options.size(); ++i)
        Option1[i]->setText(options[i]);
    Tag = Str(parametre);
}

void FGet_T2::Montre_Controle(Controle controle, const QString& texte,
                              const std::array<QString, 4>& traces)
{
    switch (controle) {
    case Controle::Numero:
        T_Num->setText(Sans_Blancs_Finaux(texte));
        T_Num->show();
        break;
    case Controle::Appli:
        // Both lists are filled together so that one index names the same application in each; the
        // handler connected in the constructor then keeps them in step while the parameter is 2.
        Charge_Applis_Plage(List[0], List[1]);
        List[0]->show();
        break;
    case Controle::Limite:
        // "..." leaves the box empty, which Champ_Valeur answers as "-1"; a cell "30" presets 30
        // and is answered as " 30".
        Valeur->setText(texte == QStringLiteral("...")
                            ? QString()
                            : QString::number(static_cast<qint64>(plat::val(texte))));
        Valeur->show();
        break;
    case Controle::Trace:
        // Only the first three of the four texts are offered, so the index answered from this list
        // is 2 at most.
        for (size_t i = 0; i < 3; ++i)
            List[0]->addItem(traces[i]);
        List[0]->setCurrentIndex(0);
        List[0]->show();
        break;
    case Controle::Cle:
        Valeur->setText(QString::number(static_cast<qint64>(plat::val(texte))));
        // The note is added to the caption already there, so a second call without a new Prepare
        // would add it twice.
        Label1[2]->setText(Label1[2]->text() + u'\n' +
                           Lit_Texte("FParLine", "Label0", "paramètre spécifique"));
        Valeur->show();
        break;
    case Controle::Coche:
        // The box offers the change: ticked when the cell is clear.
        Valid->setChecked(texte != Textes_Coche_Voies()[1]);
        Valid->show();
        break;
    }
}

// Meaningful only between Prepare and the answer, because Repond and Annule overwrite the Tag.
int FGet_T2::Parametre() const
{
    return static_cast<int>(plat::val(Tag));
}

// ---- The answer ------------------------------------------------------------

std::optional<QString> FGet_T2::Champ_Valeur() const
{
    // The parameter number alone chooses the control to read, whichever one is shown, so the
    // caller must show the control that belongs to it.
    const int p = Parametre();
    if (p == 1 || p == 11)
        return T_Num->text();
    if (p == 2)
        return List[0]->currentText();
    // An empty box and a typed 0 stay distinct: the first gives "-1", the second " 0".
    if (p == 3 || p == 5 || p == 6 || p == 12)
        return Valeur->text().isEmpty() ? QStringLiteral("-1") : Str(Nombre(Valeur));
    // The answer is the position in the list, counted from 0, not the text: the second item gives
    // " 1".
    if (p == 4 || p == 13)
        return Str(List[0]->currentIndex());
    if (Entre(p, 14, 17))
        return Valid->isChecked() ? QStringLiteral(" 1") : QStringLiteral(" 0");
    // Any other parameter has no value field, and Repond then writes the rows right after its
    // prefix, as in " 0,1".
    return std::nullopt;
}

// Enter answers from inside a field that has not lost the focus, so its corrections have not run
// yet. When they already have, running them again changes nothing.
void FGet_T2::Quitte_Champ_Courant()
{
    // The value box, when shown, is checked whether or not it had the
    // focus: the operator met it first, and a dialog answered before its
    // window was active has no focus at all. A range field is checked when
    // it has the focus.
    if (!Valeur->isHidden())
        Valeur_LostFocus();
    QWidget* champ = focusWidget();
    if (champ == Num[0])
        Num_LostFocus(0);
    else if (champ == Num[1])
        Num_LostFocus(1);
}

// With parameter 3, 42 in the box and the current row chosen, OK gives " 0, 42,1" and Enter in the
// box gives "0, 42,1".
void FGet_T2::Repond(const QString& debut, bool avec_valeur)
{
    // The answer takes what leaving the field would have corrected.
    Quitte_Champ_Courant();
    QString reponse = debut;
    valeur_ecrite_ = avec_valeur ? Champ_Valeur() : std::nullopt;
    if (valeur_ecrite_)
        reponse += *valeur_ecrite_ + u',';
    if (Option1[0]->isChecked()) {
        reponse += u'0';
    } else if (Option1[1]->isChecked()) {
        reponse += u'1';
    } else {
        // A range typed backwards is put in order: 12 and 5 become 5 and 12, and the answer ends
        // in "2,5,12".
        if (Nombre(Num[1]) < Nombre(Num[0])) {
            const QString premiere = Num[0]->text();
            Num[0]->setText(Num[1]->text());
            Num[1]->setText(QString::number(static_cast<qint64>(plat::val(premiere))));
        }
        reponse += QStringLiteral("2,") + Num[0]->text() + u',' + Num[1]->text();
    }
    // The Tag is replaced only now, since Champ_Valeur still needed the parameter number in it.
    Tag = reponse;
    Hide();
}

void FGet_T2::Annule(const QString& reponse)
{
    // Without this the value of an earlier answer would still be returned by Valeur_Ecrite after a
    // cancel.
    valeur_ecrite_.reset();
    Tag = reponse;
    Hide();
}

void FGet_T2::Valide_Choix(int index)
{
    if (index != 0)
        Annule(Str(index));
    else
        Repond(QStringLiteral(" 0,"), true);
}

// ---- Fields ----------------------------------------------------------------

void FGet_T2::Option1_Click(int index)
{
    // Leaving the range choice puts its fields back to 1 and 1, so an abandoned range does not
    // come back when the option is chosen again.
    if (index != 2 && !Option1[2]->isChecked()) {
        Num[0]->setText(QStringLiteral("1"));
        Num[1]->setText(QStringLiteral("1"));
    }
}

void FGet_T2::Num_LostFocus(int index)
{
    if (!Option1[2]->isChecked())
        return;
    // The first field is repaired before the last one copies it: with both empty, the range
    // becomes 1 to 1; with 7 and nothing, 7 to 7.
    if (Nombre(Num[0]) == 0)
        Num[0]->setText(QStringLiteral("1"));
    if (Nombre(Num[1]) == 0)
        Num[1]->setText(Num[0]->text());
    const int plafond =
        Session().Type_Ligne == Type_Ligne_T2 ? Derniere_Ligne_T2 : Derniere_Ligne_Autre;
    QLineEdit* champ = Num[static_cast<size_t>(index)];
    if (Nombre(champ) > plafond)
        champ->setText(QString::number(plafond));
}

void FGet_T2::Valeur_LostFocus()
{
    if (Valeur->text().isEmpty())
        return;
    const qint64 n = Nombre(Valeur);
    // 300 becomes 255 and "007" becomes 7. An empty box was left alone above, because empty has
    // its own meaning in the answer.
    Valeur->setText(QString::number(n > Valeur_Max ? Valeur_Max + 1 : n));
}

void FGet_T2::Valeur_GotFocus()
{
    // Two digits or more are selected so that typing replaces them; after a single digit the caret
    // goes to its end, so typing adds to it.
    if (Valeur->text().size() >= 2)
        Selectionne_Texte(Valeur);
    else
        Valeur->setCursorPosition(static_cast<int>(Valeur->text().size()));
}

// ---- Showing and closing ---------------------------------------------------

void FGet_T2::showEvent(QShowEvent* e)
{
    plat::Form::showEvent(e);
    // Each showing starts on the current row, the range at 1 to 1.
    Option1[1]->setChecked(true);
    // Checking a radio button from code does not emit clicked, so the reset of the range has to be
    // called by hand.
    Option1_Click(1);
    Place_Focus();
    // The focus may arrive with the window's activation, after this: the
    // caret is placed again once it has.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            Place_Focus();
    });
}

void FGet_T2::Place_Focus()
{
    // isHidden tells whether the control itself was hidden, not whether the window is on screen
    // yet, so the test also holds while the dialog is opening.
    if (!T_Num->isHidden()) {
        T_Num->setFocus();
        if (T_Num->text().size() == 1)
            T_Num->setCursorPosition(1);
        else
            Selectionne_Texte(T_Num);
    } else if (!List[0]->isHidden()) {
        List[0]->setFocus();
    } else if (!Valeur->isHidden()) {
        Valeur->setFocus();
        // Receiving the focus may have selected the number through Valeur_GotFocus; a showing
        // starts with the caret at its end and nothing selected.
        Valeur->deselect();
        Valeur->setCursorPosition(static_cast<int>(Valeur->text().size()));
    } else if (!Valid->isHidden()) {
        Valid->setFocus();
    } else {
        Bouton[0]->setFocus();
    }
}

void FGet_T2::Form_QueryUnload(bool& cancel)
{
    // The close box cancels; the dialog stays loaded for the next edit.
    cancel = true;
    Annule(QStringLiteral(" 1"));
}

bool FGet_T2::Valeur_Par_Entree(const QObject* champ) const
{
    // Enter counts as giving a value only in the control the parameter uses. In another one Repond
    // still answers, but with the rows alone.
    const int p = Parametre();
    if (champ == T_Num)
        return p == 1 || p == 11;
    if (champ == List[0])
        return p == 2 || p == 4 || p == 13;
    return p == 3 || p == 5 || p == 6 || p == 12 || Entre(p, 14, 17);
}

bool FGet_T2::eventFilter(QObject* objet, QEvent* e)
{
    auto* champ = qobject_cast<QWidget*>(objet);
    if (!champ)
        return plat::Form::eventFilter(objet, e);

    // Focus events are only observed here; they go on to the base filter below, so the field still
    // handles them itself.
    if (champ == Valeur || champ == Num[0] || champ == Num[1]) {
        const Evenement_Champ ev = Evenement_De_Champ(champ, e);
        if (ev == Evenement_Champ::Entree && champ == Valeur)
            Valeur_GotFocus();
        else if (ev == Evenement_Champ::Sortie)
            champ == Valeur ? Valeur_LostFocus() : Num_LostFocus(champ == Num[0] ? 0 : 1);
    }
    if (e->type() != QEvent::KeyPress)
        return plat::Form::eventFilter(objet, e);

    const auto* touche = static_cast<const QKeyEvent*>(e);
    const bool entree = Touche_Entree(touche);
    const bool echap = touche->key() == Qt::Key_Escape;

    // A range field: any key chooses the range, and Enter and Esc do no more.
    if (champ == Num[0] || champ == Num[1]) {
        // Tab carries a text of its own, so it is excluded by key: passing through a range field
        // must not choose the range. Keys without text, such as the arrows, do not choose it
        // either.
        const bool tab = touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab;
        if (entree || echap || (!tab && !touche->text().isEmpty()))
            Option1[2]->setChecked(true);
        return entree || echap;
    }
    // On the row options Enter and Esc are swallowed: they neither answer nor cancel.
    if (champ == Option1[0] || champ == Option1[1] || champ == Option1[2])
        return entree || echap;
    // The number text answers only for the number parameters.
    if (champ == T_Num && Parametre() != 1 && Parametre() != 11)
        return plat::Form::eventFilter(objet, e);
    if (echap) {
        // Esc writes "1" without the leading blank that Annuler and the close box put before it.
        Annule(QStringLiteral("1"));
        return true;
    }
    // Tested after Esc and before Enter: Esc on a button cancels, while Enter is left to the
    // normal handling and does not become a value answer.
    if (champ == Bouton[0] || champ == Bouton[1])
        return plat::Form::eventFilter(objet, e);
    if (entree) {
        if (champ != List[1])
            Repond(QStringLiteral("0,"), Valeur_Par_Entree(champ));
        return true;
    }
    // Only parameter 1 filters what is typed; parameter 11 uses the same box without this filter.
    if (champ == T_Num && Parametre() == 1 && Touche_Refusee(touche, Filtre_Numero))
        return true;
    return plat::Form::eventFilter(objet, e);
}
