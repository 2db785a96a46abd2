#pragma once

// What the loaders and fillers need of a list: clear it and add items; a
// thin adapter so that a list box, a combo box or one column of a list model
// serves.

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

namespace plat {

class ModeleListe;

class ListeControle
{
public:
    ListeControle(QListWidget* liste) : liste_(liste) {}
    ListeControle(QComboBox* combo) : combo_(combo) {}
    ListeControle(ModeleListe* modele, int colonne) : modele_(modele), colonne_(colonne) {}

    void clear();
    void addItem(const QString& texte);
    // Several items in one insertion: lists of thousands of objects.
    void addItems(const QStringList& textes);
    int count() const;
    QString item(int index) const;

    // The model whose column this is, if it is one.
    ModeleListe* modele() const { return modele_; }

private:
    QListWidget* liste_ = nullptr;
    QComboBox* combo_ = nullptr;
    ModeleListe* modele_ = nullptr;
    int colonne_ = 0;
};

} // namespace plat
