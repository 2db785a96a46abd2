#pragma once

// The supervision screen of the call automaton: the four outbound trunk
// groups with the campaign each one runs and its stop and resume buttons
// (tab 0), the synthesis of one campaign's calls (tab 1), and the results of
// the calls per destination, folded under each destination, with printing
// and CSV export (tab 2). The server is asked only when the operator acts:
// a tab is read again when it is chosen, when a campaign is chosen, and
// after a stop or a resume.

#include <array>
#include <cstdint>

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTabWidget>

#include "platform/Form.h"
#include "platform/Impression.h"
#include "platform/VueGrille.h"

class QPrinter;

class VEREStat final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VEREStat)

public:
    VEREStat();

    static constexpr int Nb_Faisceaux = 4;
    static constexpr int Nb_Valeurs = 14;
    // No campaign known on the synthesis tab.
    static constexpr int16_t Aucun_Faisceau = 999;
    // The grid stops taking destinations past this many rows.
    static constexpr int Max_Lignes = 33999;

    // The name tables, read at load: campaign states 0 to 5, destination
    // types 1 to 4, destination states 1 to 8, call outcomes 1 to 17, each
    // name 16 characters wide.
    std::array<QString, 6> Etats_Campagne;
    std::array<QString, 4> Noms_Types;
    std::array<QString, 8> Noms_Etats_Destinataire;
    std::array<QString, 17> Noms_Resultats_Appel;
    // The trunk group of the campaign on the synthesis tab.
    int16_t Faisceau_Campagne = Aucun_Faisceau;

    QTabWidget* TabaapSTAT = nullptr;
    std::array<QFrame*, 3> fraTab{};
    // Label[n] is the form's LabelN (1 to 32; 0 unused).
    std::array<QLabel*, 33> Label{};
    // Tab 0, one row a trunk group.
    std::array<QLabel*, Nb_Faisceaux> Nomc{};
    std::array<QLabel*, Nb_Faisceaux> Etatc{};
    // 0 to 3 the trunk groups' rows, 4 the synthesis tab's.
    std::array<QPushButton*, Nb_Faisceaux + 1> Carret{};
    std::array<QPushButton*, Nb_Faisceaux + 1> Creprise{};
    // Tab 1.
    QComboBox* Combo1 = nullptr;
    QLineEdit* MaskEdBox1 = nullptr;
    QLineEdit* MaskEdBox2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QLabel*, Nb_Valeurs> Valeur{};
    // Tab 2.
    QComboBox* Combo2 = nullptr;
    plat::VueGrille* FGdesti = nullptr;
    // 0 print, 1 export.
    std::array<QPushButton*, 2> Bouton{};
    QGroupBox* SSFrame1 = nullptr;
    std::array<QRadioButton*, 3> SSOption1{};
    std::array<QPushButton*, 2> SSCommand1{};
    QPushButton* SSCok = nullptr;

    // The local copy of the last results file read.
    QString Fich_Resultat;

    // Reads tab `onglet` (0 trunk groups, 1 synthesis, 2 destinations) from
    // the server and brings it to the front.
    void Rafraichit_Onglet(int onglet);
    // Stops (action 1) or resumes (2) the campaign of trunk-group row
    // `index` (0 to 3) or of the synthesis tab (4), then reads the selected
    // tab again.
    void Commande_Campagne(int action, int index);
    // Folds or unfolds the calls of the destination of `row` (a call row acts
    // on the destination above it).
    void Deplie_Destinataire(int row);
    // Fills the grid from the local results file `chemin` with the reading
    // parameters of the server's answer: at most `nombre` destinations, and
    // no more than the file holds. A file that cannot be read leaves the
    // header row alone and says why.
    void Remplit_Destinataires(const QString& chemin, uint8_t version, uint8_t appels, int nombre);

    // Prints the results grid on `imprimante`, `copies` copies, as a ruled
    // table under the title, 56 grid rows a page: kind 0 each destination's
    // last call, 1 the rows as the grid shows them, 2 every call. The grid
    // comes back as it was, whatever the printer did; a printer that cannot
    // start says so.
    void Grille_2_Print(QPrinter& imprimante, int16_t type, int16_t copies);

    // The campaign the selectors name: Combo1's text without its trailing
    // blanks.
    QString Campagne_Choisie() const;
    // The export's proposed file name for campaign `campagne` ("PROMO.3"
    // proposes "PROMO_3.CSV"); empty for a text without a point.
    static QString Nom_Export(const QString& campagne);
    // The export's lines: each row below the header, each cell followed by
    // ";", a time cell of placeholders left empty, a cell holding ";" or a
    // quote quoted.
    QStringList Lignes_Export() const;

    void TabaapSTAT_Click(int index);
    void Combo1_Click();
    void Combo2_Click();
    void Carret_Click(int index);
    void Creprise_Click(int index);
    void Nomc_Click(int index);
    void FGdesti_Click(int row);
    void Bouton_Click(int index);
    void SSCommand1_Click(int index);
    void SSCok_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Cree_Onglet_Faisceaux();
    void Cree_Onglet_Synthese();
    void Cree_Onglet_Destinataires();
    void Met_Legendes();
    void Charge_Noms();
    void Lit_Faisceaux();
    void Lit_Synthese();
    void Lit_Destinataires();
    void Efface_Synthese();
    // Leaves the header row alone in the grid.
    void Vide_Grille();
    // The pages of Grille_2_Print, the grid at its print widths.
    void Imprime_Resultats(plat::TwipPrinter& page, int type) const;
    // The name of campaign state `etat`; blank outside 0 to 5.
    QString Nom_Etat(int etat) const;
};
