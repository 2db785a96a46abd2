// The announcement editor against vsemu's demo server: opened from the main
// menu in the server's default language, an announcement read, each mode's
// requests as the server's journal keeps them and the records it stores,
// each refusal, and the voice file that the picker fetches from a read.

#include "support/ConsoleFixture.h"

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "applications/FmAnnonce.h"
#include "emulator/Objects.h"
#include "emulator/Store.h"
#include "emulator/VoiceRecords.h"
#include "menu/FMenuGeneral.h"
#include "protocol/Annonce.h"
#include "protocol/ParGeneraux.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Transferts.h"
#include "support/Appui.h"

namespace {

// Panels of the status bar.
constexpr int Creation = 2;
constexpr int Modification = 3;
constexpr int Effacement = 4;
constexpr int Destruction = 5;
constexpr int Duplication = 6;
constexpr int Anglais = 2;

// The requests that carry out a mode, and the read.
constexpr int32_t Codes[] = {Req_Cree,           Req_Ecrit,          Req_Lect_Objet,
                             Req_Supprime_Objet, Req_Efface_Annonce, Req_Duplique};

class AnnonceE2E : public ConsoleFixture
{
public:
    // How many requests of each code the server has received.
    std::map<int32_t, size_t> comptes()
    {
        std::map<int32_t, size_t> c;
        for (int32_t code : Codes)
            c[code] = journal(code).size();
        return c;
    }

    // The record the server keeps for announcement `numero` in `langue`.
    std::optional<Annonce> stocke(int numero, int langue)
    {
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        const emu::Objects objets(store);
        const auto annonce = objets.announcement(numero, langue);
        if (!annonce)
            return std::nullopt;
        const auto octets = objets.ownRecord(*annonce);
        return octets ? emu::unpacked<Annonce>(*octets) : std::nullopt;
    }

protected:
    // The editor opened from the services menu.
    FmAnnonce& ouvre()
    {
        connecte(QStringLiteral("7777"));
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        m.Show();
        m.MNU_saut_Click(3);
        EXPECT_TRUE(plat::formInstance<FmAnnonce>().loaded());
        EXPECT_FALSE(m.isVisible());
        return plat::formInstance<FmAnnonce>()();
    }

    // Types a number and presses Enter.
    static void numero(FmAnnonce& f, QLineEdit* champ, const QString& texte)
    {
        f.Champ_GotFocus(champ);
        champ->setText(texte);
        f.Champ_Entree(champ);
    }
};

QString Libelle(const Annonce& a)
{
    return Sans_Blancs_Finaux(Texte_Affiche(a.Libelle_Annonce, 30));
}

bool Date_Du_Jour(const Annonce& a)
{
    const QDate d = QDate::currentDate();
    return a.Jour == d.day() && a.Mois == d.month() && a.Annee == d.year();
}

TEST_F(AnnonceE2E, NoDefaultLanguageOnTheServerSelectsFrench)
{
    {
        // The server holds 255: no language chosen for the announcements.
        emu::Store store;
        QString error;
        ASSERT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        auto p = store.recordAs<Par_generaux>(QStringLiteral("par_generaux"), QStringLiteral("0"));
        ASSERT_TRUE(p.has_value());
        p->Langue_Annonces = 255;
        ASSERT_TRUE(store.setRecord(QStringLiteral("par_generaux"), QStringLiteral("0"), *p));
    }
    FmAnnonce& f = ouvre();
    EXPECT_EQ(journal(Req_Lect_Par_Generaux).size(), 1u);
    EXPECT_EQ(f.List_Msg->count(), 7);
    EXPECT_EQ(f.List_Msg->currentIndex(), 0);
    EXPECT_EQ(f.List_Msg->currentText(), QStringLiteral("Français"));
    EXPECT_TRUE(hooks.shown.empty());

    // The French announcement 12 is the one read.
    f.StatusBar1_PanelClick(Modification);
    numero(f, f.Nu_Msg, QStringLiteral("12"));
    EXPECT_EQ(journal(Req_Lect_Objet).back().Langue_Objet, 0);
    EXPECT_EQ(f.lib->text(), QStringLiteral("Tapez le n° de commande"));
}

TEST_F(AnnonceE2E, AReadShowsTheDemoRecordAndItsPath)
{
    Session().Langue = 0; // dates in French
    FmAnnonce& f = ouvre();
    f.StatusBar1_PanelClick(Modification);
    numero(f, f.Nu_Msg, QStringLiteral("12"));
    const Bloc_Entete lu = journal(Req_Lect_Objet).back();
    EXPECT_EQ(lu.Type_Objet, 1);
    EXPECT_EQ(lu.Ident_Objet, 12);
    EXPECT_EQ(lu.Langue_Objet, 0);
    EXPECT_TRUE(f.cadre->isVisibleTo(&f));
    EXPECT_TRUE(f.cadre_bt->isVisibleTo(&f));
    EXPECT_EQ(f.lib->text(), QStringLiteral("Tapez le n° de commande"));
    EXPECT_EQ(f.Tp_msg->text(), QStringLiteral("00:00:06"));
    EXPECT_EQ(f.List_Codage->currentText(), QStringLiteral("Normal : 8KHz / 4Bits"));
    EXPECT_EQ(f.List_Gain->currentText(), QStringLiteral(" +6 dB"));
    EXPECT_EQ(f.date_msg->text(), QStringLiteral("03 février 2025"));
    EXPECT_EQ(f.Path_Msg, QStringLiteral("prx/0/00012.prx"));
    EXPECT_FALSE(f.List_Gain->isEnabled()) << "a T2 server keeps the gain";

    // The durations at the edges of the demo's announcements.
    const struct
    {
        const char* numero;
        const char* duree;
    } durees[] = {{"16", "00:00:00"}, {"21", "00:00:01"}, {"23", "00:02:00"}};
    for (const auto& d : durees) {
        SCOPED_TRACE(d.numero);
        numero(f, f.Nu_Msg, QString::fromLatin1(d.numero));
        EXPECT_EQ(f.Tp_msg->text(), QString::fromLatin1(d.duree));
    }

    // In English: the other record, the other path.
    f.List_Msg->setCurrentIndex(Anglais);
    numero(f, f.Nu_Msg, QStringLiteral("12"));
    EXPECT_EQ(f.lib->text(), QStringLiteral("Enter your order number"));
    EXPECT_EQ(f.Path_Msg, QStringLiteral("prx/2/00012.prx"));

    // A number the server does not have: told, the path forgotten.
    numero(f, f.Nu_Msg, QStringLiteral("40"));
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("Cette annonce est introuvable"));
    EXPECT_TRUE(f.Path_Msg.isEmpty());
    EXPECT_TRUE(f.Nu_Msg->text().isEmpty());
    EXPECT_FALSE(f.cadre->isVisibleTo(&f));
}

bool Memes_Octets(const std::optional<Annonce>& a, const std::optional<Annonce>& b)
{
    return a && b && std::memcmp(&*a, &*b, sizeof(Annonce)) == 0;
}

// A read whose answer comes twice, cut or refused: the screen shows the
// announcement of its number or nothing, and OK, Apply and Editer write only
// what was read.
TEST_F(AnnonceE2E, AReadUnderServerFaultsShowsItsOwnAnnouncementOrNothing)
{
    const struct
    {
        const char* faute;
        // The message shown by the read of 12; empty: none, 16 read after it.
        const char* message;
    } cases[] = {
        {"double:4", ""},
        {"cut:4", "La réponse du serveur est incomplète (288 octets reçus sur 576) : elle n'a pas "
                  "été prise en compte."},
        {"refuse:4,-1,1", "Cette annonce est introuvable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faute);
        startDemo({QString::fromLatin1(c.faute)});
        hooks.shown.clear();
        const auto douze = stocke(12, 0);
        const auto seize = stocke(16, 0);
        ASSERT_TRUE(douze && seize);
        FmAnnonce& f = ouvre();
        f.StatusBar1_PanelClick(Modification);
        numero(f, f.Nu_Msg, QStringLiteral("12"));
        const QString message = QString::fromUtf8(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(hooks.shown.empty());
            EXPECT_EQ(f.lib->text(), Libelle(*douze));
            numero(f, f.Nu_Msg, QStringLiteral("16"));
            EXPECT_TRUE(hooks.shown.empty());
            EXPECT_EQ(f.lib->text(), Libelle(*seize));
            EXPECT_EQ(f.Path_Msg, QStringLiteral("prx/0/00016.prx"));
            EXPECT_TRUE(f.Bouton[0]->isEnabled());
            EXPECT_TRUE(f.Bouton_edit->isEnabled());
            // OK writes 16 as it was read, with today's date.
            f.Bouton_Click(0);
            EXPECT_TRUE(hooks.shown.empty());
            ASSERT_EQ(journal(Req_Ecrit).size(), 1u);
            EXPECT_EQ(journal(Req_Ecrit).back().Ident_Objet, 16);
            Annonce attendu = *seize;
            const auto ecrit = stocke(16, 0);
            ASSERT_TRUE(ecrit);
            EXPECT_TRUE(Date_Du_Jour(*ecrit));
            attendu.Jour = ecrit->Jour;
            attendu.Mois = ecrit->Mois;
            attendu.Annee = ecrit->Annee;
            EXPECT_TRUE(Memes_Octets(ecrit, attendu));
        } else {
            ASSERT_EQ(hooks.shown.size(), 1u);
            EXPECT_EQ(hooks.shown[0].text.toStdString(), message.toStdString());
            // Nothing of the answer stays on the screen, and nothing writes.
            EXPECT_TRUE(f.Nu_Msg->text().isEmpty());
            EXPECT_TRUE(f.lib->text().isEmpty());
            EXPECT_TRUE(f.Tp_msg->text().isEmpty());
            EXPECT_TRUE(f.date_msg->text().isEmpty());
            EXPECT_TRUE(f.Path_Msg.isEmpty());
            EXPECT_FALSE(f.cadre->isVisibleTo(&f));
            EXPECT_FALSE(f.Bouton[0]->isEnabled());
            EXPECT_FALSE(f.Bouton[1]->isEnabled());
            EXPECT_FALSE(f.Bouton_edit->isEnabled());
            // Typed over the emptied fields, the number is still not read.
            f.Nu_Msg->setText(QStringLiteral("12"));
            f.lib->setText(QStringLiteral("jamais lue"));
            f.Bouton_Click(1);
            f.Bouton_Click(0);
            f.Bouton_edit_Click();
            EXPECT_EQ(hooks.shown.size(), 1u);
            EXPECT_TRUE(journal(Req_Ecrit).empty());
        }
        EXPECT_TRUE(Memes_Octets(stocke(12, 0), douze));
        EXPECT_EQ(hooks.programEnds, 0);
        unloadAndFlush();
    }
}

// One mode carried out against a fresh server, then again with the request
// that carries it out refused.
struct Scenario
{
    const char* nom;
    int32_t code;            // the request refused in the second run
    int panneau;             // the mode
    const char* source;      // Nu_Msg, or the duplication source
    const char* destination; // the duplication destination, or nullptr
    bool creeDestination;    // 40 in English is created first
    // The requests sent on OK, each with the header fields it must carry.
    std::vector<Bloc_Entete> envoyes;
    // What the server keeps after an accepted run.
    std::function<void(AnnonceE2E*, const std::optional<Annonce>&)> stockee;
};

Bloc_Entete Entete(int32_t code, int32_t ident, int32_t langue, int32_t ref = 0,
                   int32_t langueCible = 0)
{
    Bloc_Entete e{};
    e.Code_Requete = code;
    e.Type_Objet = 1;
    e.Ident_Objet = ident;
    e.Langue_Objet = langue;
    e.Ref_Cible = ref;
    e.Langue_Cible = langueCible;
    return e;
}

TEST_F(AnnonceE2E, EachModeSendsItsRequestsAndARefusalKeepsTheFields)
{
    const Scenario scenarios[] = {
        {"creation of 40",
         Req_Cree,
         Creation,
         "40",
         nullptr,
         false,
         {Entete(Req_Cree, 40, Anglais, -1, Anglais), Entete(Req_Ecrit, 40, Anglais)},
         [](AnnonceE2E*, const std::optional<Annonce>& a) {
             ASSERT_TRUE(a.has_value());
             EXPECT_EQ(Libelle(*a), QStringLiteral("Heures d'ouverture"));
             EXPECT_EQ(a->Duree, 0);
             EXPECT_EQ(a->Codage, 0x3400);
             EXPECT_EQ(a->Gain, 0x4000);
             EXPECT_TRUE(Date_Du_Jour(*a));
         }},
        {"creation of 40, its write refused",
         Req_Ecrit,
         Creation,
         "40",
         nullptr,
         false,
         {Entete(Req_Cree, 40, Anglais, -1, Anglais), Entete(Req_Ecrit, 40, Anglais)},
         nullptr},
        {"duplication of 12 over 40",
         Req_Duplique,
         Duplication,
         "12",
         "40",
         true,
         {Entete(Req_Duplique, 40, Anglais, 12, Anglais)},
         [](AnnonceE2E*, const std::optional<Annonce>& a) {
             ASSERT_TRUE(a.has_value());
             EXPECT_EQ(Libelle(*a), QStringLiteral("Enter your order number"));
             EXPECT_EQ(a->Duree, 344);
             EXPECT_TRUE(Date_Du_Jour(*a));
         }},
        {"clearing of 12",
         Req_Efface_Annonce,
         Effacement,
         "12",
         nullptr,
         false,
         {Entete(Req_Efface_Annonce, 12, Anglais), Entete(Req_Lect_Objet, 12, Anglais)},
         [](AnnonceE2E*, const std::optional<Annonce>& a) {
             ASSERT_TRUE(a.has_value());
             EXPECT_EQ(a->Duree, 0);
             EXPECT_EQ(Libelle(*a), QStringLiteral("Enter your order number"));
         }},
        {"deletion of 12",
         Req_Supprime_Objet,
         Destruction,
         "12",
         nullptr,
         false,
         {Entete(Req_Supprime_Objet, 12, Anglais)},
         [](AnnonceE2E* t, const std::optional<Annonce>& a) {
             EXPECT_FALSE(a.has_value());
             EXPECT_TRUE(t->stocke(12, 0).has_value()) << "the French 12 stays";
         }},
    };
    for (const Scenario& s : scenarios) {
        for (const bool refusee : {false, true}) {
            if (!refusee && !s.stockee)
                continue;
            SCOPED_TRACE(std::string(s.nom) + (refusee ? ", refused" : ""));
            // Every request of the scenario's code is refused.
            QStringList faults;
            if (refusee)
                faults << QStringLiteral("refuse:%1,0xFFFD").arg(s.code);
            unloadAndFlush();
            Ferme_Connexion();
            ASSERT_NO_FATAL_FAILURE(startDemo(faults));
            hooks.shown.clear();
            FmAnnonce& f = ouvre();
            f.List_Msg->setCurrentIndex(Anglais);
            const int numero_stocke = s.destination ? 40 : QByteArray(s.source).toInt();
            if (s.creeDestination) {
                f.StatusBar1_PanelClick(Creation);
                numero(f, f.Nu_Msg, QStringLiteral("40"));
                f.Bouton_Click(0);
                ASSERT_TRUE(stocke(40, Anglais).has_value());
            }

            f.StatusBar1_PanelClick(s.panneau);
            QLineEdit* const champ = s.destination ? f.Nu_copy[0] : f.Nu_Msg;
            numero(f, champ, QString::fromLatin1(s.source));
            if (s.destination) {
                EXPECT_FALSE(f.cadre_bt->isVisibleTo(&f)) << "one number read";
                numero(f, f.Nu_copy[1], QString::fromLatin1(s.destination));
                EXPECT_EQ(f.Label4[3]->text(), QString()) << "the new 40 has no label yet";
                EXPECT_EQ(f.Label4[4]->text(), QStringLiteral("00:00:00"));
                EXPECT_EQ(f.Label4[0]->text(), QStringLiteral("Enter your order number"));
            }
            ASSERT_TRUE(f.cadre_bt->isVisibleTo(&f)) << "the number was read";
            if (s.panneau == Creation)
                f.lib->setText(QStringLiteral("Heures d'ouverture"));
            const auto avant = comptes();
            const auto stockee_avant = stocke(numero_stocke, Anglais);

            f.Bouton_Click(0);

            // The requests sent, with their header fields.
            std::map<int32_t, size_t> attendus;
            for (const Bloc_Entete& e : s.envoyes) {
                const size_t rang = avant.at(e.Code_Requete) + attendus[e.Code_Requete]++;
                const auto recus = journal(e.Code_Requete);
                ASSERT_GT(recus.size(), rang) << e.Code_Requete;
                const Bloc_Entete& r = recus[rang];
                EXPECT_EQ(r.Type_Objet, 1) << e.Code_Requete;
                EXPECT_EQ(r.Ident_Objet, e.Ident_Objet) << e.Code_Requete;
                EXPECT_EQ(r.Langue_Objet, e.Langue_Objet) << e.Code_Requete;
                if (e.Code_Requete == Req_Cree || e.Code_Requete == Req_Duplique) {
                    EXPECT_EQ(r.Ref_Cible, e.Ref_Cible) << e.Code_Requete;
                    EXPECT_EQ(r.Langue_Cible, e.Langue_Cible) << e.Code_Requete;
                }
                if (refusee && e.Code_Requete == s.code)
                    break;
            }
            // Nothing else was sent.
            const auto apres = comptes();
            for (int32_t code : Codes)
                EXPECT_EQ(apres.at(code) - avant.at(code), attendus[code]) << code;

            if (!refusee) {
                for (const auto& m : hooks.shown)
                    EXPECT_TRUE(m.text.startsWith(QStringLiteral("Voulez-vous")))
                        << m.text.toStdString();
                EXPECT_FALSE(f.cadre_bt->isVisibleTo(&f)) << "OK ends the operation";
                s.stockee(this, stocke(numero_stocke, Anglais));
                continue;
            }
            ASSERT_FALSE(hooks.shown.empty());
            EXPECT_EQ(hooks.shown.back().text, QStringLiteral("problème d'accès disque"));
            EXPECT_TRUE(f.cadre_bt->isVisibleTo(&f)) << "the fields stay";
            if (s.destination) {
                EXPECT_EQ(f.Nu_copy[0]->text(), QStringLiteral("12"));
                EXPECT_EQ(f.Nu_copy[1]->text(), QStringLiteral("40"));
                EXPECT_TRUE(f.cadre_copy->isVisibleTo(&f));
            } else {
                EXPECT_EQ(f.Nu_Msg->text(), QString::fromLatin1(s.source));
                EXPECT_TRUE(f.cadre->isVisibleTo(&f));
            }
            if (s.panneau == Creation) {
                EXPECT_EQ(f.lib->text(), QStringLiteral("Heures d'ouverture"));
            }
            // A refusal of the first request leaves the server as it was.
            if (s.envoyes.front().Code_Requete != s.code)
                continue;
            const auto stockee_apres = stocke(numero_stocke, Anglais);
            ASSERT_EQ(stockee_apres.has_value(), stockee_avant.has_value());
            if (stockee_avant) {
                EXPECT_EQ(std::memcmp(&*stockee_avant, &*stockee_apres, sizeof(Annonce)), 0);
            }
        }
    }
}

// A label typed, then the focus passed through the number box without an
// edit: the announcement is not read again, nor the fields emptied, and the
// label typed is the one written.
TEST_F(AnnonceE2E, ALabelTypedStaysThroughAPassOfTheNumberBox)
{
    FmAnnonce& f = ouvre();
    ASSERT_TRUE(Montre_Active(f));
    const int langue = f.List_Msg->currentIndex();
    const struct
    {
        const char* nom;
        int panneau;
        const char* numero;
    } modes[] = {{"modification of 12", Modification, "12"}, {"creation of 40", Creation, "40"}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.nom);
        f.StatusBar1_PanelClick(m.panneau);
        ASSERT_TRUE(Tape_Dans(f.Nu_Msg, QString::fromLatin1(m.numero)));
        QTest::keyClick(f.Nu_Msg, Qt::Key_Tab);
        ASSERT_TRUE(f.cadre_bt->isVisibleTo(&f)) << "the number was read";
        const size_t lectures = journal(Req_Lect_Objet).size();
        ASSERT_TRUE(Tape_Dans(f.lib, QStringLiteral("Horaires d'hiver")));
        ASSERT_TRUE(Passe_Par({f.Nu_Msg}));
        EXPECT_EQ(f.lib->text(), QStringLiteral("Horaires d'hiver"));
        EXPECT_EQ(journal(Req_Lect_Objet).size(), lectures);
        Clic_Souris(f.Bouton[1]);
        const auto a = stocke(QByteArray(m.numero).toInt(), langue);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(Libelle(*a), QStringLiteral("Horaires d'hiver"));
    }
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(AnnonceE2E, ThePickerFetchesTheFileOfARead)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    compteFtp();
    FrmListSon& picker = plat::formInstance<FrmListSon>()();
    const int langue = picker.langue();
    // The voice file where the server says it is.
    const QString chemin = QStringLiteral("prx/%1/00012.prx").arg(langue);
    QDir().mkpath(QFileInfo(emu->ftpRoot() + u'/' + chemin).absolutePath());
    QFile fichier(emu->ftpRoot() + u'/' + chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("voix de 12");
    fichier.close();

    int ligne = -1;
    for (int i = 0; i < picker.Liste[0]->count(); ++i) {
        if (picker.Liste[0]->text(i).startsWith(QStringLiteral("00012")))
            ligne = i;
    }
    ASSERT_GE(ligne, 0) << "the demo lists announcement 12";
    picker.Liste[0]->setCurrentRow(ligne);
    const QString local = picker.Rech_Path_Msg();
    const Bloc_Entete lu = journal(Req_Lect_Objet).back();
    EXPECT_EQ(lu.Type_Objet, 1);
    EXPECT_EQ(lu.Ident_Objet, 12);
    EXPECT_EQ(lu.Langue_Objet, langue);
    ASSERT_EQ(local,
              QStringLiteral("00012") + Session().Path_Temp + QStringLiteral("/fichier.tmp"));
    QFile recu(Session().Path_Temp + QStringLiteral("/fichier.tmp"));
    ASSERT_TRUE(recu.open(QIODevice::ReadOnly));
    EXPECT_EQ(recu.readAll(), QByteArray("voix de 12"));
}

} // namespace
