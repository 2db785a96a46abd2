/*
 * Edits the distribution lists kept on the server. Choosing a list reads its record into liste_,
 * with reference_ and ligne_ remembering which list and which row it came from, and lays its
 * label, date and members on the screen. Adding, removing and renaming change the screen alone;
 * the record is rebuilt from the widgets and sent whole when a bottom button asks for the write.
 * Two widgets also carry state: Cadre3 is hidden while no list is open for changes, and today's
 * date in Dateur marks a list as changed.
 */
#include "voicemail/FMVListDiffusion.h"

#include <algorithm>

#include <QDate>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/ExportCSV.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "voicemail/Listes.h"

namespace {

constexpr int16_t Type_Boite_Vocale = 5;
// The number at the start of an entry of the list of lists, of a member.
constexpr int Largeur_Numero_Liste = 5;
constexpr int Largeur_Numero_Membre = 6;
// Five characters of number and these three blanks put the label at position 8 of an entry, which
// is where Exporte cuts it out.
const QString Trois_Blancs = QStringLiteral("   ");

QListWidget* Liste_Fixe(QWidget* parent, int caracteres)
{
    auto* l = new QListWidget(parent);
    l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(caracteres, u'0')));
    return l;
}

} // namespace

FMVListDiffusion::FMVListDiffusion()
{
    Picture1 = new QLabel(this);
    for (QLabel*& l : Label1) {
        l = new QLabel(this);
        // Plain text keeps Qt from reading a caption that looks like markup as rich text.
        l->setTextFormat(Qt::PlainText);
    }
    Numero = new QLabel(this);
    Dateur = new QLabel(this);
    for (QLabel* l : {Numero, Dateur}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setTextFormat(Qt::PlainText);
        l->setMinimumWidth(l->fontMetrics().averageCharWidth() * 12);
    }
    libelle = new QLineEdit(this);
    // The field accepts no more characters than the record has room for, so the cut made when
    // writing loses nothing the operator typed.
    libelle->setMaxLength(Largeur_Libelle_List_Diffusion);
    libelle->setMinimumWidth(libelle->fontMetrics().averageCharWidth() * 34);
    libelle->installEventFilter(this);

    Cadre1 = new QTabWidget(this);
    auto* listes = new QWidget;
    auto* boites = new QWidget;
    Cadre1->addTab(listes, QString());
    Cadre1->addTab(boites, QString());
    List_Diffusion[0] = Liste_Fixe(listes, 40);
    // This list stays hidden and runs row for row beside the visible one. Its entries carry the
    // date and, in their last five characters, the server reference, so a row added to or removed
    // from one list must follow in the other.
    List_Diffusion[1] = new QListWidget(listes);
    List_Diffusion[1]->hide();
    // Both mailbox views look at this one model, each at its own column, so a row number means the
    // same mailbox in the two.
    Boites = new plat::ModeleListe(this);
    for (int i = 0; i < 2; ++i)
        List_BV[static_cast<size_t>(i)] = new plat::VueListe(Boites, i, boites);
    List_BV[0]->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    List_BV[0]->setMinimumWidth(List_BV[0]->fontMetrics().horizontalAdvance(QString(28, u'0')));
    List_BV[1]->hide();
    List_BV[0]->installEventFilter(this);

    Cadre3 = new QGroupBox(this);
    Contenu_ListDif = Liste_Fixe(Cadre3, 28);

    // Slot 3 gets no button, and Bouton_Click has no case for it.
    for (int i : {0, 1, 2, 4, 5}) {
        Bouton[static_cast<size_t>(i)] = new QPushButton(this);
        Bouton[static_cast<size_t>(i)]->setAutoDefault(false);
    }
    plat::connectButtons(Bouton, this, &FMVListDiffusion::Bouton_Click);
    plat::createButtons(Boutons, this, this, &FMVListDiffusion::Boutons_Click);
    plat::markCancel(Boutons[1]);
    for (QPushButton* b : Boutons)
        b->setAutoDefault(false);

    // Following the current row rather than the mouse click makes the arrow keys and changes made
    // by code go through the same handler.
    connect(List_Diffusion[0], &QListWidget::currentRowChanged, this,
            [this] { List_Diffusion_Click(); });
    connect(List_Diffusion[0], &QListWidget::itemDoubleClicked, this,
            [this] { List_Diffusion_DblClick(); });
    for (int i = 0; i < 2; ++i) {
        connect(List_BV[static_cast<size_t>(i)], &plat::VueListe::currentRowChanged, this,
                [this, i] { List_BV_Click(i); });
        connect(List_BV[static_cast<size_t>(i)], &plat::VueListe::rowDoubleClicked, this,
                [this] { List_BV_DblClick(); });
    }
    connect(Contenu_ListDif, &QListWidget::currentRowChanged, this,
            [this] { Contenu_ListDif_Click(); });
    // Connected only now because Qt emits currentChanged when the first tab is added, and
    // Cadre1_Click uses Bouton[5], which did not exist at that point.
    connect(Cadre1, &QTabWidget::currentChanged, this, &FMVListDiffusion::Cadre1_Click);

    // The loaded list: number, label, date.
    auto* entete = new QGridLayout;
    entete->addWidget(Picture1, 0, 0, 2, 1, Qt::AlignTop);
    entete->addWidget(Label1[0], 0, 1);
    entete->addWidget(Label1[1], 0, 2);
    entete->addWidget(Label1[2], 0, 3);
    entete->addWidget(Numero, 1, 1);
    entete->addWidget(libelle, 1, 2);
    entete->addWidget(Dateur, 1, 3);
    entete->setColumnStretch(2, 1);

    auto* page_listes = new QVBoxLayout(listes);
    page_listes->addWidget(List_Diffusion[0], 1);
    auto* boutons_listes = new QHBoxLayout;
    boutons_listes->addWidget(Bouton[0]);
    boutons_listes->addStretch(1);
    boutons_listes->addWidget(Bouton[2]);
    page_listes->addLayout(boutons_listes);
    auto* page_boites = new QVBoxLayout(boites);
    page_boites->addWidget(List_BV[0], 1);
    auto* boutons_boites = new QHBoxLayout;
    boutons_boites->addStretch(1);
    boutons_boites->addWidget(Bouton[1]);
    page_boites->addLayout(boutons_boites);

    auto* contenu = new QVBoxLayout(Cadre3);
    contenu->addWidget(Contenu_ListDif, 1);
    auto* boutons_contenu = new QHBoxLayout;
    boutons_contenu->addWidget(Bouton[5]);
    boutons_contenu->addStretch(1);
    boutons_contenu->addWidget(Bouton[4]);
    contenu->addLayout(boutons_contenu);

    auto* corps = new QHBoxLayout;
    corps->addWidget(Cadre1, 1);
    corps->addWidget(Cadre3, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    for (QPushButton* b : Boutons)
        boutons->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addLayout(entete);
    page->addLayout(corps, 1);
    page->addLayout(boutons);
    resize(760, 460);
}

void FMVListDiffusion::Form_Load()
{
    loadPrelude(Chore::Hourglass | Chore::Centre);
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    Picture1->setPixmap(Icone_Ressource(QStringLiteral("listdif")).pixmap(32, 32));
    setWindowTitle(Lit_Texte("FMenuGeneral", "Label1(4)", "Messagerie vocale") +
                   QStringLiteral(" - ") +
                   Lit_Texte("FMVListDiffusion", "Form", "liste de diffusion"));
    Cadre3->setTitle(Lit_Texte("FMVListDiffusion", "Cadre3", "Contenu"));
    Bouton[0]->setText(Lit_Texte("Bouton", "OK", "&Ok"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Ajouter", "A&jouter"));
    Bouton[5]->setText(Lit_Texte("Bouton", "Ajouter", "A&jouter"));
    Bouton[2]->setText(Lit_Texte("Bouton", "exporter", "E&xporter"));
    Bouton[4]->setText(Lit_Texte("Bouton", "Supprimer", "&Supprimer"));
    // The OK caption is the same in every language.
    Boutons[0]->setText(QStringLiteral("&OK"));
    Boutons[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Boutons[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    Label1[0]->setText(Lit_Texte("FMVListDiffusion", "Label0", "Numéro"));
    Label1[1]->setText(Lit_Texte("FMVListDiffusion", "Label1", "Libellé"));
    Label1[2]->setText(Lit_Texte("FMVListDiffusion", "Label2", "Date"));
    Cadre1->setTabText(0, Lit_Texte("FMVListDiffusion", "Cadre4", "List"));
    Cadre1->setTabText(1, Lit_Texte("FMVListDiffusion", "Cadre5", "M.B"));
    // Hidden here and shown once a list has been read: the mailbox handlers test this to know
    // whether there is a list to add to.
    Cadre3->hide();
    libelle->setEnabled(false);
    Bouton[0]->setEnabled(false);
    Bouton[1]->setEnabled(false);
    Bouton[4]->setEnabled(false);
    Charge_Liste_Diffusion(List_Diffusion[0], List_Diffusion[1]);
    Charge_Liste_BV(plat::ListeControle(Boites, 0), plat::ListeControle(Boites, 1));
    plat::setHourglass(false);
}

void FMVListDiffusion::Form_QueryUnload(bool& /*cancel*/)
{
    // Back to the voicemail menu, wherever the lists were opened from.
    Montre_Ecran(QStringLiteral("FMVMenu"));
}

// Serves both to mark a change and to recognise the mark when writing, so the two always compare
// in the same format.
QString FMVListDiffusion::Aujourdhui()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// ---- The lists ---------------------------------------------------------------

void FMVListDiffusion::List_Diffusion_Click()
{
    const int ligne = List_Diffusion[0]->currentRow();
    // Keeps the hidden list on the same entry, so its current row can stand for the chosen list.
    List_Diffusion[1]->setCurrentRow(ligne);
    Bouton[0]->setEnabled(ligne >= 0);
}

void FMVListDiffusion::List_Diffusion_DblClick()
{
    Lit_Liste_Diffusion();
}

// Reads the chosen list in two steps: the record first, into a local copy, then the text of each
// member. Members changed on the screen and not yet written are lost when another list is read
// successfully.
void FMVListDiffusion::Lit_Liste_Diffusion()
{
    const int ligne = List_Diffusion[0]->currentRow();
    if (ligne < 0 || ligne >= List_Diffusion[1]->count())
        return;
    List_Diffusion[1]->setCurrentRow(ligne);
    const QString visible = List_Diffusion[0]->item(ligne)->text();
    const QString technique = List_Diffusion[1]->item(ligne)->text();
    // The reference is the last five characters of the hidden entry: an entry ending in "00012"
    // gives 12.
    const auto reference = static_cast<int32_t>(plat::val(technique.right(5)));
    plat::setHourglass(true);
    ::List_Diffusion lue{};
    const Issue issue = Lit_Liste(reference, lue);
    if (issue == Issue::Lien_Perdu)
        return;
    if (issue != Issue::Acceptee) {
        plat::setHourglass(false);
        return;
    }
    // The loaded state changes only after an accepted answer. A refused reading leaves the earlier
    // list on the screen together with its own reference and row, so a later write still goes to
    // the right list.
    liste_ = lue;
    reference_ = reference;
    ligne_ = ligne;
    Contenu_ListDif->clear();
    Numero->setText(visible.left(Largeur_Numero_Liste));
    // The name the list of lists gives, not the record's label.
    libelle->setText(Sans_Blancs_Finaux(visible.right(Largeur_Libelle_List_Diffusion)));
    Dateur->setText(Date_Liste(liste_));
    libelle->setEnabled(true);
    if (!Ajoute_Membres(liste_, Contenu_ListDif))
        return;
    // No member has been chosen in the new contents yet; the button comes on when a row becomes
    // current.
    Bouton[4]->setEnabled(false);
    Cadre3->show();
    plat::setHourglass(false);
}

// ---- The mailboxes and the members -------------------------------------------

void FMVListDiffusion::List_BV_Click(int index)
{
    const int ligne = List_BV[static_cast<size_t>(index)]->currentRow();
    plat::VueListe* autre = List_BV[static_cast<size_t>(1 - index)];
    // Moving the other view brings this handler back with the other index. The rows are equal by
    // then, so the exchange ends after one turn.
    if (autre->currentRow() != ligne)
        autre->setCurrentRow(ligne);
    // isHidden reports an explicit hide of the frame itself, and not that a parent window is out
    // of sight.
    if (!Cadre3->isHidden())
        Bouton[1]->setEnabled(true);
}

void FMVListDiffusion::List_BV_GotFocus()
{
    if (Cadre3->isHidden())
        Bouton[1]->setEnabled(false);
    else
        Bouton[1]->setEnabled(Contenu_ListDif->count() < Nb_Membres_Liste);
    // Removal acts on the member list, so it is switched off once the operator works in the
    // mailboxes.
    Bouton[4]->setEnabled(false);
}

void FMVListDiffusion::List_BV_DblClick()
{
    Ajoute_Membre_Liste();
}

void FMVListDiffusion::Ajoute_Membre_Liste()
{
    // Nothing to add to, no room left (a 39th member is ignored), or no
    // mailbox chosen.
    const int ligne = List_BV[0]->currentRow();
    if (Cadre3->isHidden() || Contenu_ListDif->count() >= Nb_Membres_Liste || ligne < 0)
        return;
    // Setting today's date is what makes the next write renew the stored one; every change to the
    // members or the label does the same.
    Dateur->setText(Aujourdhui());
    // The whole mailbox entry is copied, but the write uses only the number in its first six
    // characters. Nothing looks for duplicates: a mailbox added twice takes two slots.
    Contenu_ListDif->addItem(List_BV[0]->text(ligne));
}

void FMVListDiffusion::Contenu_ListDif_Click()
{
    Bouton[4]->setEnabled(Contenu_ListDif->count() >= 1);
}

void FMVListDiffusion::Retire_Membre()
{
    const int ligne = Contenu_ListDif->currentRow();
    if (ligne < 0)
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete Contenu_ListDif->takeItem(ligne);
    Dateur->setText(Aujourdhui());
    // This comes last because taking out the current row moves the selection, which can switch the
    // button on again through Contenu_ListDif_Click.
    Bouton[4]->setEnabled(false);
}

void FMVListDiffusion::Cadre1_Click(int page)
{
    // Bouton[5] only leads to the mailbox page, so it has a use on the page of lists alone.
    Bouton[5]->setEnabled(page == 0);
}

void FMVListDiffusion::libelle_GotFocus()
{
    // The text is kept in the session, not in this screen, so it counts only between entering the
    // field and leaving it.
    Session().Texte_Avant_Saisie = libelle->text();
}

void FMVListDiffusion::libelle_LostFocus()
{
    // Only the text on leaving counts: typing a change and undoing it before the focus moves
    // leaves the date as it was.
    if (libelle->text() != Session().Texte_Avant_Saisie)
        Dateur->setText(Aujourdhui());
}

// ---- Buttons -----------------------------------------------------------------

void FMVListDiffusion::Bouton_Click(int index)
{
    switch (index) {
    case 0:
        Lit_Liste_Diffusion();
        break;
    case 1:
        Ajoute_Membre_Liste();
        break;
    case 2:
        Exporte();
        break;
    case 4:
        Retire_Membre();
        break;
    case 5:
        Cadre1->setCurrentIndex(1);
        break;
    default:
        break;
    }
}

// Rebuilds the record from the widgets and sends it. The fields not set here go back as they were
// read, which is why liste_ must come from an earlier reading of the same list.
bool FMVListDiffusion::Ecrit_Liste_Diffusion()
{
    // No list has been loaded, so there is nothing to send, and that counts as success.
    if (Numero->text().isEmpty())
        return true;
    plat::setHourglass(true);
    Cadre1->setCurrentIndex(0);
    // After an accepted write the frame stays hidden, so members cannot be added until a list is
    // read again. The number and the members remain behind it, and a second write would send the
    // same list.
    Cadre3->hide();
    // Each member in its own slot, in list order: one the server no longer
    // has stays an empty slot.
    std::fill(std::begin(liste_.Membres), std::end(liste_.Membres), int16_t{-1});
    // The screen list is cut to the slots the record has; without this limit the loop could write
    // past the end of Membres.
    const int membres = std::min(Contenu_ListDif->count(), Nb_Membres_Liste);
    for (int k = 0; k < membres; ++k) {
        auto numero = static_cast<int32_t>(
            plat::val(Contenu_ListDif->item(k)->text().left(Largeur_Numero_Membre)));
        // The entry shows a number but the record stores a reference, so the server is asked for
        // each member. It answers -1 for a mailbox it does not know, the same value as an empty
        // slot; a reference of 40000 is stored as -25536.
        int16_t type = Type_Boite_Vocale;
        // A reference above 32767 travels as its 16-bit pattern.
        liste_.Membres[k] = static_cast<int16_t>(Existe_Objet(numero, type));
    }
    // The stored date is renewed only when the list was changed today.
    if (Dateur->text() == Aujourdhui()) {
        const QDate aujourdhui = QDate::currentDate();
        liste_.Jour = aujourdhui.day();
        liste_.Mois = aujourdhui.month();
        liste_.Annee = aujourdhui.year();
    }
    // Padded or cut to the exact width, so the entry rewritten below ends with a full label field,
    // which Lit_Liste_Diffusion takes back from the right.
    const QString nom = libelle->text().leftJustified(Largeur_Libelle_List_Diffusion, u' ', true);
    conv_string_t7300(nom, Largeur_Libelle_List_Diffusion, liste_.Libelle);
    const int32_t reference = reference_;
    const Issue issue = Ecrit_Enregistrement(Req_Ecrit, liste_, Wr_List_Diffusion, Refus::Affiche,
                                             [reference](Bloc_Entete& e) {
                                                 e.Type_Objet = Type_Liste_Diffusion;
                                                 e.Ident_Objet = reference;
                                             });
    if (issue == Issue::Lien_Perdu)
        return false;
    if (issue != Issue::Acceptee) {
        // The operator's members and label stay, to be written again.
        Cadre3->show();
        plat::setHourglass(false);
        return false;
    }
    // ligne_ is the row the list was read from; the operator may have moved to another row since.
    // The entry is rebuilt in its fixed layout, or skipped if that row no longer exists.
    if (QListWidgetItem* entree = List_Diffusion[0]->item(ligne_))
        entree->setText(Numero->text() + Trois_Blancs + nom);
    plat::setHourglass(false);
    return true;
}

// The write is passed as a function, to be called by the common handling of these buttons. An
// index that Bouton_Fiche_De does not recognise does nothing.
void FMVListDiffusion::Boutons_Click(int index)
{
    if (const auto bouton = Bouton_Fiche_De(index))
        Clic_Bouton_Fiche(*this, *bouton, [this] { return Ecrit_Liste_Diffusion(); });
}

void FMVListDiffusion::Exporte()
{
    Exporte_CSV(
        this, Lit_Texte("FrmListeBV", "Exportlst", "Exporter la liste au format CSV"),
        Lit_Texte("FrmListeBV", "Ficcsv", "Liste pour tableur au format CSV (*.CSV)"),
        QStringLiteral("LST_DIFF.CSV"), [this] {
            QStringList lignes{Lit_Texte("FrmListeBV", "Entete", "N°;Libellé;Date;Référence")};
            // The shorter count bounds the loop, since each line joins one row from both lists.
            const int n = std::min(List_Diffusion[0]->count(), List_Diffusion[1]->count());
            for (int i = 0; i < n; ++i) {
                const QString v = List_Diffusion[0]->item(i)->text();
                const QString t = List_Diffusion[1]->item(i)->text();
                // The cuts follow the fixed layout of the entries: number at 0 to 4 and label from
                // 8 in the visible text, date at 6 to 15 and reference in the last five characters
                // of the hidden one.
                lignes << QStringList{v.mid(0, 5), v.mid(8, 30), t.mid(6, 10), t.right(5)}.join(
                    u';');
            }
            return lignes;
        });
}

// ---- Events ------------------------------------------------------------------

bool FMVListDiffusion::eventFilter(QObject* objet, QEvent* e)
{
    // Qt has no signal for a widget gaining the focus that suits these handlers, so entering and
    // leaving the label and entering the mailboxes are caught here. It works only for the widgets
    // on which the constructor installed this filter.
    if (objet == libelle) {
        switch (Evenement_De_Champ(libelle, e)) {
        case Evenement_Champ::Entree:
            libelle_GotFocus();
            break;
        case Evenement_Champ::Sortie:
            libelle_LostFocus();
            break;
        default:
            break;
        }
    } else if (objet == List_BV[0] && e->type() == QEvent::FocusIn) {
        List_BV_GotFocus();
    }
    // The handlers above only observe. The event still goes to the base class, whose answer
    // decides whether the widget receives it.
    return plat::Form::eventFilter(objet, e);
}
