// The demo seed gives every announcement a voice file at the path that its
// read answer names, in its record's coding, that converts to a short sound.

#include <gtest/gtest.h>

#include <set>

#include <QDirIterator>
#include <QFile>

#include "support/TempDir.h"
#include "support/VoixDemo.h"

namespace {

TEST(VoixDemo, EverySeededAnnouncementHasAVoiceFileThatConverts)
{
    TempDir dir;
    std::vector<VoixDemo> voix;
    QString erreur;
    ASSERT_TRUE(Voix_Demo(dir.path(), voix, erreur)) << erreur.toStdString();
    ASSERT_FALSE(voix.empty());
    const QString ftp = dir.file(QStringLiteral("ftp"));
    const QString wav = dir.file(QStringLiteral("tmp.wav"));
    std::set<QString> chemins;
    for (const VoixDemo& v : voix) {
        SCOPED_TRACE(v.chemin.toStdString());
        chemins.insert(v.chemin);
        const QString prxFichier = ftp + u'/' + v.chemin;
        QFile fichier(prxFichier);
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        const QByteArray mot = fichier.read(2);
        ASSERT_EQ(mot.size(), 2);
        EXPECT_EQ(static_cast<uint8_t>(mot[0]) | (static_cast<uint8_t>(mot[1]) << 8),
                  static_cast<int>(v.codage));

        ASSERT_EQ(prx::DebutConvPrxWav(prxFichier), 0) << prx::Erreur_Conversion().toStdString();
        int appels = 0;
        while (prx::SuiteConv() < 101)
            ASSERT_LT(++appels, 1000);
        ASSERT_EQ(prx::FinConvPrxWav(wav, QStringLiteral(" ")), 0)
            << prx::Erreur_Conversion().toStdString();
        // The 16-bit samples after the 44-byte header, at the coding's rate.
        const double secondes =
            static_cast<double>(QFile(wav).size() - 44) / 2 / prx::Frequence(v.codage);
        EXPECT_GT(secondes, 0.5);
        EXPECT_LT(secondes, 3.0);
    }
    // No voice file that no announcement owns.
    std::set<QString> fichiers;
    for (QDirIterator it(ftp + QStringLiteral("/prx"), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        fichiers.insert(it.next().mid(ftp.size() + 1));
    EXPECT_EQ(fichiers, chemins);
}

} // namespace
