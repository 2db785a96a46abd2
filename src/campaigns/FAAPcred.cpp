/*
 * Asks what to do about a file the server does not have, using the Tag both for the question and
 * for the answer. The caller sets the Tag before showing the dialog; Prepare turns it into texts
 * and pictures, and Bouton_Click overwrites it with the reply and hides the window. The Tag must
 * therefore be set again before another showing.
 */
#include "campaigns/FAAPcred.h"

#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "session/Fenetres.h"
#include "session/Textes.h"

namespace {
// What each button answers.
const char* const kReponses[3] = {"CREER", "IMPOR", "ANNUL"};
} // namespace

FAAPcred::FAAPcred()
{
    setFixedSize(plat::twips(5520), plat::twips(2880));
    SSPanel1 = new QFrame(this);
    SSPanel1->setFrameShape(QFrame::Panel);
    SSPanel1->setFrameShadow(QFrame::Sunken);
    SSPanel1->setGeometry(plat::twipsRect(120, 120, 5280, 1920));

    Image1 = new QLabel(SSPanel1);
    Image1->setGeometry(plat::twipsRect(120, 120, 480, 480));
    Label1 = new QLabel(SSPanel1);
    Label1->setGeometry(plat::twipsRect(720, 120, 4440, 720));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image2 = new QLabel(SSPanel1);
    Image2->setGeometry(plat::twipsRect(720, 1080, 480, 480));
    Label2 = new QLabel(SSPanel1);
    Label2->setGeometry(plat::twipsRect(1320, 1140, 3840, 360));
    QFont gras = Label2->font();
    gras.setBold(true);
    Label2->setFont(gras);
    // Shows the name literally, even if it contains characters that look like markup.
    Label2->setTextFormat(Qt::PlainText);

    plat::createButtons(Bouton, this, this, &FAAPcred::Bouton_Click);
    plat::markCancel(Bouton[2]);
    // Lefts of 1320, 2700 and 4080 twips: each button is 1260 wide, which leaves gaps of 120.
    for (size_t i = 0; i < Bouton.size(); ++i)
        Bouton[i]->setGeometry(plat::twipsRect(1320 + 1380 * static_cast<int>(i), 2220, 1260, 420));
    // Enter gives up by default, so a stray key press neither creates nor imports anything.
    Bouton[2]->setDefault(true);
}

void FAAPcred::Form_Load()
{
    loadPrelude(Chore::Hourglass | Chore::Centre | Chore::Icon);
    Image1->setPixmap(Image_Ressource(QStringLiteral("info")));
    Bouton[0]->setText(Lit_Texte("BOUTON", "créer", "&Créer"));
    Bouton[1]->setText(Lit_Texte("BOUTON", "importer", "&Importer"));
    Bouton[2]->setText(Lit_Texte("BOUTON", "Annuler", "&Annuler"));
    // Ends the hourglass requested from loadPrelude above.
    plat::setHourglass(false);
}

void FAAPcred::showEvent(QShowEvent* e)
{
    // Prepared for each showing: not every window system activates a
    // dialog by itself.
    Prepare();
    plat::Form::showEvent(e);
}

void FAAPcred::Form_Activate()
{
    Prepare();
}

// Runs on showing and again on activation, so it must stay repeatable: it sets texts and pictures
// afresh and leaves the Tag alone.
void FAAPcred::Prepare()
{
    // Any Tag that does not start with "DESC" is presented as a call list.
    const bool descripteur = Tag.startsWith(QLatin1String("DESC"));
    if (descripteur)
        Label1->setText(Lit_Texte("VERECred", "lib01",
                                  "Le fichier descripteur de campagne mentionné ci-dessous est "
                                  "introuvable:"));
    else
        Label1->setText(Lit_Texte("VERECred", "lib02",
                                  "Le fichier liste de numéros d'appel mentionné ci-dessous est "
                                  "introuvable:"));
    image_ = descripteur ? QStringLiteral("g_camp") : QStringLiteral("g_liste");
    Image2->setPixmap(Image_Ressource(image_));
    // Skips the four-letter kind and takes up to 13 characters: "DESCVENTES" shows "VENTES".
    Label2->setText(Tag.mid(4, 13));
}

void FAAPcred::Bouton_Click(int index)
{
    // Keeps the index inside kReponses.
    if (index < 0 || index > 2)
        return;
    Tag = QString::fromLatin1(kReponses[index]);
    Hide();
}

void FAAPcred::Form_QueryUnload(bool& cancel)
{
    // The close box gives up, as Annuler does; the caller unloads.
    cancel = true;
    Bouton_Click(2);
}
