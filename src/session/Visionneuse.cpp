/*
 * Shows one text file in a read-only window, with a search field that stays hidden until the Find
 * shortcut. The file is read once, while the window is built: Texte_Fichier gives its whole text
 * or, above the size limit, a notice and the last lines. A file that cannot be opened shows its
 * error in the text area. Return in the field and the FindNext shortcut both run cherche, which
 * starts from the text cursor and so resumes after the last match.
 */
#include "session/Visionneuse.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeySequence>
#include <QLocale>
#include <QShortcut>
#include <QVBoxLayout>

#include "platform/Profile.h"

namespace {

// The file's text, or its last Taille_Max_Visionneuse bytes from the first
// whole line on, after a line that says how much was left out: only what is
// shown is ever read.
QString Texte_Fichier(QFile& f)
{
    const qint64 taille = f.size();
    if (f.isSequential() || taille <= Taille_Max_Visionneuse)
        return profile::decodeText(f.read(Taille_Max_Visionneuse));
    // One byte more: whether the part starts a line.
    f.seek(taille - Taille_Max_Visionneuse - 1);
    // A file of 20000000 bytes is read from offset 3222783. When that extra byte is itself a line
    // break, it alone is dropped and the 16777216 bytes after it are kept.
    QByteArray fin = f.read(Taille_Max_Visionneuse + 1);
    // The bytes up to the first line break belong to a line cut in two.
    const qsizetype saut = fin.indexOf('\n');
    // With no line break in the part, nothing is cut and the text starts in mid-line.
    if (saut >= 0)
        fin.remove(0, saut + 1);
    // Counted after the cut, so it includes the partial line dropped. The Mo figure is rounded
    // down and can be 0.
    const qint64 omis = taille - fin.size();
    const QLocale francais(QLocale::French, QLocale::France);
    return QStringLiteral("[Début du fichier non affiché : %1 octets (%2 Mo) sur %3 ; "
                          "seule la fin du fichier est montrée.]\n")
               .arg(francais.toString(omis), francais.toString(omis / (1024 * 1024)),
                    francais.toString(taille)) +
           profile::decodeText(fin);
}

} // namespace

Visionneuse::Visionneuse(const QString& fichier, QWidget* parent)
    : QWidget(parent), texte_(new QPlainTextEdit(this)), recherche_(new QLineEdit(this))
{
    setWindowTitle(fichier.isEmpty() ? QStringLiteral("Sans titre")
                                     : QFileInfo(fichier).fileName());
    resize(900, 600);

    texte_->setReadOnly(true);
    texte_->setLineWrapMode(QPlainTextEdit::NoWrap);
    texte_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (!fichier.isEmpty()) {
        QFile f(fichier);
        if (f.open(QIODevice::ReadOnly))
            texte_->setPlainText(Texte_Fichier(f));
        else
            texte_->setPlainText(
                QStringLiteral("Impossible de lire %1 : %2").arg(fichier, f.errorString()));
    }

    recherche_->setPlaceholderText(QStringLiteral("Rechercher (Entrée : suivant, Échap : fermer)"));
    recherche_->hide();
    connect(recherche_, &QLineEdit::returnPressed, this, [this] { cherche(recherche_->text()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(texte_);
    layout->addWidget(recherche_);

    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        recherche_->show();
        recherche_->setFocus();
        recherche_->selectAll();
    });
    auto* next = new QShortcut(QKeySequence::FindNext, this);
    connect(next, &QShortcut::activated, this, [this] { cherche(recherche_->text()); });
    // Hiding the field keeps its text, so FindNext can go on with the same search.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), recherche_);
    connect(close, &QShortcut::activated, this, [this] {
        recherche_->hide();
        texte_->setFocus();
    });
}

bool Visionneuse::cherche(const QString& motif)
{
    if (motif.isEmpty())
        return false;
    if (texte_->find(motif))
        return true;
    // If this second pass fails too, the cursor stays at the start and the former selection is
    // gone.
    QTextCursor debut = texte_->textCursor();
    debut.movePosition(QTextCursor::Start);
    texte_->setTextCursor(debut);
    return texte_->find(motif);
}

// Needs a QApplication already built; the window lives on the stack until the event loop ends.
int Lance_Visionneuse(const QString& fichier)
{
    Visionneuse fenetre(fichier);
    fenetre.show();
    return QApplication::exec();
}
