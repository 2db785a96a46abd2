/*
 * Runs a modal dialog that receives its request and gives back its answer through one string, the
 * Tag. Each show raises a flag, and the next activation reads the Tag and fills either the
 * two-column model behind the lists or the grid of radio sequences. Choosing a line enables OK;
 * OK, a double-click or Enter works out the answer, hides the window and writes the answer over
 * the request. Cancel and the close box hide it and leave an empty Tag. The caller must therefore
 * set the Tag before the show and read it before the unload.
 */
#include "campaigns/FaaLstDs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "campaigns/Module1.h"
#include "platform/Interaction.h"
#include "platform/ListeControle.h"
#include "platform/Twips.h"
#include "platform/VbConv.h"
#include "protocol/Bloc.h"
#include "protocol/ParApplication.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Enregistrement.h"
#include "session/Erreurs.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// Sizes the grid and also bounds the walk over the application's Donnees, so that a grid row and a
// field of the record share one index.
constexpr int Nb_Sequences = Nb_Donnees_Application;
// The applications the descriptor screens choose from.
constexpr int Premiere_Appli = 540;
// Both bounds are kept: Charge_List_Appa drops what lies below 540 or above 570, so 540 and 570
// themselves are listed.
constexpr int Derniere_Appli = 570;
// The design width of the grid's number column, in twips.
constexpr int Largeur_Numero = 1215;

// The line the operator chose in a list: the current line once selected
// (a list that gets the focus makes its first line current, unselected).
int Ligne_Choisie(const plat::VueListe* liste)
{
    const QModelIndex courant = liste->currentIndex();
    return courant.isValid() && liste->selectionModel()->isSelected(courant) ? courant.row() : -1;
}

// Qt gives the main Enter key and the keypad's as two different keys; both must answer.
bool Entree_Clavier(const QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int touche = static_cast<const QKeyEvent*>(e)->key();
    return touche == Qt::Key_Return || touche == Qt::Key_Enter;
}

} // namespace

// Builds only what every mode needs: the title, the visible list and the buttons. The companion
// list and the grid come later, from Cree_Compagne and Cree_Grille, and join the row of lists kept
// in listes_.
FaaLstDs::FaaLstDs()
{
    setWindowTitle(QStringLiteral(" "));
    Label1 = new QLabel(this);
    QFont gras = Label1->font();
    gras.setBold(true);
    Label1->setFont(gras);
    Label1->setAlignment(Qt::AlignCenter);
    // A QLabel has no click signal: eventFilter turns the mouse events of the title into
    // Label1_Click and Label1_DblClick.
    Label1->installEventFilter(this);

    Objets = new plat::ModeleListe(this);
    plat::VueListe* visible = Cree_Liste(0);
    // A line whole beside the scroll bar of a list longer than the window.
    visible->setMinimumSize(visible->fontMetrics().horizontalAdvance(QString(46, u'0')) +
                                visible->style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                            300);
    // List_Ds must hold the visible list before anything reads List_Ds[0], as the layout below
    // does.
    List_Ds.premiere(visible);

    plat::createButtons(Bouton, this, this, &FaaLstDs::Bouton_Click);
    plat::markCancel(Bouton[1]);
    Bouton[0]->setText(QStringLiteral("&Ok"));
    Bouton[1]->setText(QStringLiteral("&Annuler"));
    Bouton[0]->setEnabled(false);
    // Neither button may take Enter as a dialog's automatic default: eventFilter gives that key
    // its own meaning in the lists and the grid.
    Bouton[0]->setAutoDefault(false);
    Bouton[1]->setAutoDefault(false);

    auto* listes = new QHBoxLayout;
    listes->addWidget(List_Ds[0], 1);
    listes_ = listes;
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(Bouton[0]);
    boutons->addWidget(Bouton[1]);
    auto* page = new QVBoxLayout(this);
    page->addWidget(Label1);
    page->addLayout(listes, 1);
    page->addLayout(boutons);
}

// `index` is at once the column of Objets that the list shows and the number its handlers receive.
// Both lists stand on the one model, so row n is the same object in each.
plat::VueListe* FaaLstDs::Cree_Liste(int index)
{
    auto* liste = new plat::VueListe(Objets, index, this);
    // The lines are made of blank-padded fields, such as a 13-character name followed by its
    // label: only a fixed-pitch font keeps them aligned.
    liste->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    liste->installEventFilter(this);
    // One choice can raise both this signal and the selection signal below. List_Ds_Click accepts
    // being run twice: it moves the other list only when the lines differ.
    connect(liste, &plat::VueListe::currentRowChanged, this,
            [this, index] { List_Ds_Click(index); });
    // A click on the line that the focus made current selects it without
    // changing the current line.
    connect(liste->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, index] { List_Ds_Click(index); });
    connect(liste, &plat::VueListe::rowDoubleClicked, this,
            [this, index] { List_Ds_DblClick(index); });
    return liste;
}

// Runs when List_Ds[1] is first asked for. The list comes out hidden, and Label1_DblClick shows
// it.
plat::VueListe* FaaLstDs::Cree_Compagne()
{
    plat::VueListe* compagne = Cree_Liste(1);
    // Wide enough for a 13-character campaign name, or for an application's 3 digits, " - " and 5
    // characters, 11 in all.
    compagne->setMinimumWidth(compagne->fontMetrics().horizontalAdvance(QString(16, u'0')));
    compagne->hide();
    // Beside the visible list, on its chosen line.
    listes_->insertWidget(1, compagne);
    const int ligne = Ligne_Choisie(List_Ds[0]);
    if (ligne >= 0) {
        // Selecting the line would otherwise run List_Ds_Click(1), which asks for List_Ds[1] while
        // this function has not yet returned it.
        const QSignalBlocker bloque(compagne->selectionModel());
        compagne->setCurrentRow(ligne);
    }
    return compagne;
}

// Puts the captions from the text file, if it has them, over the built-in ones. They can change
// the width, so the size is adjusted before the window is centred.
void FaaLstDs::Form_Load()
{
    loadPrelude(Chore::Icon);
    Bouton[0]->setText(Lit_Texte("Bouton", "Ok", "&Ok"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    adjustSize();
    Centre_Form(this);
}

// Writes the number column once, "01" in row 0 to "16" in row 15. Charge_Seq_Radio afterwards
// replaces only the two other columns, so the numbers stay through every reload.
void FaaLstDs::Cree_Grille()
{
    // Made only for the radio-paging sequences: the lists open sooner.
    FGradio = new QTableWidget(Nb_Sequences, 3, this);
    FGradio->setFont(List_Ds[0]->font());
    FGradio->verticalHeader()->hide();
    FGradio->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGradio->setSelectionMode(QAbstractItemView::SingleSelection);
    FGradio->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGradio->installEventFilter(this);
    for (int ligne = 0; ligne < Nb_Sequences; ++ligne)
        FGradio->setItem(
            ligne, 0,
            new QTableWidgetItem(QStringLiteral("%1").arg(ligne + 1, 2, 10, QLatin1Char('0'))));
    connect(FGradio, &QTableWidget::cellClicked, this, [this] { FGradio_Click(); });
    connect(FGradio, &QTableWidget::cellDoubleClicked, this, [this] { FGradio_DblClick(); });
    // Moving with the keys also selects the whole row. The row is -1 when the table loses its
    // current cell, and there is then nothing to select.
    connect(FGradio, &QTableWidget::currentCellChanged, this, [this](int ligne) {
        if (ligne >= 0)
            FGradio->selectRow(ligne);
    });
    FGradio->setHorizontalHeaderLabels({QString(), Lit_Texte("FAppli", "label1(1)", "Libellé"),
                                        Lit_Texte("FAppli", "label1(2)", "Valeur")});
    // The columns from the design width of the number column.
    const int w = Largeur_Numero;
    // The products come before the divisions, as these are integers: 1215 gives 486, 2187 and 2223
    // twips. Their sum, 4896, is also what w * 403 / 100 gives for the grid's fixed width below,
    // so the two sets of factors must change together.
    FGradio->setColumnWidth(0, plat::twips(w * 4 / 10));
    FGradio->setColumnWidth(1, plat::twips(w * 18 / 10));
    FGradio->setColumnWidth(2, plat::twips(w * 183 / 100));
    FGradio->horizontalHeader()->setStretchLastSection(true);
    FGradio->verticalHeader()->setDefaultSectionSize(FGradio->fontMetrics().height() + 6);
    // The whole grid shows, no scroll bar.
    FGradio->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FGradio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, the height must hold the header, every row and the frame twice,
    // or the last sequences could not be reached. It reads the row height, which must have been
    // set before.
    FGradio->setFixedSize(plat::twips(w * 403 / 100) + FGradio->frameWidth() * 2,
                          FGradio->horizontalHeader()->sizeHint().height() +
                              FGradio->verticalHeader()->defaultSectionSize() * Nb_Sequences +
                              FGradio->frameWidth() * 2);
    listes_->addWidget(FGradio);
}

// The flag is raised before the base class handles the show, so that the activation that comes
// with it finds the flag set.
void FaaLstDs::showEvent(QShowEvent* e)
{
    a_remplir_ = true;
    plat::Form::showEvent(e);
}

void FaaLstDs::Form_Activate()
{
    // Each show reads its list once; the window coming back from a message
    // box reads nothing again.
    if (!a_remplir_)
        return;
    // Lowered before the fill, not after: Remplit can open an error box, and the window coming
    // back from it would otherwise start a second fill.
    a_remplir_ = false;
    Remplit();
}

// Turns the first four characters of the Tag into a mode, a title and, for the lists read by
// campaign requests, a request code. A code left at 0 sends the mode to the sequences or to the
// applications.
void FaaLstDs::Remplit()
{
    const QString mot = Tag.left(4);
    // A window shown again may still have OK enabled from its last choice; it waits for a new one.
    Bouton[0]->setEnabled(false);
    plat::ListeControle visible(Objets, 0);
    plat::ListeControle compagne(Objets, 1);
    int16_t code = 0;
    QString filtre;
    QString titre;
    if (mot == QLatin1String("DESC") || mot == QLatin1String("DESR")) {
        mode_ = Descripteurs;
        code = Req_Liste_Desc;
        titre = mot == QLatin1String("DESC")
                    ? Lit_Texte("FaaLstDs", "lib01", "Liste des descripteurs de campagnes")
                    : Lit_Texte("FaaLstDs", "lib05", "Choix du descripteur de campagne modèle");
    } else if (mot == QLatin1String("LIST")) {
        mode_ = Listes;
        code = Req_Liste_Listes;
        titre = Lit_Texte("FaaLstDs", "lib02", "Liste des listes de numéros d'appel");
    } else if (mot == QLatin1String("CAMP") || mot == QLatin1String("CAMR")) {
        mode_ = mot == QLatin1String("CAMP") ? Campagnes : Campagnes_Descripteur;
        code = mot == QLatin1String("CAMP") ? Req_Liste_Camp : Req_Liste_Camp_R;
        // Only this mode narrows the list: "CAMRPROMO" asks for the campaigns of "PROMO".
        if (mode_ == Campagnes_Descripteur)
            filtre = Tag.mid(4, 13);
        titre = Lit_Texte("FaaLstDs", "lib03", "Liste des campagnes");
    } else if (mot == QLatin1String("DAPP")) {
        mode_ = Sequences_Radio;
        titre = Lit_Texte("FaaLstDs", "lib04", "Liste des séquences radio messagerie");
    } else if (mot == QLatin1String("APPA")) {
        mode_ = Applications;
        titre = Lit_Texte("FrmListBV", "Application", "Liste des applications");
    } else {
        // Any other word loads nothing.
        mode_ = Aucun;
        // In this mode Reponse gives an empty string, whatever the lists still hold.
        return;
    }
    Label1->setText(titre);
    // The window is named as the list it shows.
    setWindowTitle(titre);
    // Must come before the loading: it makes the grid on first need, and Charge_Seq_Radio uses
    // FGradio without testing it.
    Montre_Grille(mode_ == Sequences_Radio);
    // The application number follows the word and one blank: "DAPP 540" reads "540" from position
    // 5.
    if (code != 0)
        Charge_Liste_Campagne(code, filtre, visible, compagne);
    else if (mode_ == Sequences_Radio)
        Charge_Seq_Radio(static_cast<int32_t>(plat::val(Tag.mid(5, 3))));
    else
        Charge_List_Appa();
}

// Shows either the grid or the visible list. It asks for the companion through compagne(), which
// does not make one, since a list made only to be hidden would be wasted. The window is resized
// only when the grid has just been made.
void FaaLstDs::Montre_Grille(bool grille)
{
    const bool nouvelle = grille && !FGradio;
    if (nouvelle)
        Cree_Grille();
    if (FGradio)
        FGradio->setVisible(grille);
    List_Ds[0]->setVisible(!grille);
    if (grille && List_Ds.compagne())
        List_Ds.compagne()->hide();
    // The window takes the grid's size.
    if (nouvelle) {
        adjustSize();
        Centre_Form(this);
    }
}

// Takes two requests: the first turns the application's number into its reference, the second
// reads the record under that reference. The grid must exist.
void FaaLstDs::Charge_Seq_Radio(int32_t numero)
{
    plat::setHourglass(true);
    Objets->vide();
    // New items clear the texts of the previous application, and make sure that item(i, 1) and
    // item(i, 2) exist when the texts are set below.
    for (int ligne = 0; ligne < Nb_Sequences; ++ligne) {
        for (int colonne = 1; colonne < 3; ++colonne)
            FGradio->setItem(ligne, colonne, new QTableWidgetItem);
    }
    // An application the server does not have leaves the numbers alone,
    // without a word; any other refusal leaves them too, and is shown.
    const auto refus_dit = [] {
        const Bloc_Entete& e = Session().Bloc.Entete;
        if (e.Statut != Statut_Ok && e.code_err != Err_Introuvable)
            Affiche_Erreur(e);
    };
    const Issue existe = Requete_Code(Req_Existe, 0, Refus::Silencieux, [numero](Bloc_Entete& e) {
        e.Type_Objet = Type_Application;
        e.Ident_Objet = numero;
    });
    if (existe == Issue::Lien_Perdu)
        return;
    if (existe == Issue::Refusee)
        refus_dit();
    // -1 stands for an application without a reference; the record is then not asked for.
    const int32_t reference = existe == Issue::Acceptee ? Session().Bloc.Entete.Val_Retour : -1;
    Par_Application application{};
    const Issue issue = reference == -1
                            ? Issue::Refusee
                            : Lit_Enregistrement(Req_Lect_Objet, application, Rd_Par_Application,
                                                 Refus::Silencieux, [reference](Bloc_Entete& e) {
                                                     e.Type_Objet = Type_Application;
                                                     e.Ident_Objet = reference;
                                                 });
    if (issue == Issue::Lien_Perdu)
        return;
    // The test on the reference keeps a refusal of the first request, already handled above, from
    // being told twice.
    if (issue == Issue::Refusee && reference != -1)
        refus_dit();
    if (issue == Issue::Acceptee) {
        for (int i = 0; i < Nb_Sequences; ++i) {
            const Donnee& d = application.Donnees[i];
            FGradio->item(i, 1)->setText(Texte_Affiche(d.Libelle, Largeur_Donnee));
            FGradio->item(i, 2)->setText(Texte_Affiche(d.Valeur, Largeur_Donnee));
        }
    }
    plat::setHourglass(false);
}

// Gathers both columns in step, one entry in each for every application kept, and adds them once
// the pages are read. Row n then names the same application in both lists. Pages received before a
// refusal are still shown.
void FaaLstDs::Charge_List_Appa()
{
    plat::setHourglass(true);
    Objets->vide();
    QStringList visibles;
    QStringList compagnes;
    // Every page is read: the applications of 540 to 570 can lie past the
    // first one.
    const Issue issue = Lit_Liste_Paginee<Entree_Liste>(
        Req_Liste_Objets, Type_Application, Taille_Page_Liste,
        [&](const Entree_Liste* entrees, int n, const Bloc_Entete&) {
            for (int i = 0; i < n; ++i) {
                const Entree_Liste& e = entrees[i];
                // The range is tested on the whole six-character number, and only then is it cut
                // to three: 000545 is kept and shown as "545", while 001545 is dropped before it
                // could look the same.
                const QString numero = conv_t7300_string(e.Numero, 6);
                const double valeur = plat::val(numero);
                if (valeur < Premiere_Appli || valeur > Derniere_Appli)
                    continue;
                visibles << numero.right(3) + QStringLiteral("   ") + conv_t7300_string(e.Nom, 16);
                compagnes << numero.right(3) + QStringLiteral(" - ") +
                                 conv_t7300_string(e.Reference + 1, 5);
            }
        });
    Objets->ajouteTextes(0, visibles);
    Objets->ajouteTextes(1, compagnes);
    if (issue != Issue::Lien_Perdu)
        plat::setHourglass(false);
}

// Brings the other list to the chosen line, then enables OK. Keeping both on one line lets Reponse
// read the visible list whichever one was clicked.
void FaaLstDs::List_Ds_Click(int index)
{
    const int ligne = Ligne_Choisie(List_Ds[index]);
    if (ligne < 0)
        return;
    // A companion not made yet takes the line when it is made.
    plat::VueListe* autre = index == 0 ? List_Ds.compagne() : List_Ds[0];
    if (autre && Ligne_Choisie(autre) != ligne) {
        // Without this, the row signal of the other list would call this handler back.
        const QSignalBlocker bloque(autre);
        autre->setCurrentRow(ligne);
    }
    // All the campaigns are shown for reading: none is chosen there.
    if (mode_ != Campagnes)
        Bouton[0]->setEnabled(true);
}

// A double-click answers only from the visible list, and not in mode Campagnes, where OK stays
// disabled too.
void FaaLstDs::List_Ds_DblClick(int index)
{
    if (index != 0 || mode_ == Campagnes || Ligne_Choisie(List_Ds[0]) < 0)
        return;
    Repond();
}

void FaaLstDs::List_Ds_Entree(int index)
{
    if (Ligne_Choisie(List_Ds[index]) >= 0)
        Repond();
}

// A double-click on the title begins with a press, so this runs first and hides the companion;
// Label1_DblClick then shows it. A single click therefore only hides.
void FaaLstDs::Label1_Click()
{
    if (List_Ds.compagne())
        List_Ds.compagne()->hide();
}

// List_Ds[1] makes the companion if this is the first request for it, already on the chosen line.
void FaaLstDs::Label1_DblClick()
{
    if (mode_ != Sequences_Radio)
        List_Ds[1]->show();
}

void FaaLstDs::FGradio_Click()
{
    Bouton[0]->setEnabled(true);
}

void FaaLstDs::FGradio_DblClick()
{
    if (FGradio->currentRow() >= 0)
        Repond();
}

// Button 0 answers; any other index cancels, and the empty Tag is what tells the caller that
// nothing was chosen.
void FaaLstDs::Bouton_Click(int index)
{
    if (index == 0) {
        Repond();
        return;
    }
    Hide();
    Tag.clear();
}

// For a radio sequence, joins the two-digit number and the value without a separator: row 2 with
// the value "12345" gives "0312345", so a reader splits after two characters. The other modes give
// the text of column 0, even when the line was picked in the companion.
QString FaaLstDs::Reponse() const
{
    if (mode_ == Sequences_Radio) {
        const int ligne = FGradio->currentRow();
        if (ligne < 0)
            return QString();
        const QTableWidgetItem* valeur = FGradio->item(ligne, 2);
        return FGradio->item(ligne, 0)->text() + (valeur ? valeur->text() : QString());
    }
    if (mode_ == Aucun)
        return QString();
    const int ligne = Ligne_Choisie(List_Ds.premiere());
    return ligne < 0 ? QString() : Objets->texte(ligne, 0);
}

// Reads the choice while the window still shows it, and replaces the mode word in the Tag only
// once the window is hidden.
void FaaLstDs::Repond()
{
    const QString reponse = Reponse();
    Hide();
    Tag = reponse;
}

void FaaLstDs::Form_QueryUnload(bool& cancel)
{
    // The close box is Annuler: the caller reads the Tag, then unloads.
    cancel = true;
    Bouton_Click(1);
}

// Watches the title, the lists and the grid. Enter in a list or the grid stops here even when no
// line is chosen, so nothing else in the window acts on it; mouse events on the title go on to the
// base class.
bool FaaLstDs::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == Label1) {
        if (e->type() == QEvent::MouseButtonPress)
            Label1_Click();
        else if (e->type() == QEvent::MouseButtonDblClick)
            Label1_DblClick();
    } else if (Entree_Clavier(e)) {
        if (objet == List_Ds[0] || objet == List_Ds.compagne()) {
            List_Ds_Entree(objet == List_Ds[0] ? 0 : 1);
            return true;
        }
        if (objet == FGradio) {
            if (FGradio->currentRow() >= 0)
                Repond();
            return true;
        }
    }
    return plat::Form::eventFilter(objet, e);
}

// The Tag is written before Show, because the fill reads it, and copied before Unload, because it
// belongs to the form.
QString Choisit_Campagne(const QString& mot)
{
    FaaLstDs& p = plat::formInstance<FaaLstDs>()();
    p.Tag = mot;
    p.Show(true);
    QCoreApplication::processEvents();
    const QString reponse = p.Tag;
    plat::formInstance<FaaLstDs>().Unload();
    return reponse;
}
