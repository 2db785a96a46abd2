#pragma once

// The read-only text viewer the console opens the server logs in.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

// The most of a file the viewer shows: a larger one shows its last part,
// from the first whole line on, after a line that says what was left out
// (a log's latest entries are at its end).
inline constexpr qint64 Taille_Max_Visionneuse = 16 * 1024 * 1024;

class Visionneuse final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Visionneuse)

public:
    // An empty path shows an empty, untitled window.
    explicit Visionneuse(const QString& fichier, QWidget* parent = nullptr);

    QString texte() const { return texte_->toPlainText(); }
    // Selects the next occurrence of `motif` after the cursor, wrapping
    // around; false when there is none.
    bool cherche(const QString& motif);

private:
    QPlainTextEdit* texte_;
    QLineEdit* recherche_;
};

// `vsconsole --view FILE`: shows the file and returns when the window closes.
int Lance_Visionneuse(const QString& fichier);
