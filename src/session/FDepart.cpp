/*
 * Shows the start screen, obtains a session, then lets the user pick a language and enter the main
 * menu. The first showing queues Premiere_Activation, which runs the access-code dialog modally
 * and then either unloads the form or enables the flags and starts the logo animation. A flag
 * records its language in the session and opens the menu with the animation stopped; Reprend
 * restarts it on return. Closing goes through Form_QueryUnload, which may ask, and Form_Unload,
 * which closes the connection and ends the program.
 */
#include "session/FDepart.h"

#include <QEventLoop>
#include <QFile>
#include <QHBoxLayout>
#include <QPointer>
#include <QShowEvent>

#include "platform/Interaction.h"
#include "platform/Settings.h"
#include "platform/Twips.h"
#include "session/Ecrans.h"
#include "session/FCodeAcces.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "session/Transferts.h"

namespace {

// The order is that of Bouton. A position from 0 to 5 is also the language index used in the text
// file's name and in the saved setting; the last one quits.
const char* const kIcones[7] = {"ctrfran",  "ctrgerm", "ctrangl", "ctrspain",
                                "ctritaly", "ctrmond", "sortie"};
constexpr int kImages = 18;
constexpr int kCote = 100;

} // namespace

FDepart::FDepart()
{
    Picture2 = new QLabel(this);
    Picture2->setGeometry(plat::twipsRect(3765, 300, 1500, 1500));
    Picture2->hide();
    // As a child of Picture2, the animated frame stays unseen until Picture2 is shown, and lies
    // over the second logo.
    Picture1 = new QLabel(Picture2);
    Picture1->setGeometry(0, 0, kCote, kCote);

    SSPanel1 = new QWidget(this);
    SSPanel1->setObjectName(QStringLiteral("SSPanel1"));
    SSPanel1->setAutoFillBackground(true);
    auto* rangee = new QHBoxLayout(SSPanel1);
    rangee->setContentsMargins(plat::twips(120), plat::twips(60), plat::twips(120),
                               plat::twips(60));
    plat::createButtons(Bouton, SSPanel1, this, &FDepart::Bouton_Click);
    for (int i = 0; i < 7; ++i) {
        Bouton[i]->setIconSize(QSize(32, 32));
        Bouton[i]->setFixedSize(plat::twips(780), plat::twips(660));
        Bouton[i]->installEventFilter(this);
        if (i == 6)
            rangee->addStretch(1);
        rangee->addWidget(Bouton[i]);
    }

    for (int i = 0; i < 2; ++i) {
        Label2[i] = new QLabel(this);
        Label2[i]->setAlignment(Qt::AlignCenter);
        QPalette p = Label2[i]->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        Label2[i]->setPalette(p);
        QFont f = Label2[i]->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.15);
        Label2[i]->setFont(f);
    }

    Timer1.setInterval(200);
    connect(&Timer1, &QTimer::timeout, this, &FDepart::Timer1_Timer);
}

void FDepart::Form_Load()
{
    Etat_Session& s = Session();
    active_ = 0;
    loadPrelude();

    // Brand-mark variant: only a build that carries the picture has it.
    const QPixmap marque = Image_Ressource(QStringLiteral("marque"));
    s.Marque_Oem = marque.isNull() ? 0 : 1;
    Charge_Fond(QStringLiteral("config_f1.bmp"));

    setWindowTitle(QStringLiteral("[") + s.Server_Name + QStringLiteral("]   Configuration "));
    for (int i = 0; i < 7; ++i)
        Bouton[i]->setIcon(Icone_Ressource(QString::fromLatin1(kIcones[i])));
    Charge_Curseur();
    for (QToolButton* b : Bouton)
        Curseur_Perso(b);
    // No flag before the access code is accepted (the first activation
    // comes one turn of the event loop after the form shows).
    for (int i = 0; i < 6; ++i)
        Bouton[i]->setEnabled(false);
    plat::setHourglass(false);

    PictureClip1 = Image_Ressource(QStringLiteral("logo_strip"));
    if (s.Marque_Oem == 1) {
        Picture1->hide();
        Picture2->setFrameShape(QFrame::NoFrame);
    } else {
        Affiche_Image(0);
    }

    Branche_Arrivee_Donnees();
}

void FDepart::showEvent(QShowEvent* e)
{
    plat::Form::showEvent(e);
    // The first activation runs once the form is on the screen; not every
    // window system activates a new window by itself, so its first showing
    // stands for it.
    if (active_ == 0)
        QTimer::singleShot(0, this, &FDepart::Premiere_Activation);
}

void FDepart::Premiere_Activation()
{
    // Several showings may each have queued a call; only the first goes on, and none does after an
    // unload.
    if (active_ != 0 || isUnloaded())
        return;
    active_ = 1;
    for (int i = 0; i < 6; ++i)
        Bouton[i]->setEnabled(false);

    // Let the form be drawn before the dialog comes. Quit stays possible.
    QPointer<FDepart> moi(this);
    {
        // The nested loop keeps events running for one second, so the form can be closed or even
        // destroyed meanwhile; hence the test after it.
        QEventLoop boucle;
        QTimer::singleShot(1000, &boucle, &QEventLoop::quit);
        boucle.exec();
    }
    if (!moi || isUnloaded())
        return;

    plat::formInstance<FCodeAcces>()().Show(true);
    plat::formInstance<FCodeAcces>().Unload();
    if (!moi || isUnloaded())
        return;
    // The dialog hands back no result of its own. A profile still at -1 means that no session was
    // opened, and unloading this form ends the program.
    if (Session().Profil_Acces == -1) {
        Unload();
        return;
    }

    for (int i = 0; i < 6; ++i)
        Bouton[i]->setEnabled(true);
    Bouton[0]->setFocus();
    Donne_Proprietes_Ftp();

    // Second logo: from the logo folder, else from the program's folder. A
    // file that cannot be read is passed over.
    QPixmap logo = Charge_Image(Session().Path_Logo, QStringLiteral("config_l2.bmp"));
    if (logo.isNull())
        logo = Charge_Image(Chemin_Appli(), QStringLiteral("config_l2.bmp"));
    if (!logo.isNull()) {
        Picture2->setPixmap(logo);
        Picture2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // At least 100 by 100 pixels, since a smaller logo would clip the animated frame inside
        // it.
        Picture2->resize(logo.size().expandedTo(QSize(kCote, kCote)));
    }
    Affiche_Perf();
    Picture2->show();
    if (Session().Marque_Oem != 1)
        Timer1.start();
    plat::setHourglass(false);
}

void FDepart::Affiche_Perf()
{
    Label2[0]->setText(Lit_Texte("FDepart", "L1_perf",
                                 "Messagerie Vocale...Borne d'information...Standard Automatique"));
    Label2[1]->setText(
        Lit_Texte("FDepart", "L2_perf", "A.C.D...Automate d'appels...Module MDI (IVR)"));
}

void FDepart::resizeEvent(QResizeEvent* e)
{
    plat::Form::resizeEvent(e);
    // The panel along the bottom, the two lines just above it.
    const int panneau = SSPanel1->sizeHint().height();
    SSPanel1->setGeometry(0, height() - panneau, width(), panneau);
    // Counted up from the panel with a gap of 90 twips: the first line starts 690 twips above it,
    // the second 390.
    for (int i = 0; i < 2; ++i)
        Label2[i]->setGeometry(0, height() - panneau - plat::twips(300) * (2 - i) - plat::twips(90),
                               width(), plat::twips(300));
}

void FDepart::Affiche_Image(int16_t n)
{
    if (PictureClip1.isNull())
        return;
    // The strip holds its frames one below the other: frame 3 is the 100-pixel square that starts
    // at y = 300.
    Picture1->setPixmap(PictureClip1.copy(0, kCote * n, kCote, kCote));
}

void FDepart::Timer1_Timer()
{
    ++compteur_;
    // Frames run from 0 to 17. The counter survives a stop of the timer, so the animation resumes
    // where it left off.
    if (compteur_ == kImages)
        compteur_ = 0;
    Affiche_Image(compteur_);
}

void FDepart::Bouton_Click(int index)
{
    if (index == 6) {
        close();
        return;
    }
    // The index is padded to two digits: 3 gives ihm_lg03.txt. Without that file the click does
    // nothing and the language stays as it was.
    const QString fichier =
        Chemin_Appli() + QStringLiteral("/ihm_lg%1.txt").arg(index, 2, 10, QLatin1Char('0'));
    if (!QFile::exists(fichier))
        return;
    Etat_Session& s = Session();
    s.Fich_Langue = fichier;
    s.Langue = index;
    Traductions_Qt();
    plat::saveSetting(QStringLiteral("Orvane"), QStringLiteral("I.H.M"), QStringLiteral("Langue"),
                      QString::number(index));
    plat::setHourglass(true);
    Timer1.stop();
    Ouvre_Ecran(this, QStringLiteral("FMenuGeneral"));
}

void FDepart::Reprend()
{
    // Same condition as in Premiere_Activation: with the brand picture Picture1 is hidden and
    // there is nothing to animate.
    if (Session().Marque_Oem != 1)
        Timer1.start();
    Show(false);
}

void FDepart::Form_QueryUnload(bool& cancel)
{
    // Without a session no question is put, and cancel is left as it came.
    if (Session().Profil_Acces == -1)
        return;
    const QString question =
        Lit_Texte("Mess", "M0", "Voulez-vous vraiment quitter l'application\u00A0?");
    if (plat::messageBox(question, plat::Icon::Question, plat::Buttons::YesNo, windowTitle()) ==
        plat::Answer::No)
        cancel = true;
}

void FDepart::Form_Unload()
{
    Timer1.stop();
    // Closing the start form ends the program.
    Ferme_Connexion();
    plat::endProgram(0);
}

// Watches the seven buttons: when one gains the focus the two text lines are read again, and the
// event is still passed to the base filter.
bool FDepart::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::FocusIn)
        Affiche_Perf();
    return plat::Form::eventFilter(objet, e);
}
