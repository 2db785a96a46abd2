#include "campaigns/VERELanc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "campaigns/Lancement.h"
#include "campaigns/Module1.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "session/Transferts.h"

namespace {

// The campaign's name travels in 16 bytes in request 211.
constexpr int Largeur_Nom_Resultats = 16;
// The highest campaign index; a reference above it names no campaign.
constexpr int32_t Reference_Max = 999;
// The reference campaign's states that a relaunch starts from.
constexpr int32_t Etat_Arretee = 3;
constexpr int32_t Etat_Terminee = 4;

// The count beside each criterion, in the criteria's order.
std::array<int32_t, VERELanc::Nb_Criteres> Comptes(const Res_Glob& r)
{
    return {r.Nb_Ecoute_Complete, r.Nb_Ecoute_Incomplete, r.Nb_Code_DTMF,
            r.Nb_Evenement_1,     r.Nb_Evenement_2,       r.Nb_Occupe,
            r.Nb_Non_Reponse,     r.Nb_Modem_Fax,         r.Nb_Anomalie,
            r.Nb_Max_Tentatives,  r.Nb_Non_Appeles};
}

} // namespace

VERELanc::VERELanc() : Ecran_Lancement(QStringLiteral("FCT_LANC"))
{
    for (int i : {6, 7, 11, 12, 22})
        Label[static_cast<size_t>(i)] = new QLabel(this);
    for (size_t i = 26; i <= 35; ++i)
        Label[i] = new QLabel(this);
    MaskEdBox5 = new QLineEdit(this);
    Champ_Chiffres(MaskEdBox5, 3);
    SSCommand4 = new QToolButton(this);
    SSCommand4->setText(QStringLiteral("..."));
    Label[22]->setMinimumWidth(Label[22]->fontMetrics().horizontalAdvance(QString(13, u'M')));

    SSPanel3 = new QFrame(this);
    SSPanel3->setFrameShape(QFrame::StyledPanel);
    auto* reference = new QHBoxLayout(SSPanel3);
    reference->addWidget(Label[6]);
    reference->addWidget(MaskEdBox5);
    reference->addWidget(SSCommand4);
    reference->addSpacing(16);
    reference->addWidget(Label[12]);
    reference->addWidget(Label[22]);
    reference->addStretch(1);

    SSPanel4 = new QFrame(this);
    SSPanel4->setFrameShape(QFrame::StyledPanel);
    auto* criteres = new QGridLayout(SSPanel4);
    criteres->addWidget(Label[11], 0, 0, 1, 2);
    for (int i = 0; i < Nb_Criteres; ++i) {
        SSCheck1[static_cast<size_t>(i)] = new QCheckBox(SSPanel4);
        criteres->addWidget(SSCheck1[static_cast<size_t>(i)], i + 1, 0);
        QLabel* compte = Compte(i);
        compte->setParent(SSPanel4);
        compte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        compte->setMinimumWidth(compte->fontMetrics().horizontalAdvance(QString(8, u'0')));
        criteres->addWidget(compte, i + 1, 1);
    }
    // The counts stand in a column right after the longest criterion, not
    // across the frame from it.
    criteres->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    criteres->setColumnStretch(2, 1);

    auto* page = new QVBoxLayout(this);
    page->addWidget(SSPanel1);
    page->addWidget(SSPanel3);
    page->addWidget(SSPanel4);
    page->addWidget(SSPanel2);

    connect(SSCommand1, &QToolButton::clicked, this, &VERELanc::SSCommand1_Click);
    connect(SSCommand4, &QToolButton::clicked, this, &VERELanc::SSCommand4_Click);

    std::vector<QWidget*> ordre = {MaskEdBox1, SSCommand1, SSCommand3, MaskEdBox2, SSCommand2,
                                   MaskEdBox3, MaskEdBox4, MaskEdBox5, SSCommand4};
    ordre.insert(ordre.end(), SSCheck1.begin(), SSCheck1.end());
    ordre.insert(ordre.end(), SSCval.begin(), SSCval.end());
    for (size_t i = 0; i + 1 < ordre.size(); ++i)
        setTabOrder(ordre[i], ordre[i + 1]);
    Surveille(MaskEdBox5);
}

VERELanc::~VERELanc() = default;

QLabel* VERELanc::Compte(int i) const
{
    return i == Nb_Criteres - 1 ? Label[7] : Label[26 + static_cast<size_t>(i)];
}

void VERELanc::Form_Load()
{
    loadPrelude();
    Prepare_Champs(
        Lit_Texte("VERELanc", "titre2", "Réactivation d'une campagne d'appels après tri"));
    Oublie_Reference();
    for (QCheckBox* c : SSCheck1)
        c->setChecked(false);
    Etats_Campagne[0] = QString(Largeur_Nom_Resultats, u' ');
    Etats_Campagne[1] = Lit_Texte("VEREStat", "etatcpg01", "DIFFEREE    ");
    Etats_Campagne[2] = Lit_Texte("VEREStat", "etatcpg02", "EN COURS    ");
    Etats_Campagne[3] = Lit_Texte("VEREStat", "etatcpg03", "ARRETEE     ");
    Etats_Campagne[4] = Lit_Texte("VEREStat", "etatcpg04", "TERMINEE    ");
    Etats_Campagne[5] = Lit_Texte("VEREStat", "etatcpg05", "SUSPENDUE   ");
    Met_Legendes();
    Active_Cadres(false);
    plat::setHourglass(false);
}

void VERELanc::Met_Legendes()
{
    Label[6]->setText(Lit_Texte("FAAPlanc", "lib05", "INDICE DE LA CAMPAGNE DE REFERENCE"));
    Label[11]->setText(
        Lit_Texte("FAAPlanc", "lib06", "CRITERES DE REPRISE  (Nombre de destinataire)"));
    Label[12]->setText(Lit_Texte("FAAPlanc", "lib07", "Etat"));
    // The outcomes to call again, as the descriptor's repetition criteria
    // name them.
    for (int i = 0; i < Nb_Issues_Appel; ++i)
        SSCheck1[static_cast<size_t>(i)]->setText(Libelle_Issue_Appel(i));
    SSCheck1[9]->setText(Lit_Texte("VEREDesc", "lib214", "Nombre maximum de tentatives atteint"));
    SSCheck1[10]->setText(Lit_Texte("VEREDesc", "lib215", "Destinataire non appelé"));
}

void VERELanc::Oublie_Reference()
{
    // A reference is a campaign of the descriptor named: another descriptor
    // shows none until one of its own campaigns is read.
    MaskEdBox5->clear();
    Label[22]->clear();
    for (int i = 0; i < Nb_Criteres; ++i)
        Compte(i)->clear();
}

void VERELanc::Active_Cadres(bool actifs)
{
    SSPanel3->setEnabled(actifs);
    SSPanel4->setEnabled(actifs);
}

// ---- The server's reads and the relaunch --------------------------------------

int16_t VERELanc::Lit_Descripteur_Relance(const QString& nom)
{
    if (Nom_Vide(nom)) {
        Active_Cadres(false);
        return 1;
    }
    const std::optional<bool> lu = Demande_Descripteur(nom);
    if (!lu || !*lu)
        return 1;
    Montre_Libelle();
    return 0;
}

int16_t VERELanc::Lit_Res_Reference(const QString& nom, int32_t reference)
{
    if (Nom_Vide(nom) || reference < 0 || reference > Reference_Max)
        return 1;
    const Issue issue = Requete_Code(Req_Res_Glob, 0, Refus::Silencieux, [&](Bloc_Entete& e) {
        conv_string_byte(nom, Largeur_Nom_Resultats, e.Nom_Requete);
        e.Index_Debut = reference;
    });
    // A refused, cut or busy read leaves the results shown as they were.
    if (issue != Issue::Acceptee || !Donnees_Completes(static_cast<int>(sizeof(Res_Glob))))
        return 1;
    Res_Glob res;
    AAPrd_Res_Glob(Session().Bloc, res);
    // A state the table does not name shows blank.
    Label[22]->setText(res.Etat >= 0 && res.Etat < static_cast<int32_t>(Etats_Campagne.size())
                           ? Etats_Campagne[static_cast<size_t>(res.Etat)]
                           : QString());
    const auto comptes = Comptes(res);
    for (int i = 0; i < Nb_Criteres; ++i)
        Compte(i)->setText(Texte_Signe(comptes[static_cast<size_t>(i)]));
    if (res.Etat == Etat_Arretee || res.Etat == Etat_Terminee)
        return 0;
    plat::messageBox(Lit_Texte("VERE", "msg01",
                               "Cette Campagne ne peut servir de référence, car elle est dans un "
                               "état différent de terminé ou arrêté"),
                     plat::Icon::Exclamation, plat::Buttons::Ok,
                     Lit_Texte("VERE", "error01", "ATTENTION"));
    return 2;
}

int16_t VERELanc::Envoie_Relance(const QString& nom, int32_t index, int32_t reference)
{
    if (Nom_Vide(nom) || reference < 0 || reference > Reference_Max)
        return 1;
    Criteres_Reprise criteres{};
    for (size_t i = 0; i < SSCheck1.size(); ++i)
        criteres[i] = SSCheck1[i]->isChecked() ? 255 : 0;
    return Demande_Lancement(nom, index, reference, Date_Campagne(MaskEdBox3->displayText()),
                             Heure_Campagne(MaskEdBox4->displayText()), criteres);
}

// ---- Pickers and the editor ----------------------------------------------------

void VERELanc::SSCommand1_Click()
{
    const QString reponse = Choisit(QStringLiteral("DESC"));
    if (reponse.isEmpty())
        return;
    const QString avant = MaskEdBox1->text();
    MaskEdBox1->setText(Nom_Choisi(reponse));
    if (MaskEdBox1->text() != avant)
        Oublie_Reference();
    Lit_Descripteur_Relance(MaskEdBox1->text());
    MaskEdBox2->setText(Lit_Indice_Campagne(MaskEdBox1->text()).trimmed());
    Active_Cadres(true);
}

void VERELanc::SSCommand4_Click()
{
    const QString reponse = Choisit(QStringLiteral("CAMR") + MaskEdBox1->text());
    if (reponse.isEmpty())
        return;
    // A line that names no campaign of the descriptor leaves all as it was.
    const std::optional<QString> indice = Indice_Campagne_Choisie(reponse);
    if (!indice)
        return;
    const QString avant = MaskEdBox5->text();
    switch (Lit_Res_Reference(MaskEdBox1->text(), static_cast<int32_t>(plat::val(*indice)))) {
    case 0:
        MaskEdBox5->setText(*indice);
        break;
    case 1:
        MaskEdBox5->setText(avant);
        plat::beep();
        Deplace_Focus(MaskEdBox5);
        break;
    default:
        Deplace_Focus(MaskEdBox5);
        break;
    }
}

// ---- OK, Cancel, Apply -----------------------------------------------------------

void VERELanc::SSCval_Click(int index)
{
    const std::optional<Bouton_Fiche> bouton = Bouton_Fiche_De(index);
    if (!bouton)
        return;
    const QString nom = MaskEdBox1->text();
    const auto reference = static_cast<int32_t>(plat::val(MaskEdBox5->text()));
    // A relaunch that would send nothing keeps the screen as it is.
    if (*bouton != Bouton_Fiche::Annuler &&
        (MaskEdBox5->text().isEmpty() || Nom_Vide(nom) || reference > Reference_Max)) {
        plat::beep();
        return;
    }
    Clic_Bouton_Fiche(*this, *bouton, [this, &nom, reference] {
        plat::setHourglass(true);
        const auto index = static_cast<int32_t>(plat::val(MaskEdBox2->text()));
        const int16_t resultat = Envoie_Relance(nom, index, reference);
        plat::setHourglass(false);
        return resultat == 0;
    });
}

// ---- Fields ------------------------------------------------------------------------

void VERELanc::Quitte_Reference(const QString& avant)
{
    if (MaskEdBox5->text() == avant)
        return;
    // An emptied reference gets its former text back, which is then read.
    if (MaskEdBox5->text().isEmpty()) {
        Refuse_Saisie(MaskEdBox5, avant);
        plat::beep();
        Deplace_Focus(MaskEdBox5);
    }
    const auto reference = static_cast<int32_t>(plat::val(MaskEdBox5->text()));
    switch (Lit_Res_Reference(MaskEdBox1->text(), reference)) {
    case 1:
        Refuse_Saisie(MaskEdBox5, avant);
        plat::beep();
        Deplace_Focus(MaskEdBox5);
        break;
    case 2:
        // A reference in another state is told once (the press that left
        // the field stops there); the focus stays on it, and leaving it
        // again, as for OK, does not read it a second time.
        Session().Texte_Avant_Saisie = MaskEdBox5->text();
        Deplace_Focus(MaskEdBox5);
        break;
    default:
        break;
    }
}

void VERELanc::Champ_LostFocus(QWidget* champ)
{
    const QString avant = Session().Texte_Avant_Saisie;
    if (champ == MaskEdBox1) {
        if (MaskEdBox1->text() == avant)
            return;
        // A typed name is cut to what the server knows; cut, it is not the
        // name left, and the press that left the field waits for the
        // operator to see the name and label it acts on.
        const bool coupe = Coupe_Nom_Saisi(MaskEdBox1);
        // A name not read gives the field its former name back, and with it
        // the label and the frames that name had: the reference stays usable.
        const QString libelle = Label[5]->text();
        const bool actifs = SSPanel3->isEnabled();
        // A name that no descriptor file of the server can bear is not
        // asked for.
        if (!Nom_Fichier_Sur(MaskEdBox1->text()) ||
            Lit_Descripteur_Relance(MaskEdBox1->text()) != 0) {
            Refuse_Saisie(MaskEdBox1, avant);
            Label[5]->setText(libelle);
            Active_Cadres(actifs);
            plat::beep();
            Deplace_Focus(MaskEdBox1);
            return;
        }
        Oublie_Reference();
        Active_Cadres(true);
        MaskEdBox2->setText(Lit_Indice_Campagne(MaskEdBox1->text()).trimmed());
        if (coupe)
            plat::refuseEntry();
        return;
    }
    if (champ == MaskEdBox5) {
        Quitte_Reference(avant);
        return;
    }
    Ecran_Lancement::Champ_LostFocus(champ);
}
