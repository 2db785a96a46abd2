#pragma once

// Long object lists: one model holds every row once, for two columns (what
// the operator reads, and the technical text beside it), and list views show
// one column each, looking and behaving as list boxes (one selection,
// keyboard, double-click). A row is either a server entry kept as its bytes
// and formatted only when shown, or texts given as they are: no item object
// per row.

#include <QAbstractTableModel>
#include <QByteArray>
#include <QListView>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace plat {

class ModeleListe final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModeleListe)

public:
    // The text of one column of an entry of the server.
    using Format = QString (*)(const char* entree, int colonne);
    static constexpr int Colonnes = 2;

    explicit ModeleListe(QObject* parent = nullptr);

    void vide();
    // Entries of `taille` bytes back to back, in pieces (a partial entry at
    // the end of a piece is left out), all shown through `format` (the first
    // entries added decide it), in one insertion. The pieces are kept as
    // they are: a long list that comes in pages is held in its pages, with
    // no one large block to grow.
    void ajouteEntrees(std::vector<QByteArray> morceaux, int taille, Format format);
    // Rows of one column as texts.
    void ajouteTextes(int colonne, const QStringList& textes);
    QString texte(int ligne, int colonne) const;
    int lignes() const { return lignes_; }

    // Views ask for an index of every row when they lay a list out: the
    // bounds are checked here, without the two virtual counts.
    QModelIndex index(int ligne, int colonne, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void agrandit(int lignes);

    struct Bloc
    {
        int premiere; // the row of its first entry
        QByteArray octets;
    };
    std::vector<Bloc> blocs_;
    int entrees_ = 0;
    int taille_ = 0;
    Format format_ = nullptr;
    std::array<QStringList, Colonnes> textes_;
    int lignes_ = 0;
};

// A list box over one column of a model: the current row is the selected
// one, and the row API that the forms use.
class VueListe final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VueListe)

public:
    VueListe(ModeleListe* modele, int colonne, QWidget* parent = nullptr);

    int count() const;
    int currentRow() const;
    // Makes the row current and selected; -1 clears both.
    void setCurrentRow(int ligne);
    QString text(int ligne) const;
    ModeleListe* modele() const { return modele_; }
    int colonne() const { return modelColumn(); }

signals:
    void currentRowChanged(int ligne);
    // A double-click on a row.
    void rowDoubleClicked(int ligne);

private:
    ModeleListe* modele_;
};

// A list and its companion over one model, as a control array: 0 made with
// the window, 1 made the first time it is asked for (a companion that stays
// hidden costs its window nothing).
class DeuxListes
{
    Q_DISABLE_COPY_MOVE(DeuxListes)

public:
    using Fabrique = std::function<VueListe*()>;

    explicit DeuxListes(Fabrique compagne) : fabrique_(std::move(compagne)) {}

    void premiere(VueListe* liste) { vues_[0] = liste; }
    VueListe* premiere() const { return vues_[0]; }
    // 1 makes the companion when it has not been made.
    VueListe* operator[](int index);
    // The companion, or nullptr while it has not been made.
    VueListe* compagne() const { return vues_[1]; }

private:
    Fabrique fabrique_;
    std::array<VueListe*, 2> vues_{};
};

} // namespace plat
