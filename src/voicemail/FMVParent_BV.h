#pragma once

// The shared object window, in its application mode: the application's
// number box with its label and the list button, and the application page
// below them. A number typed or picked is looked up on the server (created
// on the spot when it has no application) and read into the page.

#include <array>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

#include "platform/Form.h"

class Page_Application;

class FMVParent_BV final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMVParent_BV)

public:
    FMVParent_BV();

    QLineEdit* Choix_NBV = nullptr;
    QLabel* Choix_Libelle = nullptr;
    // Caption 5 names the number box (the others belong to modes this
    // version does not build).
    std::array<QLabel*, 6> Label1{};
    // 0 the list button.
    std::array<QPushButton*, 1> Bouton{};
    // The application mode's single tab.
    QTabWidget* TabStrip2 = nullptr;

    // The page the window hosts (nullptr when this version has none).
    Page_Application* page_application() const;

    void Choix_NBV_GotFocus();
    void Choix_NBV_LostFocus();
    void Choix_NBV_KeyPress(int touche);
    void Bouton_Click(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    void Form_Unload() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // Reads the application into the page and shows its number and label.
    void Affiche_Application(int32_t reference);

    QPointer<plat::Form> appli_;
    // The number in the box is the application the page shows.
    bool lue_ = false;
};
