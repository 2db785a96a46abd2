/*
 * Turns a voice file into a WAV and plays it through a sound device driven by text commands, while
 * a small window follows the progress. Form_Load sets the WAV path that the conversion and the
 * playback share, so it has to run before the first activation, which does the whole job in one
 * call: checks on the Tag, conversion, opening, then a polling loop until the device stops. joue_
 * covers that whole job, Lecture_En_Cours the polling loop alone. The stop button, a failed status
 * query or closing the window clears the second flag, and the device is closed after the loop.
 */
#include "applications/Fplayer.h"

#include <algorithm>
#include <chrono>

#include <QFileInfo>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/Prx.h"
#include "platform/Son.h"
#include "platform/VbConv.h"
#include "session/Demarrage.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// The number that starts the Tag.
constexpr int Longueur_Numero = 5;
// A voice file no longer than its header holds no sound.
constexpr qint64 Taille_Minimale = prx::Taille_Entete;
// The longest wait between two looks at the playback.
constexpr std::chrono::milliseconds Tour{100};

// QProgressBar ignores a value outside its range, so a position past the end would leave the bar
// where it stood: with a range of 0 to 4000, 4010 becomes 4000. The clamp works on doubles, before
// the cast, because casting a double too large for an int is undefined.
int Borne(double valeur, const QProgressBar& barre)
{
    return static_cast<int>(std::clamp(valeur, static_cast<double>(barre.minimum()),
                                       static_cast<double>(barre.maximum())));
}

} // namespace

Fplayer::Fplayer()
{
    setWindowTitle(QStringLiteral(" "));
    Picture1 = new QLabel(this);
    Picture1->setFixedSize(40, 40);
    Picture1->setAlignment(Qt::AlignCenter);
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(32));
    Label2 = new QLabel(this);
    Label2->setMinimumWidth(260);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    BTN_Stop = new QPushButton(this);
    connect(BTN_Stop, &QPushButton::clicked, this, &Fplayer::BTN_Stop_Click);

    auto* haut = new QHBoxLayout;
    haut->addWidget(Picture1);
    haut->addWidget(Label2, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch(1);
    bas->addWidget(BTN_Stop);
    bas->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(haut);
    page->addWidget(ProgressBar1);
    page->addLayout(bas);
}

void Fplayer::Form_Load()
{
    loadPrelude();
    // Our temporary folder, not the system's: it is the operator's own.
    Chemin_Wav = Session().Path_Temp + QStringLiteral("/tmp.wav");
    setWindowTitle(Lit_Texte("Fplayer", "Form", "Diffusion de l'annonce"));
    BTN_Stop->setText(Lit_Texte("Fplayer", "BTN_Stop", "&STOP"));
    Label2->setText(Lit_Texte("Mess", "M2", "Veuillez patienter.."));
    adjustSize();
    plat::setHourglass(false);
}

void Fplayer::Form_Activate()
{
    // Joue lets window events through while it waits, so an activation can arrive inside it.
    // Without this test a second playback would start on the same WAV file and the same device
    // alias.
    if (joue_)
        return;
    joue_ = true;
    Joue();
    joue_ = false;
    Hide();
}

void Fplayer::Joue()
{
    Label2->setText(Lit_Texte("Mess", "M2", "Veuillez patienter.."));
    Picture1->hide();
    ProgressBar1->setValue(0);
    repaint();

    // A Tag without its number has nothing to play nor anything to show.
    if (Tag.size() < Longueur_Numero)
        return;
    // A Tag of "00012/tmp/a.prx" gives "/tmp/a.prx"; one of exactly five characters gives an empty
    // path and ends here without a message.
    const QString prx = Tag.mid(Longueur_Numero);
    if (prx.isEmpty())
        return;
    const QFileInfo fichier(prx);
    if (!fichier.exists()) {
        plat::messageBox(prx + QStringLiteral(" : ") +
                             Lit_Texte("FAnnonce", "M5", "L'annonce est introuvable"),
                         plat::Icon::Exclamation, plat::Buttons::Ok, Titre_Appli());
        return;
    }
    if (fichier.size() <= Taille_Minimale)
        return;
    if (!Dossier_Travail_Pret())
        return;
    if (!Conv_PRX_TO_WAVE(prx)) {
        plat::messageBox(prx::Erreur_Conversion(), plat::Icon::Exclamation, plat::Buttons::Ok,
                         Titre_Appli());
        return;
    }
    Picture1->show();
    if (Play_Son(Chemin_Wav))
        Test_fin();
}

bool Fplayer::Conv_PRX_TO_WAVE(const QString& prx)
{
    plat::setHourglass(true);
    if (prx::DebutConvPrxWav(prx) != 0) {
        plat::setHourglass(false);
        return false;
    }
    // A progress of 100 keeps the loop going: only 101 or more ends it, and the WAV path is handed
    // over after that.
    int progression = 0;
    while (progression < 101)
        progression = prx::SuiteConv();
    const bool reussie = prx::FinConvPrxWav(Chemin_Wav, QStringLiteral(" ")) == 0;
    plat::setHourglass(false);
    return reussie;
}

bool Fplayer::Detecte_carte() const
{
    return plat::soundDevice().outputCount() >= 1;
}

bool Fplayer::Play_Son(const QString& fichier)
{
    // Without a sound output every command would fail: one message says so.
    if (MciCommand(QStringLiteral("Open \"") + fichier + QStringLiteral("\" alias wave")) ==
        plat::SoundDevice::NoOutput)
        return false;
    // A reply of "12500" makes 12500 the bar's maximum and the label "00012 : 12500
    // millisecondes". An empty reply leaves the maximum as it was.
    const QString longueur = MciCommandRep(QStringLiteral("status wave length"));
    if (!longueur.isEmpty())
        ProgressBar1->setMaximum(
            static_cast<int>(std::clamp(plat::val(longueur), 0.0, double(INT32_MAX))));
    Label2->setText(Tag.left(Longueur_Numero) + QStringLiteral(" : ") + longueur +
                    QStringLiteral(" millisecondes"));
    MciCommand(QStringLiteral("set wave time format milliseconds"));
    MciCommand(QStringLiteral("set wave output 0"));
    MciCommand(QStringLiteral("seek wave to start"));
    MciCommand(QStringLiteral("play wave"));
    return true;
}

void Fplayer::Test_fin()
{
    // Set after Play_Son, whose status query may have cleared the flag on an error.
    Lecture_En_Cours = true;
    while (Lecture_En_Cours) {
        if (MciCommandRep(QStringLiteral("status wave mode")) == u"stopped")
            Lecture_En_Cours = false;
        // Read even on the pass that finds the device stopped, so that the bar takes the last
        // position reported.
        const QString position = MciCommandRep(QStringLiteral("status wave position"));
        if (!position.isEmpty())
            ProgressBar1->setValue(Borne(plat::val(position), *ProgressBar1));
        // The stop button acts while the loop waits for the device.
        if (Lecture_En_Cours)
            plat::waitForSoundChange(Tour);
    }
    // Reached however the loop ends; the next playback opens the same alias again.
    MciCommand(QStringLiteral("Close wave"));
}

QString Fplayer::MciCommandRep(const QString& commande)
{
    QString reponse;
    const int code = plat::soundDevice().command(commande, reponse);
    if (code == 0)
        return reponse;
    Erreur_Mci(code, commande);
    // Ends the loop of Test_fin, which would otherwise show the message again on each pass while
    // the device keeps failing.
    Lecture_En_Cours = false;
    return QString();
}

int Fplayer::MciCommand(const QString& commande)
{
    QString reponse;
    const int code = plat::soundDevice().command(commande, reponse);
    if (code != 0)
        Erreur_Mci(code, commande);
    return code;
}

void Fplayer::Erreur_Mci(int code, const QString& commande)
{
    plat::messageBox(plat::SoundDevice::errorText(code) + QStringLiteral(" [Commande: ") +
                         commande + QStringLiteral("]"),
                     plat::Icon::Information, plat::Buttons::Ok, QStringLiteral("Erreur MCI"));
}

void Fplayer::BTN_Stop_Click()
{
    MciCommand(QStringLiteral("stop wave"));
    // Cleared even when the stop command failed, so the loop ends in both cases; closing the
    // device is left to Test_fin.
    Lecture_En_Cours = false;
}

void Fplayer::Form_QueryUnload(bool& cancel)
{
    // Closing the window during a playback stops it; the form then hides.
    if (joue_) {
        // Joue is still on the call stack and uses the widgets, so the form must outlive it;
        // Form_Activate hides the window once Joue returns.
        cancel = true;
        if (Lecture_En_Cours)
            BTN_Stop_Click();
    }
}
