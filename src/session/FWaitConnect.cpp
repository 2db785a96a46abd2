/*
 * Waits for the server to come back and logs in again with the saved access code. Timer1 moves two
 * pictures across the form in turn while Timer2 calls Ouvre_Session at five-second intervals.
 * Etat_Attente is 6 while waiting and 7 after a successful login; Form_Unload uses it to tell a
 * finished wait, after which the program goes on, from an abandoned one, which ends it.
 */
#include "session/FWaitConnect.h"

#include <QPointer>

#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "session/Fenetres.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"

FWaitConnect::FWaitConnect()
{
    setFixedSize(plat::twips(6600), plat::twips(2280));
    setWindowTitle(QStringLiteral("Initialisation"));
    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(this);
        Label1[i]->setAlignment(Qt::AlignCenter);
        Label1[i]->setGeometry(plat::twipsRect(120, 180 + 420 * i, 6360, 360));
        Picture1[i] = new QLabel(this);
        Picture1[i]->setFixedSize(plat::twips(480), plat::twips(480));
        Picture1[i]->setScaledContents(true);
    }
    QFont f = Label1[1]->font();
    f.setBold(true);
    Label1[1]->setFont(f);
    Line1 = new QFrame(this);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    Line1->setGeometry(plat::twipsRect(0, 1620, 6600, 30));

    Timer1.setInterval(500);
    Timer2.setInterval(5000);
    connect(&Timer1, &QTimer::timeout, this, &FWaitConnect::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &FWaitConnect::Timer2_Timer);
}

void FWaitConnect::Place(int index, int gauche_twips)
{
    gauche_[index] = gauche_twips;
    Picture1[index]->move(plat::twips(gauche_twips), plat::twips(1140));
}

void FWaitConnect::Form_Load()
{
    loadPrelude();
    Label1[0]->setText(Lit_Texte("Mess", "M1", "Mise à jour de votre serveur"));
    Label1[1]->setText(Lit_Texte("Mess", "M2", "VEUILLEZ PATIENTER..."));
    Picture1[0]->setPixmap(Image_Ressource(QStringLiteral("marche0")));
    Picture1[1]->setPixmap(Image_Ressource(QStringLiteral("marche1")));

    Etat_Attente = 6;
    // The server's going away is expected: no notice is reported.
    Session().Reconnexion_En_Cours = true;
    etape_ = 0;
    Place(0, -300);
    Place(1, -600);
    Timer1.start();
    Timer2.start();
    plat::setHourglass(false);
}

void FWaitConnect::Timer1_Timer()
{
    if (etape_ < 21) {
        // Even steps move picture 1 and odd ones picture 0, by 600 twips each. Starting from -600
        // and -300, the positions shown are 0, 300, 600 and so on up to 6000 at step 20; the next
        // tick starts over.
        const int montre = (etape_ % 2 == 1) ? 0 : 1;
        Picture1[1 - montre]->hide();
        Place(montre, gauche_[montre] + 600);
        Picture1[montre]->show();
        ++etape_;
    } else {
        etape_ = 0;
        Place(0, -300);
        Place(1, -600);
        Picture1[1]->hide();
        Picture1[0]->show();
    }
}

void FWaitConnect::Timer2_Timer()
{
    // A tick that comes while an attempt still runs starts no second one.
    if (tentative_en_cours_)
        return;
    tentative_en_cours_ = true;
    ++tentatives_;
    QPointer<FWaitConnect> moi(this);
    const int resultat = Ouvre_Session(Session().Code_Acces, 1);
    // The form may be destroyed during the login; then not even the running flag may be reset, as
    // it went with the form.
    if (!moi)
        return;
    tentative_en_cours_ = false;
    if (resultat == Reception_Ok) {
        // Both timers stop before the form hides, or Timer2 would go on logging in behind it.
        Timer1.stop();
        Timer2.stop();
        Etat_Attente = 7;
        Hide();
        return;
    }
    // Each attempt clears the flag; the server is still restarting, so its
    // notices stay silenced as long as this dialog waits.
    Session().Reconnexion_En_Cours = true;
}

void FWaitConnect::Form_Unload()
{
    Timer1.stop();
    Timer2.stop();
    // An unload while still waiting means that no session was regained: the notice flag is given
    // back, the connection closed and the program ended with code 1.
    if (Etat_Attente == 6) {
        Session().Reconnexion_En_Cours = false;
        Ferme_Connexion();
        plat::endProgram(1);
    }
}
