/*
 * Runs the pickers for cells, distribution lists, announcements, treatments, applications and
 * mailboxes with one form whose behaviour depends on its Membre. Each row has a visible text and a
 * technical text, held as columns 0 and 1 of one model, Objets, and shown by two views whose
 * current rows are kept equal. Choisit_Objet shows the picker modally, then reads the visible text
 * from Tag and the reference from Session().Ref_Objet. Annuler, export, playing an announcement
 * and the close box all leave tagNone, so the caller gets no choice.
 */
#include "session/FrmListe.h"

#include <algorithm>

#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Annonce.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Demarrage.h"
#include "session/Ecrans.h"
#include "session/ExportCSV.h"
#include "session/Fenetres.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "session/Transferts.h"

namespace {

struct Description
{
    const char* fichier;   // proposed export file
    bool technique_repond; // a double-click on the technical list answers
};

// Holds what differs between members beyond their loading: the CSV name, and whether the technical
// view may answer, which is so for cells and treatments alone.
Description Decrit(FrmListe::Membre m)
{
    switch (m) {
    case FrmListe::Membre::Cellule:
        return {"CELLULE.CSV", true};
    case FrmListe::Membre::Diffusion:
        return {"LST_DIFF.CSV", false};
    case FrmListe::Membre::Son:
        return {"ANNONCE.CSV", false};
    case FrmListe::Membre::Traitement:
        return {"TRAITEMENT.CSV", true};
    case FrmListe::Membre::Application:
        return {"APPLICA.CSV", false};
    case FrmListe::Membre::BV:
        return {"BVOCALE.CSV", false};
    }
    return {"LISTE.CSV", false};
}

// Shows the picker and returns once it is closed. The loaded test comes first so that Tag is not
// read from a form that was unloaded meanwhile. Ref_Objet is copied at once because the next pick
// overwrites it.
template <class Picker> std::optional<Choix> Choisit()
{
    Picker& p = plat::formInstance<Picker>()();
    p.Show(true);
    if (!plat::formInstance<Picker>().loaded() || p.Tag == plat::tagNone)
        return std::nullopt;
    // OK left the chosen item in the tag and its reference in Ref_Objet.
    return Choix{p.Tag, Session().Ref_Objet};
}

} // namespace

// Each member has its own picker class, hence its own form instance. An empty result means that
// nothing was chosen, whichever button closed the picker.
std::optional<Choix> Choisit_Objet(FrmListe::Membre membre)
{
    switch (membre) {
    case FrmListe::Membre::Cellule:
        return Choisit<FrmListCell>();
    case FrmListe::Membre::Diffusion:
        return Choisit<FrmListDif>();
    case FrmListe::Membre::Son:
        return Choisit<FrmListSon>();
    case FrmListe::Membre::Traitement:
        return Choisit<FrmListTrt>();
    case FrmListe::Membre::Application:
        return Choisit<FrmListApp>();
    case FrmListe::Membre::BV:
        return Choisit<FrmListBV>();
    }
    return std::nullopt;
}

FrmListe::FrmListe(Membre membre) : membre_(membre)
{
    setWindowTitle(QStringLiteral(" "));
    Label1 = new QLabel(this);
    QFont gras = Label1->font();
    gras.setBold(true);
    Label1->setFont(gras);
    Label1->setAlignment(Qt::AlignCenter);
    // A QLabel has no click signal, so presses on the title reach Label1_Click and Label1_DblClick
    // through eventFilter, which also follows the visible list's resizing.
    Label1->installEventFilter(this);

    Objets = new plat::ModeleListe(this);
    plat::VueListe* visible = new plat::VueListe(Objets, 0, this);
    Liste.premiere(visible);
    visible->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    visible->setMinimumSize(460, 320);
    visible->installEventFilter(this);
    connect(visible, &plat::VueListe::currentRowChanged, this, [this] { Liste_Click(0); });
    connect(visible, &plat::VueListe::rowDoubleClicked, this, [this] { Liste_DblClick(0); });

    const char* textes[4] = {"&OK", "&Annuler", "E&xporter", "&Diffuser"};
    auto* boutons = new QHBoxLayout;
    // The fourth button, Diffuser, exists for announcements alone; elsewhere Bouton[3] has to be
    // tested before use.
    for (int i = 0; i < (membre_ == Membre::Son ? 4 : 3); ++i) {
        Bouton[i] = new QPushButton(QString::fromUtf8(textes[i]), this);
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
        boutons->addWidget(Bouton[i]);
    }
    Bouton[0]->setEnabled(false);
    Bouton[0]->setDefault(true);
    plat::markCancel(Bouton[1]);
    if (Bouton[3])
        Bouton[3]->setEnabled(false);

    auto* page = new QVBoxLayout(this);
    page->addWidget(Label1);
    page->addWidget(Liste[0], 1);
    page->addLayout(boutons);
}

void FrmListe::Form_Load()
{
    // Centring is not asked for here, because the size is settled only by adjustSize further down.
    loadPrelude(Chore::Hourglass);
    plat::ListeControle visible(Objets, 0);
    plat::ListeControle technique(Objets, 1);
    switch (membre_) {
    case Membre::Cellule:
        Charge_Liste_Cellules(visible, technique);
        Label1->setText(Lit_Texte("Liste", "Cellule", "Liste des cellules"));
        break;
    case Membre::Diffusion:
        Charge_Liste_Diffusion(visible, technique);
        Label1->setText(Lit_Texte("Liste", "Diffusion", "Liste de diffusion"));
        break;
    case Membre::Son:
        // The language returned by the load is kept for Rech_Path_Msg, which must ask for the
        // announcement in that same language.
        langue_ = Charge_Liste_Son(visible, technique);
        Label1->setText(Lit_Texte("FrmListBV", "Sonnore", "Liste des annonces sonnores"));
        break;
    case Membre::Traitement:
        Charge_Liste_Trt(visible, technique);
        Label1->setText(Lit_Texte("Liste", "Traitement", "Liste des traitements"));
        break;
    case Membre::Application:
        Charge_Liste_Appli(visible, technique);
        Label1->setText(Lit_Texte("FrmListBV", "Application", "Liste des applications"));
        break;
    case Membre::BV:
        Charge_Liste_BV(visible, technique);
        Label1->setText(Lit_Texte("FrmListBV", "Cadre1", "Liste des boîtes vocales"));
        break;
    }
    // The window is named as the list it shows.
    setWindowTitle(Label1->text());
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Bouton[2]->setText(Lit_Texte("Bouton", "exporter", "E&xporter"));
    if (membre_ == Membre::Son)
        Bouton[3]->setText(Lit_Texte("Bouton", "Diffuser", "&Diffuser"));
    adjustSize();
    // The technical view is laid out from the visible list's rectangle, so this follows
    // adjustSize.
    Place_Technique(Liste.compagne());
    Centre_Form(this);
    plat::setHourglass(false);
}

// Handles a row change in either view: 0 is the visible one, 1 the technical one. It enables the
// buttons that need a row, then carries the row over to the other view.
void FrmListe::Liste_Click(int index)
{
    const int ligne = Liste[index]->currentRow();
    if (ligne < 0)
        return;
    Bouton[0]->setEnabled(true);
    if (Bouton[3])
        Bouton[3]->setEnabled(true);
    plat::VueListe* autre = index == 0 ? Liste.compagne() : Liste[0];
    if (autre && autre->currentRow() != ligne) {
        // Blocking the signals keeps the other view from calling Liste_Click back for a change
        // made here.
        const QSignalBlocker bloque(autre);
        autre->setCurrentRow(ligne);
    }
}

void FrmListe::Liste_DblClick(int index)
{
    if (index == 1 && !Decrit(membre_).technique_repond)
        return;
    // No choice without a selected item.
    if (Liste[index]->currentRow() < 0)
        return;
    // Both views are on the same row by now, so OK can read the visible list whichever view was
    // double-clicked.
    Bouton_Click(0);
}

void FrmListe::Label1_Click()
{
    if (plat::VueListe* technique = Liste.compagne())
        technique->hide();
}

// Qt sends a plain press before the double-click event, so a double-click on the title first hides
// the technical view, then shows it here above the visible list.
void FrmListe::Label1_DblClick()
{
    Liste[1]->show();
    Liste[1]->raise();
}

void FrmListe::Bouton_Click(int index)
{
    switch (index) {
    case 0: {
        const int ligne = Liste[0]->currentRow();
        // The row is also checked against the model, since both texts are read from there and not
        // from the view.
        if (ligne < 0 || ligne >= Objets->lignes())
            return;
        Hide();
        // The reference is the last five characters of the technical text: one ending in "00042"
        // gives 42.
        Session().Ref_Objet = static_cast<int32_t>(plat::val(Objets->texte(ligne, 1).right(5)));
        Tag = Objets->texte(ligne, 0);
        break;
    }
    case 1:
        Hide();
        Tag = plat::tagNone;
        break;
    case 2:
        Hide();
        Tag = plat::tagNone;
        Exporte();
        break;
    case 3:
        Hide();
        // Tag is set before the player opens, so listening to an announcement never counts as
        // choosing it.
        Tag = plat::tagNone;
        Diffuse();
        break;
    default:
        break;
    }
}

// Cuts fixed-width texts into four fields: number, label, date and reference.
void FrmListe::Exporte()
{
    // The mailbox picker has its own dialog texts.
    const bool bv = Mailbox();
    const QString titre =
        bv ? Lit_Texte("FrmListBV", "Exportlst", "Exporter la liste au format CSV")
           : Lit_Texte("FrmListeBV", "Exportlst", "Exporter la liste au format CSV");
    const QString filtre =
        bv ? Lit_Texte("FrmListBV", "Ficcsv", "Liste pour tableur au format CSV (*.CSV)")
           : Lit_Texte("FrmListeBV", "Ficcsv", "Liste pour tableur au format CSV (*.CSV)");
    Exporte_CSV(this, titre, filtre, QString::fromLatin1(Decrit(membre_).fichier), [this, bv] {
        QStringList lignes{Lit_Texte("FrmListeBV", "Entete", "N°;Libellé;Date;Référence")};
        for (int i = 0; i < Objets->lignes(); ++i) {
            const QString v = Objets->texte(i, 0);
            const QString t = Objets->texte(i, 1);
            // Mailbox numbers take six characters instead of five, which shifts the label and the
            // date by one: after three separating characters the label starts at 9 instead of 8,
            // and the date at 7 instead of 6. The reference is counted from the right, so it is
            // the same for both.
            const QStringList champs =
                bv ? QStringList{v.mid(0, 6), v.mid(9, 30), t.mid(7, 10), t.right(5)}
                   : QStringList{v.mid(0, 5), v.mid(8, 30), t.mid(6, 10), t.right(5)};
            lignes << champs.join(u';');
        }
        return lignes;
    });
}

// Asks the server where the selected announcement's file is, downloads it to a fixed name in the
// temporary folder, and returns the five-character number joined to the local path. The result is
// empty without a row, a reply, a remote path or a ready working folder. A failed download still
// returns the path, with no file behind it.
QString FrmListe::Rech_Path_Msg()
{
    const int ligne = Liste[0]->currentRow();
    if (ligne < 0)
        return QString();
    const QString visible = Liste[0]->text(ligne);
    Bloc_Echange& bloc = Session().Bloc;
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Lect_Objet;
    bloc.Entete.Type_Objet = 1;
    bloc.Entete.Ident_Objet = static_cast<int32_t>(plat::val(visible.left(6)));
    bloc.Entete.Langue_Objet = langue_;
    if (Echange_Bloc(bloc) != Echange::Repondue)
        return QString();
    const QString distant = Chemin_Annonce(bloc);
    if (distant.isEmpty() || !Dossier_Travail_Pret())
        return QString();
    const QString local = Session().Path_Temp + QStringLiteral("/fichier.tmp");
    // A failed download leaves no earlier announcement's file there: the
    // player says this one is missing rather than play another.
    if (!Ftp_Get(distant, local))
        QFile::remove(local);
    return visible.left(5) + local;
}

// Runs after the picker is hidden and relies on the list keeping its current row. The player gets
// its input through Tag, which must be set before Show.
void FrmListe::Diffuse()
{
    const int ligne = Liste[0]->currentRow();
    if (ligne < 0)
        return;
    const QString numero = Liste[0]->text(ligne).left(5);
    const QString fichier = Rech_Path_Msg();
    // The player may unload itself while it is shown.
    const QPointer<plat::Form> lecteur = Charge_Ecran(QStringLiteral("Fplayer"));
    if (!lecteur)
        return;
    // The number, then the local voice file: none when the server names none.
    lecteur->Tag = fichier.isEmpty() ? numero : fichier;
    lecteur->Show(true);
    // The QPointer turns null if the player was destroyed while shown, so it is tested again
    // before Unload.
    if (lecteur)
        lecteur->Unload();
}

void FrmListe::Form_QueryUnload(bool& cancel)
{
    // The close box is Annuler: the picker hides, it is not unloaded.
    cancel = true;
    Bouton_Click(1);
}

// The width is that of 26 digits in the view's font. With 8-pixel digits in a rectangle spanning 0
// to 459, it is 208 wide and starts at 251. The coordinates are those of the visible list, its
// parent.
void FrmListe::Place_Technique(plat::VueListe* technique)
{
    if (!technique)
        return;
    // Over the right-hand part of the visible list, at its top and height.
    const QRect v = Liste[0]->contentsRect();
    const int largeur = technique->fontMetrics().horizontalAdvance(QString(26, u'0'));
    technique->setGeometry(v.right() - largeur, v.top(), largeur, v.height());
}

plat::VueListe* FrmListe::Cree_Technique()
{
    // A child of the visible list, in its font.
    auto* technique = new plat::VueListe(Objets, 1, Liste[0]);
    technique->hide();
    // The row is copied before the signals are connected, so creating the view does not run
    // Liste_Click.
    technique->setCurrentRow(Liste[0]->currentRow());
    connect(technique, &plat::VueListe::currentRowChanged, this, [this] { Liste_Click(1); });
    connect(technique, &plat::VueListe::rowDoubleClicked, this, [this] { Liste_DblClick(1); });
    Place_Technique(technique);
    return technique;
}

// Only reacts to the events and passes each one on to the base class, whose answer decides whether
// the widget still receives it.
bool FrmListe::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == Liste[0] && e->type() == QEvent::Resize)
        Place_Technique(Liste.compagne());
    if (objet == Label1) {
        if (e->type() == QEvent::MouseButtonPress)
            Label1_Click();
        else if (e->type() == QEvent::MouseButtonDblClick)
            Label1_DblClick();
    }
    return plat::Form::eventFilter(objet, e);
}
