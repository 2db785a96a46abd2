#pragma once

// The local save: copies the client files that the save list names (one
// entry per key: sub-folders and a name pattern) from a source
// folder to a destination folder of this workstation, keeping their
// sub-folders. Nothing goes to the server.

#include <array>
#include <cstdint>
#include <optional>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTreeView>

#include "platform/Form.h"

class QFileSystemModel;

class FSave_prx final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FSave_prx)

public:
    FSave_prx();

    QLabel* Label1 = nullptr;
    // Source folder.
    QLineEdit* Text1 = nullptr;
    QLabel* Label2 = nullptr;
    // Destination folder.
    QLineEdit* Text2 = nullptr;
    QPushButton* Bouton = nullptr;
    QLabel* Label3 = nullptr;
    // The file being copied (its destination path).
    QLineEdit* Text3 = nullptr;
    // 0 OK: run the save; 1 Annuler: close.
    std::array<QPushButton*, 2> Boutons{};

    // The folder picker, hidden until "Parcourir".
    QFrame* SSFrame1 = nullptr;
    QLabel* Label5 = nullptr;
    QTreeView* Dir1 = nullptr;
    // 0 Ok: take the folder; 1 Annuler: close the picker.
    std::array<QPushButton*, 2> SSCommand1{};

    // A value of the save list, or `defaut` when it is missing or empty.
    QString LitFileSave(const QString& section, const QString& cle, const QString& defaut) const;
    // The save list: Save_prx.txt in the local prompt folder.
    static QString Fichier_Liste();

    void Bouton_Click();
    void Boutons_Click(int index);
    void SSCommand1_Click(int index);

    // The folder that the picker's Ok takes: the one selected in the tree,
    // else the tree's current folder.
    QString Dossier_Choisi() const;
    // Selects a folder in the tree (the operator's click).
    void Choisit_Dossier(const QString& dossier);
    // The folder the tree opens on for `destination`.
    static QString Dossier_Depart(const QString& destination);

    // What one save did.
    struct Bilan
    {
        int16_t Fichiers = 0;
        // Starts at 1023 so that the kilobytes of the report are rounded up.
        int32_t Octets = 1023;
        // Copies that failed: "path : reason".
        QStringList Echecs;
    };
    const Bilan& bilan() const { return bilan_; }

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // False when a folder is refused (the screen stays open).
    bool Sauvegarde();
    void Sauve_Entree(const QString& source, const QString& cible, const QString& entree);
    void Rapport();
    // Hides the picker; the window takes back its size from before it.
    void Cache_Selecteur();

    QFileSystemModel* modele_ = nullptr;
    // The tree's current folder: where the picker opened.
    QString dossier_courant_;
    // The window's size, and its place when it had to move up to hold the
    // picker on the screen, from before the picker was shown.
    QSize taille_sans_selecteur_;
    std::optional<QPoint> position_sans_selecteur_;
    Bilan bilan_;
    // A save is running: the screen does not close under it.
    bool en_cours_ = false;
};
