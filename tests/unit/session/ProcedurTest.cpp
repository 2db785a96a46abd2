/*
 * Covers the helpers that fill lists, filter keys, split and check typed text, and ask the server
 * for small pieces of data. The Valeurs tests need no server: they call a helper and look at the
 * control, the returned value or the beep count. The Serveur tests first register a handler for a
 * request code, then call the helper, so that both the request sent and the handling of its answer
 * can be checked. Refusals are tested too, as the helpers differ in what they do to the list and
 * in whether they show a message.
 */
#include "support/ScriptedSession.h"

#include <QComboBox>
#include <QListWidget>

#include "protocol/Bloc.h"
#include "protocol/ParGenBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"

namespace {

// Copies the row texts in order, so that a whole list can be compared in one check.
QStringList items(const QListWidget& l)
{
    QStringList v;
    for (int i = 0; i < l.count(); ++i)
        v << l.item(i)->text();
    return v;
}

using Valeurs = SessionFixture;

TEST_F(Valeurs, FillersAppendOrReplace)
{
    QListWidget l;
    const struct
    {
        const char* nom;
        void (*remplit)(plat::ListeControle);
        int n;
        // True when the filler empties the list before adding its rows.
        bool efface;
    } cases[] = {{"classes", Remplit_Classe_BV, 4, false}, {"codings", Remplit_Codage, 5, false},
                 {"states", Remplit_Etat_Agent, 6, false}, {"languages", Remplit_Langues, 7, false},
                 {"months", Remplit_Mois, 12, true},       {"outputs", Remplit_Sortie, 3, true}};
    for (const auto& c : cases) {
        l.clear();
        c.remplit(&l);
        // The second call tells the two kinds apart: the months stay at 12 rows, while the 4
        // classes become 8.
        c.remplit(&l);
        EXPECT_EQ(l.count(), c.efface ? c.n : 2 * c.n) << c.nom;
    }
    l.clear();
    Remplit_Langues(&l);
    EXPECT_EQ(l.item(3)->text(), QStringLiteral("Español"));
    l.clear();
    Remplit_Mois(&l);
    // Rows count from 0, so August is row 7.
    EXPECT_EQ(l.item(7)->text(), QStringLiteral("Août"));
    l.clear();
    Remplit_Sortie(&l);
    EXPECT_EQ(items(l), (QStringList{"........", QStringLiteral("Mémoire"), "Imprimer"}));
    l.clear();
    Remplit_Codage(&l);
    EXPECT_EQ(l.item(3)->text(), QStringLiteral("Reduit  : 8KHz / 2Bits"));
}

// Line type 2 offers one mailbox type fewer than types 0 and 1; the first row is the same for all
// three.
TEST_F(Valeurs, MailboxTypesDependOnTheLineInterface)
{
    for (int type : {0, 1, 2}) {
        QListWidget l;
        Session().Type_Ligne = type;
        Remplit_Type_BV(&l);
        EXPECT_EQ(l.count(), type == 2 ? 3 : 4) << type;
        EXPECT_EQ(l.item(0)->text(), QStringLiteral("0 - REPONDEUR SIMPLE"));
    }
}

TEST_F(Valeurs, KeyFilters)
{
    // A filter takes the key by reference and may change it, so a key passes when the result is
    // non-zero and the key is still the same. The cast to unsigned char keeps a character above
    // 127 from becoming a negative key.
    const auto passe = [](int16_t (*f)(int16_t&), char c) {
        int16_t k = static_cast<unsigned char>(c);
        return f(k) != 0 && k == static_cast<unsigned char>(c);
    };
    // Case matters in both filters: this one takes b and f in lower case and refuses P, while the
    // transfer filter takes P and F and refuses p and f. Backspace passes in both, or the user
    // could not correct an entry.
    for (char c : std::string("0123456789ABCDbfmnosx*#\b"))
        EXPECT_TRUE(passe(Filtre_Numero, c)) << c;
    for (char c : std::string("acPE\r z-"))
        EXPECT_FALSE(passe(Filtre_Numero, c)) << c;
    for (char c : std::string("0123456789ABCD*#PRTtIF\b"))
        EXPECT_TRUE(passe(Filtre_Num_Transfert, c)) << c;
    for (char c : std::string("bfp\rx"))
        EXPECT_FALSE(passe(Filtre_Num_Transfert, c)) << c;
    // A refused key is set to 0 as well as reported by the result, and gives one beep.
    int16_t enter = 13;
    const int before = hooks.beeps;
    EXPECT_EQ(Filtre_Numero(enter), 0);
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(hooks.beeps, before + 1);
}

// Each call returns the text before the separator and cuts it, separator included, from the
// source. Successive calls thus walk through a date: "12/05/2026 10:30" gives "12" and leaves
// "05/2026 10:30". Without a separator the whole text is returned and the source stays as it is,
// so a loop cannot wait for it to become empty.
TEST_F(Valeurs, FieldSplitter)
{
    QString source = QStringLiteral("12/05/2026 10:30");
    EXPECT_EQ(Extrait_Champ(source, u'/'), QStringLiteral("12"));
    EXPECT_EQ(source, QStringLiteral("05/2026 10:30"));
    EXPECT_EQ(Extrait_Champ(source, u'/'), QStringLiteral("05"));
    EXPECT_EQ(Extrait_Champ(source, u' '), QStringLiteral("2026"));
    EXPECT_EQ(Extrait_Champ(source, u':'), QStringLiteral("10"));
    EXPECT_EQ(source, QStringLiteral("30"));
    EXPECT_EQ(Extrait_Champ(source, u':'), QStringLiteral("30"));
    EXPECT_EQ(source, QStringLiteral("30")) << "no separator: the source stays";
    QString fin = QStringLiteral("a,");
    EXPECT_EQ(Extrait_Champ(fin, u','), QStringLiteral("a"));
    EXPECT_EQ(fin, QString());
}

// A valid time is exactly four digits, up to 23 for the hour and 59 for the minutes. Anything
// else, an empty text included, gives one beep and returns the second argument, here "0800".
TEST_F(Valeurs, TimeCheck)
{
    const struct
    {
        const char* texte;
        bool garde;
    } cases[] = {{"2359", true}, {"0000", true},  {"0930", true}, {"2400", false}, {"1260", false},
                 {"930", false}, {"12a0", false}, {"", false},    {"12300", false}};
    for (const auto& c : cases) {
        const int before = hooks.beeps;
        const QString r = Ctrl_Heure(QString::fromLatin1(c.texte), QStringLiteral("0800"));
        EXPECT_EQ(r, c.garde ? QString::fromLatin1(c.texte) : QStringLiteral("0800")) << c.texte;
        EXPECT_EQ(hooks.beeps - before, c.garde ? 0 : 1) << c.texte;
    }
}

using Serveur = ScriptedSession;

TEST_F(Serveur, ExistenceGivesTheReferenceOrMinusOneSilently)
{
    server.on(Req_Existe, [](const Bloc_Echange& req, Bloc_Echange& a) {
        if (req.Entete.Ident_Objet == 42) {
            a.Entete.Val_Retour = 7;
        } else {
            a.Entete.Statut = 1;
            // 0xFFFF is -1 when read as a signed 16-bit value, the result expected for object 43.
            // Unlike the refusals further down, this one must not show a message.
            a.Entete.code_err = 0xFFFF;
        }
    });
    int32_t numero = 42;
    int16_t type = 5;
    EXPECT_EQ(Existe_Objet(numero, type), 7);
    EXPECT_EQ(server.last().Code_Requete, Req_Existe);
    EXPECT_EQ(server.last().Type_Objet, 5);
    numero = 43;
    EXPECT_EQ(Existe_Objet(numero, type), -1);
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(Serveur, StorageThresholds)
{
    server.on(Req_Lect_Par_Gen_BV, [](const Bloc_Echange&, Bloc_Echange& a) {
        Par_Gen_BV p{};
        // The two -1 entries are thresholds without a value; they appear as "?  jours" and still
        // take up a row.
        const int16_t seuils[7] = {7, 15, 30, 60, 90, -1, -1};
        std::copy(std::begin(seuils), std::end(seuils), p.Seuils);
        a.Entete.Lg_Data = Wr_Par_Gen_BV(p, a);
    });
    QListWidget l;
    l.addItem(QStringLiteral("old"));
    Remplit_Jours(&l);
    EXPECT_EQ(server.last().Code_Requete, Req_Lect_Par_Gen_BV);
    // Seven thresholds and a closing "...." make eight rows, and the "old" row is gone.
    EXPECT_EQ(items(l), (QStringList{"7  jours", "15  jours", "30  jours", "60  jours", "90  jours",
                                     "?  jours", "?  jours", "...."}));
}

// A refusal must be noticed before the list is emptied: the old row stays and one message is
// shown. Charge_Liste_Autocom, tested next, empties its list instead.
TEST_F(Serveur, RefusedThresholdsLeaveTheList)
{
    server.refuse(Req_Lect_Par_Gen_BV, 0xFFFD);
    QListWidget l;
    l.addItem(QStringLiteral("old"));
    Remplit_Jours(&l);
    EXPECT_EQ(items(l), QStringList{"old"});
    EXPECT_EQ(hooks.shown.size(), 1u);
}

TEST_F(Serveur, PabxInteractionTypes)
{
    bool refuse = false;
    // The flag is captured by reference, so changing it below alters the next answer without a new
    // handler. The rows are sent in both cases; a helper that ignored the status would load them
    // again.
    server.on(Req_Liste_Autocom, [&refuse](const Bloc_Echange&, Bloc_Echange& a) {
        for (int i = 0; i < 3; ++i) {
            auto* e = reinterpret_cast<Entree_Liste*>(a.Data + i * sizeof(Entree_Liste));
            conv_string_t7300(QStringLiteral("Type %1 long name of the type").arg(i), 30, e->Nom);
            conv_string_t7300(QStringLiteral("A0000%1").arg(i), 6, e->Reference);
        }
        a.Entete.Val_Retour = 0;
        a.Entete.Lg_Data = 3 * 52;
        a.Entete.Statut = refuse ? 1 : 0;
        a.Entete.code_err = refuse ? 0xFFFE : 0;
    });
    QComboBox c;
    Charge_Liste_Autocom(&c);
    EXPECT_EQ(server.last().Code_Requete, Req_Liste_Autocom);
    ASSERT_EQ(c.count(), 3);
    // An item is the name cut to 16 characters, 30 blanks, then the reference. The 28 characters
    // of "Type 1 long name of the type" become "Type 1 long name".
    EXPECT_EQ(c.itemText(1), QStringLiteral("Type 1 long name") + QString(30, u' ') + "A00001");
    refuse = true;
    Charge_Liste_Autocom(&c);
    EXPECT_EQ(c.count(), 0);
    // One message in total, so the successful load showed none.
    EXPECT_EQ(hooks.shown.size(), 1u);
}

} // namespace
