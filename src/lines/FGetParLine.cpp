#include "lines/FGetParLine.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "session/Fenetres.h"
#include "session/Textes.h"

namespace {

// The digits of a range field.
constexpr int Chiffres_Plage = 2;
// The last channel a range names.
constexpr int Derniere_Voie = 32;
// The largest value a three-digit parameter takes.
constexpr int Valeur_Max = 254;

// A number as the answer writes it: a blank before a positive one.
QString Nombre_Signe(int n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

int Entier(const QString& texte)
{
    return static_cast<int>(plat::val(texte));
}

// A field's check keeps another text than the one typed: the press that
// left the field does not act.
void Corrige(QLineEdit* champ, const QString& texte)
{
    if (champ->text() == texte)
        return;
    champ->setText(texte);
    plat::refuseEntry();
}

} // namespace

FGetParLine::FGetParLine()
{
    setWindowTitle(QStringLiteral("Paramètres des voies"));
    for (QComboBox*& l : List)
        l = new QComboBox(this);
    List[1]->hide();
    Valeur = new QLineEdit(this);
    Masque_Valeur(3);
    Valid = new QCheckBox(QStringLiteral("Validation"), this);
    for (QLabel*& l : Label1)
        l = new QLabel(this);
    Label1[2]->setText(QStringLiteral("Valeur"));

    Cadre1 = new QGroupBox(QStringLiteral("Appliquer"), this);
    for (QRadioButton*& o : Option1)
        o = new QRadioButton(Cadre1);
    plat::connectButtons(Option1, this, &FGetParLine::Option1_Click);
    for (QLineEdit*& n : Num) {
        n = new QLineEdit(Cadre1);
        Champ_Chiffres(n, Chiffres_Plage);
        n->installEventFilter(this);
    }
    Valeur->installEventFilter(this);
    connect(List[0], &QComboBox::currentIndexChanged, this, [this] { List_Click(0); });

    plat::createButtons(Bouton, this, this, &FGetParLine::Bouton_Click);
    Bouton[0]->setText(QStringLiteral("&Ok"));
    Bouton[1]->setText(QStringLiteral("&Annuler"));
    // Enter and Esc are the dialog's own (keyPressEvent), not a default
    // button's.
    for (QPushButton* b : Bouton)
        b->setAutoDefault(false);
    plat::markCancel(Bouton[1]);

    auto* valeur = new QGridLayout;
    valeur->addWidget(Label1[2], 0, 0, 1, 3);
    valeur->addWidget(List[0], 1, 0, 1, 3);
    valeur->addWidget(Valeur, 2, 0);
    valeur->addWidget(Label1[3], 2, 1);
    valeur->setColumnStretch(2, 1);
    valeur->addWidget(Valid, 3, 0, 1, 3);

    auto* cadre = new QGridLayout(Cadre1);
    cadre->addWidget(Option1[0], 0, 0, 1, 5);
    cadre->addWidget(Option1[1], 1, 0, 1, 5);
    cadre->addWidget(Option1[2], 2, 0);
    cadre->addWidget(Label1[0], 2, 1);
    cadre->addWidget(Num[0], 2, 2);
    cadre->addWidget(Label1[1], 2, 3);
    cadre->addWidget(Num[1], 2, 4);
    cadre->setColumnStretch(5, 1);
    Label1[0]->setBuddy(Num[0]);
    Label1[1]->setBuddy(Num[1]);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    for (QPushButton* b : Bouton)
        boutons->addWidget(b);

    auto* page = new QVBoxLayout(this);
    page->addLayout(valeur);
    page->addWidget(Cadre1);
    page->addLayout(boutons);
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void FGetParLine::Prepare(const QString& titre, const QString& libelle, const QString& parametre,
                          const std::array<QString, 3>& options)
{
    setWindowTitle(titre);
    Tag = parametre;
    Label1[2]->setText(libelle);
    for (QWidget* w : {static_cast<QWidget*>(Valeur), static_cast<QWidget*>(List[0]),
                       static_cast<QWidget*>(Label1[3]), static_cast<QWidget*>(Valid)})
        w->hide();
    List[0]->clear();
    List[1]->clear();
    for (size_t i = 0; i < options.size(); ++i)
        Option1[i]->setText(options[i]);
}

void FGetParLine::Masque_Valeur(int chiffres)
{
    Champ_Chiffres(Valeur, chiffres);
    Valeur->setFixedWidth(Valeur->fontMetrics().averageCharWidth() * 3 + 16);
}

void FGetParLine::Form_Load()
{
    loadPrelude(Chore::Centre);
    Cadre1->setTitle(Lit_Texte("FGetParLine", "Cadre1", "Appliquer"));
    Valid->setText(Lit_Texte("FGetParLine", "Valid", "Validation"));
    Bouton[0]->setText(Lit_Texte("Bouton", "OK", "&Ok"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Label1[0]->setText(Lit_Texte("Commun", "De", "&De : "));
    Label1[1]->setText(Lit_Texte("Commun", "A", "&A : "));
    Label1[2]->setText(Lit_Texte("Commun", "Valeur", "Valeur"));
}

void FGetParLine::showEvent(QShowEvent* e)
{
    // Each showing starts on the current channel, the range at 1 to 1.
    Option1_Click(1);
    valeur_montree_ = Valeur->text();
    plat::Form::showEvent(e);
}

void FGetParLine::Form_QueryUnload(bool& cancel)
{
    // The close box cancels like Annuler; the dialog stays loaded for the
    // next use.
    cancel = true;
    Valide_Choix(1);
}

void FGetParLine::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Bouton_Click(0);
        return;
    case Qt::Key_Escape:
        Bouton_Click(1);
        return;
    default:
        plat::Form::keyPressEvent(e);
    }
}

bool FGetParLine::eventFilter(QObject* objet, QEvent* e)
{
    auto* champ = qobject_cast<QWidget*>(objet);
    const int index = champ == Num[0] ? 0 : champ == Num[1] ? 1 : -1;
    if (e->type() == QEvent::KeyPress && index >= 0) {
        // Tab leaves the field: it types nothing, and chooses no range.
        const auto* touche = static_cast<const QKeyEvent*>(e);
        const int k = touche->key();
        if (!touche->text().isEmpty() && k != Qt::Key_Return && k != Qt::Key_Enter &&
            k != Qt::Key_Escape && k != Qt::Key_Tab && k != Qt::Key_Backtab)
            Num_KeyPress(index);
    }
    if (champ && Evenement_De_Champ(champ, e) == Evenement_Champ::Sortie)
        Quitte_Champ(champ);
    return plat::Form::eventFilter(objet, e);
}

void FGetParLine::Quitte_Champ(QWidget* champ)
{
    if (champ == Valeur)
        Valeur_LostFocus();
    else if (champ == Num[0])
        Num_LostFocus(0);
    else if (champ == Num[1])
        Num_LostFocus(1);
}

void FGetParLine::Num_KeyPress(int)
{
    Option1[2]->setChecked(true);
}

void FGetParLine::Option1_Click(int index)
{
    Option1[index]->setChecked(true);
    if (!Option1[2]->isChecked()) {
        for (QLineEdit* n : Num)
            n->setText(QStringLiteral("1"));
    }
}

void FGetParLine::Num_LostFocus(int index)
{
    if (!Option1[2]->isChecked())
        return;
    QLineEdit* champ = Num[index];
    if (index == 0) {
        if (champ->text().isEmpty() || Entier(champ->text()) == 0)
            Corrige(champ, QStringLiteral("1"));
        return;
    }
    // The last channel: the first one when empty, at most the grid's last;
    // a 0 stays (the screen applies what lies inside its grid).
    if (champ->text().isEmpty())
        Corrige(champ, Num[0]->text());
    if (Entier(champ->text()) > Derniere_Voie)
        Corrige(champ, QString::number(Derniere_Voie));
}

void FGetParLine::Valeur_LostFocus()
{
    // The check is of what the operator typed: the value the dialog was
    // shown with (the cell's, even past 254) is answered as it stands.
    if (Valeur->text() == valeur_montree_)
        return;
    // An emptied box shows the 0 it answers: no correction, the press goes
    // on. A number past the highest is put right, and the press waits.
    if (Valeur->text().isEmpty())
        Valeur->setText(QStringLiteral("0"));
    else if (Entier(Valeur->text()) > Valeur_Max)
        Corrige(Valeur, QString::number(Valeur_Max));
}

void FGetParLine::List_Click(int index)
{
    // The technical twin follows the visible list for the applications.
    if (index == 0 && Entier(Tag) == 2)
        List[1]->setCurrentIndex(List[0]->currentIndex());
}

void FGetParLine::Bouton_Click(int index)
{
    Valide_Choix(index);
}

void FGetParLine::Valide_Choix(int index)
{
    valeur_ecrite_.reset();
    if (index != 0) {
        Tag = QLatin1Char(' ') + QString::number(index);
        Hide();
        return;
    }
    // Enter leaves no field: the field it was typed in is checked as when
    // the focus goes to the button. The value box, when shown, is checked
    // whether or not it had the focus: the operator met it first, and a
    // dialog answered before its window was active has no focus at all.
    if (!Valeur->isHidden())
        Valeur_LostFocus();
    Quitte_Champ(focusWidget());

    QString reponse = QStringLiteral(" 0,");
    const int parametre = Entier(Tag);
    switch (parametre) {
    case 2:
        valeur_ecrite_ = List[0]->currentText();
        break;
    case 3:
    case 13:
    case 14:
        valeur_ecrite_ = Nombre_Signe(Entier(Valeur->text()));
        break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 12:
        valeur_ecrite_ = Nombre_Signe(Valid->isChecked() ? 1 : 0);
        break;
    case 8:
    case 9:
    case 10:
    case 11:
        valeur_ecrite_ = Nombre_Signe(List[0]->currentIndex());
        break;
    default:
        break;
    }
    if (valeur_ecrite_)
        reponse += *valeur_ecrite_ + QLatin1Char(',');

    if (Option1[0]->isChecked()) {
        reponse += QLatin1Char('0');
    } else if (Option1[1]->isChecked()) {
        reponse += QLatin1Char('1');
    } else {
        if (Entier(Num[1]->text()) < Entier(Num[0]->text())) {
            const int premiere = Entier(Num[0]->text());
            Num[0]->setText(Num[1]->text());
            Num[1]->setText(QString::number(premiere));
        }
        reponse += QStringLiteral("2,") + Num[0]->text() + QLatin1Char(',') + Num[1]->text();
    }
    Tag = reponse;
    Hide();
}
