/*
 * Runs the login from a single password field. Enter reaches Code_KeyPress, which calls
 * Ouvre_Session and waits for its result. On success the code is kept in the session and the form
 * hides; on failure the field is emptied and the form stays for another try. login_en_cours_ spans
 * the call so that logins cannot overlap.
 */
#include "session/FCodeAcces.h"

#include <QPointer>

#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Fenetres.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {
const char* const kImages[4] = {"attente", "cleon", "cleoff", "clef"};
}

FCodeAcces::FCodeAcces()
{
    setFixedSize(plat::twips(4620), plat::twips(1500));
    Cadre1 = new QFrame(this);
    Cadre1->setFrameShape(QFrame::StyledPanel);
    Cadre1->setGeometry(plat::twipsRect(120, 120, 4380, 1260));

    for (int i = 0; i < 4; ++i) {
        Picture1[i] = new QLabel(Cadre1);
        Picture1[i]->setFixedSize(32, 32);
    }
    Picture1[0]->move(plat::twips(180), plat::twips(390));
    Picture1[1]->move(plat::twips(3480), plat::twips(150));
    Picture1[2]->move(plat::twips(3480), plat::twips(660));

    Code = new QLineEdit(Cadre1);
    Code->setEchoMode(QLineEdit::Password);
    Code->setMaxLength(10);
    Code->setGeometry(plat::twipsRect(900, 420, 2340, 420));
    Code->setAlignment(Qt::AlignCenter);
    connect(Code, &QLineEdit::returnPressed, this, [this] { Code_KeyPress(13); });

    // The key lies over the field while a login runs.
    Picture1[3]->setParent(Cadre1);
    // Half of the 32-pixel picture is taken off each way, so that its centre falls on the field's
    // centre.
    Picture1[3]->move(Code->geometry().center() - QPoint(16, 16));
    Picture1[3]->hide();
}

void FCodeAcces::Form_Load()
{
    loadPrelude(Chore::Icon);
    for (int i = 0; i < 4; ++i)
        Picture1[i]->setPixmap(Image_Ressource(QString::fromLatin1(kImages[i])));
    setWindowTitle(Lit_Texte("FCodeAcces", "Form", "Code d'accès"));
}

void FCodeAcces::Code_KeyPress(int touche)
{
    // A second Enter while a login runs starts nothing.
    if (touche != 13 || Code->text().isEmpty() || login_en_cours_)
        return;
    login_en_cours_ = true;
    plat::setHourglass(true);
    Picture1[3]->show();
    // The field was created after the picture and so lies above it; without raise() the key would
    // stay behind it.
    Picture1[3]->raise();

    // The whole code typed, without its trailing blanks: every re-login sends
    // what this one sent.
    const QString code = Sans_Blancs_Finaux(Code->text());
    // The form may be destroyed while Ouvre_Session runs. The guarded pointer then turns null, and
    // no member may be touched any more.
    QPointer<FCodeAcces> moi(this);
    const int resultat = Ouvre_Session(code, 1);
    if (!moi)
        return;
    login_en_cours_ = false;
    Picture1[3]->hide();
    plat::setHourglass(false);

    if (resultat != Reception_Ok) {
        Code->clear();
        for (int i = 0; i < 5; ++i)
            plat::beep();
        if (resultat == Fatal_Mot_De_Passe)
            Erreur_Dialogue(Phase_Ouverture, Fatal_Mot_De_Passe);
        else
            Erreur_Dialogue(Phase_Notification, resultat);
        return;
    }
    // Stored only after a successful login: FWaitConnect logs in again with this value.
    Session().Code_Acces = code;
    Hide();
}
