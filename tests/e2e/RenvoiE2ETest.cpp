// The forwarding and call-back pages against vsemu's demo server: the
// target mailboxes' numbers asked when the page shows a mailbox, and the
// values set on each page written back and read in the server's store,
// byte for byte where the record keeps them.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>

#include <QDate>
#include <QLineEdit>
#include <QTest>

#include "emulator/Mailboxes.h"
#include "protocol/ParBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FModifSup.h"
#include "session/FrmListe.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "support/Appui.h"
#include "support/EmulatorFixture.h"
#include "voicemail/FMV_Renvoi.h"
#include "voicemail/FMV_Transfert.h"
#include "voicemail/Messagerie.h"

namespace {

constexpr int Type_BV = 5;
// Byte positions in the stored record. A forwarding entry takes 36 bytes and a call-back entry 56,
// so four forwarding entries fill bytes 78 to 221 and the call-back entries start at 222. A change
// in the layout of Par_BV must be carried over here.
constexpr int Offset_Renvois = 78;
constexpr int Offset_Rappels = 222;

// The tests read a mailbox into the shared Messagerie().Par_BV and work the pages on it; those
// that edit then write it with Ecrit_BV and compare the server's stored bytes with a record built
// in the test itself. The read comes first, because the pages show whatever the shared record
// holds.
class RenvoiE2E : public EmulatorFixture
{
protected:
    void SetUp() override
    {
        EmulatorFixture::SetUp();
        Reinitialise_Messagerie();
        // A fatal failure inside a helper ends that helper alone. The macro around the call makes
        // SetUp stop too, so no login is tried on a server that did not start.
        ASSERT_NO_FATAL_FAILURE(startDemo());
        ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    }
    void TearDown() override
    {
        unloadAndFlush();
        EmulatorFixture::TearDown();
    }

    // Looks up the identifier the server uses for a mailbox number. Requests and the target fields
    // of the record carry this identifier, not the number shown to the operator.
    static int32_t reference(int32_t numero)
    {
        int16_t type = Type_BV;
        return Existe_Objet(numero, type);
    }

    // Sends one request about a mailbox and returns the status of the reply; `data` counts the
    // bytes that follow the header. The reply lands in the same Session().Bloc that held the
    // request, so a caller takes what it needs from there before the next exchange.
    static int echange(int code, int32_t ref, int data = 0)
    {
        Bloc_Echange& b = Session().Bloc;
        Clear_Bloc_Entete(b);
        b.Entete.Code_Requete = code;
        b.Entete.Type_Objet = Type_BV;
        b.Entete.Ident_Objet = ref;
        EXPECT_EQ(Envoi_Bloc(b, Taille_Entete + data), 0);
        EXPECT_EQ(Reception_Bloc(b, 8704), 0);
        return b.Entete.Statut;
    }

    // The mailbox into Par_BV, as the object window reads it.
    static void lit(int32_t ref)
    {
        ASSERT_EQ(echange(Req_Lect_Objet, ref), Statut_Ok);
        Rd_Par_BV(Session().Bloc, Messagerie().Par_BV);
    }

    // The bytes the server keeps for the mailbox's record.
    QByteArray octets_stockes(int numero) const
    {
        // ASSERT_TRUE cannot be used in a function that returns a value. A missing record is
        // reported here and an empty array goes back, which cannot match the expected bytes.
        const auto m = stored<emu::StoredMailbox>(Type_BV, numero);
        EXPECT_TRUE(m);
        if (!m)
            return {};
        return QByteArray(reinterpret_cast<const char*>(&m->record), sizeof m->record);
    }

    // The three call-back pages, showing the mailbox read.
    static void charge_pages()
    {
        for (int i = 0; i < Nb_Rappels_Onglets; ++i)
            ASSERT_NE(Cree_Page_Rappel(i), nullptr);
    }
    static FMV_Transfert& page(int i)
    {
        // charge_pages() has to run first, as the slot is dereferenced directly. The reference
        // cast throws std::bad_cast if the slot holds another kind of form.
        return dynamic_cast<FMV_Transfert&>(*Messagerie().Forms_Transfert[static_cast<size_t>(i)]);
    }

    // Copies the object's memory as it lies, any padding included, so comparisons are made on
    // bytes and not on field values. It suits plain records, not types that own memory.
    template <class T> static QByteArray octets(const T& t)
    {
        return QByteArray(reinterpret_cast<const char*>(&t), sizeof t);
    }
};

TEST_F(RenvoiE2E, ShowingAMailboxAsksTheNumbersOfItsTargetsOnly)
{
    const int32_t ref = reference(412001);
    ASSERT_NO_FATAL_FAILURE(lit(ref));
    const size_t avant = journal(Req_Libelle).size();
    // The first access creates the page, which fills itself from Par_BV. The mailbox is therefore
    // read before it, and the requests are counted just before, so that the difference is the
    // page's own.
    FMV_Renvoi& p = plat::formInstance<FMV_Renvoi>()();

    const auto demandes = journal(Req_Libelle);
    ASSERT_EQ(demandes.size() - avant, 2u) << "two targets, two entries without";
    EXPECT_EQ(demandes[avant].Type_Objet, Type_BV);
    EXPECT_EQ(demandes[avant].Ident_Objet, reference(412002));
    EXPECT_EQ(demandes[avant + 1].Ident_Objet, reference(413001));
    EXPECT_EQ(p.NBV[0]->text(), QStringLiteral("412002"));
    EXPECT_EQ(p.NBV[1]->text(), QStringLiteral("413001"));
    EXPECT_TRUE(p.NBV[2]->text().isEmpty());
    EXPECT_TRUE(p.NBV[3]->text().isEmpty());
    EXPECT_EQ(p.Heure[0]->text(), QStringLiteral("12:00"));
    // Under an input mask text() drops the blanks and an empty time would read ":"; displayText()
    // keeps them.
    EXPECT_EQ(p.Heure[2]->displayText(), QStringLiteral("__:__"));

    // A mailbox without forwarding asks nothing.
    ASSERT_NO_FATAL_FAILURE(lit(reference(412002)));
    const size_t ensuite = journal(Req_Libelle).size();
    p.Affiche_BV();
    EXPECT_EQ(journal(Req_Libelle).size(), ensuite);
    for (QLabel* n : p.NBV)
        EXPECT_TRUE(n->text().isEmpty());
}

TEST_F(RenvoiE2E, ForwardingSetOnThePageIsWhatTheServerKeeps)
{
    const int32_t ref = reference(412001);
    ASSERT_NO_FATAL_FAILURE(lit(ref));
    // Copied before the page is touched. Each edit below is repeated on this copy by hand, so the
    // expected bytes do not come from the code under test.
    Par_BV attendu = Messagerie().Par_BV;
    FMV_Renvoi& p = plat::formInstance<FMV_Renvoi>()();

    // Times typed: accepted, emptied, refused.
    const struct
    {
        int champ;
        const char* texte;
        bool refuse;
        int16_t heure, minute;
    } heures[] = {
        {0, "07:30", false, 7, 30}, {1, "", false, 255, 255},  {6, "23:59", false, 23, 59},
        {3, "24:00", true, 0, 0},   {9, "08:05", false, 8, 5}, {13, "12:60", true, 0, 0},
        {14, "00:00", false, 0, 0},
    };
    for (const auto& h : heures) {
        SCOPED_TRACE(h.texte);
        p.Heure_GotFocus(h.champ);
        p.Heure[static_cast<size_t>(h.champ)]->setText(QString::fromLatin1(h.texte));
        p.Heure_LostFocus(h.champ);
        // A refused time leaves the expected entry as it was read; the byte comparison at the end
        // shows whether the page kept it too.
        if (h.refuse)
            continue;
        Renvoi_BV& r = attendu.Renvois[h.champ / 4];
        // Four times an entry, two values a time: field 6 is entry 1, time 2, so 23:59 goes to
        // Heures[4] and Heures[5]. An emptied time is held as 255 and 255, since 0 and 0 mean
        // midnight, as field 14 checks.
        r.Heures[2 * (h.champ % 4)] = h.heure;
        r.Heures[2 * (h.champ % 4) + 1] = h.minute;
    }
    // Boxes clicked: Monday of entry 0 cleared, Sunday of entry 2 and its
    // active flag ticked.
    for (const auto& [boite, entree, jour] : {std::tuple{0, 0, 0}, std::tuple{20, 2, 6}}) {
        p.jour[static_cast<size_t>(boite)]->click();
        attendu.Renvois[entree].Jours[jour] =
            p.jour[static_cast<size_t>(boite)]->isChecked() ? -1 : 0;
    }
    p.Actif[2]->click();
    attendu.Renvois[2].Actif = -1;
    // The loop copied the state of the boxes after the click. These two lines pin the direction,
    // cleared then ticked, which the loop alone would not notice if the demo data changed.
    EXPECT_EQ(attendu.Renvois[0].Jours[0], 0);
    EXPECT_EQ(attendu.Renvois[2].Jours[6], -1);

    // Entry 1's target removed; entry 3 forwards to mailbox 412003.
    whenVisible(forme<FModifSup>(), [] { plat::formInstance<FModifSup>()().Boutons_Click(0); });
    // The answer is armed before the click because the dialog opens during it. Entry 1 has a
    // target, so the choice between changing and removing comes up; entry 3 has none and goes
    // straight to the mailbox list.
    p.bouton_Click(1);
    attendu.Renvois[1].BV_Cible = -1;
    whenVisible(forme<FrmListBV>(), [] {
        FrmListBV& l = plat::formInstance<FrmListBV>()();
        for (int i = 0; i < l.Liste[0]->count(); ++i) {
            if (l.Liste[0]->text(i).startsWith(QStringLiteral("412003")))
                l.Liste[0]->setCurrentRow(i);
        }
        l.Bouton_Click(0);
    });
    p.bouton_Click(3);
    EXPECT_EQ(p.NBV[3]->text(), QStringLiteral("412003"));
    // The page shows 412003 but the record keeps the server's identifier, in 16 bits.
    attendu.Renvois[3].BV_Cible = static_cast<int16_t>(reference(412003));

    ASSERT_TRUE(Ecrit_BV(ref));
    // Dated by the write.
    const Par_BV& ecrit = Messagerie().Par_BV;
    attendu.Jour_Maj = ecrit.Jour_Maj;
    attendu.Mois_Maj = ecrit.Mois_Maj;
    attendu.Annee_Maj = ecrit.Annee_Maj;
    EXPECT_EQ(attendu.Annee_Maj, QDate::currentDate().year());
    const QByteArray stocke = octets_stockes(412001);
    // mid() past the end returns a short or empty array, so the size is settled before the slices
    // are compared.
    ASSERT_EQ(stocke.size(), Taille_Par_BV);
    for (int e = 0; e < Nb_Renvois_BV; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(stocke.mid(Offset_Renvois + 36 * e, 36), octets(attendu.Renvois[e]));
    }
    // The rest of the record went back as read.
    EXPECT_EQ(stocke.left(Offset_Renvois), octets(attendu).left(Offset_Renvois));
    EXPECT_EQ(stocke.mid(Offset_Rappels), octets(attendu).mid(Offset_Rappels));
}

TEST_F(RenvoiE2E, CallBackSetOnEachInstanceIsWhatTheServerKeeps)
{
    const int32_t ref = reference(412001);
    ASSERT_NO_FATAL_FAILURE(lit(ref));
    Par_BV attendu = Messagerie().Par_BV;
    ASSERT_NO_FATAL_FAILURE(charge_pages());
    EXPECT_EQ(page(0).T_Num[0]->text(), QStringLiteral("0478123456"));
    EXPECT_EQ(page(0).Heure_BV[3]->text(), QStringLiteral("18:00"));

    // One edit a row: the instance, its column, the field and the text;
    // then what the entry holds.
    enum Champ
    {
        Num,
        Heure,
        Appels,
        Periode,
        Sonnerie
    };
    // Values out of range are brought to the nearest limit, not refused: 0 calls gives 1, a period
    // of 241 gives 240 and an empty one 1, a ringing time of 4 gives 5. A number is padded with
    // blanks to 16 characters.
    const struct
    {
        int instance, colonne;
        Champ champ;
        int index; // the time field of the column
        const char* texte;
        std::function<void(Rappel_BV&)> attendu;
    } saisies[] = {
        {0, 0, Num, 0, "0612345678",
         [](Rappel_BV& r) { conv_string_t7300(QStringLiteral("0612345678      "), 16, r.Numero); }},
        {0, 0, Appels, 0, "0", [](Rappel_BV& r) { r.Nb_Appels = 1; }},
        {1, 1, Num, 0, "*12#P",
         [](Rappel_BV& r) { conv_string_t7300(QStringLiteral("*12#P           "), 16, r.Numero); }},
        {1, 1, Heure, 2, "20:15", [](Rappel_BV& r) { r.Heures[4] = 20, r.Heures[5] = 15; }},
        {1, 1, Periode, 0, "241", [](Rappel_BV& r) { r.Periode = 240; }},
        {1, 1, Sonnerie, 0, "4", [](Rappel_BV& r) { r.Duree_Sonnerie = 5; }},
        {2, 0, Heure, 0, "09:30", [](Rappel_BV& r) { r.Heures[0] = 9, r.Heures[1] = 30; }},
        {2, 2, Periode, 0, "", [](Rappel_BV& r) { r.Periode = 1; }},
        {2, 2, Heure, 3, "", [](Rappel_BV& r) { r.Heures[6] = 255, r.Heures[7] = 255; }},
    };
    for (const auto& s : saisies) {
        FMV_Transfert& p = page(s.instance);
        const auto k = static_cast<size_t>(s.colonne);
        // Heure_BV holds four times a column: column 1, time 2 is box 6.
        QLineEdit* champ = s.champ == Num       ? p.T_Num[k]
                           : s.champ == Heure   ? p.Heure_BV[4 * k + static_cast<size_t>(s.index)]
                           : s.champ == Appels  ? p.Nb_Appel[k]
                           : s.champ == Periode ? p.Periode[k]
                                                : p.Duree_son[k];
        p.Champ_GotFocus(champ);
        champ->setText(QString::fromLatin1(s.texte));
        p.Champ_LostFocus(champ);
        // Three columns a page: instance 1, column 1 is entry 4, and instance 2, column 2 is entry
        // 8.
        s.attendu(attendu.Rappels[3 * s.instance + s.colonne]);
    }
    page(1).Actif[1]->click();
    attendu.Rappels[4].Actif = -1;
    // Seven day boxes a column: box 19 is the sixth day of column 2, in entry 8.
    page(2).jour[7 * 2 + 5]->click();
    attendu.Rappels[8].Jours[5] = -1;

    ASSERT_TRUE(Ecrit_BV(ref));
    const QByteArray stocke = octets_stockes(412001);
    ASSERT_EQ(stocke.size(), Taille_Par_BV);
    for (int e = 0; e < Nb_Rappels_BV; ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(stocke.mid(Offset_Rappels + 56 * e, 56), octets(attendu.Rappels[e]));
    }
    EXPECT_EQ(stocke.left(Offset_Rappels), octets(attendu).left(Offset_Rappels));
}

// A mailbox whose call-back entries hold the extremes of their 16-bit
// fields, and numbers that a text written back would change (zero bytes
// after the digits, blanks before), shows them whole (a time whose hour is
// 255 shows empty); the focus passed through every box and the mailbox
// written, the server keeps them as read (dated by the write). A box typed
// over changes its own bytes only.
TEST_F(RenvoiE2E, CallBackExtremesPassedThroughAreWrittenAsRead)
{
    const auto demo = stored<emu::StoredMailbox>(Type_BV, 412001);
    ASSERT_TRUE(demo);
    emu::StoredMailbox m = *demo;
    // The shifts of 0, 3 and 6 give the three counts of an entry different values: entry 0 gets
    // -32768 calls, a period of 32767 and a ringing time of 255. Over nine entries each count
    // meets every value.
    const int16_t valeurs[] = {-32768, -1, 0, 32767, 100, 1000, 255, 99, 10};
    const int16_t heures[][8] = {
        {100, 100, -1, -1, 32767, -32768, 255, 7},
        {0, 0, 23, 59, 24, 60, 99, 255},
        {-32768, 32767, 255, 255, 7, 5, 1000, 1},
    };
    for (int e = 0; e < Nb_Rappels_BV; ++e) {
        Rappel_BV& r = m.record.Rappels[e];
        r.Nb_Appels = valeurs[e % 9];
        r.Periode = valeurs[(e + 3) % 9];
        r.Duree_Sonnerie = valeurs[(e + 6) % 9];
        std::copy(std::begin(heures[e % 3]), std::end(heures[e % 3]), std::begin(r.Heures));
        for (int d = 0; d < Nb_Jours_BV; ++d)
            r.Jours[d] = valeurs[(e + d) % 9];
        // Entry 0 gets 100 here, neither the 0 nor the -1 that a click writes, so a flag rewritten
        // from its box without a click would show in the bytes.
        r.Actif = valeurs[(e + 4) % 9];
    }
    const char* numeros[] = {"0478123456\0\0\0\0\0\0", "  12\0\0\0\0\0\0\0\0\0\0\0\0",
                             "*12#P           "};
    // Copied by length: a string copy would stop at the first zero byte, and those zeros are part
    // of what must come back unchanged.
    for (int e = 0; e < Nb_Rappels_BV; ++e)
        std::memcpy(m.record.Rappels[e].Numero, numeros[e % 3], Largeur_Numero_Rappel);
    ASSERT_NO_FATAL_FAILURE(storeRecord(Type_BV, 412001, m));
    const int32_t ref = reference(412001);
    ASSERT_NO_FATAL_FAILURE(lit(ref));
    ASSERT_NO_FATAL_FAILURE(charge_pages());
    EXPECT_EQ(page(0).Nb_Appel[0]->text(), QStringLiteral("-32768"));
    EXPECT_EQ(page(0).Periode[0]->text(), QStringLiteral("32767"));
    EXPECT_EQ(page(0).Heure_BV[0]->text(), QStringLiteral("100:100"));
    EXPECT_EQ(page(0).Heure_BV[1]->text(), QStringLiteral("-1:-1"));
    EXPECT_EQ(page(0).Heure_BV[2]->text(), QStringLiteral("32767:-32768"));
    EXPECT_EQ(page(0).Heure_BV[3]->text(), QStringLiteral(":"));
    EXPECT_EQ(page(0).Heure_BV[6]->text(), QStringLiteral("24:60"));
    // Only the hour marks an empty time: 255:7 above shows empty, while 99:255 is shown whole.
    EXPECT_EQ(page(0).Heure_BV[7]->text(), QStringLiteral("99:255"));

    // The operator passes the focus through every box each page lets him
    // reach: eight a column, but on the third page the appointment's end
    // times and the PABX forwarding's counts.
    for (int i = 0; i < Nb_Rappels_Onglets; ++i) {
        FMV_Transfert& p = page(i);
        p.show();
        p.activateWindow();
        // Focus events reach a window's boxes only while it is active, so each page is activated
        // before the passage.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
        const QList<QLineEdit*> boites = p.findChildren<QLineEdit*>();
        EXPECT_EQ(Passe_Par_Tab({boites.begin(), boites.end()}), i == 2 ? 18 : 24) << i;
    }
    ASSERT_TRUE(Ecrit_BV(ref));
    // No message came up either: out-of-range values that were merely passed through are not
    // judged.
    EXPECT_TRUE(hooks.shown.empty());
    // Taken from what was put in the store, not from Par_BV as read, so a change made while
    // reading would be caught as well.
    Par_BV attendu = m.record;
    const Par_BV& ecrit = Messagerie().Par_BV;
    attendu.Jour_Maj = ecrit.Jour_Maj;
    attendu.Mois_Maj = ecrit.Mois_Maj;
    attendu.Annee_Maj = ecrit.Annee_Maj;
    EXPECT_EQ(attendu.Annee_Maj, QDate::currentDate().year());
    EXPECT_EQ(octets_stockes(412001).toHex().toStdString(), octets(attendu).toHex().toStdString());

    // One edit a box: entered, typed over, left; then written.
    const auto tape = [](FMV_Transfert& p, QLineEdit* champ, const char* touches) {
        // Real keystrokes, so the input mask takes part: "0930" typed over the selection becomes
        // 09:30.
        p.Champ_GotFocus(champ);
        champ->selectAll();
        QTest::keyClicks(champ, QString::fromLatin1(touches));
        p.Champ_LostFocus(champ);
    };
    FMV_Transfert& p = page(0);
    const struct
    {
        const char* nom;
        std::function<void()> edite;
        std::function<void(Rappel_BV&)> attendu;
    } saisies[] = {
        {"time 100:100 typed over", [&] { tape(p, p.Heure_BV[0], "0930"); },
         [](Rappel_BV& r) { r.Heures[0] = 9, r.Heures[1] = 30; }},
        {"time -1:-1 refused", [&] { tape(p, p.Heure_BV[1], "2500"); }, [](Rappel_BV&) {}},
        {"time emptied",
         [&] {
             p.Champ_GotFocus(p.Heure_BV[2]);
             p.Heure_BV[2]->selectAll();
             QTest::keyClick(p.Heure_BV[2], Qt::Key_Delete);
             p.Champ_LostFocus(p.Heure_BV[2]);
         },
         [](Rappel_BV& r) { r.Heures[4] = 255, r.Heures[5] = 255; }},
        {"calls", [&] { tape(p, p.Nb_Appel[0], "3"); }, [](Rappel_BV& r) { r.Nb_Appels = 3; }},
        {"period", [&] { tape(p, p.Periode[0], "120"); }, [](Rappel_BV& r) { r.Periode = 120; }},
        {"ringing", [&] { tape(p, p.Duree_son[0], "30"); },
         [](Rappel_BV& r) { r.Duree_Sonnerie = 30; }},
        {"active", [&] { p.Actif[0]->click(); },
         [&p](Rappel_BV& r) { r.Actif = p.Actif[0]->isChecked() ? -1 : 0; }},
        {"Monday", [&] { p.jour[0]->click(); },
         [&p](Rappel_BV& r) { r.Jours[0] = p.jour[0]->isChecked() ? -1 : 0; }},
    };
    for (const auto& e : saisies) {
        SCOPED_TRACE(e.nom);
        e.edite();
        // Runs after the edit because the last two rows read the state of their box once clicked.
        // The expected record is kept from row to row, so each write is also checked for the
        // earlier edits.
        e.attendu(attendu.Rappels[0]);
        ASSERT_TRUE(Ecrit_BV(ref));
        EXPECT_EQ(octets_stockes(412001).toHex().toStdString(),
                  octets(attendu).toHex().toStdString());
    }
    // The refused 25:00 gave back the text the box had before, although that text is not a valid
    // time itself.
    EXPECT_EQ(p.Heure_BV[1]->text(), QStringLiteral("-1:-1"));
}

} // namespace
