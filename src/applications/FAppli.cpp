/*
 * Keeps one application record and a page of fields in step. Lit_Par_Appli fills application_ and
 * the fields from the server. From then on eventFilter calls Champ_GotFocus, which keeps the entry
 * text in Session().Texte_Avant_Saisie, and Champ_LostFocus, which compares against it and stores
 * a change in application_. The two cell links are the exception: their boxes hold numbers, which
 * Ecrire_Application turns into references just before it sends the record. The page must be
 * loaded before a read, since Form_Load fills the trace list and ends by locking the page; lue_
 * then decides whether anything may be edited or written.
 */
#include "applications/FAppli.h"

#include <cstring>

#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "applications/Cellules.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Enregistrement.h"
#include "session/FCreate.h"
#include "session/Fenetres.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

const QString Etoiles_16 = QStringLiteral("****************");
const QString Etoiles_10 = QStringLiteral("**********");

// Upper bound of the connection time, whose caption asks for minutes: 540 minutes is nine hours.
constexpr int Temps_Cnx_Max = 540;

// The text a field shows of a fixed-width text of the record: an erased
// field and one of blanks show empty.
QString Texte_Champ(const char* champ, int largeur)
{
    return Sans_Blancs_Finaux(Texte_Affiche(champ, largeur));
}

// A number box's value: empty is no number.
int32_t Valeur(const QLineEdit* champ)
{
    // Where an empty box has a meaning of its own, the caller tests the text first, as
    // Reference_Cellule, Ecrire_Application and Champ_LostFocus do.
    return static_cast<int32_t>(plat::val(champ->text()));
}

// The number at the start of a label answer or a picker's line, as the box
// shows it: leading zeros and blanks go.
QString Numero_Lu(const QString& texte)
{
    return QString::number(static_cast<qint64>(plat::val(texte)));
}

QLabel* Libelle_Cellule(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(l->fontMetrics().averageCharWidth() * 32);
    l->setTextFormat(Qt::PlainText);
    return l;
}

// Stores a data text: its leading blanks go, and behind what is left of it
// the field holds 0xFF.
void Texte_Donnee(const QLineEdit* champ, char* octets)
{
    const QString texte = champ->text();
    qsizetype debut = 0;
    while (debut < texte.size() && texte.at(debut) == u' ')
        ++debut;
    // With "  AB" typed, debut is 2 and saisi is "AB". The conversion first fills the whole width,
    // blanks behind the text, and the memset then overwrites everything from offset 2 on with
    // 0xFF. Trailing blanks are not counted in the length, so a text of blanks only gives length 0
    // and an entirely erased field. The offset counts characters, so it relies on one byte per
    // converted character.
    const QString saisi = texte.mid(debut).left(Largeur_Donnee);
    conv_string_t7300(saisi.leftJustified(Largeur_Donnee, u' ', true), Largeur_Donnee, octets);
    const auto longueur = Sans_Blancs_Finaux(saisi).size();
    std::memset(octets + longueur, 0xFF, static_cast<size_t>(Largeur_Donnee - longueur));
}

} // namespace

// The widgets start as children of the page and move into the frames when a layout takes them, so
// their order of creation does not matter for the display. The tab order does not follow from it
// either and is set explicitly near the end.
FAppli::FAppli()
{
    for (QLabel*& l : Label1) {
        l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);
    }
    for (QLabel*& t : Titre) {
        t = new QLabel(this);
        QFont gras = t->font();
        gras.setBold(true);
        t->setFont(gras);
    }

    nu = new QLineEdit(this);
    Champ_Chiffres(nu, 3);
    lib = new QLineEdit(this);
    lib->setMaxLength(Largeur_Libelle_Appli);
    lib->setMinimumWidth(lib->fontMetrics().averageCharWidth() * (Largeur_Libelle_Appli + 4));
    for (size_t i = 0; i < Nu_Cel.size(); ++i) {
        Nu_Cel[i] = new QLineEdit(this);
        Champ_Chiffres(Nu_Cel[i], 5);
        bouton1[i] = new QPushButton(this);
        bouton1[i]->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
        bouton1[i]->setAutoDefault(false);
        libelle_Cel[i] = Libelle_Cellule(this);
    }
    plat::connectButtons(bouton1, this, &FAppli::bouton1_Click);
    Temp_Cnx = new QLineEdit(this);
    Champ_Chiffres(Temp_Cnx, 3);
    Tempo_Chiffre = new QLineEdit(this);
    Champ_Chiffres(Tempo_Chiffre, 2);
    // The class is shown as read: the record keeps it.
    Classe = new QLineEdit(this);
    Champ_Chiffres(Classe, 1);
    Classe->setReadOnly(true);
    Classe->setFocusPolicy(Qt::NoFocus);
    // On the window's ground: nothing can be typed into it.
    QPalette lecture = Classe->palette();
    lecture.setColor(QPalette::Base, lecture.color(QPalette::Window));
    Classe->setPalette(lecture);
    List_Trace = new QComboBox(this);
    for (size_t i = 0; i < Libelle_data.size(); ++i) {
        Libelle_data[i] = new QLineEdit(this);
        Valeur_data[i] = new QLineEdit(this);
        for (QLineEdit* e : {Libelle_data[i], Valeur_data[i]}) {
            e->setMaxLength(Largeur_Donnee);
            e->setMinimumWidth(e->fontMetrics().averageCharWidth() * (Largeur_Donnee + 4));
        }
    }
    plat::createButtons(Boutons, this, this, &FAppli::Boutons_Click);
    for (QPushButton* b : Boutons)
        b->setAutoDefault(false);

    // Parameters on the left, the data pairs on the right.
    auto* parametres = new QFrame(this);
    parametres->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* g = new QGridLayout(parametres);
    g->addWidget(Label1[9], 0, 0);
    auto* numero = new QHBoxLayout;
    numero->addWidget(nu);
    numero->addSpacing(12);
    numero->addWidget(Label1[8]);
    numero->addWidget(lib, 1);
    g->addLayout(numero, 0, 1, 1, 3);
    const std::array<int, 2> legende_cellule = {0, 4};
    for (size_t i = 0; i < Nu_Cel.size(); ++i) {
        // Each cell takes two grid rows, its caption and then its box, button and label: rows 1
        // and 2 for the start cell, 3 and 4 for the end cell. The connection time therefore starts
        // at row 5.
        const int rangee = 1 + 2 * static_cast<int>(i);
        g->addWidget(Label1[legende_cellule[i]], rangee, 0, 1, 4);
        auto* cellule = new QHBoxLayout;
        cellule->addWidget(Nu_Cel[i]);
        cellule->addWidget(bouton1[i]);
        cellule->addWidget(libelle_Cel[i], 1);
        g->addLayout(cellule, rangee + 1, 0, 1, 4);
    }
    g->addWidget(Label1[3], 5, 0, 1, 3);
    g->addWidget(Temp_Cnx, 5, 3, Qt::AlignLeft);
    g->addWidget(Label1[5], 6, 0, 1, 3);
    g->addWidget(Tempo_Chiffre, 6, 3, Qt::AlignLeft);
    g->addWidget(Label1[6], 7, 0, 1, 3);
    g->addWidget(Classe, 7, 3, Qt::AlignLeft);
    g->addWidget(Label1[7], 8, 0, 1, 2);
    g->addWidget(List_Trace, 8, 2, 1, 2);
    g->setRowStretch(9, 1);
    g->setColumnStretch(1, 1);

    auto* donnees = new QFrame(this);
    donnees->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto* d = new QGridLayout(donnees);
    d->setVerticalSpacing(2);
    d->addWidget(Label1[1], 0, 1);
    d->addWidget(Label1[2], 0, 2);
    for (int i = 0; i < Nb_Donnees_Application; ++i) {
        // Row i + 1 is numbered by caption 25 - i.
        QLabel* rang = Label1[static_cast<size_t>(25 - i)];
        rang->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        d->addWidget(rang, 1 + i, 0);
        d->addWidget(Libelle_data[i], 1 + i, 1);
        d->addWidget(Valeur_data[i], 1 + i, 2);
    }

    auto* gauche = new QVBoxLayout;
    gauche->addWidget(Titre[0]);
    gauche->addWidget(parametres, 1);
    auto* droite = new QVBoxLayout;
    droite->addWidget(Titre[1]);
    droite->addWidget(donnees);
    // The fields all sit under SSPanel1 and the buttons under Picture2. Enabling or hiding one of
    // these two parents acts on the whole group, which is how Montre_Lue and Lecture_Seule lock
    // the page without going through the fields.
    SSPanel1 = new QWidget(this);
    auto* corps = new QHBoxLayout(SSPanel1);
    corps->setContentsMargins(0, 0, 0, 0);
    corps->addLayout(gauche, 1);
    corps->addLayout(droite);
    Picture2 = new QWidget(this);
    auto* boutons = new QHBoxLayout(Picture2);
    boutons->setContentsMargins(0, 0, 0, 0);
    boutons->addStretch(1);
    for (QPushButton* b : Boutons)
        boutons->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addWidget(SSPanel1);
    page->addWidget(Picture2);

    // The tab order follows the page: parameters, then the pairs row by row.
    QWidget* precedent = nu;
    // Each call chains a widget behind the last one given and remembers it for the next call, so
    // the order of the calls below is the tab order. The class box is left out because it takes no
    // focus.
    const auto suivant = [&precedent](QWidget* w) {
        setTabOrder(precedent, w);
        precedent = w;
    };
    suivant(lib);
    for (size_t i = 0; i < Nu_Cel.size(); ++i) {
        suivant(Nu_Cel[i]);
        suivant(bouton1[i]);
    }
    suivant(Temp_Cnx);
    suivant(Tempo_Chiffre);
    suivant(List_Trace);
    for (size_t i = 0; i < Libelle_data.size(); ++i) {
        suivant(Libelle_data[i]);
        suivant(Valeur_data[i]);
    }
    for (QPushButton* b : Boutons)
        suivant(b);

    // These fields, with the cell numbers and the data pairs below, report their focus changes to
    // eventFilter. A field without the filter would be shown but its changes would not reach the
    // record; the class box has none because it is read-only.
    for (QWidget* champ :
         {static_cast<QWidget*>(nu), static_cast<QWidget*>(lib), static_cast<QWidget*>(Temp_Cnx),
          static_cast<QWidget*>(Tempo_Chiffre), static_cast<QWidget*>(List_Trace)})
        champ->installEventFilter(this);
    for (size_t i = 0; i < Nu_Cel.size(); ++i)
        Nu_Cel[i]->installEventFilter(this);
    for (size_t i = 0; i < Libelle_data.size(); ++i) {
        Libelle_data[i]->installEventFilter(this);
        Valeur_data[i]->installEventFilter(this);
    }
}

void FAppli::Form_Load()
{
    // A page of the object window: the window places it.
    loadPrelude(Chore::Hourglass);
    // Tells the rest of the session that this page is loaded; Form_Unload puts the flag back to 0,
    // so the two must stay paired.
    Messagerie().Onglet_Charge[Onglet_Appli] = 1;
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    // The list needs its entries before a record is shown: Lit_Par_Appli selects one of the items
    // 0 to 2 by index.
    Remplit_Sortie(List_Trace);
    // The OK caption is the same in every language.
    Boutons[0]->setText(QStringLiteral("&OK"));
    Boutons[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    // Cancel has the A: Apply takes the P.
    Boutons[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    Titre[0]->setText(Lit_Texte("FAppli", "Titre(0)", "Paramètres liés à l'application"));
    Titre[1]->setText(Lit_Texte("FAppli", "Titre(1)", "Données associées à l'application"));
    Label1[0]->setText(Lit_Texte("FAppli", "Label1(0)", "Cellule de début :"));
    Label1[1]->setText(Lit_Texte("FAppli", "Label1(1)", "Libellé"));
    Label1[2]->setText(Lit_Texte("FAppli", "Label1(2)", "Valeur"));
    Label1[3]->setText(
        Lit_Texte("FAppli", "Label1(3)", "Temps maximum de connexion, en minutes :"));
    Label1[4]->setText(Lit_Texte("FAppli", "Label1(4)", "Cellule de fin :"));
    Label1[5]->setText(
        Lit_Texte("FAppli", "Label1(5)", "Temporisation inter chiffres, en secondes :"));
    Label1[6]->setText(Lit_Texte("FAppli", "Label1(6)", "Classe d'application :"));
    Label1[7]->setText(Lit_Texte("FAppli", "Label1(7)", "Trace :"));
    Label1[8]->setText(Lit_Texte("FAppli", "Label1(1)", "Libellé"));
    Label1[9]->setText(Lit_Texte("FrmParent_BV", "Numero", "Numéro"));
    for (int i = 0; i < Nb_Donnees_Application; ++i)
        Label1[static_cast<size_t>(25 - i)]->setText(QStringLiteral("%1").arg(i + 1, 2));
    setWindowTitle(Lit_Texte("FMenuGeneral", "Label1(0)", "Applications"));
    Modifie = 0;
    // The page starts locked, with OK and Apply disabled, and stays so until Lit_Par_Appli
    // succeeds.
    Montre_Lue(false);
    plat::setHourglass(false);
}

void FAppli::Form_Unload()
{
    Messagerie().Onglet_Charge[Onglet_Appli] = 0;
    plat::formInstance<FrmListCell>().Unload();
}

void FAppli::Montre_Lue(bool lue)
{
    lue_ = lue;
    // Before a read, or after a refused one, the page shows no application:
    // nothing on it can be edited or written.
    SSPanel1->setEnabled(lue_ && !lecture_seule_);
    // The buttons depend on lue alone, not on lecture_seule_: for a read-only application
    // Lecture_Seule hides their whole row, so their enabled state does not matter there.
    Boutons[0]->setEnabled(lue);
    Boutons[2]->setEnabled(lue);
}

// ---- The record on the page ------------------------------------------------

bool FAppli::Lit_Par_Appli(int32_t reference)
{
    // The record is fetched first and the fields are filled only when the server accepted. A
    // refusal puts stars in the label and locks the page through Montre_Lue, so the values still
    // standing in the other boxes cannot be written. The page is unlocked at the very end, once
    // both cell links have been looked up as well.
    plat::setHourglass(true);
    const Issue issue = Lit_Enregistrement(Req_Lect_Objet, application_, Rd_Par_Application,
                                           Refus::Affiche, [reference](Bloc_Entete& e) {
                                               e.Type_Objet = Type_Application;
                                               e.Ident_Objet = reference;
                                           });
    if (issue != Issue::Acceptee) {
        if (issue == Issue::Refusee) {
            lib->setText(Etoiles_16);
            // What the page shows is no application's: nothing to write.
            Montre_Lue(false);
        }
        plat::setHourglass(false);
        return false;
    }
    const Par_Application& a = application_;
    nu->setText(QString::number(a.Numero_Appli));
    lib->setText(Texte_Champ(a.Libelle_Appli, Largeur_Libelle_Appli));
    Temp_Cnx->setText(QString::number(a.Temps_Cnx));
    Tempo_Chiffre->setText(QString::number(a.Delai_Chiffre));
    Classe->setText(QString::number(a.Classe_Appli));
    // A trace mode the list does not have shows as none.
    List_Trace->setCurrentIndex(a.Trace_Appli >= 0 && a.Trace_Appli <= 2 ? a.Trace_Appli : 0);
    for (int i = 0; i < Nb_Donnees_Application; ++i) {
        Libelle_data[i]->setText(Texte_Champ(a.Donnees[i].Libelle, Largeur_Donnee));
        Valeur_data[i]->setText(Texte_Champ(a.Donnees[i].Valeur, Largeur_Donnee));
    }
    const std::array<uint16_t, 2> cellules = {a.Cellule_Debut, a.Cellule_Fin};
    for (size_t i = 0; i < cellules.size(); ++i) {
        // Both are emptied before the link is examined, so that a record without this cell does
        // not keep showing the cell of the application read before.
        Nu_Cel[i]->clear();
        libelle_Cel[i]->clear();
        // The empty link has to be caught before the sign extension: 65535 would go out as -1,
        // which elsewhere on this page means that no such object exists. A real reference such as
        // 40000 goes out as 40000 - 65536 = -25536.
        if (cellules[i] == Lien_16_Bits_Vide)
            continue;
        // The 16-bit reference goes out sign-extended.
        const Libelle_Lie lie = Cherche_Libelle(Type_Cellule, static_cast<int16_t>(cellules[i]));
        // With the link gone the program ends, so the page is left half filled and is not
        // unlocked.
        if (lie.issue == Libelle_Lie::Issue::Lien_Perdu)
            return false;
        if (lie.issue == Libelle_Lie::Issue::Trouvee) {
            Nu_Cel[i]->setText(Numero_Lu(lie.numero));
            libelle_Cel[i]->setText(Sans_Blancs_Finaux(lie.libelle));
        } else {
            // The link exists but its cell could not be read: stars take the place of the label
            // and the number box stays empty.
            libelle_Cel[i]->setText(Etoiles_10);
        }
    }
    // The changes made to the page before this read are gone with it.
    Modifie = 0;
    Montre_Lue(true);
    plat::setHourglass(false);
    return true;
}

QString FAppli::Numero_Affiche() const
{
    return nu->text();
}

QString FAppli::Libelle_Affiche() const
{
    return lib->text();
}

QString FAppli::Cellule_Debut_Affichee() const
{
    return Nu_Cel[0]->text() + QStringLiteral("   ") + libelle_Cel[0]->text();
}

void FAppli::Lecture_Seule(bool lecture_seule)
{
    // The flag is kept because the record may be read before or after this call. Montre_Lue
    // applies the same test, so whichever of the two runs last, the fields are enabled only for an
    // application that was read and is not read-only.
    lecture_seule_ = lecture_seule;
    SSPanel1->setEnabled(lue_ && !lecture_seule);
    Picture2->setVisible(!lecture_seule);
}

// ---- Fields ----------------------------------------------------------------

void FAppli::Champ_GotFocus(QWidget* champ)
{
    // The list is compared by index, not by text, so its entry state goes into trace_avant_. The
    // session text is set too, so that it does not keep the text of the field left before.
    if (champ == List_Trace) {
        trace_avant_ = List_Trace->currentIndex();
        Session().Texte_Avant_Saisie = QString::number(trace_avant_);
        return;
    }
    if (auto* ligne = qobject_cast<QLineEdit*>(champ))
        Session().Texte_Avant_Saisie = ligne->text();
}

void FAppli::Champ_LostFocus(QWidget* champ)
{
    // Handling one field can open a dialog or move the focus, and each such move sends further
    // focus events through eventFilter. Without this guard the nested call would check a field
    // halfway through its own check, against an entry text that may already belong to another
    // field.
    if (en_traitement_)
        return;
    en_traitement_ = true;
    // Taken as a copy up front, because a focus change during the handling makes Champ_GotFocus
    // overwrite the session's text.
    const QString avant = Session().Texte_Avant_Saisie;
    Par_Application& a = application_;
    if (champ == List_Trace) {
        if (List_Trace->currentIndex() != trace_avant_) {
            a.Trace_Appli = static_cast<int16_t>(List_Trace->currentIndex());
            Modifie = 1;
        }
    } else if (champ == nu) {
        // An application has to keep a number, so an emptied box gets its entry text back and the
        // record is not touched.
        if (nu->text().isEmpty()) {
            nu->setText(avant);
        } else if (nu->text() != avant) {
            a.Numero_Appli = static_cast<int16_t>(Valeur(nu));
            Modifie = 1;
        }
    } else if (champ == lib) {
        if (lib->text() != avant) {
            QString texte = lib->text();
            while (texte.startsWith(u' '))
                texte.remove(0, 1);
            conv_string_t7300(texte.leftJustified(Largeur_Libelle_Appli, u' ', true),
                              Largeur_Libelle_Appli, a.Libelle_Appli);
        }
    } else if (champ == Temp_Cnx || champ == Tempo_Chiffre) {
        auto* boite = static_cast<QLineEdit*>(champ);
        if (boite->text().isEmpty()) {
            boite->setText(avant);
        } else if (champ == Temp_Cnx) {
            // The limit is applied to the box first and the record is then filled from the box, so
            // both hold the same value: 600 typed becomes 540 on the page and in Temps_Cnx.
            if (Valeur(Temp_Cnx) > Temps_Cnx_Max)
                Temp_Cnx->setText(QString::number(Temps_Cnx_Max));
            Modifie = 1;
            a.Temps_Cnx = static_cast<int16_t>(Valeur(Temp_Cnx));
        } else {
            Modifie = 1;
            a.Delai_Chiffre = static_cast<int16_t>(Valeur(Tempo_Chiffre));
        }
    } else {
        // A cell box changes only the page here. Its number is checked by Nu_Cel_Ok so that the
        // label matches it, but application_ keeps the old reference until Ecrire_Application
        // resolves the box. An emptied box is valid and means no cell, so only its label has to
        // go.
        for (size_t i = 0; i < Nu_Cel.size(); ++i) {
            if (champ != Nu_Cel[i] || Nu_Cel[i]->text() == avant)
                continue;
            if (Nu_Cel[i]->text().isEmpty()) {
                libelle_Cel[i]->clear();
            } else {
                Nu_Cel_Ok(static_cast<int>(i));
                Modifie = 1;
            }
        }
        for (int i = 0; i < Nb_Donnees_Application; ++i) {
            if (champ == Libelle_data[i] && Libelle_data[i]->text() != avant) {
                Modifie = 1;
                Texte_Donnee(Libelle_data[i], a.Donnees[i].Libelle);
            } else if (champ == Valeur_data[i] && Valeur_data[i]->text() != avant) {
                Modifie = 1;
                Texte_Donnee(Valeur_data[i], a.Donnees[i].Valeur);
            }
        }
    }
    en_traitement_ = false;
}

void FAppli::Nu_Cel_Entree(int index)
{
    QLineEdit* champ = Nu_Cel[static_cast<size_t>(index)];
    // Enter on an unchanged number does nothing, which avoids a needless server lookup and leaves
    // the focus where it is.
    if (champ->text() == Session().Texte_Avant_Saisie)
        return;
    if (champ->text().isEmpty()) {
        libelle_Cel[static_cast<size_t>(index)]->clear();
        return;
    }
    // Leaving the box runs its check, which brings the focus back.
    Boutons[0]->setFocus(Qt::OtherFocusReason);
    // If the box still has the focus after the call above, the check is run directly, so that
    // Enter does not pass over a changed number.
    if (champ->hasFocus())
        Champ_LostFocus(champ);
}

void FAppli::Nu_Cel_Ok(int index)
{
    const auto i = static_cast<size_t>(index);
    Etat_Session& s = Session();
    const QString avant = s.Texte_Avant_Saisie;
    // Three outcomes end with the focus back in the box: an existing cell, or one just created,
    // shows its number and label; a declined creation restores the entry text; and a failed label
    // lookup restores it too. The label is replaced only in the first case, so it keeps belonging
    // to the restored number. Only a lost link returns without moving the focus.
    int32_t numero = Valeur(Nu_Cel[i]);
    int16_t type = Type_Cellule;
    int32_t reference = Existe_Objet(numero, type);
    if (reference == -1) {
        // Propose_Creation hands the new cell's reference back in s.Ref_Objet, which the session
        // also uses for its current object. The type and reference are therefore saved before the
        // call, the result is picked up after it, and only then are both put back. Restoring
        // before reading the result would lose the new reference.
        const int16_t type_courant = s.Type_Objet_Courant;
        const int32_t ref_courante = s.Ref_Objet;
        const bool cree = Propose_Creation(Type_Cellule, numero);
        reference = s.Ref_Objet;
        s.Type_Objet_Courant = type_courant;
        s.Ref_Objet = ref_courante;
        if (!cree) {
            Nu_Cel[i]->setText(avant);
            Deplace_Focus(Nu_Cel[i]);
            return;
        }
        // A cell list filled before the creation is not kept, so the next choice does not work
        // from it.
        plat::formInstance<FrmListCell>().Unload();
    }
    const Libelle_Lie lie = Cherche_Libelle(Type_Cellule, reference);
    if (lie.issue == Libelle_Lie::Issue::Lien_Perdu)
        return;
    if (lie.issue == Libelle_Lie::Issue::Trouvee) {
        Nu_Cel[i]->setText(Numero_Lu(lie.numero));
        libelle_Cel[i]->setText(Sans_Blancs_Finaux(lie.libelle));
    } else {
        Nu_Cel[i]->setText(avant);
    }
    Deplace_Focus(Nu_Cel[i]);
}

// ---- Buttons ---------------------------------------------------------------

void FAppli::bouton1_Click(int index)
{
    const auto choix = Choisit_Objet(FrmListe::Membre::Cellule);
    if (!choix)
        return;
    // The visible line of the list carries the number in its first six characters and the label in
    // its last thirty. Cutting at six keeps digits at the start of a label out of the number. Only
    // the page changes: the chosen reference is not kept, because the write looks the number up
    // again.
    const auto i = static_cast<size_t>(index);
    Nu_Cel[i]->setText(Numero_Lu(choix->visible.left(6)));
    libelle_Cel[i]->setText(Sans_Blancs_Finaux(choix->visible.right(30)));
}

int32_t FAppli::Reference_Cellule(int index)
{
    const QLineEdit* champ = Nu_Cel[static_cast<size_t>(index)];
    // An empty box is a valid answer and must stay distinct from -1, on which Ecrire_Application
    // gives up: it is written as the empty link.
    if (champ->text().isEmpty())
        return Lien_16_Bits_Vide;
    int32_t numero = Valeur(champ);
    int16_t type = Type_Cellule;
    return Existe_Objet(numero, type);
}

bool FAppli::Ecrire_Application()
{
    if (!lue_)
        return false;
    plat::setHourglass(true);
    // Both cells and the application itself are resolved before application_ is touched. If one of
    // them is unknown to the server, the message is shown and the record in memory is still as it
    // was, so the operator can correct the number and try again.
    std::array<int32_t, 2> cellules{};
    for (size_t i = 0; i < cellules.size(); ++i) {
        cellules[i] = Reference_Cellule(static_cast<int>(i));
        if (cellules[i] == -1) {
            plat::setHourglass(false);
            Affiche_Introuvable();
            return false;
        }
    }
    // The record is stored under the number chosen in the object window when there is such a
    // field, and otherwise under the number on this page. An empty number counts as not found
    // without asking the server.
    const QLineEdit* choix = Messagerie().Choix_NBV ? Messagerie().Choix_NBV.data() : nu;
    int32_t numero = Valeur(choix);
    int16_t type = Type_Application;
    const int32_t reference = choix->text().isEmpty() ? -1 : Existe_Objet(numero, type);
    if (reference == -1) {
        plat::setHourglass(false);
        Affiche_Introuvable();
        return false;
    }
    // A reference above 32767 travels as its 16-bit pattern.
    application_.Cellule_Debut = static_cast<uint16_t>(cellules[0]);
    // The cast keeps the low 16 bits, so 40000 and its sign-extended form -25536 both give 40000.
    // An empty box arrives as 65535 and stays 65535, the value Lit_Par_Appli recognises as no
    // cell.
    application_.Cellule_Fin = static_cast<uint16_t>(cellules[1]);
    // The date is part of the record and is replaced only after a counted change; otherwise the
    // one read from the server goes back as it came.
    if (Modifie == 1) {
        const QDate aujourdhui = QDate::currentDate();
        application_.Jour = static_cast<int16_t>(aujourdhui.day());
        application_.Mois = static_cast<int16_t>(aujourdhui.month());
        application_.Annee = static_cast<int16_t>(aujourdhui.year());
    }
    const Issue issue = Ecrit_Enregistrement(Req_Ecrit, application_, Wr_Par_Application,
                                             Refus::Affiche, [reference](Bloc_Entete& e) {
                                                 e.Type_Objet = Type_Application;
                                                 e.Ident_Objet = reference;
                                             });
    if (issue != Issue::Lien_Perdu)
        plat::setHourglass(false);
    // A refusal and a lost link both return false, so the caller does not treat the changes as
    // saved.
    return issue == Issue::Acceptee;
}

void FAppli::Boutons_Click(int index)
{
    const auto bouton = Bouton_Fiche_De(index);
    if (!bouton)
        return;
    // OK and Cancel close the object window, this page with it. Only an
    // application that was read is written.
    auto* fenetre = qobject_cast<plat::Form*>(window());
    Clic_Bouton_Fiche(fenetre ? *fenetre : *this, *bouton, lue_, [this] {
        if (!Ecrire_Application())
            return false;
        // Reset only after an accepted write. After a refused one the changes are still pending,
        // and the next attempt must stamp the date again.
        Modifie = 0;
        return true;
    });
}

// ---- Events ----------------------------------------------------------------

bool FAppli::eventFilter(QObject* objet, QEvent* e)
{
    auto* champ = qobject_cast<QWidget*>(objet);
    if (!champ)
        return plat::Form::eventFilter(objet, e);
    // Focus events are handled here and then go on to the base filter, because the widget needs
    // them as well. Enter is swallowed only in the two cell boxes, where Nu_Cel_Entree has dealt
    // with it; in the other fields it takes its normal course.
    switch (Evenement_De_Champ(champ, e)) {
    case Evenement_Champ::Entree:
        Champ_GotFocus(champ);
        break;
    case Evenement_Champ::Sortie:
        Champ_LostFocus(champ);
        break;
    case Evenement_Champ::Touche_Entree:
        for (size_t i = 0; i < Nu_Cel.size(); ++i) {
            if (champ == Nu_Cel[i]) {
                Nu_Cel_Entree(static_cast<int>(i));
                return true;
            }
        }
        break;
    case Evenement_Champ::Autre:
        break;
    }
    return plat::Form::eventFilter(objet, e);
}
