/*
 * Asks for the server name and, when Mode_Plx is set, for the language and the password of a login
 * made from the dialog itself. Form_Load fills the fields and hides those the mode does not use;
 * cmdOK_Click then goes by what is visible to decide what to save or run. The choices go to the
 * session state and config.ini, and the outcome to the static Connexion_Ok, which is also an
 * input: its value at load decides whether Check1 is offered.
 */
#include "session/frmconnexion.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/Profile.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// The number is padded to two digits: 3 gives ihm_lg03.txt. Form_Load looks for numbers 0 to 99 on
// that basis.
QString Fichier_Langue(int numero)
{
    return Chemin_Appli() + QStringLiteral("/ihm_lg%1.txt").arg(numero, 2, 10, QLatin1Char('0'));
}

} // namespace

frmconnexion::frmconnexion()
{
    Frame1 = new QGroupBox(this);
    Label1 = new QLabel(Frame1);
    txtserveur = new QLineEdit(Frame1);
    Label2 = new QLabel(Frame1);
    cmbLangue[0] = new QComboBox(Frame1);
    cmbLangue[1] = new QComboBox(Frame1);
    // Never shown nor laid out: it only holds, at each index, the number of the language named at
    // the same index of the first list.
    cmbLangue[1]->hide();
    Label3 = new QLabel(Frame1);
    TxtMotdePasse = new QLineEdit(Frame1);
    TxtMotdePasse->setEchoMode(QLineEdit::Password);
    Check1 = new QCheckBox(this);
    cmdOK = new QPushButton(this);
    cmdOK->setDefault(true);
    cmdAnnuler = new QPushButton(this);
    plat::markCancel(cmdAnnuler);

    auto* grille = new QGridLayout(Frame1);
    grille->addWidget(Label1, 0, 0);
    grille->addWidget(txtserveur, 0, 1);
    grille->addWidget(Label2, 1, 0);
    grille->addWidget(cmbLangue[0], 1, 1);
    grille->addWidget(Label3, 2, 0);
    grille->addWidget(TxtMotdePasse, 2, 1);
    grille->setColumnMinimumWidth(1, 220);

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(Check1);
    boutons->addStretch(1);
    boutons->addWidget(cmdOK);
    boutons->addWidget(cmdAnnuler);

    auto* page = new QVBoxLayout(this);
    page->addWidget(Frame1);
    page->addLayout(boutons);
    // The window keeps to the size its layout asks for, so it shrinks when Form_Load hides rows.
    page->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmconnexion::cmdOK_Click);
    connect(cmdAnnuler, &QPushButton::clicked, this, &frmconnexion::cmdAnnuler_Click);
}

void frmconnexion::Form_Load()
{
    Etat_Session& s = Session();
    txtserveur->setText(s.Server_Name);
    setWindowTitle(Lit_Texte("Connect", "Titre", "Propriétés de la connexion"));
    Label1->setText(Lit_Texte("Connect", "L1", "Server Name"));
    Label2->setText(Lit_Texte("Connect", "L2", "Langue des textes des écrans"));
    Label3->setText(Lit_Texte("Connect", "L4", "Mot de passe"));
    if (Connexion_Ok)
        Check1->setText(Lit_Texte("Connect", "L3", "Ne plus afficher cette fenêtre"));
    else
        Check1->hide();
    cmdOK->setText(Lit_Texte("Bouton", "OK", "OK"));
    cmdAnnuler->setText(Lit_Texte("Bouton", "Annuler", "Annuler"));

    if (!s.Mode_Plx) {
        Label2->hide();
        cmbLangue[0]->hide();
        Label3->hide();
        TxtMotdePasse->hide();
    } else {
        // The languages present, by number; a file that cannot be read gives
        // an empty name.
        cmbLangue[0]->clear();
        // Both lists are emptied and filled together: one entry more in either would pair names
        // with the wrong numbers.
        cmbLangue[1]->clear();
        for (int i = 0; i <= 99; ++i) {
            const QString fichier = Fichier_Langue(i);
            if (!QFile::exists(fichier))
                continue;
            cmbLangue[0]->addItem(profile::readString(fichier, QStringLiteral("LANG"),
                                                      QStringLiteral("lang"), QString(), 100));
            // With only files 00 and 03 present, index 1 holds "3": a position in the list is not
            // a language number.
            cmbLangue[1]->addItem(QString::number(i));
        }
        // When the current language has no file, findText gives -1 and nothing is selected, which
        // OK takes as no change.
        cmbLangue[0]->setCurrentIndex(cmbLangue[1]->findText(QString::number(s.Langue)));
    }
    plat::setHourglass(false);
}

void frmconnexion::cmdOK_Click()
{
    // A second OK while the login runs does nothing.
    if (ok_en_cours_)
        return;
    ok_en_cours_ = true;
    // The dialog can be destroyed while Ouvre_Session runs; this pointer then turns null, and no
    // member may be touched after that.
    QPointer<frmconnexion> moi(this);
    Etat_Session& s = Session();

    // An empty name saves nothing and starts no login, but the dialog still closes.
    if (txtserveur->text().isEmpty()) {
        Connexion_Ok = false;
    } else {
        Connexion_Ok = true;
        s.Server_Name = txtserveur->text();
        // Saved before the login, so the name is kept even when the server refuses the password.
        profile::writeString(s.Fich_Config, QStringLiteral("net"), QStringLiteral("server_name"),
                             s.Server_Name);

        // With no language selected the language stays as it is.
        if (cmbLangue[0]->isVisibleTo(this) && cmbLangue[0]->currentIndex() >= 0) {
            const int n =
                static_cast<int>(plat::val(cmbLangue[1]->itemText(cmbLangue[0]->currentIndex())));
            if (n != s.Langue) {
                s.Langue = n;
                profile::writeString(s.Fich_Config, QStringLiteral("CONFIG"),
                                     QStringLiteral("Langue"), QString::number(n));
                s.Fich_Langue = Fichier_Langue(n);
                // The file may have gone since the list was filled: the session then falls back to
                // language 0, while config.ini keeps the number chosen.
                if (!QFile::exists(s.Fich_Langue)) {
                    s.Fich_Langue = Fichier_Langue(0);
                    s.Langue = 0;
                }
                // Comes after the fallback, once the session's language is settled.
                Traductions_Qt();
            }
        }

        // Visibility is tested because Connexion_Ok, which decided it at load, has been
        // overwritten above.
        if (Check1->isVisibleTo(this))
            profile::writeString(s.Fich_Config, QStringLiteral("CONFIG"),
                                 QStringLiteral("What_Addr"),
                                 Check1->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));

        if (TxtMotdePasse->isVisibleTo(this)) {
            plat::setHourglass(true);
            const QString code = Sans_Blancs_Finaux(TxtMotdePasse->text());
            const int resultat = Ouvre_Session(code, 1);
            if (!moi)
                return;
            if (resultat != Reception_Ok) {
                TxtMotdePasse->clear();
                for (int i = 0; i < 5; ++i)
                    plat::beep();
                plat::setHourglass(false);
                // A refused password is reported as a failure of the opening phase, any other
                // result as one of the notification phase. There is no retry here: the dialog
                // closes afterwards with Connexion_Ok false.
                Erreur_Dialogue(resultat == Fatal_Mot_De_Passe ? Phase_Ouverture
                                                               : Phase_Notification,
                                resultat);
                Connexion_Ok = false;
            } else {
                s.Code_Acces = code;
                // The script-editor hand-over needs the full profile.
                if (s.Profil_Acces != 7) {
                    plat::setHourglass(false);
                    Erreur_Dialogue(Phase_Ouverture, Fatal_Mot_De_Passe);
                    // The login itself succeeded, so the session is open and has to be closed
                    // before the dialog reports that there is no connection.
                    Ferme_Connexion();
                    Connexion_Ok = false;
                }
            }
            plat::setHourglass(false);
        }
    }
    // Reached after a refusal as well as a success: the caller learns which from Connexion_Ok, not
    // from the closing.
    if (moi)
        Unload();
}

void frmconnexion::cmdAnnuler_Click()
{
    // Has to be reset here, since the caller may have set it to true before the load. Nothing
    // typed is saved.
    Connexion_Ok = false;
    Unload();
}

void frmconnexion::Form_QueryUnload(bool& cancel)
{
    // The close box is Cancel: it never counts as a connection.
    Connexion_Ok = false;
}
