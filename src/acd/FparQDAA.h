#pragma once

// The qualification codes page of the ACD parameters in the object window:
// a number and a label for each of the first ten codes of the ACD record,
// filled when the page loads from the record the window read. A field left
// changed stores at once; one left as it was stores nothing, so what the
// operator did not touch goes back as it was read.

#include <array>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "platform/Form.h"

class FparQDAA final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FparQDAA)

public:
    static constexpr int Nb_Lignes = 10;

    FparQDAA();

    // Row i edits qualification i + 1.
    std::array<QLineEdit*, Nb_Lignes> Valeur{};
    std::array<QLineEdit*, Nb_Lignes> Text1{};
    // 0 and 4 to 12: the row numbers; 1 and 2 the column titles; 3 the title.
    std::array<QLabel*, 13> Label2{};
    // OK, Annuler, Appliquer.
    std::array<QPushButton*, 3> Boutons{};

    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    void Champ_Entree(QWidget* champ);
    void Boutons_Click(int index);

protected:
    void Form_Load() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // The text of the field when it got the focus.
    QString texte_avant_;
};
