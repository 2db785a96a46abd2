#include "campaigns/VERELand.h"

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

// The FAX marker in the answer's data area.
constexpr int Octet_Fax = 45;

} // namespace

VERELand::VERELand() : Ecran_Lancement(QStringLiteral("FCT_LAND"))
{
    auto* page = new QVBoxLayout(this);
    page->addWidget(SSPanel1);
    page->addWidget(SSPanel2);

    connect(SSCommand1, &QToolButton::clicked, this, &VERELand::SSCommand1_Click);

    QWidget* ordre[] = {MaskEdBox1, SSCommand1, SSCommand3, MaskEdBox2, SSCommand2,
                        MaskEdBox3, MaskEdBox4, SSCval[0],  SSCval[1],  SSCval[2]};
    for (size_t i = 0; i + 1 < std::size(ordre); ++i)
        setTabOrder(ordre[i], ordre[i + 1]);
}

VERELand::~VERELand() = default;

void VERELand::Form_Load()
{
    loadPrelude();
    Prepare_Champs(Lit_Texte("VERELanc", "titre1", "Lancement d'une nouvelle campagne d'appels"));
    plat::setHourglass(false);
}

void VERELand::Form_Activate()
{
    // The label and the next free index are read again each time the
    // screen comes back, from the descriptor editor among others.
    Lit_Descripteur_Lancement(MaskEdBox1->text());
}

int16_t VERELand::Lit_Descripteur_Lancement(const QString& nom)
{
    if (Nom_Vide(nom))
        return 1;
    const std::optional<bool> lu = Demande_Descripteur(nom);
    if (!lu)
        return 1;
    nom_lu_.clear();
    if (!*lu)
        return 1;
    if (static_cast<uint8_t>(Session().Bloc.Data[Octet_Fax]) == 1) {
        Affiche_Refus_Fax();
        return 2;
    }
    Montre_Libelle();
    const QString nom_affiche = MaskEdBox1->text();
    MaskEdBox2->setText(Lit_Indice_Campagne(nom_affiche).trimmed());
    nom_lu_ = nom_affiche;
    return 0;
}

int16_t VERELand::Envoie_Lancement(const QString& nom, int32_t index)
{
    if (Nom_Vide(nom))
        return 1;
    return Demande_Lancement(nom, index, Ref_Nouvelle_Campagne,
                             Date_Campagne(MaskEdBox3->displayText()),
                             Heure_Campagne(MaskEdBox4->displayText()), Criteres_Reprise{});
}

// ---- Pickers and the editor ----------------------------------------------------

void VERELand::SSCommand1_Click()
{
    const QString reponse = Choisit(QStringLiteral("DESC"));
    if (reponse.isEmpty())
        return;
    MaskEdBox1->setText(Nom_Choisi(reponse));
    Lit_Descripteur_Lancement(MaskEdBox1->text());
}

// ---- OK, Cancel, Apply -----------------------------------------------------------

void VERELand::SSCval_Click(int index)
{
    const std::optional<Bouton_Fiche> bouton = Bouton_Fiche_De(index);
    if (!bouton)
        return;
    const QString nom = MaskEdBox1->text();
    if (*bouton != Bouton_Fiche::Annuler) {
        // A launch that would send nothing keeps the screen as it is.
        if (Nom_Vide(nom)) {
            plat::beep();
            return;
        }
        // Only a descriptor this screen read is launched.
        if (nom != nom_lu_) {
            plat::beep();
            plat::messageBox(Lit_Texte("VERELanc", "nonlu",
                                       "Le descripteur %1 n'a pas été lu : rien n'est lancé.")
                                 .arg(nom),
                             plat::Icon::Exclamation, plat::Buttons::Ok, windowTitle());
            return;
        }
    }
    Clic_Bouton_Fiche(*this, *bouton, [this, &nom] {
        const auto index = static_cast<int32_t>(plat::val(MaskEdBox2->text()));
        return Envoie_Lancement(nom, index) == 0;
    });
}

// ---- Fields ------------------------------------------------------------------------

void VERELand::Champ_LostFocus(QWidget* champ)
{
    const QString avant = Session().Texte_Avant_Saisie;
    if (champ == MaskEdBox1) {
        if (MaskEdBox1->text() == avant)
            return;
        const QString lu_avant = nom_lu_;
        // A typed name is cut to what the server knows; cut, it is not the
        // name left, and the press that left the field waits for the
        // operator to see the name and label it acts on.
        const bool coupe = Coupe_Nom_Saisi(MaskEdBox1);
        // A name that no descriptor file of the server can bear is not
        // asked for.
        if (!Nom_Fichier_Sur(MaskEdBox1->text()) ||
            Lit_Descripteur_Lancement(MaskEdBox1->text()) != 0) {
            Refuse_Saisie(MaskEdBox1, avant);
            // The descriptor read before is named again: a launch takes it.
            if (avant == lu_avant)
                nom_lu_ = lu_avant;
            plat::beep();
            Deplace_Focus(MaskEdBox1);
        } else if (coupe) {
            plat::refuseEntry();
        }
        return;
    }
    Ecran_Lancement::Champ_LostFocus(champ);
}
