#pragma once

// The start form: the console's first window in the normal mode. It holds the
// link and the FTP control, asks for the access code at its first
// activation, and offers the language flags that open the main menu.

#include <array>

#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

#include "session/Fenetres.h"

class FDepart final : public Fenetre_Menu
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FDepart)

public:
    FDepart();

    // 0..5 the language flags, 6 quit.
    std::array<QToolButton*, 7> Bouton{};
    std::array<QLabel*, 2> Label2{};
    QLabel* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;
    QWidget* SSPanel1 = nullptr;
    QTimer Timer1;

    int16_t compteur() const { return compteur_; }
    bool activee() const { return active_ != 0; }

    void Bouton_Click(int index);
    void Timer1_Timer();
    void Affiche_Perf();

    // The menu shows the start form again when it closes.
    void Reprend();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    void Form_Unload() override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Premiere_Activation();
    void Affiche_Image(int16_t n);

    QPixmap PictureClip1;
    int16_t compteur_ = 0;
    int16_t active_ = 0;
};
