#include "support/SessionFixture.h"

#include "session/Textes.h"

namespace {

using Textes = SessionFixture;

TEST_F(Textes, NoLanguageFileGivesTheBuiltInFrench)
{
    EXPECT_EQ(Lit_Texte("Mess", "M23", QStringLiteral("Mot de passe incorrecte")),
              QStringLiteral("Mot de passe incorrecte"));
}

TEST_F(Textes, LanguageFileTranslatesKeyByKey)
{
    dir.write("ihm_lg00.txt", "[Bouton]\r\nOk=Valider\r\nAnnuler=\r\n[Mess]\r\nM23=" +
                                  QByteArray(450, 'y') + "\r\n");
    EXPECT_EQ(Lit_Texte("BOUTON", "Ok", "Ok"), "Valider");
    EXPECT_EQ(Lit_Texte("bouton", "ok", "Ok"), "Valider");
    EXPECT_EQ(Lit_Texte("Bouton", "Annuler", "Annuler"), "Annuler") << "empty counts as absent";
    EXPECT_EQ(Lit_Texte("Mess", "M23", "x"), QString(399, u'y'));
    EXPECT_EQ(Lit_Texte("Mess", "M99", "défaut"), QStringLiteral("défaut"));
}

TEST_F(Textes, LanguageFileInEitherEncoding)
{
    dir.write("ihm_lg00.txt", "[LANG]\nlang=Fran\xE7"
                              "ais\n");
    EXPECT_EQ(Lit_Texte("LANG", "lang", ""), QStringLiteral("Français"));
    dir.write("ihm_lg00.txt", "[LANG]\nlang=Fran\xC3\xA7"
                              "ais\n");
    EXPECT_EQ(Lit_Texte("LANG", "lang", ""), QStringLiteral("Français"));
}

TEST_F(Textes, ConfigDefaultIsWrittenBackUnlessAskedNotTo)
{
    dir.write("config.ini",
              "[NET]\r\nServer_port=\r\nServer_name=" + QByteArray(250, 'h') + "\r\n");
    EXPECT_EQ(Lit_Config("NET", "Server_port", "32000"), "32000");
    EXPECT_EQ(Lit_Config("NET", "Server_name", ""), QString(199, u'h'));
    EXPECT_EQ(Lit_Config("NET", "Server_user", "slegjs", 1), "slegjs");
    EXPECT_EQ(dir.read("config.ini"),
              "[NET]\r\nServer_port=32000\r\nServer_name=" + QByteArray(250, 'h') + "\r\n");
}

} // namespace
