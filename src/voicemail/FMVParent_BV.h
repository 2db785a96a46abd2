#pragma once

// The shared object window. The menu that opens it sets Type_Objet_Courant:
// 5 the mailboxes (a number box, and the mailbox's pages under the tab
// strip of its type), 2 the applications (a number box and the application
// page), 20 the ACD parameters (their tab strip, no number box). A number
// typed or picked is looked up on the server (created on the spot when no
// object has it) and read into the pages.

#include <array>
#include <vector>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

#include "platform/Form.h"
#include "voicemail/Messagerie.h"

class FMVParent_BV final : public plat::Form, public Fenetre_Objet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMVParent_BV)

public:
    FMVParent_BV();

    // The frame of the number box.
    QFrame* Panel3D1 = nullptr;
    QLineEdit* Choix_NBV = nullptr;
    QLabel* Choix_Libelle = nullptr;
    // Caption 5 names the number box.
    std::array<QLabel*, 6> Label1{};
    // 0 the list, 2 the delete button (hidden until an object is shown).
    std::array<QPushButton*, 3> Bouton{};
    // The mailbox strips: 0 types 0 and 1 (7 tabs), 1 a distribution list,
    // 2 an application mailbox (2 tabs each).
    std::array<QTabBar*, 3> TabStrip1{};
    // The application mode's single tab; in the mailbox mode it stands in
    // front while no mailbox is shown.
    QTabBar* TabStrip2 = nullptr;
    // The ACD tabs, found by their keys (tab data).
    QTabBar* TabStripDAA = nullptr;
    // The strips stand at one place, the one in front alone visible.
    QStackedWidget* Bandes = nullptr;
    // The pages of the tabs: an empty one first, then one per slot of
    // Onglet_Charge.
    QStackedWidget* Pages = nullptr;

    int16_t mode() const { return mode_; }
    // The application page (nullptr when none is loaded).
    Page_Application* page_application() const;
    // The page form of slot `onglet` of Onglet_Charge while it is loaded.
    plat::Form* page(int onglet) const;
    // The slot of Onglet_Charge whose page tab `tab` of mailbox strip
    // `strip` shows.
    static int Onglet_De(int strip, int tab);

    void Choix_NBV_GotFocus();
    void Choix_NBV_LostFocus();
    void Choix_NBV_KeyPress(int touche);
    void Bouton_Click(int index);
    void TabStrip1_Click(int strip);
    // Brings the page of the selected ACD tab to the front, by its key.
    void TabStripDAA_Click();
    // The ACD page shown by the tab of `cle` while it is loaded.
    plat::Form* page_DAA(const QString& cle) const;
    // Closes every page and picker of the mailbox mode.
    void Reinit_Onglets_BV();

    void Place_Onglets(int strip) override;
    void Decharge_Onglet(int onglet) override;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    void Form_Unload() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Charge_Boites_Vocales();
    void Charge_Applications();
    void Charge_DAA();
    // Loads the page of a slot into its place and shows it (nullptr when no
    // screen is registered under its name).
    plat::Form* Charge_Onglet(int onglet);
    void Montre_Onglet(int onglet);
    // The ACD page of a tab key, loaded into its place and shown; nothing
    // when no screen is registered under its name.
    void Montre_Page_DAA(const QString& cle);
    // Reads the object into the pages and shows its number and label.
    void Affiche_Objet(int32_t reference);
    void Affiche_Boite(int32_t reference);
    void Affiche_Application(int32_t reference);
    // After the number check or the list in the application mode: the
    // delete button shows, usable below 500 only.
    void Montre_Suppression_Application();
    void Efface_Objet();

    int16_t mode_ = Mode_Application;
    std::array<QWidget*, Nb_Onglets> places_{};
    std::array<QPointer<plat::Form>, Nb_Onglets> formes_{};
    // The ACD pages (general, groups, qualifications, maintenance): their
    // places among the pages, and the forms while they are loaded.
    std::array<QWidget*, 4> places_DAA_{};
    std::array<QPointer<plat::Form>, 4> formes_DAA_{};
    // The number of the object the pages show (empty: none).
    QString numero_lu_;
    // The application mode: the number in the box is the application shown.
    bool lue_ = false;
};

// What the delete dialog reads: the kind, the number and three blanks, the
// label.
QString Texte_Suppression_Objet(int16_t type, const QString& numero, const QString& libelle);
