#pragma once

// The call-list editor: one call list at a time. The server says where a
// list's file lies (request 234); the file comes by FTP into the working
// folder, its destinations go into the grid, one row each above an empty
// entry row, and OK or Apply writes the grid back into the file and sends it
// back by FTP. A list the server does not have can be created empty or
// imported from a local list file. The descriptor editor hands it a list
// through its Tag ("FCT_DESC" & name) and gets the list back on closing
// ("FCT_LIST" & exit code & name, then the label).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QToolButton>

#include "platform/Form.h"
#include "platform/VueGrille.h"

// The record (protocol/Campagne.h), kept out of the moc's way.
struct Liste2;

class VEREList final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VEREList)

public:
    // The grid's columns: number, label, type, application, information,
    // reference 1, reference 2, and the hidden type code.
    static constexpr int Nb_Colonnes = 8;
    static constexpr int Col_Code_Type = 7;
    // Destinations shown at most; those after them are kept and written
    // back after the grid's rows.
    static constexpr int Max_Lignes = 16000;

    VEREList();
    ~VEREList() override;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    // The list's name and its label.
    QLineEdit* Text1 = nullptr;
    QLineEdit* MaskEdBox1 = nullptr;
    // The label's panel: enabled while a list is open.
    QFrame* SSPanel1 = nullptr;
    plat::VueGrille* FGliste = nullptr;
    // 0 Modifier, 1 Ajouter, 2 Supprimer a destination.
    std::array<QPushButton*, 3> SSCgest{};
    QPushButton* SSCimport = nullptr;
    QPushButton* SSCexporter = nullptr;
    QPushButton* SSCsupprimer = nullptr;
    // 0 OK, 1 Annuler, 2 Appliquer.
    std::array<QPushButton*, 3> SSCval{};
    // The list picker.
    QToolButton* SSCommand1 = nullptr;

    // The working file, the list's path on the server and the server's
    // folder of lists, as the last list opened gave them.
    QString Fich_Local;
    QString Chemin_Liste;
    QString Rep_Listes;
    // "A" from loading and on Cancel, "O" on OK, "P" after Apply.
    QString Code_Sortie = QStringLiteral("A");
    // 1 once opened by the descriptor editor.
    int16_t Appel_Desc = 0;
    // 1: the destination edit changes the current row; 0: it adds one.
    int16_t Mode_Destinataire = 0;

    // Empties the screen: name, label, rows; no list is open afterwards.
    void Vide_Liste();
    // Opens list `nom` (a missing one may be created or imported; `nom`
    // becomes the imported list's name): 0 open, 1 nothing opened, the list
    // shown before still whole.
    int16_t Ouvre_Liste(QString& nom);
    // Writes the grid (and the destinations kept past it) into the list
    // file and sends it: 0 saved (or an empty name: nothing to do), 1 failed
    // (told) or no list open.
    int16_t Sauve_Liste(const QString& nom);

    // A list is open (read or created), and the destinations kept past the
    // grid's rows.
    bool present() const { return present_; }
    const std::vector<Liste2>& reste() const { return reste_; }

    void SSCommand1_Click();
    void Exporte_Liste();
    void Importe_Liste();
    void SSCgest_Click(int index);
    void SSCsupprimer_Click();
    void SSCval_Click(int index);
    void FGliste_DblClick();
    void FGliste_KeyPress(int touche);
    // Edits the current row (Mode_Destinataire 1) or a new destination (0)
    // through the destination dialog.
    void Edite_Destinataire();
    // Deletes the destination of row `ligne`, its record with it.
    void Retire_Destinataire(int ligne);

    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    void Champ_Entree(QWidget* champ);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Met_Legendes();
    void Active_Liste(bool active);
    // Shows `nom` in the name field as the name it holds.
    void Montre_Nom(const QString& nom);
    // Request 234 for `nom`, its refusal shown; false when nothing usable
    // came back.
    bool Demande_Liste(const QString& nom);
    // Fetches the server's file `chemin` and shows it under `nom`.
    int16_t Lit_Liste(const QString& nom, const QString& chemin);
    // Looks up, once each, the applications the records `lus` name: their
    // number and name by application.
    static QHash<int32_t, std::pair<QString, QString>>
    Noms_Applications(std::span<const Liste2> lus);
    // A record's row, its application named from those looked up by the
    // opening: it asks the server nothing (it runs when a row is drawn).
    QString Texte_Ligne(const Liste2& r) const;
    // Checks a local file and sends it as a list: the list's name, or
    // nothing (told why).
    std::optional<QString> Envoie_Import(const QString& chemin);
    QString Choisit_Fichier_Import(const QString& propose);
    // Opens `nom` from a handler: on failure the name shown comes back.
    void Ouvre_Depuis(QString nom);
    // Tells why a file is not imported.
    void Refuse_Import(const QString& raison);
    void Ferme();

    bool present_ = false;
    std::vector<Liste2> reste_;
    // The records the list opened with, from which the grid makes a row
    // when it first draws it.
    std::vector<Liste2> lus_;
    // The record of each destination row of the grid, in its order: what
    // is saved. Only the operator's edits change it (the destination dialog,
    // a deletion, an insertion), never a cell's text.
    std::vector<Liste2> lignes_;
    // Number and name of each application the records read name, looked up
    // by the opening.
    QHash<int32_t, std::pair<QString, QString>> noms_;
};
