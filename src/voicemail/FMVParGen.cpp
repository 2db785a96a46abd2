/*
 * Edits the server's general voicemail parameters through a single record, par_. Form_Load reads
 * it and Affiche spreads it over the boxes and lists; leaving a changed box or choosing a list
 * entry puts the value back into par_, and Ecrit_Par_Gen_BV sends the whole record. Two flags
 * guard that path: lus_ forbids writing unless the read was accepted, and chargement_ silences the
 * list handlers while Affiche fills the lists. Focus and key events of the text boxes come in
 * through eventFilter.
 */
#include "voicemail/FMVParGen.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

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

// Codings run from 0 to 4, and the value is also the row in List_Codage.
constexpr int Nb_Codages = 5;

// Pads to two digits with a leading zero: "7" gives "07".
QString Deux_Chiffres(const QString& texte)
{
    return QStringLiteral("%1").arg(static_cast<int>(plat::val(texte)), 2, 10, QLatin1Char('0'));
}

// A text field of the record as a box shows it: all blanks is empty, and
// the trailing blanks go.
QString Texte_Boite(const char* champ, int largeur)
{
    return Sans_Blancs_Finaux(Texte_Affiche(champ, largeur));
}

// Pads with blanks or cuts to exactly the field's width, so a shorter text leaves nothing of the
// previous one behind it.
void Stocke_Texte(const QString& texte, int largeur, char* champ)
{
    conv_string_t7300(texte.leftJustified(largeur, u' ', true), largeur, champ);
}

} // namespace

FMVParGen::FMVParGen()
{
    STTab = new QTabWidget(this);
    for (QWidget*& p : Picture2) {
        p = new QWidget;
        STTab->addTab(p, QString());
    }
    // One row of buttons serves both pages: it starts on the first and STTab_Click moves it to the
    // page shown.
    Picture3 = new QWidget(Picture2[0]);
    plat::createButtons(Boutons, Picture3, this, &FMVParGen::Boutons_Click);
    plat::markCancel(Boutons[1]);
    auto* boutons = new QHBoxLayout(Picture3);
    boutons->setContentsMargins(0, 0, 0, 0);
    boutons->addStretch(1);
    for (QPushButton* b : Boutons) {
        // An auto-default button in a dialog can take the Enter key, which here has to move
        // between the fields.
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }

    // Tab 1: coding, PABX type, durations, thresholds.
    QWidget* p0 = Picture2[0];
    Picture1 = new QLabel(p0);
    for (QLabel*& l : Label)
        l = new QLabel(p0);
    List_Codage = new QComboBox(p0);
    List_Autocom = new QComboBox(p0);
    List_Autocom->setMinimumContentsLength(24);
    for (QLineEdit*& d : Duree) {
        d = new QLineEdit(p0);
        Champ_Chiffres(d, 2);
    }
    Cadre2 = new QGroupBox(p0);
    auto* seuils = new QGridLayout(Cadre2);
    for (int i = 0; i < Nb_Seuils_BV; ++i) {
        Label2[i] = new QLabel(QString::number(i + 1), Cadre2);
        Label2[i]->setAlignment(Qt::AlignCenter);
        Seuil[i] = new QLineEdit(Cadre2);
        Champ_Chiffres(Seuil[i], 3);
        seuils->addWidget(Label2[i], 0, i);
        seuils->addWidget(Seuil[i], 1, i);
    }
    // The label was created on the page; adding it to this layout moves it into the group box, to
    // the right of the last threshold.
    seuils->addWidget(Label[5], 1, Nb_Seuils_BV);
    seuils->setColumnStretch(Nb_Seuils_BV, 1);

    auto* champs = new QGridLayout;
    champs->addWidget(Picture1, 0, 0, 4, 1, Qt::AlignTop);
    champs->addWidget(Label[0], 0, 1);
    champs->addWidget(List_Codage, 0, 2, 1, 2);
    champs->addWidget(Label[1], 1, 1);
    champs->addWidget(List_Autocom, 1, 2, 1, 2);
    champs->addWidget(Label[2], 2, 1);
    champs->addWidget(Duree[0], 2, 2);
    champs->addWidget(Label[3], 3, 1);
    champs->addWidget(Duree[1], 3, 2);
    // One unit label spans rows 2 and 3, beside both durations.
    champs->addWidget(Label[4], 2, 3, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    champs->setColumnStretch(3, 1);
    auto* page0 = new QVBoxLayout(p0);
    page0->addLayout(champs);
    page0->addWidget(Cadre2);
    page0->addStretch(1);

    // Tab 2: the formats in two columns of ten.
    QWidget* p1 = Picture2[1];
    auto* formats = new QGridLayout;
    formats->setVerticalSpacing(2);
    for (int c = 0; c < 2; ++c) {
        Label3[c] = new QLabel(p1);
        Label4[c] = new QLabel(p1);
        formats->addWidget(Label3[c], 0, 3 * c + 1);
        formats->addWidget(Label4[c], 0, 3 * c + 2);
    }
    for (int i = 0; i < Nb_Formats_BV; ++i) {
        // Each block takes three grid columns: rank, number, label. For i = 13 the block is 1 and
        // the row 4, so rank 14 stands in column 3, its number in column 4 and its label in column
        // 5. Row 0 holds the headings.
        const int c = i / 10;
        const int rangee = 1 + i % 10;
        auto* rang = new QLabel(QStringLiteral("%1").arg(i + 1, 2), p1);
        rang->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        N_BV1[i] = new QLineEdit(p1);
        N_BV1[i]->setMaxLength(Largeur_Format_BV);
        N_BV1[i]->setMaximumWidth(N_BV1[i]->fontMetrics().averageCharWidth() *
                                  (Largeur_Format_BV + 4));
        Libelle_BV1[i] = new QLineEdit(p1);
        Libelle_BV1[i]->setMaxLength(Largeur_Libelle_Format_BV);
        Libelle_BV1[i]->setMinimumWidth(Libelle_BV1[i]->fontMetrics().averageCharWidth() *
                                        (Largeur_Libelle_Format_BV + 4));
        formats->addWidget(rang, rangee, 3 * c);
        formats->addWidget(N_BV1[i], rangee, 3 * c + 1);
        formats->addWidget(Libelle_BV1[i], rangee, 3 * c + 2);
    }
    formats->setColumnMinimumWidth(3, 12);
    auto* page1 = new QVBoxLayout(p1);
    page1->addLayout(formats);
    page1->addStretch(1);

    // Added after the stretch, which keeps the buttons at the bottom of the page. The second page
    // also ends on a stretch, so the row lands in the same place there.
    page0->addWidget(Picture3);
    auto* fenetre = new QVBoxLayout(this);
    fenetre->addWidget(STTab);
    fenetre->setSizeConstraint(QLayout::SetFixedSize);

    // Connected only now because a tab widget emits currentChanged when its first tab is added,
    // and STTab_Click needs Picture3 and the page layouts to exist.
    connect(STTab, &QTabWidget::currentChanged, this, &FMVParGen::STTab_Click);
    connect(List_Codage, &QComboBox::activated, this, [this] { List_Codage_Click(); });
    // Unlike activated, used for the codings, currentIndexChanged also fires when the code changes
    // the selection. Affiche relies on that, and has to mute it while it fills the list.
    connect(List_Autocom, &QComboBox::currentIndexChanged, this, [this] { List_Autocom_Click(); });

    // The tab order follows each page; Enter moves as Tab does.
    QWidget* precedent = List_Codage;
    // Holds precedent by reference, so each call links the new widget behind the one passed last;
    // the calls below must stay in the order the operator walks through.
    const auto suivant = [&precedent](QWidget* w) {
        setTabOrder(precedent, w);
        precedent = w;
    };
    suivant(List_Autocom);
    for (QLineEdit* d : Duree)
        suivant(d);
    for (QLineEdit* s : Seuil)
        suivant(s);
    for (int i = 0; i < Nb_Formats_BV; ++i) {
        suivant(N_BV1[i]);
        suivant(Libelle_BV1[i]);
    }
    for (QPushButton* b : Boutons)
        suivant(b);

    for (QLineEdit* d : Duree)
        d->installEventFilter(this);
    for (QLineEdit* s : Seuil)
        s->installEventFilter(this);
    for (int i = 0; i < Nb_Formats_BV; ++i) {
        N_BV1[i]->installEventFilter(this);
        Libelle_BV1[i]->installEventFilter(this);
    }
}

void FMVParGen::Form_Load()
{
    loadPrelude();
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    Picture1->setPixmap(Image_Ressource(QStringLiteral("parbv")));
    STTab->setCurrentIndex(0);

    setWindowTitle(Lit_Texte("FMVParGen", "Form", "Messagerie vocale  - paramètres généraux"));
    STTab->setTabText(0, Lit_Texte("FMVParGen", "Label5", "Parametres"));
    STTab->setTabToolTip(0, Lit_Texte("FMVParGen", "Cadre1", "Paramètres généraux"));
    STTab->setTabText(1, Lit_Texte("FMVParGen", "Label6", "Formats"));
    STTab->setTabToolTip(1,
                         Lit_Texte("FMVParGen", "Cadre3", "Format des numéros de boîtes vocales"));
    Label[0]->setText(Lit_Texte("FMVParGen", "Label(0)", "Type de codage de la parole :"));
    Label[1]->setText(Lit_Texte("FMVParGen", "Label(1)", "Type d'interactivité PABX :"));
    Label[2]->setText(Lit_Texte("FMVParGen", "Label(2)", "Durée minimum des messages sonores :"));
    Label[3]->setText(
        Lit_Texte("FMVParGen", "Label(3)", "Durée minimum de silence pour valider un dépôt :"));
    Label[4]->setText(Lit_Texte("FMVParGen", "Label(4)", "Secondes"));
    Label[5]->setText(Lit_Texte("FMVParGen", "Label(5)", "Jours"));
    Cadre2->setTitle(
        Lit_Texte("FMVParGen", "Cadre2", "Seuils de durée maximum de stockage de messages"));
    for (int c = 0; c < 2; ++c) {
        Label3[c]->setText(Lit_Texte("FMVParGen", "Label3", "N°"));
        Label4[c]->setText(Lit_Texte("FMVParGen", "Label4", "libellé"));
    }
    // The OK caption is the same in every language.
    Boutons[0]->setText(QStringLiteral("&OK"));
    Boutons[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    // Cancel has the A: Apply takes the P.
    Boutons[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));

    // A refused read is shown; the screen opens all the same, but with
    // nothing of the server's to write back: OK and Apply stay disabled, so
    // that no write can replace the server's parameters with blanks.
    lus_ = Lit_Enregistrement(Req_Lect_Par_Gen_BV, par_, Rd_Par_Gen_BV) == Issue::Acceptee;
    Boutons[0]->setEnabled(lus_);
    Boutons[2]->setEnabled(lus_);
    // After a refused read the boxes and lists stay empty, since par_ holds nothing of the
    // server's to show.
    if (lus_)
        Affiche();
    Tag = plat::tagYes;
    plat::setHourglass(false);
}

void FMVParGen::Affiche()
{
    // Adding entries to an empty combo box selects one by itself; without this flag
    // List_Autocom_Click would store that entry's type in par_.
    chargement_ = true;
    Remplit_Codage(List_Codage);
    Duree[0]->setText(QStringLiteral("%1").arg(par_.Duree_Min_Message, 2, 10, QLatin1Char('0')));
    Duree[1]->setText(QStringLiteral("%1").arg(par_.Duree_Min_Silence, 2, 10, QLatin1Char('0')));
    // A coding the list does not have is shown, and written back, as the
    // first.
    if (par_.Codage < 0 || par_.Codage >= Nb_Codages)
        par_.Codage = 0;
    List_Codage->setCurrentIndex(par_.Codage);
    // A threshold of -1 means none and shows as an empty box; Champ_LostFocus turns an empty box
    // back into -1.
    for (int i = 0; i < Nb_Seuils_BV; ++i)
        Seuil[i]->setText(par_.Seuils[i] == -1 ? QString() : QString::number(par_.Seuils[i]));
    for (int i = 0; i < Nb_Formats_BV; ++i) {
        N_BV1[i]->setText(Texte_Boite(par_.Formats[i].Format, Largeur_Format_BV));
        Libelle_BV1[i]->setText(Texte_Boite(par_.Formats[i].Libelle, Largeur_Libelle_Format_BV));
    }

    // The types the server offers, sorted, and the one it runs, which keeps
    // it: its entry sorts first and is the one selected.
    Charge_Liste_Autocom(List_Autocom);
    // Built like the other entries, with the reference in the last six characters: "-00001" is
    // read back as -1, the value that stands for keeping the type in place.
    const QString courant = QStringLiteral("*** ") + conv_t7300_string(par_.Nom_Autocom, 16) +
                            QString(17, u' ') + QStringLiteral("-00001");
    List_Autocom->addItem(courant);
    List_Autocom->model()->sort(0);
    chargement_ = false;
    // The mute is off by now, and clearing the selection first guarantees a change of index even
    // if the entry was already current. List_Autocom_Click therefore runs and sets
    // par_.Type_Autocom to -1. The row is looked up by text because the sort has moved it.
    List_Autocom->setCurrentIndex(-1);
    List_Autocom->setCurrentIndex(List_Autocom->findText(courant));
}

// ---- Fields ----------------------------------------------------------------

void FMVParGen::Champ_GotFocus(QWidget* champ)
{
    if (auto* ligne = qobject_cast<QLineEdit*>(champ)) {
        // A single session-wide copy is enough as only one box has the focus at a time;
        // Champ_LostFocus compares with it to tell whether the box was changed.
        Session().Texte_Avant_Saisie = ligne->text();
        Selectionne_Texte(ligne);
    }
}

void FMVParGen::Champ_LostFocus(QWidget* champ)
{
    auto* ligne = qobject_cast<QLineEdit*>(champ);
    // A box passed through keeps what it shows, and the record what the
    // server sent.
    if (!ligne || ligne->text() == Session().Texte_Avant_Saisie)
        return;
    if (champ == Duree[0] || champ == Duree[1]) {
        // An empty box reads 00. The minimum silence is never 0: its 01,
        // from a 0 typed or an emptied box, is not what was left, and the
        // press that left the box waits for the operator to see it.
        ligne->setText(Deux_Chiffres(ligne->text()));
        // A typed "0" becomes "00", then "01", and 1 goes into the record. The minimum message
        // duration has no such floor and may be 0.
        if (champ == Duree[1] && ligne->text() == QLatin1String("00")) {
            ligne->setText(QStringLiteral("01"));
            plat::refuseEntry();
        }
        (champ == Duree[0] ? par_.Duree_Min_Message : par_.Duree_Min_Silence) =
            static_cast<int16_t>(plat::val(ligne->text()));
        return;
    }
    for (int i = 0; i < Nb_Seuils_BV; ++i) {
        if (champ == Seuil[i]) {
            const QString t = Seuil[i]->text().trimmed();
            // Empty and zero differ: an empty box stores -1, a typed 0 stores 0.
            par_.Seuils[i] = t.isEmpty() ? int16_t{-1} : static_cast<int16_t>(plat::val(t));
            return;
        }
    }
    for (int i = 0; i < Nb_Formats_BV; ++i) {
        if (champ == N_BV1[i]) {
            Stocke_Texte(N_BV1[i]->text(), Largeur_Format_BV, par_.Formats[i].Format);
            return;
        }
        if (champ == Libelle_BV1[i]) {
            Stocke_Texte(Libelle_BV1[i]->text(), Largeur_Libelle_Format_BV,
                         par_.Formats[i].Libelle);
            return;
        }
    }
}

void FMVParGen::Champ_Entree(QWidget* champ)
{
    Q_UNUSED(champ);
    // Follows the tab order set up in the constructor.
    focusNextChild();
}

bool FMVParGen::N_BV1_KeyPress(const QKeyEvent* e)
{
    // True lets the key through to the box; on false eventFilter swallows it.
    return !Touche_Refusee(e, Filtre_Numero);
}

void FMVParGen::List_Codage_Click()
{
    if (!chargement_ && List_Codage->currentIndex() >= 0)
        par_.Codage = static_cast<int16_t>(List_Codage->currentIndex());
}

void FMVParGen::List_Autocom_Click()
{
    if (chargement_ || List_Autocom->currentIndex() < 0)
        return;
    // The entry ends with the type's reference on six characters.
    bool ok = false;
    // Takes the sign and digits off the end of the text. If they do not form a number, the type in
    // the record stays as it was.
    const int32_t type = List_Autocom->currentText().right(6).trimmed().toInt(&ok);
    if (ok)
        par_.Type_Autocom = type;
}

void FMVParGen::STTab_Click(int onglet)
{
    if (onglet < 0 || onglet >= static_cast<int>(Picture2.size()))
        return;
    // The buttons follow the page shown.
    QWidget* page = Picture2[static_cast<size_t>(onglet)];
    // Already on this page: nothing to move.
    if (Picture3->parentWidget() == page)
        return;
    // Changing a widget's parent hides it, hence the show() below. The cast holds because the
    // constructor gives both pages a QVBoxLayout.
    Picture3->setParent(page);
    static_cast<QVBoxLayout*>(page->layout())->addWidget(Picture3);
    Picture3->show();
}

// ---- Writing ---------------------------------------------------------------

bool FMVParGen::Ecrit_Par_Gen_BV()
{
    // Repeats the rule behind the disabled buttons for callers that do not come through them: a
    // record that was not read is not sent, and the result is false.
    if (!lus_)
        return false;
    // The answer is the header alone.
    return Ecrit_Enregistrement(Req_Ecr_Par_Gen_BV, par_, Wr_Par_Gen_BV) == Issue::Acceptee;
}

void FMVParGen::Boutons_Click(int index)
{
    // An index that matches no button of the form does nothing. The write is passed as a callback,
    // along with lus_, so the shared button handling decides when to call it.
    if (const auto bouton = Bouton_Fiche_De(index))
        Clic_Bouton_Fiche(*this, *bouton, lus_, [this] { return Ecrit_Par_Gen_BV(); });
}

void FMVParGen::Form_QueryUnload(bool& cancel)
{
    Q_UNUSED(cancel);
    // The cancel flag is left untouched, so this screen does not hold up its own closing.
    Montre_Ecran(QStringLiteral("FMVMenu"));
}

bool FMVParGen::eventFilter(QObject* objet, QEvent* e)
{
    auto* champ = qobject_cast<QLineEdit*>(objet);
    if (!champ)
        return plat::Form::eventFilter(objet, e);
    // The number filter applies to the format numbers alone, not to their labels, and comes before
    // the common handling so that a refused key goes no further.
    if (e->type() == QEvent::KeyPress &&
        std::find(N_BV1.begin(), N_BV1.end(), champ) != N_BV1.end()) {
        if (!N_BV1_KeyPress(static_cast<QKeyEvent*>(e)))
            return true;
    }
    // True means the event has been dealt with and must not reach the box; otherwise the base
    // class gets its turn.
    if (Aiguille_Champ(*this, champ, e))
        return true;
    return plat::Form::eventFilter(objet, e);
}
