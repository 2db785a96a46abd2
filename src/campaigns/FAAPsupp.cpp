#include "campaigns/FAAPsupp.h"

#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Enregistrement.h"
#include "session/Fenetres.h"
#include "session/Textes.h"

namespace {
// Where the name starts and where the bin stands (tops, in twips).
constexpr int kHautLabel = 960;
constexpr int kHautPoubelle = 2280;
// The fall: a step every 100 ms, and the open bin stays 300 ms.
constexpr int kPasChute = 300;
constexpr int kTick = 100;
constexpr int kTickOuverte = 300;
} // namespace

FAAPsupp::FAAPsupp()
{
    setFixedSize(plat::twips(5400), plat::twips(3300));
    Cadre1 = new QFrame(this);
    Cadre1->setFrameShape(QFrame::Box);
    Cadre1->setFrameShadow(QFrame::Sunken);
    Cadre1->setGeometry(plat::twipsRect(120, 120, 5160, 2160));
    Cadre1->setAttribute(Qt::WA_TransparentForMouseEvents);

    Label1 = new QLabel(this);
    Label1->setGeometry(plat::twipsRect(960, 300, 4200, 360));
    QFont gras = Label1->font();
    gras.setBold(true);
    Label1->setFont(gras);
    Label2 = new QLabel(this);
    haut_label_ = kHautLabel;
    Label2->setGeometry(plat::twipsRect(960, haut_label_, 4200, 360));
    Label2->setTextFormat(Qt::PlainText);

    for (QLabel*& p : Picture2)
        p = new QLabel(this);
    Picture2[0]->setGeometry(plat::twipsRect(240, 240, 480, 480));
    for (size_t i = 1; i < Picture2.size(); ++i) {
        Picture2[i]->setGeometry(plat::twipsRect(240, kHautLabel - 60, 480, 480));
        Picture2[i]->hide();
    }
    for (QLabel*& p : Picture1) {
        p = new QLabel(this);
        p->setGeometry(plat::twipsRect(2400, kHautPoubelle, 480, 480));
    }
    Picture1[1]->hide();

    plat::createButtons(Bouton, this, this, &FAAPsupp::Bouton_Click);
    plat::markCancel(Bouton[1]);
    for (size_t i = 0; i < Bouton.size(); ++i)
        Bouton[i]->setGeometry(plat::twipsRect(3240 + 1020 * static_cast<int>(i), 2460, 960, 420));
    Bouton[1]->setDefault(true);
    Timer1.setInterval(kTick);
    connect(&Timer1, &QTimer::timeout, this, &FAAPsupp::Timer1_Timer);
}

void FAAPsupp::Form_Load()
{
    loadPrelude(Chore::Hourglass | Chore::Centre | Chore::Icon);
    Picture2[0]->setPixmap(Image_Ressource(QStringLiteral("info")));
    Picture2[1]->setPixmap(Image_Ressource(QStringLiteral("g_camp")));
    Picture2[2]->setPixmap(Image_Ressource(QStringLiteral("g_liste")));
    Picture1[0]->setPixmap(Image_Ressource(QStringLiteral("pouboff")));
    Picture1[1]->setPixmap(Image_Ressource(QStringLiteral("poubon")));
    setWindowTitle(Lit_Texte("FAAPsupp", "Form", "Suppression"));
    Bouton[0]->setText(Lit_Texte("Commun", "Oui", "&Oui"));
    Bouton[1]->setText(Lit_Texte("Commun", "Non", "&Non"));
    plat::setHourglass(false);
}

void FAAPsupp::showEvent(QShowEvent* e)
{
    // Not every window system activates a dialog by itself.
    Premiere_Activation();
    plat::Form::showEvent(e);
}

void FAAPsupp::Form_Activate()
{
    Premiere_Activation();
}

void FAAPsupp::Premiere_Activation()
{
    if (active_)
        return;
    active_ = true;
    if (Tag.startsWith(QLatin1String("DESC"))) {
        type_ = 0;
        Picture2[1]->show();
    } else if (Tag.startsWith(QLatin1String("LIST"))) {
        type_ = 1;
        Picture2[2]->show();
    }
    // The name as the caller typed it: the blanks that pad it to its 13
    // characters are not part of it.
    nom_ = Tag.mid(4, 13);
    while (nom_.endsWith(u' '))
        nom_.chop(1);
    Label2->setText(nom_);
    Label1->setText(Lit_Texte("FAAPsupp", "lib01", "Voulez-vous détruire :"));
}

void FAAPsupp::Bouton_Click(int index)
{
    // While the name falls the deletion is done: no second answer.
    if (Timer1.isActive())
        return;
    if (index == 1) {
        Tag = QStringLiteral("1");
        Hide();
        return;
    }
    if (index != 0)
        return;
    const Issue issue = Requete_Code(Req_Supprime, 0, Refus::Affiche, [this](Bloc_Entete& e) {
        e.Type_Objet = type_;
        conv_string_t7300(nom_, static_cast<int>(sizeof e.Nom_Requete), e.Nom_Requete);
    });
    if (issue == Issue::Lien_Perdu)
        return;
    if (issue == Issue::Refusee) {
        // The refusal has been shown; the object is still there, and the
        // caller keeps its screen.
        Tag = QStringLiteral("1");
        Hide();
        return;
    }
    Timer1.setInterval(kTick);
    Timer1.start();
}

void FAAPsupp::Timer1_Timer()
{
    Timer1.setInterval(kTick);
    if (!Picture1[1]->isHidden()) {
        Timer1.stop();
        Tag = QStringLiteral("0");
        Hide();
    } else if (haut_label_ <= kHautPoubelle - 500) {
        haut_label_ += kPasChute;
        Label2->move(Label2->x(), plat::twips(haut_label_));
    } else {
        Picture1[0]->hide();
        Picture1[1]->show();
        Label2->hide();
        Timer1.setInterval(kTickOuverte);
    }
}

void FAAPsupp::Form_QueryUnload(bool& cancel)
{
    // The close box is "Non", except while the name falls: the deletion is
    // done and the answer follows.
    cancel = true;
    if (!Timer1.isActive())
        Bouton_Click(1);
}
