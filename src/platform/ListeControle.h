#pragma once

// The two operations the loaders and fillers need of a list or combo box:
// clear it and add an item; a thin adapter so that either control serves.

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

namespace plat {

class ListeControle
{
public:
    ListeControle(QListWidget* liste) : liste_(liste) {}
    ListeControle(QComboBox* combo) : combo_(combo) {}

    void clear();
    void addItem(const QString& texte);
    // Several items in one insertion: lists of thousands of objects.
    void addItems(const QStringList& textes);
    int count() const;
    QString item(int index) const;

private:
    QListWidget* liste_ = nullptr;
    QComboBox* combo_ = nullptr;
};

} // namespace plat
