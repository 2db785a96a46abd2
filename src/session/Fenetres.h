#pragma once

// Shared window helpers: centring, field selection, the hand pointer of the
// menu buttons, window icons, the blue gradient of the menus and the menu
// window itself.

#include <cstdint>
#include <vector>

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

#include "platform/Form.h"

class QLabel;

class QEvent;
class QKeyEvent;
class QLineEdit;
class QPainter;
class QWidget;

// The artwork of the program's resources ("configuration", "ctrfran"...).
QPixmap Image_Ressource(const QString& nom);
QIcon Icone_Ressource(const QString& nom);

// Centring lives with the form base, which centres every form it loads.
using plat::Centre_Form;
using plat::Position_Centree;

// Selects the whole text of a field (its first 999 characters).
void Selectionne_Texte(QWidget* champ);

// Shows `texte` in the box unless the box already shows it: a box redoes
// its input mask and tells the accessibility layer at every setText, which
// a page refreshed field by field after each read pays for every box.
void Met_Texte(QLineEdit* champ, const QString& texte);

// A time field: "##:##" with "_" for a digit not typed.
QLineEdit* Cree_Champ_Heure(QWidget* parent);

// A stored time as a time field shows it: empty when its hour is 255 (the
// minute is not looked at), else hh:mm, a part that two digits cannot show
// (-1, 100) whole.
QString Texte_Heure_Lue(int heure, int minute);
// Shows a stored time in a time field, whole even where its mask has no
// places for it (platform/ChampMasque.h).
void Montre_Heure_Lue(QLineEdit* champ, int heure, int minute);

// The digits of a field's text, in order: a masked box's separators and
// the places left blank go.
QString Chiffres_De(const QString& texte);

// A number field of at most `chiffres` typed digits (the masked number boxes
// of the editors), whose record field holds numbers up to `maximum` (any of
// its digits when below 0): other characters are not taken, and a stored
// value is shown and kept as the box's rule says (platform/ChampNombre.h).
void Champ_Chiffres(QLineEdit* champ, int chiffres, int64_t maximum = -1);

// A key typed into a field, through a key filter of the editors
// (Filtre_Numero...): true when the filter refused it (it has beeped) and the
// event is to be dropped. Keys that type no character pass.
bool Touche_Refusee(const QKeyEvent* e, int16_t (*filtre)(int16_t&));

// What a focus or key event on an editor's field means to its handlers: the
// field was entered (whatever brought the focus to a field not being edited;
// after a click the text is selected once the cursor is placed), the operator
// left it, or pressed Enter. The focus leaving with the window or for a
// popup, and coming back to the field being edited, is neither entering nor
// leaving.
enum class Evenement_Champ
{
    Autre,
    Entree,
    Sortie,
    Touche_Entree
};
Evenement_Champ Evenement_De_Champ(QWidget* champ, const QEvent* e);

// Each field keeps its own text before editing: what its screen put in
// Texte_Avant_Saisie on entry, or a text the program put in the field since.
// Retient_Texte_Avant takes it after the entry's handler ran;
// Reprend_Texte_Avant gives it back to Texte_Avant_Saisie before the leaving
// handler runs, whatever a dialog opened over the field did to it.
void Retient_Texte_Avant(QWidget* champ);
void Reprend_Texte_Avant(QWidget* champ);

// Sends a field's event to its editor's handlers Champ_GotFocus,
// Champ_LostFocus and Champ_Entree; true when the event was Enter, which the
// handler has taken.
template <class Editeur, class Champ>
bool Aiguille_Champ(Editeur& editeur, Champ* champ, const QEvent* e)
{
    switch (Evenement_De_Champ(champ, e)) {
    case Evenement_Champ::Entree:
        editeur.Champ_GotFocus(champ);
        Retient_Texte_Avant(champ);
        return false;
    case Evenement_Champ::Sortie:
        Reprend_Texte_Avant(champ);
        editeur.Champ_LostFocus(champ);
        return false;
    case Evenement_Champ::Touche_Entree:
        editeur.Champ_Entree(champ);
        return true;
    case Evenement_Champ::Autre:
        return false;
    }
    return false;
}

// A field's leave handler refuses what was typed: the text before editing
// goes back in the field, and the press that took the focus from it does
// not act (platform/Form.h). A refusal that puts back no text, or another
// one, calls plat::refuseEntry itself.
void Refuse_Saisie(QLineEdit* champ, const QString& avant);

// Leaving a field whose text the server keeps in Windows-1252: a changed
// text holding a character it cannot store is refused by name, under
// `titre`, and the field gets back its text before editing.
void Quitte_Texte_Enregistrable(QLineEdit* champ, const QString& titre);

// Gives the field the focus once the current focus change is over (a
// handler running inside one cannot move the focus itself), and a button
// being pressed by the mouse is released (it would drop its click).
void Deplace_Focus(QWidget* champ);

// Loads the hand pointer; Curseur_Perso gives it to one control.
void Charge_Curseur();
void Curseur_Perso(QWidget* controle);
const QCursor& Curseur();

// Icon helpers: an icon file into a window (folder empty: the program's
// folder; size 0 small, 1 large), one window's icon to another, and the
// task bar's icon from a window. Failures go to the log only.
void CustomizationReadIcon(QWidget* forme, const QString& fichier, const QString& dossier,
                           int taille);
void CustomizationSetFrmIcon(QWidget* cible, QWidget* source);
void Icone_Appli(QWidget* forme);
QWidget* Fenetre_Maitre(QWidget* forme);

// The menus' background: bands 3 units high, every 2 units, black at the top
// to blue at the bottom.
struct Bande_Degrade
{
    int y;
    int bleu;
};
std::vector<Bande_Degrade> Bandes_Degrade(double hauteur);
// Paints the gradient over a window of `taille` pixels, laid out in twips.
void Peint_Degrade(QPainter& peintre, QSize taille);

// The path of `nom` in `dossier`, its case ignored (the pictures of the logo
// folder come from systems where "Config_F1.BMP" and "config_f1.bmp" are one
// file); empty when there is none.
QString Trouve_Fichier(const QString& dossier, const QString& nom);

// A picture file that exists and can be read, else a null pixmap.
QPixmap Charge_Image(const QString& dossier, const QString& nom);

// A menu window: at most the design's inner area (9030 x 5925 twips by
// default; the operator may make it smaller), a title bar with the system
// menu, minimise and close, and a background that is a picture of the logo
// folder or else the blue gradient.
class Fenetre_Menu : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Fenetre_Menu)

public:
    explicit Fenetre_Menu(int largeur_twips = 9030, int hauteur_twips = 5925);

    bool fond_image() const { return !fond_.isNull(); }

protected:
    // The background picture `fichier` of the logo folder (its case ignored);
    // a picture that is absent or cannot be read leaves the gradient.
    void Charge_Fond(const QString& fichier);
    // The menu's title: white, bold, half as large again, centred in its
    // place (twips).
    QLabel* Cree_Titre(int gauche, int haut, int largeur, int hauteur);
    // The logo's place, at the bottom right.
    QLabel* Cree_Logo();
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap fond_;
};
