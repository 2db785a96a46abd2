/*
 * Lets the operator create, modify, clear, delete, duplicate and list the server's voice
 * announcements, and edit their recordings in an outside program. A status bar panel sets
 * Mode_Annonce and decides which fields show. A number typed or picked then starts a read request,
 * whose answer in the session's block is decoded into annonce_ and Path_Msg and put on screen. Ok
 * and Apply send the request that suits the mode. annonce_lue_ and copie_lue_ record which reads
 * succeeded and must be up to date before a change is sent, and en_traitement_ keeps one field
 * check from starting another.
 */
#include "applications/FmAnnonce.h"

#include <optional>

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "applications/Cellules.h"
#include "platform/Compagnon.h"
#include "platform/Ftp.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Demarrage.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Fenetres.h"
#include "session/FrmListe.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "session/Transferts.h"

namespace {

// The position in the table is the row in List_Codage, so the two orders must stay the same. Entry
// 0 also stands in for a word or a row that is not in the table.
constexpr int16_t Mots_Codage[] = {0x3400, 0x3600, 0x3000, 0x3800, 0x3A00};
// Same order as the rows Form_Load puts in List_Gain: 0x4100 is at index 1, " +6 dB", and 0x4F00
// at index 3, " -6 dB".
constexpr int16_t Mots_Gain[] = {0x4000, 0x4100, 0x4200, 0x4F00, 0x4E00};
constexpr int Nb_Mots = 5;

// A read answer carries the record, then the path of the announcement's
// voice file: one that stops short of it was cut on its way.
constexpr int Taille_Reponse_Annonce = Offset_Chemin_Annonce + Largeur_Chemin_Annonce;

// The panels' keys, from 1; 1 and 7 are blank.
enum Panneau_Cle
{
    Aucun,
    Create,
    Modif,
    Clear,
    Delete,
    Copy,
    Liste
};
// Indexed from 0 while panel keys count from 1: key 2 is Cles[1], Create. The icons in the
// constructor and the texts in Form_Load follow this same order, so a panel moved here has to move
// there too.
constexpr Panneau_Cle Cles[FmAnnonce::Nb_Panneaux] = {Aucun,  Create, Modif, Clear,
                                                      Delete, Copy,   Aucun, Liste};

// Searches the table from the start. A word that is not found gives 0, so it shows as the first
// row instead of leaving the list without a choice.
int Index_Mot(const int16_t (&mots)[Nb_Mots], int16_t mot)
{
    for (int i = 0; i < Nb_Mots; ++i) {
        if (mots[i] == mot)
            return i;
    }
    return 0;
}

// The way back from row to word. A list with nothing selected has index -1 and gives the first
// word, as does an index past the end, so the table is not read outside its bounds.
int16_t Mot_Index(const int16_t (&mots)[Nb_Mots], int index)
{
    return index > 0 && index < Nb_Mots ? mots[index] : mots[0];
}

// A record whose day, month and year make no real date, such as one filled with zeros, gives an
// empty text.
QString Date_Lue(const Annonce& a)
{
    const QDate date(a.Annee, a.Mois, a.Jour);
    return date.isValid() ? Locale_Textes().toString(date, QStringLiteral("dd MMMM yyyy"))
                          : QString();
}

QString Aujourd_Hui()
{
    return Locale_Textes().toString(QDate::currentDate(), QStringLiteral("dd MMM yyyy"));
}

// Plain text format matters here: these labels show wording read from the server, and a "<" in it
// must appear as typed instead of being taken for markup.
QLabel* Valeur(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setTextFormat(Qt::PlainText);
    l->setMinimumWidth(l->fontMetrics().averageCharWidth() * 32);
    return l;
}

QPushButton* Bouton_Liste(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setIcon(b->style()->standardIcon(QStyle::SP_FileDialogListView));
    b->setAutoDefault(false);
    return b;
}

// Both tests are needed: a folder can carry the execute permission too, and would pass the second
// one alone.
bool Programme_Present(const QString& chemin)
{
    const QFileInfo programme(chemin);
    return programme.isFile() && programme.isExecutable();
}

// What tells that a program wrote a file: its content, or its modification
// time and size.
struct Etat_Fichier
{
    qint64 taille = 0;
    QDateTime modifie;
    QByteArray empreinte;

    // Compares size, modification time and hash together, so a difference in one of them is
    // enough. A file saved again with the same content but a later time therefore counts as
    // written.
    bool operator==(const Etat_Fichier&) const = default;

    // Gives nothing when the file cannot be opened or read to its end, so the caller can tell an
    // unreadable file from an empty one, which has a state of its own.
    static std::optional<Etat_Fichier> De(const QString& chemin)
    {
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::ReadOnly))
            return std::nullopt;
        QCryptographicHash hache(QCryptographicHash::Sha256);
        if (!hache.addData(&fichier))
            return std::nullopt;
        const QFileInfo info(chemin);
        return Etat_Fichier{info.size(), info.lastModified(), hache.result()};
    }
};

} // namespace

int Codage_Vers_Index(int16_t codage)
{
    return Index_Mot(Mots_Codage, codage);
}

int16_t Index_Vers_Codage(int index)
{
    return Mot_Index(Mots_Codage, index);
}

int Gain_Vers_Index(int16_t gain)
{
    return Index_Mot(Mots_Gain, gain);
}

int16_t Index_Vers_Gain(int index)
{
    return Mot_Index(Mots_Gain, index);
}

// Turns the stored length into hours, minutes and seconds. Zero and negative lengths give
// "00:00:00" without reaching the conversion.
QString Texte_Duree(int32_t duree)
{
    if (duree <= 0)
        return QStringLiteral("00:00:00");
    // 62.5 units a second, rounded up.
    const auto secondes = static_cast<int32_t>((2 * static_cast<int64_t>(duree) + 124) / 125);
    QString texte;
    conv_hh_mm_ss(secondes, texte);
    return texte;
}

// Builds the widgets and their layouts without wording; Form_Load supplies the texts and then
// fixes the window size from them.
FmAnnonce::FmAnnonce()
{
    // Created in the order that Tab follows.
    SSPanel1 = new QFrame(this);
    SSPanel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Picture1 = new QLabel(SSPanel1);
    Picture1->setFixedSize(40, 40);
    Picture1->setAlignment(Qt::AlignCenter);
    auto* l_picture = new QVBoxLayout(SSPanel1);
    l_picture->setContentsMargins(4, 4, 4, 4);
    l_picture->addWidget(Picture1);

    auto* saisie = new QWidget(this);
    Cadre_ent = new QGroupBox(saisie);
    Label1 = new QLabel(Cadre_ent);
    QFont gras = Label1->font();
    gras.setBold(true);
    Label1->setFont(gras);
    // The six titles are made without a parent because they belong to two panels: the first goes
    // to Cadre_ent just below, the others to cadre in the loop over rangees.
    for (QLabel*& l : Label2)
        l = new QLabel;
    Label2[0]->setParent(Cadre_ent);
    Nu_Msg = new QLineEdit(Cadre_ent);
    Champ_Chiffres(Nu_Msg, 5);
    Nu_Msg->setMaximumWidth(Nu_Msg->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) +
                            16);
    Label2[0]->setBuddy(Nu_Msg);
    List_Msg = new QComboBox(Cadre_ent);
    List_Msg->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Bouton_list = Bouton_Liste(Cadre_ent);
    Bouton_edit = new QPushButton(Cadre_ent);
    Bouton_edit->setAutoDefault(false);
    auto* l_ent = new QGridLayout(Cadre_ent);
    l_ent->addWidget(Label1, 0, 0, 1, 5);
    l_ent->addWidget(Label2[0], 1, 0);
    l_ent->addWidget(Nu_Msg, 1, 1);
    l_ent->addWidget(List_Msg, 1, 2);
    l_ent->addWidget(Bouton_list, 1, 3);
    l_ent->addWidget(Bouton_edit, 1, 4);
    l_ent->setColumnStretch(5, 1);

    cadre = new QGroupBox(saisie);
    lib = new QLineEdit(cadre);
    lib->setMaxLength(Largeur_Libelle_Annonce);
    lib->setMinimumWidth(lib->fontMetrics().averageCharWidth() * (Largeur_Libelle_Annonce + 4));
    List_Codage = new QComboBox(cadre);
    List_Gain = new QComboBox(cadre);
    Tp_msg = Valeur(cadre);
    date_msg = Valeur(cadre);
    auto* l_cadre = new QGridLayout(cadre);
    const std::pair<QLabel*, QWidget*> rangees[] = {{Label2[1], lib},
                                                    {Label2[2], List_Codage},
                                                    {Label2[3], Tp_msg},
                                                    {Label2[4], List_Gain},
                                                    {Label2[5], date_msg}};
    int r = 0;
    for (const auto& [titre, champ] : rangees) {
        // The title is given its parent here, and its buddy sends the title's shortcut key to the
        // field beside it.
        titre->setParent(cadre);
        titre->setBuddy(champ);
        l_cadre->addWidget(titre, r, 0);
        l_cadre->addWidget(champ, r, 1);
        ++r;
    }
    l_cadre->setColumnStretch(1, 1);

    auto* l_saisie = new QVBoxLayout(saisie);
    l_saisie->setContentsMargins(0, 0, 0, 0);
    l_saisie->addWidget(Cadre_ent);
    l_saisie->addWidget(cadre);
    l_saisie->addStretch(1);

    // Duplication takes the place of the entry and fields panels.
    cadre_copy = new QFrame(this);
    Label6 = new QLabel(cadre_copy);
    Label6->setFont(gras);
    auto* l_copy = new QVBoxLayout(cadre_copy);
    l_copy->setContentsMargins(0, 0, 0, 0);
    l_copy->addWidget(Label6);
    auto* groupes = new QHBoxLayout;
    for (size_t i = 0; i < 2; ++i) {
        Label5[i] = new QGroupBox(cadre_copy);
        Nu_copy[i] = new QLineEdit(Label5[i]);
        Champ_Chiffres(Nu_copy[i], 5);
        Nu_copy[i]->setMaximumWidth(Nu_Msg->maximumWidth());
        Bt_liste[i] = Bouton_Liste(Label5[i]);
        auto* g = new QGridLayout(Label5[i]);
        auto* numero = new QHBoxLayout;
        numero->addWidget(Nu_copy[i]);
        numero->addWidget(Bt_liste[i]);
        numero->addStretch(1);
        for (size_t k = 0; k < 4; ++k) {
            // Four titles to a group, the first for the number and three for values, hence the two
            // strides. For the destination, i = 1, row k = 2 uses Label3[6] and Label4[4]. The
            // reading code relies on the same 3 * i start.
            QLabel*& titre = Label3[4 * i + k];
            titre = new QLabel(Label5[i]);
            g->addWidget(titre, static_cast<int>(k), 0);
            if (k == 0) {
                titre->setBuddy(Nu_copy[i]);
                g->addLayout(numero, 0, 1);
            } else {
                // Row 0 has no value label, since the number field and its list button stand
                // there, so k - 1 makes the value labels start at 0 within their group.
                QLabel*& valeur = Label4[3 * i + k - 1];
                valeur = Valeur(Label5[i]);
                g->addWidget(valeur, static_cast<int>(k), 1);
            }
        }
        g->setColumnStretch(1, 1);
        groupes->addWidget(Label5[i]);
    }
    l_copy->addLayout(groupes);
    l_copy->addStretch(1);

    cadre_bt = new QFrame(this);
    plat::createButtons(Bouton, cadre_bt, this, &FmAnnonce::Bouton_Click);
    auto* l_bt = new QHBoxLayout(cadre_bt);
    l_bt->setContentsMargins(0, 0, 0, 0);
    l_bt->addStretch(1);
    for (QPushButton* b : Bouton) {
        b->setAutoDefault(false);
        l_bt->addWidget(b);
    }

    StatusBar1 = new QFrame(this);
    StatusBar1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* l_barre = new QHBoxLayout(StatusBar1);
    l_barre->setContentsMargins(2, 2, 2, 2);
    l_barre->setSpacing(2);
    // One icon for each panel, in the order of Cles. The entries for blank panels only fill their
    // places, and the one for Modif is passed over in favour of the pencil resource.
    const QStyle::StandardPixmap icones[Nb_Panneaux] = {
        QStyle::SP_CustomBase,        QStyle::SP_FileIcon,          QStyle::SP_FileDialogInfoView,
        QStyle::SP_DialogResetButton, QStyle::SP_TrashIcon,         QStyle::SP_FileDialogNewFolder,
        QStyle::SP_CustomBase,        QStyle::SP_FileDialogListView};
    for (int i = 0; i < Nb_Panneaux; ++i) {
        auto* p = new QToolButton(StatusBar1);
        Panneau[static_cast<size_t>(i)] = p;
        if (Cles[i] == Modif) {
            p->setIcon(Icone_Ressource(QStringLiteral("pencil")));
        } else if (Cles[i] != Aucun) {
            p->setIcon(style()->standardIcon(icones[i]));
        }
        if (Cles[i] == Aucun) {
            // A blank panel: room, not a button.
            p->setEnabled(false);
            p->setAutoRaise(true);
            p->setFocusPolicy(Qt::NoFocus);
            if (i == 0)
                p->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        } else {
            p->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            // Liste stays uncheckable because it opens the picker and enters no mode, so there is
            // nothing for it to show as pressed.
            p->setCheckable(Cles[i] != Liste);
            p->setAutoRaise(true);
            p->setFocusPolicy(Qt::TabFocus);
            // The key handed over counts from 1, as StatusBar1_PanelClick expects, while i counts
            // from 0.
            connect(p, &QToolButton::clicked, this, [this, i] { StatusBar1_PanelClick(i + 1); });
        }
        // The first blank panel alone takes the spare width, which pushes the buttons to the far
        // end of the bar. The other blank is just a small gap before the list button.
        l_barre->addWidget(p, Cles[i] == Aucun && i == 0 ? 1 : 0);
    }

    auto* zone = new QGridLayout;
    // Both in one cell: one or the other shows.
    zone->addWidget(saisie, 0, 0, Qt::AlignTop);
    zone->addWidget(cadre_copy, 0, 0, Qt::AlignTop);
    auto* haut = new QHBoxLayout;
    haut->addWidget(SSPanel1, 0, Qt::AlignTop);
    haut->addLayout(zone, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(haut, 1);
    page->addWidget(cadre_bt);
    page->addWidget(StatusBar1);

    for (QLineEdit* e : {Nu_Msg, Nu_copy[0], Nu_copy[1]})
        e->installEventFilter(this);
    connect(Bouton_list, &QPushButton::clicked, this, [this] { Bouton_list_Click(); });
    // The activated signal comes from a choice by the operator, not from setCurrentIndex, so
    // setting the language in Form_Load starts no read.
    connect(List_Msg, &QComboBox::activated, this, [this] { List_Msg_Click(); });
    connect(Bouton_edit, &QPushButton::clicked, this, [this] { Bouton_edit_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(Bt_liste[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { Bt_liste_Click(i); });
}

// The order counts: texts first, then the size computed from them while the panels still take up
// room, then the panels hidden, and last the lists filled, because Fixe_Taille empties two of
// them.
void FmAnnonce::Form_Load()
{
    loadPrelude();
    setWindowTitle(Lit_Texte("FAnnonce", "Form", "Gestion des annonces sonores"));
    const struct
    {
        QString texte;
        QString bulle;
    } panneaux[Nb_Panneaux] = {
        {},
        {Lit_Texte("FAnnonce", "B0", "Création"),
         Lit_Texte("FAnnonce", "BB0", "Créer une nouvelle annonce sonore")},
        {Lit_Texte("FAnnonce", "B1", "Modification"),
         Lit_Texte("FAnnonce", "BB1", "Modifier les paramètres d'une annonce sonore")},
        {Lit_Texte("FAnnonce", "B2", "Effacement"),
         Lit_Texte("FAnnonce", "BB2", "Effacer le contenu d'une annonce sonore")},
        {Lit_Texte("FAnnonce", "B3", "Destruction"),
         Lit_Texte("FAnnonce", "BB3", "Détruire une annonce sonore")},
        {Lit_Texte("FAnnonce", "B4", "Duplication"),
         Lit_Texte("FAnnonce", "BB4", "Dupliquer une annonce sonore")},
        {},
        {Lit_Texte("Commun", "Liste", "&Liste"), {}},
    };
    for (size_t i = 0; i < Panneau.size(); ++i) {
        Panneau[i]->setText(panneaux[i].texte);
        Panneau[i]->setToolTip(panneaux[i].bulle);
    }
    Label2[0]->setText(Lit_Texte("FAnnonce", "L0", "Numéro de l'annonce sonore "));
    Label2[1]->setText(Lit_Texte("FAnnonce", "L1", "Libellé"));
    Label2[2]->setText(Lit_Texte("FAnnonce", "L3", "Type de codage de la parole"));
    Label2[3]->setText(Lit_Texte("FAnnonce", "L2", "Durée de l'annonce sonore"));
    Label2[4]->setText(Lit_Texte("FAnnonce", "L4", "Correctif de gain"));
    Label2[5]->setText(Lit_Texte("FAnnonce", "L5", "Date de la dernière modification"));
    // The duplication groups show number, label, length and coding, so titles 2 and 3 change
    // places against the entry panel. Lire_Annonce_Copie fills the values in this same order.
    constexpr int copies[8] = {0, 1, 3, 2, 0, 1, 3, 2};
    for (size_t i = 0; i < Label3.size(); ++i)
        Label3[i]->setText(Label2[static_cast<size_t>(copies[i])]->text());
    Label5[0]->setTitle(Lit_Texte("FAnnonce", "L6", "Source"));
    Label5[1]->setTitle(Lit_Texte("FAnnonce", "L7", "Destination"));
    Bouton[0]->setText(QStringLiteral("&Ok"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    Bouton[2]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Bouton_edit->setText(Lit_Texte("Bouton", "Edit", "&Editer"));
    Fixe_Taille();

    for (QWidget* w : {static_cast<QWidget*>(Cadre_ent), static_cast<QWidget*>(cadre),
                       static_cast<QWidget*>(cadre_copy)})
        w->hide();
    Montre_Boutons(false);
    Bouton_edit->hide();

    // Without the general parameters the screen stops here: the lists stay empty and the editor is
    // not looked for. The hourglass has to be turned off on this way out as well as at the end.
    if (Lit_Enregistrement(Req_Lect_Par_Generaux, par_generaux_, Rd_Par_generaux) !=
        Issue::Acceptee) {
        plat::setHourglass(false);
        return;
    }
    // 255, or any number outside the list, is the first language.
    int16_t& langue = par_generaux_.Langue_Annonces;
    // langue is a reference, so the corrected value also replaces the one kept in par_generaux_.
    if (langue < 0 || langue > 6)
        langue = 0;
    Remplit_Langues(List_Msg);
    List_Msg->setCurrentIndex(langue);
    Remplit_Codage(List_Codage);
    // The order must match Mots_Gain, because the row number is what gets translated into the word
    // sent to the server.
    List_Gain->addItems({QStringLiteral("  0 dB"), QStringLiteral(" +6 dB"),
                         QStringLiteral("+12 dB"), QStringLiteral(" -6 dB"),
                         QStringLiteral("-12 dB")});
    Mode_Annonce = Mode_Aucun;
    Recherche_Editeur();
    plat::setHourglass(false);
}

// Works out the editor's path from the configuration and shows the edit button only if the program
// is there. The path is kept, and the program is checked again when it is about to be started.
void FmAnnonce::Recherche_Editeur()
{
    Chemin_Wavorn = plat::Chemin_Compagnon(Lit_Config("CONFIG", "Wavorn", QStringLiteral(".")),
                                           QStringLiteral("wavorn.exe"));
    Editeur_Present = Programme_Present(Chemin_Wavorn);
    Bouton_edit->setVisible(Editeur_Present);
    Annonce_Lue(false);
}

// Keeps the flag and the edit button in step. Call it with false when the number shown no longer
// matches a completed read; otherwise modifying, clearing or deleting would act on an announcement
// that was not read.
void FmAnnonce::Annonce_Lue(bool lue)
{
    annonce_lue_ = lue;
    Bouton_edit->setEnabled(lue);
}

// The cancel button has no enabled state to set here; it comes and goes with the frame that holds
// it.
void FmAnnonce::Montre_Boutons(bool visibles)
{
    cadre_bt->setVisible(visibles);
    Bouton[0]->setEnabled(visibles);
    Bouton[1]->setEnabled(visibles);
}

void FmAnnonce::Vide_Champs()
{
    lib->clear();
    Tp_msg->clear();
    date_msg->clear();
    // -1 leaves the list without a choice, unlike row 0, which is a real coding.
    List_Codage->setCurrentIndex(-1);
    List_Gain->setCurrentIndex(-1);
}

void FmAnnonce::Fixe_Taille()
{
    // Room for the largest of the panels, so that the window keeps its size
    // as they come and go.
    List_Codage->addItem(QStringLiteral("Reduit  : 8KHz / 2Bits"));
    List_Msg->addItem(QStringLiteral("Reservation 2"));
    // The tooltip of panel 3, Modification, serves as the sample title, so Form_Load must have set
    // the tooltips before this runs.
    Label1->setText(Panneau[2]->toolTip());
    layout()->activate();
    setFixedSize(sizeHint());
    // The samples are taken out again, and with them whatever else the lists held. Real rows must
    // therefore be added after this method, not before.
    List_Codage->clear();
    List_Msg->clear();
    Label1->clear();
}

// ---- Modes -----------------------------------------------------------------

void FmAnnonce::Montre_Panneau(int panneau)
{
    // Sets every panel's state, not just the new one: clicking a panel that is already pressed
    // makes Qt release it, and this presses it again. setChecked does not emit clicked, so there
    // is no loop. Key 0 releases them all and empties the picture.
    for (int i = 1; i <= Nb_Panneaux; ++i)
        Panneau[static_cast<size_t>(i - 1)]->setChecked(i == panneau);
    Picture1->setPixmap(
        panneau == 0 ? QPixmap() : Panneau[static_cast<size_t>(panneau - 1)]->icon().pixmap(32));
}

void FmAnnonce::StatusBar1_PanelClick(int panneau)
{
    if (panneau < 1 || panneau > Nb_Panneaux || Cles[panneau - 1] == Aucun)
        return;
    const Panneau_Cle cle = Cles[panneau - 1];
    // A number typed for a creation names something that is not on the server yet, so it is
    // dropped on leaving that mode. Between modifying, clearing and deleting, the number and the
    // fields read stay in place.
    if (Mode_Annonce == Mode_Creation) {
        Nu_Msg->clear();
        Annonce_Lue(false);
        cadre->hide();
        Montre_Boutons(false);
    }
    // Released before the switch because the Liste case returns from inside it and so leaves no
    // panel pressed. The other modes press theirs after the switch.
    Montre_Panneau(0);
    Bouton_edit->hide();
    const bool t2 = Session().Type_Ligne == 1;
    switch (cle) {
    case Create:
        Mode_Annonce = Mode_Creation;
        Nu_Msg->clear();
        Annonce_Lue(false);
        Cadre_ent->show();
        // The fields stay out of reach until Vider_Annonce has asked the server whether the number
        // is free.
        cadre->setEnabled(false);
        cadre->hide();
        Montre_Boutons(false);
        cadre_copy->hide();
        List_Codage->setEnabled(true);
        // A creation needs a number that is not in the list, so there is nothing to pick.
        Bouton_list->hide();
        Nu_Msg->setFocus();
        break;
    case Modif:
        Mode_Annonce = Mode_Modification;
        Cadre_ent->show();
        cadre->setEnabled(true);
        cadre_copy->hide();
        List_Codage->setEnabled(false);
        List_Gain->setEnabled(!t2);
        lib->setEnabled(true);
        Bouton_list->show();
        Bouton_edit->setVisible(Editeur_Present);
        Nu_Msg->setFocus();
        break;
    case Clear:
    case Delete:
        // Both modes show the announcement with its fields locked, so that the operator sees what
        // is about to go before confirming.
        Mode_Annonce = cle == Clear ? Mode_Effacement : Mode_Destruction;
        Cadre_ent->show();
        cadre->setEnabled(false);
        cadre_copy->hide();
        List_Codage->setEnabled(false);
        List_Gain->setEnabled(false);
        lib->setEnabled(false);
        Bouton_list->show();
        Nu_Msg->setFocus();
        break;
    case Copy:
        Mode_Annonce = Mode_Duplication;
        cadre->hide();
        Montre_Boutons(false);
        Cadre_ent->hide();
        cadre_copy->show();
        // Only the destination is emptied: its number, its read flag and labels 3 to 5. The source
        // keeps its number and its flag, so the same announcement can be copied again by giving a
        // new destination.
        Nu_copy[1]->clear();
        copie_lue_[1] = false;
        for (size_t i = 3; i < 6; ++i)
            Label4[i]->clear();
        Nu_copy[0]->setFocus();
        // The language list is hidden along with the entry panel, so the title carries the
        // language the copy is made in.
        Label6->setText(List_Msg->currentText());
        break;
    case Liste:
        Nu_Msg->clear();
        Annonce_Lue(false);
        Cadre_ent->hide();
        cadre->hide();
        Montre_Boutons(false);
        cadre_copy->hide();
        Picture1->clear();
        // A look at the list: the choice is not taken.
        Choisit_Objet(FrmListe::Membre::Son);
        return;
    case Aucun:
        return;
    }
    Montre_Panneau(panneau);
    // Duplication has its own title, Label6, already set in its case.
    if (cle != Copy)
        Label1->setText(Panneau[static_cast<size_t>(panneau - 1)]->toolTip());
}

void FmAnnonce::Prepare_Mode_Annonce()
{
    // The editor waits for the read: it works on the file that the read
    // answer names.
    Annonce_Lue(false);
    const bool t2 = Session().Type_Ligne == 1;
    switch (Mode_Annonce) {
    case Mode_Modification:
        // On failure Lire_Annonce has already dealt with the screen, so the locks below are left
        // as they were.
        if (!Lire_Annonce())
            return;
        List_Codage->setEnabled(false);
        List_Gain->setEnabled(!t2);
        lib->setEnabled(true);
        break;
    case Mode_Effacement:
    case Mode_Destruction:
        if (!Lire_Annonce())
            return;
        List_Codage->setEnabled(false);
        List_Gain->setEnabled(false);
        lib->setEnabled(false);
        break;
    case Mode_Creation:
        // The settings after this call are applied whether or not the number was free. When it was
        // taken, the panel they concern is hidden.
        Vider_Annonce();
        List_Codage->setEnabled(!t2);
        // The gain cannot be chosen at creation; it goes out as row 0, 0 dB, which Vider_Annonce
        // selects.
        List_Gain->setEnabled(false);
        lib->setEnabled(true);
        cadre->setEnabled(true);
        break;
    default:
        break;
    }
}

// ---- Reading ---------------------------------------------------------------

int32_t FmAnnonce::Numero(const QLineEdit* champ) const
{
    return static_cast<int32_t>(plat::val(champ->text()));
}

// Shared by the three reads. Refusals are kept silent because their meaning depends on the caller:
// for Lire_Annonce the announcement is missing, for Vider_Annonce the number is free. The answer
// is left in the session's block for the caller to decode.
Issue FmAnnonce::Demande_Annonce(const QLineEdit* champ)
{
    const int32_t numero = Numero(champ);
    const int32_t langue = Langue();
    return Requete_Code(Req_Lect_Objet, 0, Refus::Silencieux, [numero, langue](Bloc_Entete& e) {
        e.Type_Objet = Type_Annonce;
        e.Ident_Objet = numero;
        e.Langue_Objet = langue;
    });
}

// Reads the announcement named in Nu_Msg and fills the panel. Returns true only when the whole
// record was received, and only then sets annonce_lue_. A lost link returns early and leaves the
// fields as they are.
bool FmAnnonce::Lire_Annonce()
{
    Annonce_Lue(false);
    const Issue issue = Demande_Annonce(Nu_Msg);
    if (issue == Issue::Lien_Perdu)
        return false;
    // Taken from the same answer as the record, so that the editor later fetches and sends back
    // the file belonging to the announcement on screen.
    Path_Msg = Chemin_Annonce(Session().Bloc);
    if (issue == Issue::Refusee)
        Message_Recherche(Introuvable);
    // An answer too short for the record and its file is told and read as
    // none: nothing of it is shown, written or edited.
    if (issue == Issue::Refusee || !Donnees_Completes(Taille_Reponse_Annonce)) {
        // Emptied so that the path taken just above does not outlive a failed read.
        Path_Msg.clear();
        Nu_Msg->clear();
        Vide_Champs();
        cadre->hide();
        Montre_Boutons(false);
        return false;
    }
    // annonce_ keeps the whole record, including what the screen does not show. Ecrit_Annonce
    // starts from it, so those parts go back to the server as they came.
    Rd_Annonce(Session().Bloc, annonce_);
    lib->setText(
        Sans_Blancs_Finaux(Texte_Affiche(annonce_.Libelle_Annonce, Largeur_Libelle_Annonce)));
    Tp_msg->setText(Texte_Duree(annonce_.Duree));
    List_Gain->setCurrentIndex(Gain_Vers_Index(annonce_.Gain));
    List_Codage->setCurrentIndex(Codage_Vers_Index(annonce_.Codage));
    date_msg->setText(Date_Lue(annonce_));
    cadre->show();
    Montre_Boutons(true);
    Annonce_Lue(true);
    return true;
}

// The same request as a read, with the outcome turned round: an accepted one means the number is
// taken, so the entry is cleared; a refused one means it is free, and the blank fields of a new
// announcement are shown.
void FmAnnonce::Vider_Annonce()
{
    const Issue issue = Demande_Annonce(Nu_Msg);
    if (issue == Issue::Lien_Perdu)
        return;
    if (issue == Issue::Acceptee) {
        Message_Recherche(Deja_Repertoriee);
        Nu_Msg->clear();
        cadre->hide();
        Montre_Boutons(false);
        return;
    }
    cadre->show();
    Montre_Boutons(true);
    lib->clear();
    Tp_msg->setText(Texte_Duree(0));
    List_Gain->setCurrentIndex(0);
    List_Codage->setCurrentIndex(0);
    date_msg->setText(Aujourd_Hui());
}

// Index 0 is the source, 1 the destination. Both go through the same read, so the destination has
// to exist on the server as well before the buttons appear.
bool FmAnnonce::Lire_Annonce_Copie(int index)
{
    if (index < 0 || index > 1)
        return false;
    const auto i = static_cast<size_t>(index);
    const Issue issue = Demande_Annonce(Nu_copy[i]);
    if (issue == Issue::Lien_Perdu)
        return false;
    if (issue == Issue::Refusee)
        Message_Recherche(Introuvable);
    copie_lue_[i] = issue == Issue::Acceptee && Donnees_Completes(Taille_Reponse_Annonce);
    if (!copie_lue_[i]) {
        Nu_copy[i]->clear();
        for (size_t k = 3 * i; k < 3 * i + 3; ++k)
            Label4[k]->clear();
        Montre_Boutons_Copie();
        return false;
    }
    Rd_Annonce(Session().Bloc, annonce_);
    Label4[3 * i]->setText(
        Sans_Blancs_Finaux(Texte_Affiche(annonce_.Libelle_Annonce, Largeur_Libelle_Annonce)));
    Label4[3 * i + 1]->setText(Texte_Duree(annonce_.Duree));
    // List_Codage serves as a translator: the row is selected in the hidden panel and its text is
    // then copied to the label. The list must therefore be filled before the first read.
    List_Codage->setCurrentIndex(Codage_Vers_Index(annonce_.Codage));
    Label4[3 * i + 2]->setText(List_Codage->currentText());
    Montre_Boutons_Copie();
    return true;
}

void FmAnnonce::Montre_Boutons_Copie()
{
    // Called after success and failure alike, so the buttons go away again when one of the two
    // numbers is replaced by one that cannot be read.
    Montre_Boutons(copie_lue_[0] && copie_lue_[1]);
}

void FmAnnonce::Message_Recherche(int kind)
{
    plat::beep();
    plat::messageBox(kind == Introuvable
                         ? Lit_Texte("FAnnonce", "M1", "Cette annonce est introuvable")
                         : Lit_Texte("FAnnonce", "M0", "Cette annonce est déja répertoriée"),
                     plat::Icon::Exclamation, plat::Buttons::Ok, QStringLiteral("INFO"));
}

// ---- Fields ----------------------------------------------------------------

void FmAnnonce::Nu_Msg_Verifie()
{
    // The empty field is tested apart from the range because number 0 is let through. 65535 is
    // accepted; 65536 empties the field and hides the panel without a message.
    const QString texte = Nu_Msg->text();
    if (!texte.isEmpty() && plat::val(texte) <= 65535) {
        Prepare_Mode_Annonce();
        return;
    }
    Nu_Msg->clear();
    cadre->hide();
    Montre_Boutons(false);
    Annonce_Lue(false);
}

void FmAnnonce::Nu_copy_Verifie(int index)
{
    const auto i = static_cast<size_t>(index);
    if (!Nu_copy[i]->text().isEmpty()) {
        Lire_Annonce_Copie(index);
        return;
    }
    // An emptied number cancels the earlier read, otherwise the buttons could come back for a
    // number that is no longer there.
    copie_lue_[i] = false;
    for (size_t k = 3 * i; k < 3 * i + 3; ++k)
        Label4[k]->clear();
    Montre_Boutons(false);
}

void FmAnnonce::Champ_GotFocus(QLineEdit* champ)
{
    Selectionne_Texte(champ);
}

// A message box opened during a check takes the focus from the field, which would start the same
// check again; en_traitement_ stops that. A field that went away with its panel starts no read
// either.
void FmAnnonce::Champ_LostFocus(QLineEdit* champ)
{
    if (en_traitement_ || !champ->isVisible())
        return;
    Champ_Entree(champ);
}

void FmAnnonce::Champ_Entree(QLineEdit* champ)
{
    if (en_traitement_)
        return;
    // The flag is lowered at one place, after the check. A return added in between would leave it
    // set, and the fields would no longer react.
    en_traitement_ = true;
    if (champ == Nu_Msg)
        Nu_Msg_Verifie();
    else if (champ == Nu_copy[0])
        Nu_copy_Verifie(0);
    else if (champ == Nu_copy[1])
        Nu_copy_Verifie(1);
    en_traitement_ = false;
}

void FmAnnonce::List_Msg_Click()
{
    // The language is half of the announcement's name: the fields shown are
    // those of the announcement that OK writes.
    if (Nu_Msg->text().isEmpty() || en_traitement_)
        return;
    en_traitement_ = true;
    Nu_Msg_Verifie();
    en_traitement_ = false;
}

// ---- Carrying out ----------------------------------------------------------

bool FmAnnonce::Ecrit_Annonce()
{
    // Works on a copy: annonce_ takes the new values only once the server has accepted them, so
    // after a refusal it still holds what it held before.
    Annonce a = annonce_;
    // Padded with blanks, or cut, to exactly the field's width; the blanks are stripped again when
    // the record is read.
    conv_string_t7300(lib->text().leftJustified(Largeur_Libelle_Annonce, u' ', true),
                      Largeur_Libelle_Annonce, a.Libelle_Annonce);
    a.Gain = Index_Vers_Gain(List_Gain->currentIndex());
    a.Codage = Index_Vers_Codage(List_Codage->currentIndex());
    // The date is taken once, so that day, month and year belong together even if midnight passes
    // meanwhile.
    const QDate aujourd_hui = QDate::currentDate();
    a.Jour = static_cast<int16_t>(aujourd_hui.day());
    a.Mois = static_cast<int16_t>(aujourd_hui.month());
    a.Annee = static_cast<int16_t>(aujourd_hui.year());
    const int32_t numero = Numero(Nu_Msg);
    const int32_t langue = Langue();
    if (Ecrit_Enregistrement(Req_Ecrit, a, Wr_Annonce, Refus::Affiche,
                             [numero, langue](Bloc_Entete& e) {
                                 e.Type_Objet = Type_Annonce;
                                 e.Ident_Objet = numero;
                                 e.Langue_Objet = langue;
                             }) != Issue::Acceptee)
        return false;
    annonce_ = a;
    date_msg->setText(Aujourd_Hui());
    // The picker reloads its list.
    plat::formInstance<FrmListSon>().Unload();
    return true;
}

// Asks for confirmation and sends the clear or delete request. False means that the request was
// not accepted. An invalid number or a "No" returns true, so Bouton_Click carries on and, for Ok,
// closes the fields.
bool FmAnnonce::Detruire_Effacer_Annonce(int kind)
{
    if (kind == Numero_Invalide) {
        plat::beep();
        plat::messageBox(Lit_Texte("FAnnonce", "M4", "Ce numéro est invalide"),
                         plat::Icon::Exclamation, plat::Buttons::Ok,
                         Lit_Texte("Commun", "ERROR02", "ERREUR"));
        return true;
    }
    const QString question =
        kind == Effacement
            ? Lit_Texte("FAnnonce", "M2", "Voulez-vous effacer le contenu de l'annonce") +
                  QStringLiteral("  : -> ")
            : Lit_Texte("FAnnonce", "M3", "Voulez-vous détruire l'annonce") +
                  QStringLiteral(" : -> ");
    if (plat::messageBox(question + Nu_Msg->text(), plat::Icon::Exclamation, plat::Buttons::YesNo,
                         windowTitle()) != plat::Answer::Yes)
        return true;
    const int32_t numero = Numero(Nu_Msg);
    const int32_t langue = Langue();
    // The two kinds differ by the request code alone; the header naming the announcement is the
    // same.
    const Issue issue = Requete_Code(kind == Effacement ? Req_Efface_Annonce : Req_Supprime_Objet,
                                     0, Refus::Affiche, [numero, langue](Bloc_Entete& e) {
                                         e.Type_Objet = Type_Annonce;
                                         e.Ident_Objet = numero;
                                         e.Langue_Objet = langue;
                                     });
    if (issue != Issue::Acceptee)
        return false;
    if (kind == Effacement) {
        // A cleared announcement still exists, so it is read again to show what the server now
        // holds. A deleted one has nothing left to show, and the picker has to drop it from its
        // list.
        Lire_Annonce();
        return true;
    }
    cadre->hide();
    Montre_Boutons(false);
    Nu_Msg->clear();
    Annonce_Lue(false);
    plat::formInstance<FrmListSon>().Unload();
    return true;
}

bool FmAnnonce::Appliquer_Annonce()
{
    // The order of the mode constants matters in this method. Those below Mode_Duplication use
    // Nu_Msg, and those up to Mode_Destruction need a completed read. Creation has to lie between
    // the two, since it works without a read.
    if (Nu_Msg->text().isEmpty() && Mode_Annonce < Mode_Duplication) {
        Detruire_Effacer_Annonce(Numero_Invalide);
        cadre->hide();
        Montre_Boutons(false);
        return true;
    }
    if (Mode_Annonce == Mode_Duplication &&
        (Nu_copy[0]->text().isEmpty() || Nu_copy[1]->text().isEmpty())) {
        Detruire_Effacer_Annonce(Numero_Invalide);
        Montre_Boutons(false);
        return true;
    }
    // Only the announcement read is modified, cleared or deleted.
    if (Mode_Annonce <= Mode_Destruction && !annonce_lue_)
        return false;
    const int32_t numero = Numero(Nu_Msg);
    const int32_t langue = Langue();
    switch (Mode_Annonce) {
    case Mode_Modification:
        return Ecrit_Annonce();
    case Mode_Effacement:
        return Detruire_Effacer_Annonce(Effacement);
    case Mode_Destruction:
        return Detruire_Effacer_Annonce(Destruction);
    case Mode_Creation: {
        const Issue issue =
            Requete_Code(Req_Cree, 0, Refus::Affiche, [numero, langue](Bloc_Entete& e) {
                e.Type_Objet = Type_Annonce;
                e.Ident_Objet = numero;
                e.Langue_Objet = langue;
                // In a duplication this field carries the number of the source; a creation has
                // none and sends -1.
                e.Ref_Cible = -1;
                e.Langue_Cible = langue;
            });
        if (issue != Issue::Acceptee)
            return false;
        // A new announcement has no recording yet.
        annonce_.Duree = 0;
        // Creation takes two requests, one to make the announcement and one to write its fields.
        // It exists on the server from the first one on, even if the second is refused.
        if (!Ecrit_Annonce())
            return false;
        cadre->show();
        return true;
    }
    case Mode_Duplication: {
        const int32_t destination = Numero(Nu_copy[1]);
        const int32_t source = Numero(Nu_copy[0]);
        const Issue issue = Requete_Code(Req_Duplique, 0, Refus::Affiche,
                                         [destination, source, langue](Bloc_Entete& e) {
                                             e.Type_Objet = Type_Annonce;
                                             // The object of the request is the destination, and
                                             // the source goes into Ref_Cible. Exchanging them
                                             // would copy over the announcement meant to be kept.
                                             // Both use the same language.
                                             e.Ident_Objet = destination;
                                             e.Langue_Objet = langue;
                                             e.Ref_Cible = source;
                                             e.Langue_Cible = langue;
                                         });
        if (issue != Issue::Acceptee)
            return false;
        plat::formInstance<FrmListSon>().Unload();
        return true;
    }
    default:
        return true;
    }
}

// ---- Buttons ---------------------------------------------------------------

void FmAnnonce::Bouton_Click(int index)
{
    // Button 0 is Ok, 1 Apply, 2 Cancel. Apply stops after the request and keeps the screen, Ok
    // goes on to the clearing below if the request succeeded, and Cancel goes straight there.
    if (index == 0 || index == 1) {
        // A refusal leaves everything as typed.
        if (!Appliquer_Annonce() || index == 1)
            return;
    } else if (index != 2) {
        return;
    }
    cadre->hide();
    cadre_copy->hide();
    // The entry panel and the mode stay, so the next number can be typed at once. Duplication
    // hides its own panel and has to be chosen again from the bar.
    Nu_Msg->clear();
    Annonce_Lue(false);
    Montre_Boutons(false);
}

void FmAnnonce::Bouton_list_Click()
{
    const auto choix = Choisit_Objet(FrmListe::Membre::Son);
    if (!choix || Mode_Annonce > Mode_Destruction)
        return;
    // The number is in the first five characters of the row. Passing it through val and back drops
    // leading zeros or blanks: "00042" becomes "42". Setting the text does not run the field's own
    // check, hence the direct call that follows.
    Nu_Msg->setText(QString::number(static_cast<qint64>(plat::val(choix->visible.left(5)))));
    Prepare_Mode_Annonce();
}

void FmAnnonce::Bt_liste_Click(int index)
{
    if (index < 0 || index > 1)
        return;
    const auto choix = Choisit_Objet(FrmListe::Membre::Son);
    if (!choix)
        return;
    Nu_copy[static_cast<size_t>(index)]->setText(
        QString::number(static_cast<qint64>(plat::val(choix->visible.left(5)))));
    // Called directly because the number was set by code, not typed into the field.
    Lire_Annonce_Copie(index);
}

void FmAnnonce::Bouton_edit_Click()
{
    if (!annonce_lue_)
        return;
    ExecuteAndWaitWavorn();
    // Read again because the announcement's length and date may differ after the edit. This also
    // runs when the editor did not start or nothing was sent back.
    Lire_Annonce();
}

// ---- The prompt editor -----------------------------------------------------

void FmAnnonce::ExecuteAndWaitWavorn()
{
    // Installed or removed since the screen opened: looked for again.
    if (!Programme_Present(Chemin_Wavorn)) {
        plat::beep();
        plat::messageBox(QStringLiteral("Software \"WAVORN\" is not loaded"),
                         plat::Icon::Exclamation, plat::Buttons::Ok, QStringLiteral("INFO"));
        return;
    }
    // The server separates folders with "/"; the copy is the file's last
    // name in the working folder, and nothing else may be written there.
    const QString nom = Path_Msg.section(u'/', -1);
    // The name is what follows the last "/" of the server path: "a/b/c" gives "c". It becomes part
    // of a local path below, so this test has to come before the folder is used and the file
    // fetched.
    if (!Nom_Copie_Sur(nom)) {
        qWarning("prompt editor: file name refused: %s", qPrintable(Path_Msg));
        plat::messageBox(
            Lit_Texte("FAnnonce", "E0",
                      "Le fichier de l'annonce sur le serveur n'a pas un nom valable : %1")
                .arg(Path_Msg),
            plat::Icon::Exclamation, plat::Buttons::Ok, windowTitle());
        return;
    }
    if (!Dossier_Travail_Pret())
        return;
    const QString local = Session().Path_Temp + u'/' + nom;
    plat::setHourglass(true);
    const bool recue = Ftp_Get(Path_Msg, local);
    plat::setHourglass(false);
    // The state is recorded before the editor starts, as the point of comparison for later. A copy
    // that arrived but cannot be read back counts as not received.
    const std::optional<Etat_Fichier> recu =
        recue ? Etat_Fichier::De(local) : std::optional<Etat_Fichier>();
    if (!recu) {
        // Nothing to edit: the operator is told which file and why (a
        // refused connection was shown already).
        if (Ftp().failure() != plat::Ftp::Failure::Connect)
            plat::messageBox(Message_Trace_Absente(Path_Msg, Ftp()), plat::Icon::Exclamation,
                             plat::Buttons::Ok, QStringLiteral("Erreur FTP"));
        return;
    }

    // Passed as separate arguments, so a working folder with a space in its name still arrives as
    // one. /LANG takes the session's language, not the one chosen for the announcement.
    const QStringList arguments{QStringLiteral("/LANG:") + QString::number(Session().Langue),
                                QStringLiteral("/TYPE:3"), QStringLiteral("/OPEN:") + local};
    // The server holds the session while the editor runs.
    const bool lance = plat::Execute_Et_Attend(Chemin_Wavorn, arguments, [this] {
        Maintien_Session(0, 0);
        showMinimized();
    });
    // This way out neither ends the hold nor brings the window back, so it counts on the callback
    // above running only once the editor has started.
    if (!lance) {
        qWarning("prompt editor: cannot start %s", qPrintable(Chemin_Wavorn));
        return;
    }
    // Goes with the (0, 0) call made at the start, and comes before the transfer back.
    Maintien_Session(1, 0);

    // Only a file the editor wrote goes back.
    bool envoye = true;
    // A copy that can no longer be read takes the earlier state through value_or, so it counts as
    // unchanged and is not sent. envoye starts as true so that an unchanged file brings no error
    // message.
    if (Etat_Fichier::De(local).value_or(*recu) != *recu)
        envoye = Ftp_Put(local, Path_Msg);
    // Removes the minimized state alone, so a window that has other states keeps them.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    plat::setHourglass(false);
    // Told after the window is back in front, so that the message does not appear over a minimized
    // screen. The edited copy stays in the working folder, and the message gives its path.
    if (!envoye) {
        plat::messageBox(
            Lit_Texte("FAnnonce", "E1",
                      "Le fichier %1 n'a pas pu être renvoyé au serveur ; la version modifiée "
                      "reste dans %2.")
                    .arg(Path_Msg, local) +
                u'\n' + Raison_Ftp(Ftp()),
            plat::Icon::Exclamation, plat::Buttons::Ok, QStringLiteral("Erreur FTP"));
    }
}

// The picker is unloaded with the screen and the main menu takes over. cancel is left untouched,
// so nothing here holds up the closing.
void FmAnnonce::Form_QueryUnload(bool& cancel)
{
    plat::formInstance<FrmListSon>().Unload();
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
}

// ---- Events ----------------------------------------------------------------

bool FmAnnonce::eventFilter(QObject* objet, QEvent* e)
{
    // Objects other than line edits give a null pointer and go straight to the base class.
    // Returning true ends the event there, so the field itself does not receive it.
    auto* champ = qobject_cast<QLineEdit*>(objet);
    if (champ && Aiguille_Champ(*this, champ, e))
        return true;
    return plat::Form::eventFilter(objet, e);
}
