#include "support/SessionFixture.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include "session/Fenetres.h"
#include "support/Events.h"

namespace {

TEST(Degrade, BandsEveryTwoUnitsFromBlackToBlue)
{
    const auto bandes = Bandes_Degrade(100);
    ASSERT_EQ(bandes.size(), 51u);
    const int debut[] = {0, 5, 10, 15, 20, 26, 31, 36};
    for (size_t i = 0; i < std::size(debut); ++i) {
        EXPECT_EQ(bandes[i].y, static_cast<int>(2 * i));
        EXPECT_EQ(bandes[i].bleu, debut[i]) << i;
    }
    EXPECT_EQ(bandes[48].bleu, 245);
    EXPECT_EQ(bandes[49].bleu, 250);
    EXPECT_EQ(bandes[50].bleu, 255);
    EXPECT_EQ(bandes[50].y, 100);
}

TEST(Degrade, EdgeHeights)
{
    const auto zero = Bandes_Degrade(0);
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_EQ(zero[0].bleu, 0);
    EXPECT_TRUE(Bandes_Degrade(-3).empty());
    const auto impaire = Bandes_Degrade(101);
    EXPECT_EQ(impaire.size(), 51u);
    EXPECT_LT(impaire.back().bleu, 255);
    EXPECT_GE(impaire.back().bleu, 250);
    // Halves round to even: 100.5 is a height of 100.
    EXPECT_EQ(Bandes_Degrade(100.5).size(), 51u);
}

TEST(Degrade, PaintsBlackAtTheTopAndBlueAtTheBottom)
{
    QImage image(200, 150, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter p(&image);
    Peint_Degrade(p, image.size());
    p.end();
    EXPECT_LE(image.pixelColor(100, 0).blue(), 2);
    EXPECT_EQ(image.pixelColor(100, 0).red(), 0);
    EXPECT_GE(image.pixelColor(100, 149).blue(), 250);
    EXPECT_EQ(image.pixelColor(100, 149).red(), 0);
    EXPECT_EQ(image.pixelColor(199, 75).red(), 0) << "the whole width is painted";
}

TEST(Fenetres, CentringUsesTheWholeScreen)
{
    EXPECT_EQ(Position_Centree(QSize(15360, 11520), QSize(4800, 3600)), QPoint(5280, 3960));
    EXPECT_EQ(Position_Centree(QSize(1000, 800), QSize(1200, 900)), QPoint(-100, -50));
}

TEST(Fenetres, SelectionCoversTheFirst999Characters)
{
    QLineEdit champ;
    champ.setMaxLength(5000);
    champ.setText(QString(1200, u'a'));
    Selectionne_Texte(&champ);
    EXPECT_EQ(champ.selectionStart(), 0);
    EXPECT_EQ(champ.selectedText().size(), 999);
    champ.setText(QStringLiteral("court"));
    Selectionne_Texte(&champ);
    EXPECT_EQ(champ.selectedText(), QStringLiteral("court"));
}

using Icones = SessionFixture;

// A box already showing the text is left alone (its cursor stays); any
// other text, or a box changed since, takes it; an empty masked box shows
// its separators only.
TEST(Fenetres, ATextIsPutOnlyWhereTheBoxShowsAnother)
{
    QLineEdit heure;
    heure.setInputMask(QStringLiteral("99:99;_"));
    QLineEdit numero;
    const struct
    {
        QLineEdit* boite;
        QString avant;
        QString texte;
        bool touchee;
        QString lu;
    } cas[] = {
        {&heure, QString(), QString(), false, QStringLiteral(":")},
        {&heure, QString(), QStringLiteral("08:05"), true, QStringLiteral("08:05")},
        {&heure, QStringLiteral("08:05"), QStringLiteral("08:05"), false, QStringLiteral("08:05")},
        {&heure, QStringLiteral("08:05"), QString(), true, QStringLiteral(":")},
        {&heure, QStringLiteral("1"), QString(), true, QStringLiteral(":")},
        {&numero, QStringLiteral("*"), QString(), true, QString()},
        {&numero, QStringLiteral("0478"), QStringLiteral("0478"), false, QStringLiteral("0478")},
        {&numero, QStringLiteral("0478"), QStringLiteral("0479"), true, QStringLiteral("0479")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE((c.avant + u'>' + c.texte).toStdString());
        c.boite->setText(c.avant);
        c.boite->setCursorPosition(1);
        Met_Texte(c.boite, c.texte);
        EXPECT_EQ(c.boite->text(), c.lu);
        EXPECT_EQ(c.boite->cursorPosition() == 1, !c.touchee);
    }
}

TEST_F(Icones, IconFileFromTheProgramFolderOrKeptOnFailure)
{
    QWidget fenetre;
    const QIcon avant = Icone_Ressource(QStringLiteral("configuration"));
    fenetre.setWindowIcon(avant);
    Image_Ressource(QStringLiteral("ctrfran")).save(dir.file("config16.ico"), "PNG");

    CustomizationReadIcon(&fenetre, QStringLiteral("absent.ico"), QString(), 0);
    EXPECT_EQ(fenetre.windowIcon().cacheKey(), avant.cacheKey());

    CustomizationReadIcon(&fenetre, QStringLiteral("config16.ico"), QString(), 0);
    EXPECT_NE(fenetre.windowIcon().cacheKey(), avant.cacheKey());

    QWidget autre;
    CustomizationSetFrmIcon(&autre, &fenetre);
    EXPECT_EQ(autre.windowIcon().cacheKey(), fenetre.windowIcon().cacheKey());
    EXPECT_EQ(Fenetre_Maitre(&fenetre), nullptr);
}

TEST_F(Icones, PicturesAreFoundWhateverTheCaseOfTheirName)
{
    Image_Ressource(QStringLiteral("clef")).save(dir.file("Config_F1.BMP"), "BMP");
    EXPECT_EQ(Trouve_Fichier(dir.path(), QStringLiteral("config_f1.bmp")),
              dir.file("Config_F1.BMP"));
    EXPECT_FALSE(Charge_Image(dir.path(), QStringLiteral("config_f1.bmp")).isNull());
    EXPECT_TRUE(Trouve_Fichier(dir.path(), QStringLiteral("config_l2.bmp")).isEmpty());
    dir.write("config_l2.bmp", "not a picture");
    EXPECT_TRUE(Charge_Image(dir.path(), QStringLiteral("config_l2.bmp")).isNull());
}

TEST(Fenetres, EveryArtworkIsInTheResources)
{
    for (const char* nom :
         {"configuration", "ctrfran", "ctrgerm", "ctrangl", "ctrspain", "ctritaly", "ctrmond",
          "sortie", "main", "attente", "cleon", "cleoff", "clef", "marche0", "marche1"})
        EXPECT_EQ(Image_Ressource(QString::fromLatin1(nom)).size(), QSize(32, 32)) << nom;
    EXPECT_EQ(Image_Ressource(QStringLiteral("logo_strip")).size(), QSize(100, 1800));
}

} // namespace

namespace {

using Session_Champs = SessionFixture;

// An editor's field wired as every screen's: its entry handler
// remembers the text, its leaving handler puts that text back when the
// typed one is refused (any text starting with "?").
class Editeur_Champs : public QWidget
{
public:
    Editeur_Champs() { Champ->installEventFilter(this); }
    QLineEdit* Champ = new QLineEdit(this);
    int entrees = 0;

    void Champ_GotFocus(QWidget* champ)
    {
        ++entrees;
        Session().Texte_Avant_Saisie = static_cast<QLineEdit*>(champ)->text();
    }
    void Champ_LostFocus(QWidget* champ)
    {
        auto* ligne = static_cast<QLineEdit*>(champ);
        if (ligne->text().startsWith(u'?'))
            ligne->setText(Session().Texte_Avant_Saisie);
    }
    void Champ_Entree(QWidget*) {}

protected:
    bool eventFilter(QObject* objet, QEvent* e) override
    {
        if (auto* champ = qobject_cast<QLineEdit*>(objet))
            return Aiguille_Champ(*this, champ, e);
        return false;
    }
};

// The operator types `texte` over the field's text.
void Tape(QLineEdit* champ, const QString& texte)
{
    champ->selectAll();
    champ->insert(texte);
}

} // namespace

// The field that has the focus as its window opens is entered by that
// focus: a refused entry gives back its own text, not what another screen
// left remembered. The focus going with the window and coming back is not
// a new entry, whatever a dialog over it remembered meanwhile; a text the
// program puts in the field being edited is its text from then on.
TEST_F(Session_Champs, EachFieldKeepsItsOwnTextBeforeEditing)
{
    Editeur_Champs ed;
    QLineEdit* nom = ed.Champ;
    nom->setText(QStringLiteral("MODELE.fdc"));
    Session().Texte_Avant_Saisie = QStringLiteral("01/01/26");

    sendFocus(nom, QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(ed.entrees, 1);
    Tape(nom, QStringLiteral("?refusé"));
    sendFocus(nom, QEvent::FocusOut, Qt::TabFocusReason);
    EXPECT_EQ(nom->text(), QStringLiteral("MODELE.fdc"));

    // Entered again; a message box takes the focus with the window, and a
    // dialog's field remembers another text meanwhile.
    sendFocus(nom, QEvent::FocusIn, Qt::MouseFocusReason);
    EXPECT_EQ(ed.entrees, 2);
    sendFocus(nom, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    Session().Texte_Avant_Saisie = QStringLiteral("22");
    sendFocus(nom, QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(ed.entrees, 2) << "coming back is not entering";
    Tape(nom, QStringLiteral("?encore"));
    sendFocus(nom, QEvent::FocusOut, Qt::TabFocusReason);
    EXPECT_EQ(nom->text(), QStringLiteral("MODELE.fdc"));

    // A picker's answer put in the field being edited is its own text.
    sendFocus(nom, QEvent::FocusIn, Qt::OtherFocusReason);
    nom->setText(QStringLiteral("CLIENTS_2026.lst"));
    Tape(nom, QStringLiteral("?faux"));
    sendFocus(nom, QEvent::FocusOut, Qt::TabFocusReason);
    EXPECT_EQ(nom->text(), QStringLiteral("CLIENTS_2026.lst"));
}

// A name the program puts in a field entered and not yet typed in or
// clicked (a screen handed a name as it opens) is selected, as the field's
// text is on entry: typing replaces it. Once the operator has typed, it is
// not.
TEST_F(Session_Champs, ANameHandedToAFieldJustEnteredIsSelected)
{
    Editeur_Champs ed;
    QLineEdit* nom = ed.Champ;
    sendFocus(nom, QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    nom->setText(QStringLiteral("PROMO"));
    EXPECT_EQ(nom->selectedText(), QStringLiteral("PROMO"));

    QTest::keyClick(nom, Qt::Key_End);
    nom->setText(QStringLiteral("RAPPEL"));
    EXPECT_TRUE(nom->selectedText().isEmpty());
}
