/*
 * Lets an operator stop, start, factory-reload or password-erase the ACD, and keeps buttons,
 * timers and hourglass in step with what the server reports. A confirmed click sends its command
 * through Echange_Onglet. A stop or start then arms Timer_MDAA, which polls until Attente_Etat is
 * satisfied, while an erase just runs out its own timer. Exchanges can let the tab close before
 * they return, so callers test Echange_Onglet's result before touching a member. Paths that end a
 * wait go through Fin_Attente, which alone decides whether the hourglass may go.
 */
#include "acd/FparMdaa.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "acd/Acd.h"
#include "acd/Commandes_DAA.h"
#include "platform/Interaction.h"
#include "session/Erreurs.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// Indexes into BoutonOK and Label1, not command codes: BoutonOK_Click maps each one to its
// Commande_ value.
constexpr int B_Arret = 0;
constexpr int B_Demarrage = 1;
constexpr int B_Rechargement = 2;
constexpr int B_Effacement = 3;

QString Titre_Onglet()
{
    return Lit_Texte("FparMDaa", "L04", "Maintenance");
}

} // namespace

FparMdaa::FparMdaa()
{
    setWindowTitle(QStringLiteral("Maintenance"));
    // Placeholders until Form_Load puts the configured texts in their place.
    const char* libelles[4] = {"Arrêt de la fonction ACD", "Démarage de la fonction ACD",
                               "Rechargement de la configuration usine",
                               "Réinitialisation du mot de passe Superviseur du DAM"};
    for (int i = 0; i < 4; ++i)
        Label1[i] = new QLabel(QString::fromUtf8(libelles[i]), this);
    plat::createButtons(BoutonOK, this, this, &FparMdaa::BoutonOK_Click);
    plat::createButtons(Boutons, this, this, &FparMdaa::Boutons_Click);
    plat::markCancel(Boutons[1]);
    const char* boutons[3] = {"&OK", "&Annuler", "A&ppliquer"};
    for (int i = 0; i < 3; ++i)
        Boutons[i]->setText(QString::fromLatin1(boutons[i]));
    for (QPushButton* b : BoutonOK) {
        b->setText(QStringLiteral("&OK"));
        b->setAutoDefault(false);
    }
    connect(&Timer_MDAA, &QTimer::timeout, this, &FparMdaa::Timer_MDAA_Timer);
    // Only the erase timer is single-shot. Timer_MDAA has to keep ticking until the awaited state
    // is seen.
    Timer_Effacement.setSingleShot(true);
    connect(&Timer_Effacement, &QTimer::timeout, this, &FparMdaa::Timer_Effacement_Timer);

    auto* commandes = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        commandes->addWidget(Label1[i], i, 0);
        commandes->addWidget(BoutonOK[i], i, 1);
    }
    commandes->setColumnStretch(0, 1);
    commandes->setVerticalSpacing(12);

    auto* boutonsPage = new QHBoxLayout;
    boutonsPage->addStretch(1);
    for (QPushButton* b : Boutons)
        boutonsPage->addWidget(b);

    auto* page = new QVBoxLayout(this);
    page->addLayout(commandes);
    page->addStretch(1);
    page->addLayout(boutonsPage);
}

void FparMdaa::Form_Load()
{
    loadPrelude(Chore::Hourglass | Chore::Icon);
    Derniere_Commande_DAA = 0;
    Attente_Etat = 0;
    setWindowTitle(Titre_Onglet());
    Label1[0]->setText(Lit_Texte("FparMDaa", "L00", "Arrêt de la fonction ACD"));
    Label1[1]->setText(Lit_Texte("FparMDaa", "L01", "Démarage de la fonction ACD"));
    Label1[2]->setText(Lit_Texte("FparMDaa", "L02", "Rechargement de la configuration usine"));
    Label1[3]->setText(
        Lit_Texte("FparMDaa", "L03", "Réinitialisation du mot de passe Superviseur du DAM"));
    Boutons[0]->setText(Lit_Texte("Bouton", "OK", "&Ok"));
    Boutons[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Boutons[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    for (QPushButton* b : BoutonOK)
        b->setText(Boutons[0]->text());

    // A refused query counts as not running.
    const bool en_marche = Commande_DAA(Commande_Etat) == Acd_En_Marche;
    BoutonOK[B_Arret]->setEnabled(en_marche);
    BoutonOK[B_Demarrage]->setEnabled(!en_marche);
    BoutonOK[B_Rechargement]->setEnabled(!en_marche);
    Tag = plat::tagYes;
    plat::setHourglass(false);
}

void FparMdaa::Form_Unload()
{
    // A wait still running ends with the tab: its hourglass too.
    if (Timer_MDAA.isActive() || Timer_Effacement.isActive() || Echanges_En_Cours > 0) {
        // The timers stop first so that no tick reaches an unloaded tab. Echanges_En_Cours is left
        // as it is: an Echange_Onglet still on the stack decrements it when its exchange returns.
        Timer_MDAA.stop();
        Timer_Effacement.stop();
        plat::setHourglass(false);
    }
    Attente_Etat = 0;
}

void FparMdaa::BoutonOK_Click(int index)
{
    // Keeps the index within BoutonOK, and leaves the erase as the only value that can reach the
    // default case below.
    if (index < 0 || index > 3)
        return;
    QString question;
    switch (index) {
    case B_Arret:
        question = Lit_Texte("FparMDaa", "L06", "Voulez-vous vraiment arrêter la fonction ACD ?");
        break;
    case B_Demarrage:
        question = Lit_Texte("FparMDaa", "L07", "Voulez-vous vraiment démarrer la fonction ACD ?");
        break;
    case B_Rechargement:
        question = Lit_Texte("FparMDaa", "L08",
                             "Voulez-vous vraiment recharger la configuration usine de l'ACD ?");
        break;
    default:
        question =
            Lit_Texte("FparMDaa", "L09",
                      "Voulez-vous vraiment effacer le mot de passe du Superviseur du DAM ? ");
        break;
    }
    // No is the preselected answer, and any reply but Yes leaves before anything is sent.
    if (plat::messageBox(question, plat::Icon::Exclamation, plat::Buttons::YesNo,
                         Lit_Texte("FparMDaa", "L10", "ATTENTION"),
                         plat::Answer::No) != plat::Answer::Yes)
        return;

    plat::setHourglass(true);
    switch (index) {
    case B_Arret:
    case B_Demarrage:
    case B_Effacement: {
        const int16_t commande = index == B_Arret       ? Commande_Arret
                                 : index == B_Demarrage ? Commande_Demarrage
                                                        : Commande_Mot_Passe;
        // Recorded before the answer is known, so a refused command is remembered here too.
        Derniere_Commande_DAA = commande;
        int32_t resultat = 0;
        // The order matters: Echange_Onglet is tested first, so nothing more is done for a tab
        // that has closed. Capturing the local by reference is sound because the exchange has run
        // by the time the call returns.
        if (!Echange_Onglet([&resultat, commande] { resultat = Commande_DAA(commande); }) ||
            Lien_Perdu_Acd())
            return;
        if (resultat != 0) {
            Commande_Refusee(resultat);
            return;
        }
        // The buttons of the pending command wait for its end. The erase
        // has its own wait, so a stop or start already awaited goes on.
        if (index == B_Effacement) {
            BoutonOK[B_Effacement]->setEnabled(false);
            Timer_Effacement.start(Delais.effacement);
        } else {
            // The opposite button is already disabled, since stop and start are enabled in turn.
            // Reload is disabled as well, because it must not be sent while the state is changing.
            BoutonOK[index]->setEnabled(false);
            BoutonOK[B_Rechargement]->setEnabled(false);
            Attente_Etat = commande;
            Timer_MDAA.start(index == B_Arret ? Delais.arret : Delais.demarrage);
        }
        break;
    }
    case B_Rechargement:
        BoutonOK[B_Demarrage]->setEnabled(false);
        BoutonOK[B_Rechargement]->setEnabled(false);
        Derniere_Commande_DAA = Commande_Usine;
        // The command and the read are one wait: the erase's, ending in
        // between, leaves the hourglass to it.
        if (!Echange_Onglet([] {
                // The reload's answer says nothing the tab relies on; the
                // record is read afresh in any case.
                Commande_DAA(Commande_Usine);
                // With the link lost, the read is skipped. The same test after the exchange then
                // leaves the function.
                if (Lien_Perdu_Acd())
                    return;
                // Repaints the buttons; a click must not start a second
                // command.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                Lit_Par_Gen_DAA();
            }) ||
            Lien_Perdu_Acd())
            return;
        // Reload itself stays disabled; in this code a completed stop or a new load enables it
        // again.
        BoutonOK[B_Demarrage]->setEnabled(true);
        Fin_Attente();
        break;
    }
}

void FparMdaa::Commande_Refusee(int32_t resultat)
{
    // A wait of an earlier command may still run: its hourglass stays.
    Fin_Attente();
    // For -1 the details are in the session's header block. Any other nonzero result carries none
    // that is used, so a general message is shown.
    if (resultat == -1) {
        Affiche_Erreur(Session().Bloc.Entete);
    } else {
        plat::beep();
        plat::messageBox(Lit_Texte("FparMDaa", "NonAccepte", "Commande non acceptée par l'ACD."),
                         plat::Icon::Exclamation, plat::Buttons::Ok, Titre_Onglet());
    }
}

void FparMdaa::Timer_MDAA_Timer()
{
    // A tick while an answer is awaited (this tab's own query, or another
    // tab's exchange) sends nothing: the next one asks.
    if (Liaison_Occupee()) {
        // Setting the interval of an active timer restarts it, so the next tick comes one full
        // pause from now. With the default delays a stop is first queried after 3000 ms, then
        // about 2000 ms after each unsuccessful try.
        Timer_MDAA.setInterval(Delais.suivant);
        return;
    }
    if (Attente_Etat != Commande_Arret && Attente_Etat != Commande_Demarrage) {
        Timer_MDAA.stop();
        return;
    }
    // Matches neither awaited state unless the query overwrites it, so the tick would simply lead
    // to another one.
    int32_t etat = -1;
    // The tab may have closed while the answer was awaited.
    if (!Echange_Onglet([&etat] { etat = Commande_DAA(Commande_Etat); }) || !Timer_MDAA.isActive())
        return;
    if (Lien_Perdu_Acd()) {
        Timer_MDAA.stop();
        return;
    }
    if (Attente_Etat == Commande_Arret && etat == Acd_Arretee) {
        BoutonOK[B_Arret]->setEnabled(false);
        BoutonOK[B_Demarrage]->setEnabled(true);
        BoutonOK[B_Rechargement]->setEnabled(true);
        Attente_Etat = 0;
        // The timer must be stopped before Fin_Attente, which keeps the hourglass for as long as a
        // timer is active.
        Timer_MDAA.stop();
        Fin_Attente();
    } else if (Attente_Etat == Commande_Demarrage && etat == Acd_En_Marche) {
        BoutonOK[B_Arret]->setEnabled(true);
        BoutonOK[B_Demarrage]->setEnabled(false);
        Attente_Etat = 0;
        Timer_MDAA.stop();
        Fin_Attente();
    } else {
        // Not there yet (or the query refused): ask again.
        Timer_MDAA.setInterval(Delais.suivant);
    }
}

void FparMdaa::Timer_Effacement_Timer()
{
    // The server is not queried here: the delay alone gives the button back. A single-shot timer
    // is already inactive when its slot runs, so Fin_Attente does not count it.
    BoutonOK[B_Effacement]->setEnabled(true);
    Fin_Attente();
}

void FparMdaa::Fin_Attente()
{
    // An erase confirmed just after a stop shows why all three are tested: its timer ends after
    // 1000 ms while the stop's first tick is due at 3000 ms, so the hourglass stays until the stop
    // is seen.
    if (!Timer_MDAA.isActive() && !Timer_Effacement.isActive() && Echanges_En_Cours == 0)
        plat::setHourglass(false);
}

bool FparMdaa::Echange_Onglet(const std::function<void()>& echange)
{
    // QPointer becomes null if the tab is destroyed while the exchange runs. It lives on the
    // stack, so it can still be read when `this` no longer can.
    const QPointer<FparMdaa> onglet(this);
    ++Echanges_En_Cours;
    echange();
    // Must come before the decrement, because the counter is a member of the tab that may be gone.
    if (!onglet)
        return false;
    --Echanges_En_Cours;
    // The tab object can outlive its unloading; callers must then leave it alone just the same.
    return !isUnloaded();
}

void FparMdaa::Boutons_Click(int index)
{
    // A wait that ended during the write leaves the pointer to its end.
    if (Echange_Onglet([this, index] { Clic_Bouton_Acd(*this, index, Section_Generale); }))
        Fin_Attente();
}
