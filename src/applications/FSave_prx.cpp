#include "applications/FSave_prx.h"

#include <algorithm>
#include <limits>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QSaveFile>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/Profile.h"
#include "session/Ecrans.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// The save list's keys of files: all of them are asked for, in order.
constexpr int Nb_Cles = 1000;
// Values are read through a buffer of this size (one character for the end).
constexpr int Taille_Tampon = 200;

// A folder as the file system knows it, so that two spellings of one folder
// (a trailing "/", "..", a symbolic link) compare equal; a missing folder is
// its absolute, cleaned path.
QString Canonique(const QString& dossier)
{
    const QFileInfo info(dossier);
    const QString vrai = info.canonicalFilePath();
    return vrai.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : vrai;
}

// Creates the folder and each folder above it, from the top down; an
// existing folder is no error and a failure is left to the copies to report.
void Cree_Dossiers(const QString& dossier)
{
    const QString chemin = QDir::cleanPath(dossier);
    for (qsizetype fin = chemin.indexOf(u'/', 1);; fin = chemin.indexOf(u'/', fin + 1)) {
        const QString niveau = fin < 0 ? chemin : chemin.left(fin);
        if (!QFileInfo(niveau).isDir())
            QDir().mkdir(niveau);
        if (fin < 0)
            break;
    }
}

// Copies a file over any file of the target's name: the copy is written
// beside the target and takes its name only once complete, so a failed copy
// leaves the earlier save in place. The copy keeps the source's permissions
// and modification time.
bool Copie_Fichier(const QFileInfo& de, const QString& vers, QString& raison)
{
    QFile source(de.filePath());
    if (!source.open(QIODevice::ReadOnly)) {
        raison = source.errorString();
        return false;
    }
    QSaveFile cible(vers);
    if (!cible.open(QIODevice::WriteOnly)) {
        raison = cible.errorString();
        return false;
    }
    constexpr qint64 Bloc = 64 * 1024;
    while (!source.atEnd()) {
        const QByteArray lu = source.read(Bloc);
        if (lu.isEmpty() && source.error() != QFileDevice::NoError) {
            raison = source.errorString();
            cible.cancelWriting();
            return false;
        }
        if (cible.write(lu) != lu.size())
            break;
    }
    if (!cible.commit()) {
        raison = cible.errorString();
        return false;
    }
    QFile copie(vers);
    if (copie.open(QIODevice::ReadWrite))
        copie.setFileTime(de.lastModified(), QFileDevice::FileModificationTime);
    copie.close();
    QFile::setPermissions(vers, de.permissions());
    return true;
}

} // namespace

FSave_prx::FSave_prx()
{
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Text1 = new QLineEdit(this);
    Text1->setMinimumWidth(Text1->fontMetrics().averageCharWidth() * 72);
    Label2 = new QLabel(this);
    Text2 = new QLineEdit(this);
    Label2->setBuddy(Text2);
    Bouton = new QPushButton(this);
    Bouton->setAutoDefault(false);
    Label3 = new QLabel(this);
    Text3 = new QLineEdit(this);
    Text3->setReadOnly(true);
    Text3->setFocusPolicy(Qt::NoFocus);
    plat::createButtons(Boutons, this, this, &FSave_prx::Boutons_Click);
    plat::markCancel(Boutons[1]);
    // Their own captions, not language texts.
    Boutons[0]->setText(QStringLiteral("&OK"));
    Boutons[0]->setDefault(true);
    Boutons[1]->setAutoDefault(false);

    SSFrame1 = new QFrame(this);
    SSFrame1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    Label5 = new QLabel(QStringLiteral("Répertoire"), SSFrame1);
    Dir1 = new QTreeView(SSFrame1);
    Label5->setBuddy(Dir1);
    // Every mounted file system hangs under the root, so the tree is also
    // the choice of the drive.
    modele_ = new QFileSystemModel(this);
    modele_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    modele_->setRootPath(QDir::rootPath());
    Dir1->setModel(modele_);
    for (int colonne = 1; colonne < modele_->columnCount(); ++colonne)
        Dir1->hideColumn(colonne);
    Dir1->setHeaderHidden(true);
    Dir1->setMinimumHeight(220);
    Dir1->installEventFilter(this);
    // The tree fills in as the folders are read: the chosen one stays in view.
    connect(modele_, &QFileSystemModel::directoryLoaded, this,
            [this] { Dir1->scrollTo(Dir1->currentIndex()); });
    plat::createButtons(SSCommand1, SSFrame1, this, &FSave_prx::SSCommand1_Click);
    // The folder picker closes without taking its folder.
    plat::markCancel(SSCommand1[1]);
    SSCommand1[0]->setText(QStringLiteral("&Ok"));
    SSCommand1[1]->setText(QStringLiteral("Annuler"));
    for (QPushButton* b : SSCommand1)
        b->setAutoDefault(false);
    auto* l_selecteur = new QVBoxLayout(SSFrame1);
    l_selecteur->addWidget(Label5);
    l_selecteur->addWidget(Dir1, 1);
    auto* l_commandes = new QHBoxLayout;
    l_commandes->addStretch(1);
    l_commandes->addWidget(SSCommand1[0]);
    l_commandes->addWidget(SSCommand1[1]);
    l_selecteur->addLayout(l_commandes);
    SSFrame1->hide();

    auto* grille = new QGridLayout;
    grille->addWidget(Label1, 0, 0, 1, 3);
    grille->addWidget(Text1, 1, 0, 1, 3);
    grille->addWidget(Label2, 2, 0);
    grille->addWidget(Text2, 2, 1);
    grille->addWidget(Bouton, 2, 2);
    grille->addWidget(Label3, 3, 0);
    grille->addWidget(Text3, 3, 1, 1, 2);
    grille->setColumnStretch(1, 1);
    auto* l_boutons = new QHBoxLayout;
    l_boutons->addStretch(1);
    l_boutons->addWidget(Boutons[0]);
    l_boutons->addWidget(Boutons[1]);
    auto* l_forme = new QVBoxLayout(this);
    l_forme->addLayout(grille);
    l_forme->addLayout(l_boutons);
    l_forme->addWidget(SSFrame1, 1);

    connect(Bouton, &QPushButton::clicked, this, &FSave_prx::Bouton_Click);
}

QString FSave_prx::Fichier_Liste()
{
    return Session().Path_Prx + QStringLiteral("/Save_prx.txt");
}

QString FSave_prx::LitFileSave(const QString& section, const QString& cle,
                               const QString& defaut) const
{
    const QString lu = profile::readString(Fichier_Liste(), section, cle, QString(), Taille_Tampon);
    return lu.isEmpty() ? defaut : lu;
}

void FSave_prx::Form_Load()
{
    loadPrelude(Chore::Centre | Chore::Icon);
    setWindowTitle(Lit_Texte("Fsave_prx", "titre", "Sauvegarde de la configuration"));
    Bouton->setText(Lit_Texte("BOUTON", "parcourir", "&Parcourir"));
    Boutons[1]->setText(Lit_Texte("BOUTON", "Annuler", "&Annuler"));
    // The explanation names the save list where this workstation keeps it.
    Label1->setText(Lit_Texte("Fsave_prx", "L6",
                              "Cette fonctionnalité permet de sauvegarder les fichiers clients,   "
                              "(spécifier dans le fichier %1).")
                        .replace(QStringLiteral("%1"), QDir::toNativeSeparators(Fichier_Liste())));
    Label2->setText(Lit_Texte("Fsave_prx", "L4", "Destination") + QStringLiteral(" :"));
    Label3->setText(Lit_Texte("Fsave_prx", "L5", "Fichier") + QStringLiteral(" :"));
    // The folders of this workstation stand in for the save list's missing
    // ones.
    Text1->setText(
        LitFileSave(QStringLiteral("Directory"), QStringLiteral("Source"), Session().Path_Prx));
    Text2->setText(
        LitFileSave(QStringLiteral("Directory"), QStringLiteral("Target"), Session().Path_Temp));
}

void FSave_prx::Form_QueryUnload(bool& cancel)
{
    // The copies run with the event loop turning: the screen stays until
    // they end.
    if (en_cours_) {
        cancel = true;
        return;
    }
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
}

bool FSave_prx::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == Dir1 && e->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent*>(e)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            SSCommand1_Click(0);
            return true;
        }
    }
    return plat::Form::eventFilter(objet, e);
}

// ---- The folder picker -----------------------------------------------------

void FSave_prx::Bouton_Click()
{
    dossier_courant_ = Dossier_Depart(Text2->text());
    Choisit_Dossier(dossier_courant_);
    if (!SSFrame1->isVisible()) {
        // The window grows to hold the picker, and takes its size back when
        // the picker goes.
        taille_sans_selecteur_ = size();
        position_sans_selecteur_.reset();
        SSFrame1->show();
        resize(size().expandedTo(sizeHint()));
        // Grown downwards, the window stays on its screen.
        if (const QScreen* ecran = screen()) {
            const int depasse = frameGeometry().bottom() - ecran->availableGeometry().bottom();
            if (depasse > 0) {
                position_sans_selecteur_ = pos();
                move(x(), std::max(ecran->availableGeometry().top(), y() - depasse));
            }
        }
    }
    Dir1->setFocus();
}

QString FSave_prx::Dossier_Depart(const QString& destination)
{
    // The tree opens on the destination; one still to be made opens on the
    // nearest folder above it that exists.
    if (!QDir::isAbsolutePath(destination))
        return QDir::homePath();
    QDir dossier(QDir::cleanPath(destination));
    while (!dossier.exists() && !dossier.isRoot())
        dossier.setPath(QDir::cleanPath(dossier.path() + QStringLiteral("/..")));
    return dossier.exists() ? dossier.absolutePath() : QDir::homePath();
}

void FSave_prx::Cache_Selecteur()
{
    if (!SSFrame1->isVisible())
        return;
    SSFrame1->hide();
    layout()->activate();
    resize(taille_sans_selecteur_);
    if (position_sans_selecteur_)
        move(*position_sans_selecteur_);
    position_sans_selecteur_.reset();
}

void FSave_prx::Choisit_Dossier(const QString& dossier)
{
    const QModelIndex index = modele_->index(dossier);
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index);
}

QString FSave_prx::Dossier_Choisi() const
{
    const QModelIndex index = Dir1->currentIndex();
    return index.isValid() ? modele_->filePath(index) : dossier_courant_;
}

void FSave_prx::SSCommand1_Click(int index)
{
    if (index == 0)
        Text2->setText(Dossier_Choisi());
    Cache_Selecteur();
}

// ---- The save --------------------------------------------------------------

void FSave_prx::Boutons_Click(int index)
{
    if (en_cours_)
        return;
    if (index == 0) {
        if (!Sauvegarde())
            return;
        Rapport();
    }
    Cache_Selecteur();
    close();
}

bool FSave_prx::Sauvegarde()
{
    Cache_Selecteur();
    bilan_ = Bilan{};
    const QString source = Text1->text();
    const QString cible = Text2->text();
    if (cible.isEmpty())
        return true;
    // A relative folder would depend on where the console was started.
    for (const QString& dossier : {source, cible}) {
        if (QDir::isRelativePath(dossier)) {
            plat::messageBox(Lit_Texte("Fsave_prx", "Relatif",
                                       "Le dossier doit être donné par son chemin complet :") +
                                 QStringLiteral(" \"") + dossier + QStringLiteral("\""),
                             plat::Icon::Exclamation, plat::Buttons::Ok, windowTitle());
            return false;
        }
    }
    if (Canonique(source) == Canonique(cible))
        return true;

    plat::setHourglass(true);
    en_cours_ = true;
    for (QPushButton* b : Boutons)
        b->setEnabled(false);
    Bouton->setEnabled(false);
    const QPointer<FSave_prx> moi(this);
    for (int i = 0; i < Nb_Cles && moi; ++i) {
        const QString entree = LitFileSave(QStringLiteral("Files"), QString::number(i), QString());
        if (!entree.isEmpty())
            Sauve_Entree(source, cible, entree);
    }
    plat::setHourglass(false);
    if (!moi)
        return false;
    en_cours_ = false;
    for (QPushButton* b : Boutons)
        b->setEnabled(true);
    Bouton->setEnabled(true);
    return true;
}

void FSave_prx::Sauve_Entree(const QString& source, const QString& cible, const QString& entree)
{
    // Both "\" and "/" separate the folders of an entry of the list; its
    // last part is the name pattern.
    QStringList parties = QString(entree).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    if (parties.isEmpty())
        return;
    const QString motif = parties.takeLast();
    const QString sous = parties.join(u'/');
    const QString dossier_source = QDir::cleanPath(source + u'/' + sous);
    const QString dossier_cible = QDir::cleanPath(cible + u'/' + sous);
    Cree_Dossiers(dossier_cible);

    // Normal files only: no folders, hidden or special files; names compare
    // without regard to case.
    const QFileInfoList fichiers =
        QDir(dossier_source).entryInfoList({motif}, QDir::Files, QDir::Name);
    const QPointer<FSave_prx> moi(this);
    for (const QFileInfo& fichier : fichiers) {
        const QString vers = dossier_cible + u'/' + fichier.fileName();
        Text3->setText(vers);
        QCoreApplication::processEvents();
        if (!moi)
            return;
        QString raison;
        if (!Copie_Fichier(fichier, vers, raison)) {
            bilan_.Echecs << fichier.filePath() + QStringLiteral(" : ") + raison;
            continue;
        }
        if (bilan_.Fichiers < std::numeric_limits<int16_t>::max())
            ++bilan_.Fichiers;
        bilan_.Octets = static_cast<int32_t>(std::min<qint64>(
            qint64{bilan_.Octets} + fichier.size(), std::numeric_limits<int32_t>::max()));
    }
}

void FSave_prx::Rapport()
{
    QString texte = QString::number(bilan_.Fichiers) + u' ' +
                    Lit_Texte("Fsave_prx", "L1", "Fichiers sauvegardés") + QStringLiteral("  ( ") +
                    QString::number(bilan_.Octets / 1024) + u' ' +
                    Lit_Texte("Fsave_prx", "L2", "KOctets") + QStringLiteral(" )");
    if (!bilan_.Echecs.isEmpty()) {
        texte += u'\n' + QString::number(bilan_.Echecs.size()) + u' ' +
                 Lit_Texte("Fsave_prx", "Echecs", "fichiers n'ont pas pu être copiés, dont") +
                 u' ' + bilan_.Echecs.first() + u'.';
    }
    plat::messageBox(texte, plat::Icon::Information, plat::Buttons::Ok, windowTitle());
}
