#include "session/Fenetres.h"

#include <algorithm>
#include <cmath>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/ChampMasque.h"
#include "platform/ChampNombre.h"
#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

QCursor& curseur()
{
    static QCursor c;
    return c;
}

// Rounds halves to even, as the twips conversions do everywhere.
int Arrondi(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

void Trace_Erreur(const char* ou, const QString& description)
{
    qDebug("Error 0 '%s' occured in %s.", qPrintable(description), ou);
}

} // namespace

QPixmap Image_Ressource(const QString& nom)
{
    return QPixmap(QStringLiteral(":/art/%1.png").arg(nom));
}

QIcon Icone_Ressource(const QString& nom)
{
    QIcon icone(Image_Ressource(nom));
    if (nom == QLatin1String("configuration"))
        icone.addPixmap(Image_Ressource(QStringLiteral("configuration64")));
    return icone;
}

void Met_Texte(QLineEdit* champ, const QString& texte)
{
    const QString montre = champ->text();
    if (montre == texte)
        return;
    // An empty box with an input mask keeps only the mask's separators.
    if (texte.isEmpty() && !champ->inputMask().isEmpty() &&
        std::none_of(montre.begin(), montre.end(), [](QChar c) { return c.isLetterOrNumber(); }))
        return;
    champ->setText(texte);
}

void Selectionne_Texte(QWidget* champ)
{
    if (auto* ligne = qobject_cast<QLineEdit*>(champ))
        ligne->setSelection(0, std::min<qsizetype>(999, ligne->text().size()));
    else if (auto* liste = qobject_cast<QComboBox*>(champ); liste && liste->lineEdit())
        Selectionne_Texte(liste->lineEdit());
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(champ))
        spin->selectAll();
}

QLineEdit* Cree_Champ_Heure(QWidget* parent)
{
    auto* champ = new QLineEdit(parent);
    champ->setInputMask(QStringLiteral("99:99;_"));
    champ->setAlignment(Qt::AlignCenter);
    champ->setFixedWidth(champ->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 16);
    return champ;
}

QString Texte_Heure_Lue(int heure, int minute)
{
    if (heure == 255)
        return {};
    const auto partie = [](int v) {
        return v >= 0 && v <= 99 ? QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'))
                                 : QString::number(v);
    };
    return partie(heure) + u':' + partie(minute);
}

void Montre_Heure_Lue(QLineEdit* champ, int heure, int minute)
{
    plat::showStoredMasked(champ, Texte_Heure_Lue(heure, minute));
}

QString Chiffres_De(const QString& texte)
{
    QString chiffres;
    for (const QChar c : texte) {
        if (c >= u'0' && c <= u'9')
            chiffres += c;
    }
    return chiffres;
}

void Champ_Chiffres(QLineEdit* champ, int chiffres, int64_t maximum)
{
    champ->setMaximumWidth(champ->fontMetrics().averageCharWidth() * (chiffres + 4));
    plat::setNumberBox(champ, chiffres, maximum);
}

bool Touche_Refusee(const QKeyEvent* e, int16_t (*filtre)(int16_t&))
{
    const QString texte = e->text();
    if (texte.size() != 1 || texte.at(0).unicode() > 0x7FFF)
        return false;
    int16_t touche = static_cast<int16_t>(texte.at(0).unicode());
    // Control characters other than Backspace move or edit: they pass.
    if (touche < 32 && touche != 8)
        return false;
    return filtre(touche) == 0;
}

namespace {
// A field entered and not left since: the focus may have gone with its
// window meanwhile (a message box, another window over it).
constexpr char En_Saisie[] = "vs_en_saisie";
// The field's own text before editing, as its screen remembered it on entry.
constexpr char Avant_Saisie[] = "vs_texte_avant";
// Whether that text is the field as shown (separators and "_" of a mask).
constexpr char Avant_Affiche[] = "vs_avant_affiche";
// The field follows the texts the program puts in it.
constexpr char Suit_Texte[] = "vs_suit_texte";
// Entered, and neither typed in nor clicked since.
constexpr char Intact[] = "vs_intact";

QString Texte_Du_Champ(const QWidget* champ, bool affiche)
{
    if (const auto* ligne = qobject_cast<const QLineEdit*>(champ))
        return affiche ? ligne->displayText() : ligne->text();
    if (const auto* liste = qobject_cast<const QComboBox*>(champ))
        return liste->currentText();
    return {};
}
} // namespace

Evenement_Champ Evenement_De_Champ(QWidget* champ, const QEvent* e)
{
    switch (e->type()) {
    case QEvent::FocusIn: {
        // Whatever brings the focus to a field that is not being edited (the
        // window opening, the program, a click, Tab) enters it; the focus
        // coming back to the field being edited (a message box closed) does
        // not.
        if (champ->property(En_Saisie).toBool())
            return Evenement_Champ::Autre;
        champ->setProperty(En_Saisie, true);
        champ->setProperty(Intact, true);
        // A click places the cursor after the focus: select once it has.
        if (static_cast<const QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, champ, [champ = QPointer<QWidget>(champ)] {
                if (champ)
                    Selectionne_Texte(champ);
            });
        return Evenement_Champ::Entree;
    }
    case QEvent::FocusOut: {
        // The focus leaving with the window, or for a popup, leaves the
        // field being edited.
        const auto raison = static_cast<const QFocusEvent*>(e)->reason();
        if (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason)
            return Evenement_Champ::Autre;
        champ->setProperty(En_Saisie, false);
        return Evenement_Champ::Sortie;
    }
    case QEvent::MouseButtonPress:
        champ->setProperty(Intact, false);
        return Evenement_Champ::Autre;
    case QEvent::KeyPress: {
        champ->setProperty(Intact, false);
        const int touche = static_cast<const QKeyEvent*>(e)->key();
        return touche == Qt::Key_Return || touche == Qt::Key_Enter ? Evenement_Champ::Touche_Entree
                                                                   : Evenement_Champ::Autre;
    }
    default:
        return Evenement_Champ::Autre;
    }
}

void Retient_Texte_Avant(QWidget* champ)
{
    const QString avant = Session().Texte_Avant_Saisie;
    champ->setProperty(Avant_Saisie, avant);
    champ->setProperty(Avant_Affiche, avant == Texte_Du_Champ(champ, true));
    auto* ligne = qobject_cast<QLineEdit*>(champ);
    if (!ligne || ligne->property(Suit_Texte).toBool())
        return;
    ligne->setProperty(Suit_Texte, true);
    // A text the program puts in the field being edited (a picker's answer,
    // a name handed over, a read) is its text before editing from then on;
    // what the operator types is not. Before any key or click, it is
    // selected, as the field's text is on entry.
    QObject::connect(ligne, &QLineEdit::textChanged, ligne, [ligne] {
        if (ligne->isModified() || !ligne->property(En_Saisie).toBool())
            return;
        ligne->setProperty(Avant_Saisie,
                           Texte_Du_Champ(ligne, ligne->property(Avant_Affiche).toBool()));
        if (ligne->property(Intact).toBool())
            Selectionne_Texte(ligne);
    });
}

void Reprend_Texte_Avant(QWidget* champ)
{
    const QVariant avant = champ->property(Avant_Saisie);
    if (avant.isValid())
        Session().Texte_Avant_Saisie = avant.toString();
}

void Quitte_Texte_Enregistrable(QLineEdit* champ, const QString& titre)
{
    const QString avant = Session().Texte_Avant_Saisie;
    if (champ->text() != avant && !Texte_Enregistrable(champ->text(), titre))
        Refuse_Saisie(champ, avant);
}

void Refuse_Saisie(QLineEdit* champ, const QString& avant)
{
    champ->setText(avant);
    plat::refuseEntry();
}

void Charge_Curseur()
{
    // The fingertip of the hand is its hot spot.
    curseur() = QCursor(Image_Ressource(QStringLiteral("main")), 10, 1);
}

const QCursor& Curseur()
{
    return curseur();
}

void Curseur_Perso(QWidget* controle)
{
    controle->setCursor(curseur());
}

void CustomizationReadIcon(QWidget* forme, const QString& fichier, const QString& dossier,
                           int taille)
{
    const QString chemin = (dossier.isEmpty() ? Chemin_Appli() : dossier) + u'/' + fichier;
    const QIcon icone(chemin);
    if (!QFile::exists(chemin) || icone.isNull() || icone.availableSizes().isEmpty()) {
        Trace_Erreur("mCustomIcon.CustomizationReadIcon",
                     QStringLiteral("cannot load the icon %1").arg(chemin));
        return;
    }
    Q_UNUSED(taille) // a Qt icon carries every size
    forme->setWindowIcon(icone);
}

void CustomizationSetFrmIcon(QWidget* cible, QWidget* source)
{
    if (!cible || !source) {
        Trace_Erreur("mCustomIcon.CustomizationSetFrmIcon", QStringLiteral("no window"));
        return;
    }
    cible->setWindowIcon(source->windowIcon());
}

QWidget* Fenetre_Maitre(QWidget* forme)
{
    QWidget* maitre = nullptr;
    for (QWidget* w = forme ? forme->parentWidget() : nullptr; w; w = w->parentWidget())
        maitre = w->window();
    return maitre;
}

void Icone_Appli(QWidget* forme)
{
    if (!Fenetre_Maitre(forme))
        return;
    QApplication::setWindowIcon(forme->windowIcon());
}

std::vector<Bande_Degrade> Bandes_Degrade(double hauteur)
{
    std::vector<Bande_Degrade> bandes;
    const int H = Arrondi(hauteur);
    if (H < 0)
        return bandes;
    if (H == 0)
        return {{0, 0}};
    // Summed in single precision: the bands fall on the same rows every time.
    const float pas = -510.0f / static_cast<float>(H);
    float c = 0.0f;
    for (int y = 0; y <= H; y += 2) {
        bandes.push_back({y, std::clamp(Arrondi(c), 0, 255)});
        c = c - pas;
    }
    return bandes;
}

void Peint_Degrade(QPainter& peintre, QSize taille)
{
    const double twips_par_pixel = 15.0 * 96.0 / std::max(1, peintre.device()->logicalDpiY());
    const double H = taille.height() * twips_par_pixel;
    const double W = taille.width() * twips_par_pixel;
    peintre.save();
    peintre.scale(1.0 / twips_par_pixel, 1.0 / twips_par_pixel);
    for (const Bande_Degrade& b : Bandes_Degrade(H))
        peintre.fillRect(QRectF(-1, b.y - 1, W + 1, 3), QColor(0, 0, b.bleu));
    peintre.restore();
}

QString Trouve_Fichier(const QString& dossier, const QString& nom)
{
    const QDir d(dossier.isEmpty() ? QStringLiteral(".") : dossier);
    if (QFileInfo::exists(d.filePath(nom)))
        return d.filePath(nom);
    const QStringList tous = d.entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : tous) {
        if (f.compare(nom, Qt::CaseInsensitive) == 0)
            return d.filePath(f);
    }
    return QString();
}

QPixmap Charge_Image(const QString& dossier, const QString& nom)
{
    const QString chemin = Trouve_Fichier(dossier, nom);
    if (chemin.isEmpty())
        return QPixmap();
    QPixmap image(chemin);
    if (image.isNull())
        qWarning("cannot read the picture %s", qPrintable(chemin));
    return image;
}

Fenetre_Menu::Fenetre_Menu(int largeur_twips, int hauteur_twips)
{
    setMaximumSize(plat::twips(largeur_twips), plat::twips(hauteur_twips));
    resize(maximumSize());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}

void Fenetre_Menu::Charge_Fond(const QString& fichier)
{
    fond_ = Charge_Image(Session().Path_Logo, fichier);
    update();
}

QLabel* Fenetre_Menu::Cree_Titre(int gauche, int haut, int largeur, int hauteur)
{
    auto* titre = new QLabel(this);
    titre->setGeometry(plat::twipsRect(gauche, haut, largeur, hauteur));
    titre->setAlignment(Qt::AlignCenter);
    QPalette blanc = titre->palette();
    blanc.setColor(QPalette::WindowText, Qt::white);
    titre->setPalette(blanc);
    QFont police = titre->font();
    police.setBold(true);
    police.setPointSizeF(police.pointSizeF() * 1.5);
    titre->setFont(police);
    return titre;
}

QLabel* Fenetre_Menu::Cree_Logo()
{
    auto* logo = new QLabel(this);
    logo->setGeometry(plat::twipsRect(7200, 5040, 1725, 765));
    return logo;
}

void Fenetre_Menu::paintEvent(QPaintEvent* e)
{
    QPainter peintre(this);
    if (!fond_.isNull())
        peintre.drawPixmap(0, 0, fond_);
    else
        Peint_Degrade(peintre, size());
    plat::Form::paintEvent(e);
}

void Deplace_Focus(QWidget* champ)
{
    plat::focusAfterPress(champ);
}
