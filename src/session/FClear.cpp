/*
 * Asks for confirmation, deletes one object on the server and plays a short animation before it
 * answers. Form_Load splits Texte_Suppression into kind, number and visible text, so that string
 * must be set before the form loads. The Yes button sends two requests through the shared session
 * block, and Timer1 takes over only when both are accepted. The answer is in Tag once the form has
 * hidden itself.
 */
#include "session/FClear.h"

#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "platform/VbConv.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "session/Erreurs.h"
#include "session/Fenetres.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {
constexpr int kHautLabel = 960;
constexpr int kHautPoubelle = 2280;
} // namespace

FClear::FClear()
{
    setFixedSize(plat::twips(5400), plat::twips(3300));
    Label1 = new QLabel(this);
    Label1->setGeometry(plat::twipsRect(960, 300, 4200, 360));
    QFont gras = Label1->font();
    gras.setBold(true);
    Label1->setFont(gras);
    Label2 = new QLabel(this);
    Label2->setGeometry(plat::twipsRect(960, kHautLabel, 4200, 360));
    for (int i = 0; i < 2; ++i) {
        Picture2[i] = new QLabel(this);
        Picture1[i] = new QLabel(this);
        Picture1[i]->setGeometry(plat::twipsRect(2400, kHautPoubelle, 480, 480));
    }
    Picture2[1]->setGeometry(plat::twipsRect(240, 240, 480, 480));
    Picture2[0]->setGeometry(plat::twipsRect(240, kHautLabel - 60, 480, 480));
    Picture1[1]->hide();
    plat::createButtons(Bouton, this, this, &FClear::Bouton_Click);
    plat::markCancel(Bouton[1]);
    for (int i = 0; i < 2; ++i)
        Bouton[i]->setGeometry(plat::twipsRect(3240 + 1020 * i, 2460, 960, 420));
    // No is the default button, so deleting takes a deliberate choice of Yes.
    Bouton[1]->setDefault(true);
    Timer1.setInterval(10);
    connect(&Timer1, &QTimer::timeout, this, &FClear::Timer1_Timer);
}

void FClear::Form_Load()
{
    loadPrelude(Chore::Hourglass | Chore::Centre);
    Picture2[1]->setPixmap(Image_Ressource(QStringLiteral("info")));
    Picture1[0]->setPixmap(Image_Ressource(QStringLiteral("pouboff")));
    Picture1[1]->setPixmap(Image_Ressource(QStringLiteral("poubon")));
    setWindowTitle(Lit_Texte("FClear", "Form", "Suppression"));
    Bouton[0]->setText(Lit_Texte("Commun", "Oui", "&Oui"));
    Bouton[1]->setText(Lit_Texte("Commun", "Non", "&Non"));
    Label1->setText(Lit_Texte("FClear", "BV", "Voulez-vous supprimer:"));

    const QString& texte = Session().Texte_Suppression;
    // The first character is the kind and the rest is what the user sees: "51234 Accueil" gives
    // kind 5, label "1234 Accueil" and number 1234.
    type_ = static_cast<int16_t>(plat::val(texte.left(1)));
    if (type_ == 0 || type_ == 2)
        Picture2[0]->setPixmap(Image_Ressource(QStringLiteral("appli")));
    else if (type_ == 5)
        Picture2[0]->setPixmap(Image_Ressource(QStringLiteral("bv")));
    Label2->setText(texte.mid(1));
    // The number runs from after the kind digit to the first blank.
    const QString reste = texte.mid(1);
    const qsizetype blanc = reste.indexOf(u' ');
    numero_ = static_cast<int32_t>(plat::val((blanc < 0 ? reste : reste.left(blanc)).left(6)));
    haut_label_ = kHautLabel;
    plat::setHourglass(false);
}

void FClear::Bouton_Click(int index)
{
    if (index == 1) {
        Hide();
        Tag = QStringLiteral("1");
        return;
    }
    // While the label falls the object is already gone, so a second Yes must not send the requests
    // again.
    if (Timer1.isActive())
        return;
    Bloc_Echange& bloc = Session().Bloc;
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Existe;
    bloc.Entete.Type_Objet = type_;
    bloc.Entete.Ident_Objet = numero_;
    // Without acceptance the dialog stays open and Tag is left alone, so the user can try again or
    // answer No.
    if (Requete(bloc) != Issue::Acceptee)
        return;
    // The deletion goes by the reference the server returned, not by the number shown. It is
    // copied out before the same header is cleared for the second request.
    const int32_t reference = bloc.Entete.Val_Retour;
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Supprime_Objet;
    bloc.Entete.Type_Objet = type_;
    bloc.Entete.Ident_Objet = reference;
    if (Requete(bloc) != Issue::Acceptee)
        return;
    Timer1.setInterval(10);
    Timer1.start();
}

void FClear::Timer1_Timer()
{
    // The first tick comes after 10 ms, the next ones after 100. The label's top goes 960, 1260,
    // 1560, 1860; as 1860 is past 2280 - 500 = 1780, the next tick swaps the bins, and the one
    // after that, 300 ms later, closes the form.
    Timer1.setInterval(100);
    if (Picture1[1]->isVisible()) {
        Timer1.stop();
        Hide();
        Tag = QStringLiteral("0");
    } else if (haut_label_ <= kHautPoubelle - 500) {
        haut_label_ += 300;
        Label2->move(Label2->x(), plat::twips(haut_label_));
    } else {
        Picture1[0]->hide();
        Picture1[1]->show();
        Label2->hide();
        Timer1.setInterval(300);
    }
}

void FClear::Form_QueryUnload(bool& cancel)
{
    // The close box is No, except while the label falls: the deletion is done.
    cancel = true;
    if (!Timer1.isActive())
        Bouton_Click(1);
}
