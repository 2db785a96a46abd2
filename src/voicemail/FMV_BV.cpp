/*
 * Builds and runs the page that edits the main fields of the shared mailbox record. The
 * constructor lays out overlapping frames, and Montre_Cadres shows those of the current type. Text
 * boxes pass their events through eventFilter: the text found on entry is kept in the session, and
 * leaving a box compares with it and stores a change in Par_BV. List choices and picker results
 * are stored at once. The access key has its own path, where each key press is judged before the
 * box sees it. Clic_Bouton_Boite handles the bottom buttons.
 */
#include "voicemail/FMV_BV.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/ParBV.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/FCreate.h"
#include "session/FModifSup.h"
#include "session/Fenetres.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "voicemail/Liens_Boite.h"
#include "voicemail/Messagerie.h"

namespace {

// The two message bounds are in seconds and the mailbox bound in minutes, as the units beside the
// boxes say.
constexpr int Duree_Msg_Min = 10;
constexpr int Duree_Msg_Max = 995;
constexpr int Duree_BV_Max = 240;
// A prompt slot holds its reference in 16 bits.

const QString Code_Defaut = QStringLiteral("739");
// Stands between the number and the label in the text of a greeting link.
const QString Trois_Blancs = QStringLiteral("   ");

int32_t Valeur(const QLineEdit* champ)
{
    // The callers deal with an empty box before they come here, so the text converted has
    // something in it.
    return static_cast<int32_t>(plat::val(champ->text()));
}

// The value of a duration typed, put within its bounds; a value put there
// waits for the operator to see it: the press that left the box does not
// act.
int16_t Dans_Bornes(QLineEdit* champ, int32_t minimum, int32_t maximum)
{
    const int32_t v = Valeur(champ);
    const int32_t borne = std::clamp(v, minimum, maximum);
    // In the message duration box, 5 becomes 10 and 999 becomes 995, shown and refused; 30 is
    // within bounds and leaves the box untouched. The result is at most 995, so the cast to 16
    // bits loses nothing.
    if (borne != v) {
        champ->setText(QString::number(borne));
        plat::refuseEntry();
    }
    return static_cast<int16_t>(borne);
}

// A text of the record: cut or blank-padded to its width.
void Range_Texte(const QString& texte, int largeur, char* champ)
{
    // The last argument of leftJustified makes it cut as well as pad, so the text handed on has
    // exactly `largeur` characters. At a width of 6, "739" gets three blanks, which also replace
    // the end of a longer text stored before.
    conv_string_t7300(texte.leftJustified(largeur, u' ', true), largeur, champ);
}

// Makes the sunken box that shows a link. Its text is more than display: Modifie_Ou_Supprime takes
// an empty text to mean that no link is set. Plain text format keeps markup in a label from being
// interpreted.
QLabel* Libelle_Lien(QWidget* parent, int caracteres)
{
    auto* l = new QLabel(parent);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setTextFormat(Qt::PlainText);
    l->setMinimumWidth(l->fontMetrics().averageCharWidth() * caracteres);
    return l;
}

QPushButton* Bouton_Lien(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogListView));
    // Keeps Enter from pressing the button and opening a picker while the operator is in another
    // field.
    b->setAutoDefault(false);
    return b;
}

// A box as wide as `caracteres` digits and its frame.
void Largeur_Chiffres(QLineEdit* e, int caracteres)
{
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(caracteres + 2, u'0')) + 8);
}

// As wide as a text of `caracteres` capitals, the widest the box takes.
int Largeur_Capitales(const QLineEdit* e, int caracteres)
{
    return e->fontMetrics().horizontalAdvance(QString(caracteres + 1, u'M')) + 8;
}

QLineEdit* Nombre(QWidget* parent, int chiffres)
{
    auto* e = new QLineEdit(parent);
    Champ_Chiffres(e, chiffres);
    Largeur_Chiffres(e, chiffres);
    return e;
}

} // namespace

FMV_BV::FMV_BV()
{
    Cadre1 = new QGroupBox(this);
    CadreType0 = new QGroupBox(this);
    CadreType3 = new QGroupBox(this);
    // A child of CadreType0, so hiding that frame hides this one too, whatever its own visibility.
    CadreType2 = new QGroupBox(CadreType0);
    // It covers the rows of the frame below it.
    CadreType2->setAutoFillBackground(true);
    for (QLabel*& l : Label1)
        l = new QLabel(Cadre1);
    // Captions 0 to 5 belong to CadreType0, 6 to 8 to CadreType2, and 9 and 10 to CadreType3. The
    // layouts below and the texts set in Form_Load count on the same split.
    for (size_t i = 0; i < Label3.size(); ++i) {
        QWidget* cadre = i < 6   ? static_cast<QWidget*>(CadreType0)
                         : i < 9 ? static_cast<QWidget*>(CadreType2)
                                 : static_cast<QWidget*>(CadreType3);
        Label3[i] = new QLabel(cadre);
    }
    for (QLabel*& l : Label2)
        l = new QLabel(CadreType0);
    Image1 = new QLabel(this);

    N_BV = Nombre(Cadre1, 6);
    libelle = new QLineEdit(Cadre1);
    libelle->setMaxLength(Largeur_Libelle_BV);
    libelle->setMinimumWidth(Largeur_Capitales(libelle, Largeur_Libelle_BV));
    Libelle_Abrege = new QLineEdit(Cadre1);
    Libelle_Abrege->setMaxLength(Largeur_Libelle_Abrege_BV);
    Libelle_Abrege->setMaximumWidth(Largeur_Capitales(Libelle_Abrege, Largeur_Libelle_Abrege_BV));
    List_BVType = new QComboBox(Cadre1);
    List_BVClasse = new QComboBox(Cadre1);

    List_Langue = new QComboBox(CadreType0);
    CodeSecret = new QLineEdit(CadreType0);
    CodeSecret->setMaxLength(Largeur_Code_Acces_BV);
    CodeSecret->setEchoMode(QLineEdit::Password);
    // Room for the six dots of the masked key.
    Largeur_Chiffres(CodeSecret, 8);
    DureeMaxMsg = Nombre(CadreType0, 3);
    DureeMaxBV = Nombre(CadreType0, 3);
    NbMaxMsgTotal = Nombre(CadreType0, 2);
    NbMaxMsgArchive = Nombre(CadreType0, 2);

    for (size_t i = 0; i < bouton_msg.size(); ++i) {
        bouton_msg[i] = Bouton_Lien(CadreType2);
        libel[i] = Libelle_Lien(CadreType2, 40);
    }
    bouton_dif = Bouton_Lien(CadreType2);
    Lib_dif = Libelle_Lien(CadreType2, 40);
    bouton_app = Bouton_Lien(CadreType3);
    Lib_app = Libelle_Lien(CadreType3, 40);
    libelle_Cel = Libelle_Lien(CadreType3, 40);
    plat::createButtons(Boutons, this, this, &FMV_BV::Boutons_Click);
    plat::markCancel(Boutons[1]);
    for (QPushButton* b : Boutons)
        b->setAutoDefault(false);

    // Number, labels, type and class, the picture beside them.
    auto* c1 = new QGridLayout(Cadre1);
    // Must keep the order of Label1, since the field at position i is laid beside caption i.
    const std::array<QWidget*, 5> champs1 = {N_BV, libelle, Libelle_Abrege, List_BVType,
                                             List_BVClasse};
    for (size_t i = 0; i < champs1.size(); ++i) {
        c1->addWidget(Label1[i], static_cast<int>(i), 0);
        c1->addWidget(champs1[i], static_cast<int>(i), 1, Qt::AlignLeft);
    }
    c1->setColumnStretch(1, 1);

    // The rows of CadreType0; CadreType2 lies over its rows 3 to 5.
    auto* c0 = new QGridLayout(CadreType0);
    c0->addWidget(Label3[0], 0, 0);
    c0->addWidget(List_Langue, 0, 1, 1, 2, Qt::AlignLeft);
    c0->addWidget(Label3[1], 1, 0);
    c0->addWidget(CodeSecret, 1, 1, Qt::AlignLeft);
    c0->addWidget(Label3[2], 2, 0);
    c0->addWidget(DureeMaxMsg, 2, 1, Qt::AlignLeft);
    c0->addWidget(Label2[0], 2, 2);
    c0->addWidget(Label3[3], 3, 0);
    c0->addWidget(DureeMaxBV, 3, 1, Qt::AlignLeft);
    c0->addWidget(Label2[1], 3, 2);
    c0->addWidget(Label3[4], 4, 0);
    c0->addWidget(NbMaxMsgTotal, 4, 1, Qt::AlignLeft);
    c0->addWidget(Label3[5], 5, 0);
    c0->addWidget(NbMaxMsgArchive, 5, 1, Qt::AlignLeft);
    // Spans four rows from row 3: the three it covers and row 6, which takes the spare height. It
    // also spans all three columns, so nothing of the fields beneath shows beside it.
    c0->addWidget(CadreType2, 3, 0, 4, 3);
    c0->setRowStretch(6, 1);
    c0->setColumnStretch(2, 1);

    auto* c2 = new QGridLayout(CadreType2);
    // Paired by position with Label3[6] to Label3[8], so the order here decides which caption
    // stands beside which link.
    const std::array<std::pair<QPushButton*, QLabel*>, 3> liens = {
        std::pair{bouton_msg[0], libel[0]}, std::pair{bouton_msg[1], libel[1]},
        std::pair{bouton_dif, Lib_dif}};
    for (size_t i = 0; i < liens.size(); ++i) {
        const int rangee = static_cast<int>(i);
        c2->addWidget(Label3[6 + i], rangee, 0);
        c2->addWidget(liens[i].first, rangee, 1);
        c2->addWidget(liens[i].second, rangee, 2);
    }
    c2->setColumnStretch(2, 1);

    auto* c3 = new QGridLayout(CadreType3);
    c3->addWidget(Label3[9], 0, 0);
    c3->addWidget(bouton_app, 0, 1);
    c3->addWidget(Lib_app, 0, 2);
    c3->addWidget(Label3[10], 1, 0);
    c3->addWidget(libelle_Cel, 1, 2);
    c3->setColumnStretch(2, 1);
    c3->setRowStretch(2, 1);

    auto* haut = new QHBoxLayout;
    haut->addWidget(Cadre1, 1);
    haut->addWidget(Image1, 0, Qt::AlignTop);
    // The type frames stand at the same place.
    auto* types = new QGridLayout;
    // Sharing one cell lets Montre_Cadres swap the frames by visibility alone, without moving the
    // buttons below.
    types->addWidget(CadreType0, 0, 0);
    types->addWidget(CadreType3, 0, 0);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    for (QPushButton* b : Boutons)
        boutons->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addLayout(haut);
    page->addLayout(types, 1);
    page->addLayout(boutons);

    QWidget* precedent = N_BV;
    // setTabOrder links just two widgets, so the chain is built pair by pair, each call starting
    // from the widget the last one ended on. A new field has to go into the list below at its
    // place in the chain.
    const auto suivant = [&precedent](QWidget* w) {
        setTabOrder(precedent, w);
        precedent = w;
    };
    for (QWidget* w : std::initializer_list<QWidget*>{
             libelle, Libelle_Abrege, List_BVType, List_BVClasse, List_Langue, CodeSecret,
             DureeMaxMsg, DureeMaxBV, NbMaxMsgTotal, NbMaxMsgArchive, bouton_msg[0], bouton_msg[1],
             bouton_dif, bouton_app, Boutons[0], Boutons[1], Boutons[2]})
        suivant(w);

    // eventFilter sees only the boxes named here. A new text box left out would not have its text
    // compared and stored when the operator leaves it.
    for (QWidget* champ :
         std::initializer_list<QWidget*>{N_BV, libelle, Libelle_Abrege, CodeSecret, DureeMaxMsg,
                                         DureeMaxBV, NbMaxMsgTotal, NbMaxMsgArchive})
        champ->installEventFilter(this);
    // The activated signal comes from the operator's choice and not from setCurrentIndex, so code
    // that sets a list to match a record does not run these handlers. It also comes when the same
    // entry is chosen again.
    connect(List_BVType, &QComboBox::activated, this, [this] { List_BVType_Click(); });
    connect(List_BVClasse, &QComboBox::activated, this, [this] { List_BVClasse_Click(); });
    connect(List_Langue, &QComboBox::activated, this, [this] { List_Langue_Click(); });
    connect(bouton_app, &QPushButton::clicked, this, [this] { bouton_app_Click(); });
    connect(bouton_dif, &QPushButton::clicked, this, [this] { bouton_dif_Click(); });
    plat::connectButtons(bouton_msg, this, &FMV_BV::bouton_msg_Click);

    // Until Montre_Cadres is called, the page stands as for type 0.
    CadreType2->hide();
    CadreType3->hide();
}

void FMV_BV::Form_Load()
{
    // A page of the object window: the window places it.
    loadPrelude(Chore::Hourglass);
    // Loading sets captions and fills the lists, but shows no value of the record: the fields are
    // filled separately.
    Messagerie().Onglet_Charge[Onglet_BV] = 1;
    Image1->setPixmap(Image_Ressource(QStringLiteral("bv")));
    setWindowTitle(Lit_Texte("FMV_BV", "Form", "Paramètres Principaux"));
    CadreType2->setTitle(Lit_Texte("FMV_BV", "Cadre2", "Annonces sonores personnalisées"));
    Label1[0]->setText(Lit_Texte("FMV_BV", "Label1(0)", "Numéro :"));
    Label1[1]->setText(Lit_Texte("FMV_BV", "Label1(1)", "Libellé :"));
    Label1[2]->setText(Lit_Texte("FMV_BV", "Label1(2)", "Abréviation :"));
    Label1[3]->setText(Lit_Texte("FMV_BV", "Label1(3)", "Type :"));
    Label1[4]->setText(Lit_Texte("FMV_BV", "Label1(4)", "Classe :"));
    Label3[0]->setText(Lit_Texte("FMV_BV", "Label3(0)", "Langue associée à la gestion :"));
    Label3[1]->setText(Lit_Texte("FMV_BV", "Label3(1)", "Clé d'accès du propriétaire :"));
    Label3[2]->setText(Lit_Texte("FMV_BV", "Label3(2)", "Durée maximum d'un message :"));
    Label3[3]->setText(
        Lit_Texte("FMV_BV", "Label3(3)", "Durée maximum d'enregistrement de la BV :"));
    Label3[4]->setText(Lit_Texte("FMV_BV", "Label3(4)", "Nombre maximum de messages :"));
    Label3[5]->setText(
        Lit_Texte("FMV_BV", "Label3(5)", "Nombre maximum de messages archivables :"));
    Label3[6]->setText(Lit_Texte("FMV_BV", "Label3(6)", "Annonce d'accueil diffusée en entrée :"));
    Label3[7]->setText(Lit_Texte("FMV_BV", "Label3(7)", "Annonce d'accueil du propriétaire :"));
    Label3[8]->setText(Lit_Texte("FMV_BV", "Label3(8)", "Liste de diffusion associée :"));
    Label3[9]->setText(Lit_Texte("FMV_BV", "Label3(9)", "Application associée :"));
    Label3[10]->setText(Lit_Texte("FMV_BV", "Label3(10)", "Cellule de début de l'application :"));
    // The OK caption is the same in every language.
    Boutons[0]->setText(QStringLiteral("&OK"));
    Boutons[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    // Cancel has the A: Apply takes the P.
    Boutons[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    Label2[0]->setText(Lit_Texte("Commun", "Secondes", "Secondes"));
    Label2[1]->setText(Lit_Texte("Commun", "Minutes", "Minutes"));
    // The handlers store a position in these lists as the record's value, so the order of the
    // entries is the coding of class, type and language. Reordering a list would change the
    // meaning of stored mailboxes.
    Remplit_Classe_BV(List_BVClasse);
    Remplit_Type_BV(List_BVType);
    Remplit_Langues(List_Langue);
    plat::setHourglass(false);
}

void FMV_BV::Form_Unload()
{
    // Has to follow the page's life: the flag says that this page is loaded.
    Messagerie().Onglet_Charge[Onglet_BV] = 0;
    plat::formInstance<FCreate>().Unload();
}

// ---- Frames and the key ----------------------------------------------------

void FMV_BV::Montre_Cadres(int16_t type)
{
    if (type < 0 || type > 3)
        return;
    // Types 0 and 1 show CadreType0 whole, type 2 lays CadreType2 over its lower rows, and type 3
    // shows CadreType3 alone.
    CadreType0->setVisible(type != 3);
    CadreType3->setVisible(type == 3);
    CadreType2->setVisible(type == 2);
    if (type == 2)
        CadreType2->raise();
    // The fields that CadreType2 covers are out of the keyboard's reach.
    for (QLineEdit* dessous : {DureeMaxBV, NbMaxMsgTotal, NbMaxMsgArchive})
        dessous->setFocusPolicy(type == 2 ? Qt::NoFocus : Qt::StrongFocus);
}

void FMV_BV::Affiche_Code()
{
    // The echo mode is set on both paths, because CodeSecret_KeyDown may have left the box in
    // clear after putting the default key back. Neither path writes to the record.
    if (Messagerie().Mode_Saisie_BV == Saisie_Creation) {
        CodeSecret->setEchoMode(QLineEdit::Normal);
        CodeSecret->setText(Code_Defaut);
    } else {
        CodeSecret->setEchoMode(QLineEdit::Password);
        CodeSecret->setText(
            conv_t7300_string(Messagerie().Par_BV.Code_Acces, Largeur_Code_Acces_BV));
    }
}

// ---- Fields ----------------------------------------------------------------

void FMV_BV::Champ_GotFocus(QWidget* champ)
{
    // The session holds a single such text, so it is valid only for the box entered last.
    // Champ_LostFocus uses it to tell an edited box from one merely passed through.
    if (auto* ligne = qobject_cast<QLineEdit*>(champ))
        Session().Texte_Avant_Saisie = ligne->text();
}

void FMV_BV::Champ_LostFocus(QWidget* champ)
{
    if (en_traitement_)
        return;
    // From here to the reset at the end, a nested call returns at once. An early return added in
    // between would leave the flag set, and the page would no longer store the fields the operator
    // leaves.
    en_traitement_ = true;
    Par_BV& b = Messagerie().Par_BV;
    // A copy, because a focus change made while this runs can pass through Champ_GotFocus and
    // overwrite the session's text.
    const QString avant = Session().Texte_Avant_Saisie;
    if (champ == CodeSecret) {
        // Only a mailbox being created takes a key typed here, stored when
        // the box no longer shows the record's key (Delete empties it
        // without typing).
        if (Messagerie().Mode_Saisie_BV == Saisie_Creation &&
            CodeSecret->text() !=
                Sans_Blancs_Finaux(conv_t7300_string(b.Code_Acces, Largeur_Code_Acces_BV)))
            Range_Texte(CodeSecret->text(), Largeur_Code_Acces_BV, b.Code_Acces);
    } else if (champ == N_BV && N_BV->text() != avant) {
        // An emptied number takes its text back, and the press that left
        // the box waits.
        if (N_BV->text().isEmpty()) {
            // Only the box is restored; the record's number was never touched.
            Refuse_Saisie(N_BV, avant);
        } else {
            // Rewritten with six digits before the second comparison: if the box showed 000042 and
            // the operator typed 42, it reads 000042 again and the record is left alone.
            N_BV->setText(QStringLiteral("%1").arg(Valeur(N_BV), 6, 10, QLatin1Char('0')));
            if (N_BV->text() != avant)
                b.Numero_BV = Valeur(N_BV);
        }
    } else if (auto* ligne = qobject_cast<QLineEdit*>(champ); ligne && ligne->text() != avant) {
        // An emptied duration stays blank on screen and is stored as its own constant for "empty",
        // without going through the bounds. An emptied message count becomes 0 both in the box and
        // in the record.
        const bool vide = ligne->text().isEmpty();
        if (champ == libelle) {
            Range_Texte(libelle->text(), Largeur_Libelle_BV, b.Libelle);
        } else if (champ == Libelle_Abrege) {
            Range_Texte(Libelle_Abrege->text(), Largeur_Libelle_Abrege_BV, b.Libelle_Abrege);
        } else if (champ == DureeMaxMsg) {
            b.Duree_Max_Msg =
                vide ? Duree_Max_Msg_Vide : Dans_Bornes(DureeMaxMsg, Duree_Msg_Min, Duree_Msg_Max);
        } else if (champ == DureeMaxBV) {
            // Zero is accepted here, unlike for a message; 300 would be brought down to 240.
            b.Duree_Max_BV = vide ? Duree_Max_BV_Vide : Dans_Bornes(DureeMaxBV, 0, Duree_BV_Max);
        } else if (champ == NbMaxMsgTotal || champ == NbMaxMsgArchive) {
            if (vide)
                ligne->setText(QStringLiteral("0"));
            (champ == NbMaxMsgTotal ? b.Nb_Max_Msg : b.Nb_Max_Archives) =
                static_cast<int16_t>(Valeur(ligne));
        }
    }
    en_traitement_ = false;
}

void FMV_BV::Champ_Entree(QWidget* /*champ*/)
{
    // Enter in a field neither stores it nor presses a button: only
    // leaving the field stores it, and only the buttons write.
}

void FMV_BV::List_BVType_Click()
{
    Change_Type();
    // The frame of a list shows this mailbox's links, not those of the
    // mailbox shown before.
    if (List_BVType->currentIndex() == 2)
        Affiche_Liens_Liste();
}

void FMV_BV::Change_Type()
{
    const int position = List_BVType->currentIndex();
    // currentIndex is -1 when no entry is selected; frames and record then stay as they are.
    if (position < 0)
        return;
    // The list position is the type itself, 0 to 3, the same numbers Montre_Cadres takes.
    Ouvre_Forms_Type_BV(static_cast<int16_t>(position));
    Messagerie().Par_BV.Type_BV = static_cast<int16_t>(position);
}

void FMV_BV::List_BVClasse_Click()
{
    // With nothing selected, the record keeps its class instead of receiving -1.
    if (List_BVClasse->currentIndex() >= 0)
        Messagerie().Par_BV.Classe_BV = static_cast<int16_t>(List_BVClasse->currentIndex());
}

void FMV_BV::List_Langue_Click()
{
    if (List_Langue->currentIndex() >= 0)
        Messagerie().Par_BV.Langue = static_cast<int16_t>(List_Langue->currentIndex());
}

bool FMV_BV::CodeSecret_KeyDown(int touche, Qt::KeyboardModifiers modifs)
{
    // The point of the numeric pad counts as Delete. It arrives as a period or a comma depending
    // on the keyboard layout, so both are taken, but only with the keypad modifier: the same
    // characters from the main keys go on to CodeSecret_KeyPress, which drops them.
    const bool point_pave =
        (modifs & Qt::KeypadModifier) && (touche == Qt::Key_Period || touche == Qt::Key_Comma);
    if (touche != Qt::Key_Delete && !point_pave)
        return true;
    if (Messagerie().Mode_Saisie_BV == Saisie_Creation) {
        // Not stored here: Champ_LostFocus compares the box with the record's key when the
        // operator leaves it.
        CodeSecret->clear();
    } else {
        // An existing mailbox's key can only go back to the default.
        CodeSecret->setEchoMode(QLineEdit::Normal);
        CodeSecret->setText(Code_Defaut);
        // Stored at once, because Champ_LostFocus writes the key only while a mailbox is being
        // created.
        Range_Texte(Code_Defaut, Largeur_Code_Acces_BV, Messagerie().Par_BV.Code_Acces);
    }
    return false;
}

bool FMV_BV::CodeSecret_KeyPress(const QString& texte, int touche)
{
    // Outside creation no typed character reaches the box; Delete, handled before this, is the
    // only change left.
    if (Messagerie().Mode_Saisie_BV != Saisie_Creation)
        return false;
    if (touche == Qt::Key_Backspace)
        return true;
    // Arrow keys carry no text and fail the size test, so the cursor cannot be moved from the
    // keyboard. Comparing with '0' and '9' also leaves out the digits of other scripts, which a
    // Unicode digit test would accept.
    return texte.size() == 1 && texte.at(0) >= u'0' && texte.at(0) <= u'9';
}

// ---- Pickers ---------------------------------------------------------------

Choix_Lien FMV_BV::Modifie_Ou_Supprime(const QLabel* lien)
{
    // A link not set is chosen at once.
    if (lien->text().isEmpty())
        return Choix_Lien::Changer;
    // Reached only when the label shows something. The label stands for the link here, so each
    // picker has to change the label and the record field together.
    const Choix_Lien choix = Demande_Choix_Lien();
    plat::formInstance<FModifSup>().Unload();
    return choix;
}

void FMV_BV::bouton_app_Click()
{
    Par_BV& b = Messagerie().Par_BV;
    const Choix_Lien reponse = Modifie_Ou_Supprime(Lib_app);
    if (reponse == Choix_Lien::Supprimer) {
        Lib_app->clear();
        libelle_Cel->clear();
        // -1 marks the absence of an application. The start cell is cleared with it, since it
        // belongs to the application just removed.
        b.Application = -1;
        return;
    }
    if (reponse != Choix_Lien::Changer)
        return;
    const auto choix = Choisit_Objet(FrmListe::Membre::Application);
    // Leaving the picker without a choice changes neither the labels nor the record.
    if (!choix)
        return;
    Lib_app->setText(choix->visible);
    // The start cell does not come with the picker's result: the application page is loaded, reads
    // the chosen application, and the cell it then displays is copied here.
    if (auto* page = dynamic_cast<Page_Application*>(Charge_Ecran(QStringLiteral("FAppli")))) {
        page->Lit_Par_Appli(choix->reference);
        libelle_Cel->setText(page->Cellule_Debut_Affichee());
    }
    // The field keeps the reference's low 16 bits.
    b.Application = static_cast<int16_t>(choix->reference);
    // Brings this page back in front of its siblings after the picker and the application page.
    raise();
}

void FMV_BV::bouton_dif_Click()
{
    Par_BV& b = Messagerie().Par_BV;
    const Choix_Lien reponse = Modifie_Ou_Supprime(Lib_dif);
    if (reponse == Choix_Lien::Supprimer) {
        Lib_dif->clear();
        // As for the application, -1 means that no distribution list is attached.
        b.Liste_Diffusion = -1;
        return;
    }
    if (reponse != Choix_Lien::Changer)
        return;
    const auto choix = Choisit_Objet(FrmListe::Membre::Diffusion);
    if (!choix)
        return;
    Lib_dif->setText(choix->visible);
    b.Liste_Diffusion = static_cast<int16_t>(choix->reference);
    raise();
}

void FMV_BV::bouton_msg_Click(int index)
{
    const auto i = static_cast<size_t>(index);
    // Buttons 0 and 1 edit slots 0 and 1 of the same array that the announcements page shows in
    // its first two rows. The index is not tested here, so it must be a position in bouton_msg.
    Annonce_BV& slot = Messagerie().Par_BV.Annonces[i];
    const Choix_Lien reponse = Modifie_Ou_Supprime(libel[i]);
    if (reponse == Choix_Lien::Supprimer) {
        libel[i]->clear();
        // Kind and reference are replaced in one assignment, so the slot never pairs the empty
        // kind with an old reference.
        slot = {Annonce_BV_Vide, -1};
        return;
    }
    if (reponse != Choix_Lien::Changer)
        return;
    const auto choix = Choisit_Objet(FrmListe::Membre::Son);
    if (!choix)
        return;
    if (choix->reference < 0 || choix->reference > Reference_16_Bits_Max) {
        // The slot cannot name it: it keeps the prompt it had.
        Affiche_Reference_Trop_Grande(choix->reference);
        return;
    }
    // Reference 42 with the label "Accueil" gives 000042, three blanks, then Accueil.
    libel[i]->setText(QStringLiteral("%1").arg(choix->reference, 6, 10, QLatin1Char('0')) +
                      Trois_Blancs + choix->visible);
    slot = {Annonce_BV_Message, static_cast<int16_t>(choix->reference)};
}

void FMV_BV::Boutons_Click(int index)
{
    // The fields need no gathering here: each one goes into the record when it is left or chosen.
    Clic_Bouton_Boite(index);
}

// ---- Events ----------------------------------------------------------------

bool FMV_BV::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == CodeSecret && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<const QKeyEvent*>(e);
        switch (k->key()) {
        // These keys leave the switch and take the ordinary route below, so that they can still
        // move the focus or act on the form instead of being dropped as non-digits.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            break;
        default:
            // Keys act through their handlers only: the box edits nothing
            // on its own.
            if (!CodeSecret_KeyDown(k->key(), k->modifiers()))
                return true;
            // The sense is inverted: the handler returns true to let a key through, while an event
            // filter returns true to swallow it. A digit typed during creation gives false here,
            // and the box then inserts it itself.
            return !CodeSecret_KeyPress(k->text(), k->key());
        }
    }
    auto* champ = qobject_cast<QWidget*>(objet);
    // The key box comes here as well for its focus events and the keys let out of the switch; a
    // true result stops the event before the box sees it.
    if (champ && Aiguille_Champ(*this, champ, e))
        return true;
    return plat::Form::eventFilter(objet, e);
}
