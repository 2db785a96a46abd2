#pragma once

// The channel parameters of a CSTA server. Page "Numéros reçus": the 1000
// routes that send a call to an application by the beginning of its calling
// number and the end of its called number, with a channel limit, a trace
// and two application keys. Page "Accès Physiques": the 32 outgoing
// channels. The routes come in 12 requests (101 with the fixed part and
// routes 0 to 15, then 11 chunks, 103), the channels in one (101); OK and
// Apply write them back in the same 13 steps. Rows 1 to 25 are shown at
// the opening and the rest by a timer tick right after, so that the screen
// opens at once; until the next tick the table and the buttons are busy.

#include <array>
#include <optional>

#include <QAbstractButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

class QPrinter;

#include "lines/Colonnes_Voies.h"
#include "platform/Form.h"
#include "protocol/ParVoie.h"

// What the server says of an application's operator number, for the
// routes' import: its name and its reference, or 16 stars and -1 when it
// does not know it.
struct Appli_Importee
{
    QString Nom = QString(16, u'*');
    int16_t Reference = -1;
};

class FPv_csta final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FPv_csta)

public:
    FPv_csta();

    QTabWidget* Onglet = nullptr;
    // Routes: rows 1 to 1000 (row 0 the heading), columns 1 to 7 (column 0
    // the row number).
    QTableWidget* Grid_Voie = nullptr;
    // Channels: rows 1 to 32, columns 2 to 14 (0 the channel, 1 its board).
    QTableWidget* Grid_Voiea = nullptr;
    // 0 OK, 1 Annuler, 2 Appliquer, 3 print, 4 Importer, 5 Exporter.
    std::array<QAbstractButton*, 6> Bouton{};
    QTimer* Timer1 = nullptr;
    // 1 from the first tick of the timer to the second: the routes are
    // being shown and the table and the buttons ignore the operator.
    int16_t Remplissage_En_Cours = 0;

    // The trace texts, and the channels' texts (the same traces).
    std::array<QString, 4> Textes_Trace;
    Textes_Voie Textes;

    const Table_Csta& table() const { return table_; }
    const Table_Par_voie& voies() const { return voies_; }

    // The 13 reads (the fixed part with routes 0 to 15, 11 chunks, the
    // channels); false when one was refused (shown) or the link was lost.
    bool Lit_Par_Voie_Csta();
    // The 13 writes; true when the server accepted every one. A refused
    // step is shown and the next ones are still sent.
    bool Ecrit_Par_Voie_Csta();
    void Timer1_Timer();
    void Bouton_Click(int index);
    // Prints the routes that hold something, 60 a page, then (except in the
    // ACD-statistics mode) the channels; the printer makes `copies` copies.
    void Grille_2_Print(QPrinter& imprimante, int16_t copies);
    void Onglet_Click(int PreviousTab);
    void Grid_Voie_DblClick();
    // Key codes: Delete 46, Enter 13, Insert 45, keypad digits 96 to 105,
    // keypad "*" 106, letters 65 to 90, the "3" and "#" key 51, the main
    // "*" 220.
    void Grid_Voie_KeyDown(int KeyCode, int Shift);
    void Grid_Voiea_DblClick();
    // Delete 46, digits 48 to 57 and 96 to 105, Enter 13.
    void Grid_Voiea_KeyDown(int KeyCode, int Shift);
    void Modif_Cellule_SDA(const QString& Texte);
    void Modif_Cellule_Voie();
    // Applies a range dialog's answer to the routes (`Grille` 0) or the
    // channels (1) in the current column; `Ligne` is the row that was
    // current when the edit began.
    void Decode_Choix_Lignes(const QString& Choix, int Ligne, int Grille);

    // The import's look-up of an application's operator number (request 1
    // on applications); nothing when the link was lost.
    static std::optional<Appli_Importee> Cherche_Appli_Importee(int16_t numero);
    // An imported route's application cell: the number in three digits,
    // three blanks and the name.
    static QString Texte_Appli_Importee(int16_t numero, const Appli_Importee& appli);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Init_Grid_Voie();
    // Shows routes `premiere` to `derniere` (0 to 999) on their rows, one
    // label request per change of application; false when the link was lost
    // or the screen closed meanwhile.
    bool Affiche_Routes(int premiere, int derniere);
    // Shows route `i` (0 to 999) on its row, `appli` in the application's
    // cell; -1 traces and keys become 0.
    void Met_Ligne_Route(int i, const QString& appli);
    void Met_Route(int row, int col, const QString& texte);
    void Ecrit_Route(int row, int col, const QString& valeur);
    void Efface_Route(int row, int col);
    void Efface_Selection();
    void Insere_Route(int row);
    // The routes' CSV file: Importer replaces every route's numbers and
    // application by the file's, Exporter writes the routes that hold
    // something as their rows show them.
    void Importe_Routes();
    void Exporte_Routes();
    // Shows the imported routes, each application's number replaced by its
    // reference (one lookup per change of number); false when the link was
    // lost or the screen closed meanwhile.
    bool Affiche_Import();
    // Importer and Exporter act on the routes' page once every route shows.
    void Active_Import_Export();

    Table_Csta table_{};
    Table_Par_voie voies_{};
};
