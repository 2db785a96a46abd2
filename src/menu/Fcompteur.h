#pragma once

// The server counters: 64 labelled totals and the date of their last reset,
// read at load (209), edited locally, written back by OK (208), printed and
// exported.

#include <array>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "platform/Form.h"
#include "protocol/Compteur.h"

class Fcompteur final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Fcompteur)

public:
    Fcompteur();

    // The table: rows are counters 1 to 64, the header is the grid's row 0.
    QTableWidget* Grid1 = nullptr;
    std::array<QLabel*, 4> Label1{};
    // OK, Cancel, zero all, print, export.
    std::array<QAbstractButton*, 5> SSCommand1{};
    QGroupBox* cadre = nullptr;
    std::array<QLabel*, 1> Label3{};
    std::array<QLabel*, 3> Label2{};
    QLineEdit* Text1 = nullptr;
    QLineEdit* Valeur = nullptr;
    QPushButton* Boutons = nullptr;
    std::array<QPushButton*, 3> Bouton{};

    const Compteur& record() const { return compteurs_; }

    void Init_Grille_Compteur();
    // True when the server accepted the counters.
    bool Ecrire_Compteurs();
    void Grid1_Click();
    void Bouton_Click(int index);
    void Boutons_Click();
    void SSCommand1_Click(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;

private:
    void Exporte();
    void Imprime();
    QString Cellule(int row, int col) const;
    void Met_Cellule(int row, int col, const QString& texte);

    Compteur compteurs_{};
    // The screen's buttons, covered by the edit panel while it is open.
    QWidget* boutons_ = nullptr;
};

// The reset-date label: day/month/year, three blanks, hour:minute, each
// number in at least two digits.
QString Texte_Date_Init(const Groupe_Compteurs& groupe);
