#pragma once

// The list pickers: a modal window with every object of one kind, the
// choice answered through the tag ("NON": none) and Ref_Objet. One class,
// one member per kind.

#include <array>
#include <optional>

#include <QLabel>
#include <QPushButton>

#include "platform/Form.h"
#include "platform/ModeleListe.h"

class FrmListe : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmListe)

public:
    enum class Membre
    {
        Cellule,
        Diffusion,
        Son,
        Traitement,
        Application,
        BV
    };

    QLabel* Label1 = nullptr;
    // The objects, once each: column 0 visible, column 1 technical.
    plat::ModeleListe* Objets = nullptr;
    // The two lists, as a control array: 0 visible, made with the window;
    // 1 technical, hidden until a double-click on the title, and made the
    // first time it is asked for (its current row is then the visible one's).
    plat::DeuxListes Liste{[this] { return Cree_Technique(); }};
    // OK, Annuler, Exporter, and for the announcements Diffuser (nullptr for
    // the other kinds).
    std::array<QPushButton*, 4> Bouton{};

    Membre membre() const { return membre_; }
    // Announcements: the language the list answer carried.
    int16_t langue() const { return langue_; }

    void Liste_Click(int index);
    void Liste_DblClick(int index);
    void Label1_Click();
    void Label1_DblClick();
    void Bouton_Click(int index);

    // Announcements: the number and the local path of the selected
    // announcement's voice file, fetched from the server; empty when the
    // server names no file.
    QString Rech_Path_Msg();

protected:
    explicit FrmListe(Membre membre);
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Exporte();
    void Diffuse();
    // Over the right-hand part of the visible list.
    void Place_Technique(plat::VueListe* technique);
    plat::VueListe* Cree_Technique();
    bool Mailbox() const { return membre_ == Membre::BV; }

    Membre membre_;
    int16_t langue_ = 0;
};

class FrmListCell final : public FrmListe
{
public:
    FrmListCell() : FrmListe(Membre::Cellule) {}
};
class FrmListDif final : public FrmListe
{
public:
    FrmListDif() : FrmListe(Membre::Diffusion) {}
};
class FrmListSon final : public FrmListe
{
public:
    FrmListSon() : FrmListe(Membre::Son) {}
};
class FrmListTrt final : public FrmListe
{
public:
    FrmListTrt() : FrmListe(Membre::Traitement) {}
};
class FrmListApp final : public FrmListe
{
public:
    FrmListApp() : FrmListe(Membre::Application) {}
};
class FrmListBV final : public FrmListe
{
public:
    FrmListBV() : FrmListe(Membre::BV) {}
};

// An object chosen in a picker: its visible item and its server reference
// (-1 when the picker shows none for it).
struct Choix
{
    QString visible;
    int32_t reference = -1;
};

// Shows the picker of the kind modally and answers the object chosen, or
// nothing when the operator chose none (Annuler, the close box, Exporter).
std::optional<Choix> Choisit_Objet(FrmListe::Membre membre);
