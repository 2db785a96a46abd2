// The distribution lists editor and the list mailbox's content page against
// vsemu's demo server: what the editor writes is read back from the store,
// the export of the table of lists, and the content page's reads.

#include <gtest/gtest.h>

#include <algorithm>

#include <QDate>
#include <QFile>

#include "protocol/ListDiffusion.h"
#include "protocol/ParBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Enregistrement.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "support/EmulatorFixture.h"
#include "voicemail/FMVListDiffusion.h"
#include "voicemail/FMV_BV20.h"
#include "voicemail/Messagerie.h"

namespace {

// Edits distribution lists through their form, exports them and shows one on a mailbox's content
// page, comparing the screen with the emulator's store and journal. An object has a number, which
// the operator sees, and a reference, which the records hold; `reference` goes from the first to
// the second, and -1 marks an empty member slot. The usual path is `editeur`, `charge`, `ajoute`,
// then Boutons_Click, where 2 writes and keeps the form and 0 also closes it once the write is
// accepted. Journals grow through a session, so tests take a count before the action and compare
// it afterwards.
constexpr int Type_BV = 5;
constexpr int Type_Liste = 7;

class ListesE2E : public EmulatorFixture
{
protected:
    void SetUp() override
    {
        EmulatorFixture::SetUp();
        // The messaging state is global and would otherwise carry over from the previous test.
        Reinitialise_Messagerie();
    }
    void TearDown() override
    {
        // The forms go first, while what the base fixture set up still exists.
        unloadAndFlush();
        EmulatorFixture::TearDown();
    }

    static int32_t reference(int32_t numero, int type)
    {
        int16_t t = static_cast<int16_t>(type);
        return Existe_Objet(numero, t);
    }

    // Request `code` on object `ident` of `type`, with the first `data`
    // bytes of the data area.
    static Issue echange(int code, int type, int32_t ident, int data = 0)
    {
        // A refusal comes back as the Issue without any message, so these requests do not disturb
        // the checks on hooks.shown.
        return Requete_Code(code, data, Refus::Silencieux, [type, ident](Bloc_Entete& e) {
            e.Type_Objet = type;
            e.Ident_Objet = ident;
        });
    }

    std::optional<List_Diffusion> stockee(int numero) const
    {
        // Taken from the store and not through the console, so it shows what the server really
        // kept.
        return stored<List_Diffusion>(Type_Liste, numero);
    }

    static FMVListDiffusion& editeur()
    {
        // Gives the loaded form or creates a new one. Once the form has been unloaded, a reference
        // obtained earlier must not be used again; call this anew.
        FMVListDiffusion& f = plat::formInstance<FMVListDiffusion>()();
        f.show();
        return f;
    }

    // Loads list `numero` as the operator does: its row, then Ok.
    static void charge(FMVListDiffusion& f, int numero)
    {
        // Rows begin with the number on five digits: list 2 is looked for as "00002".
        const QString debut = QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0'));
        for (int i = 0; i < f.List_Diffusion[0]->count(); ++i) {
            if (f.List_Diffusion[0]->item(i)->text().startsWith(debut))
                f.List_Diffusion[0]->setCurrentRow(i);
        }
        // Fails when no row could be selected. A fatal assertion leaves only this function, which
        // is why callers wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(f.Bouton[0]->isEnabled()) << numero;
        f.Bouton_Click(0);
    }

    // Adds mailbox `numero` from the mailboxes page.
    static void ajoute(FMVListDiffusion& f, int32_t numero)
    {
        // The mailboxes page is opened before its list is searched.
        f.Bouton_Click(5);
        for (int i = 0; i < f.List_BV[0]->count(); ++i) {
            if (f.List_BV[0]->text(i).startsWith(QString::number(numero)))
                f.List_BV[0]->setCurrentRow(i);
        }
        // Choosing a row from code brings no focus event, so the handler is called by hand before
        // the button that adds.
        f.List_BV_GotFocus();
        f.Bouton_Click(1);
    }

    // The members of a list's record, its empty slots left out.
    static std::vector<int16_t> membres(const List_Diffusion& l)
    {
        // Only the empty slots at the end are removed. One between two members stays as -1, so
        // that gaps can be checked: {a, -1, b, -1, -1} gives {a, -1, b}.
        std::vector<int16_t> m(std::begin(l.Membres), std::end(l.Membres));
        while (!m.empty() && m.back() == -1)
            m.pop_back();
        return m;
    }

    static std::vector<int16_t> references(std::initializer_list<int32_t> numeros)
    {
        std::vector<int16_t> r;
        // -1 is passed through as an empty slot; the other numbers are looked up as mailboxes, so
        // the session must be open.
        for (const int32_t n : numeros)
            r.push_back(n == -1 ? int16_t{-1} : static_cast<int16_t>(reference(n, Type_BV)));
        return r;
    }
};

TEST_F(ListesE2E, AListEditedAndAppliedIsStoredPackedLabelledAndDatedToday)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    FMVListDiffusion& f = editeur();
    // List 2: 413005, an empty slot, 412001, 412004.
    ASSERT_NO_FATAL_FAILURE(charge(f, 2));
    EXPECT_EQ(f.Dateur->text(), QStringLiteral("2/9/2024"));
    EXPECT_EQ(f.libelle->text(), QStringLiteral("Direction et encadrement"));
    // Three rows for four slots: the empty one is not shown.
    ASSERT_EQ(f.Contenu_ListDif->count(), 3);
    // Row 0 is 413005. With it removed and two mailboxes added, the members are 412001, 412004,
    // 412010 and 412020.
    f.Contenu_ListDif->setCurrentRow(0);
    f.Bouton_Click(4);
    ajoute(f, 412010);
    ajoute(f, 412020);
    f.libelle->setText(QStringLiteral("Direction"));

    // 412004 is deleted after the load: its slot stays empty.
    ASSERT_EQ(echange(Req_Supprime_Objet, Type_BV, reference(412004, Type_BV)), Issue::Acceptee);
    // Worked out before the count below is taken, because `reference` does lookups of its own that
    // must not be mixed with those of the write. The -1 stands where 412004 was.
    const auto attendus = references({412001, -1, 412010, 412020});
    const size_t existes = journal(Req_Existe).size();
    f.Boutons_Click(2);

    const auto cherches = journal(Req_Existe);
    std::vector<int32_t> numeros;
    for (size_t i = existes; i < cherches.size(); ++i) {
        EXPECT_EQ(cherches[i].Type_Objet, Type_BV);
        numeros.push_back(cherches[i].Ident_Objet);
    }
    // Apply looks up each member by number, in the order shown, the deleted one included; that
    // lookup finds nothing, and its slot is written empty instead of being closed up.
    EXPECT_EQ(numeros, (std::vector<int32_t>{412001, 412004, 412010, 412020}));
    const auto ecritures = journal(Req_Ecrit);
    ASSERT_FALSE(ecritures.empty());
    EXPECT_EQ(ecritures.back().Type_Objet, Type_Liste);
    EXPECT_EQ(ecritures.back().Ident_Objet, reference(2, Type_Liste));

    const auto l = stockee(2);
    ASSERT_TRUE(l);
    EXPECT_EQ(membres(*l), attendus);
    // The label field has 30 bytes and no terminator to rely on, so the blanks that fill it are
    // part of the comparison.
    EXPECT_EQ(QByteArray(l->Libelle, 30), QByteArray("Direction").leftJustified(30));
    const QDate aujourdhui = QDate::currentDate();
    // The list was dated 2/9/2024 when loaded; since its content changed, the write dates it
    // again.
    EXPECT_EQ(l->Jour, aujourdhui.day());
    EXPECT_EQ(l->Mois, aujourdhui.month());
    EXPECT_EQ(l->Annee, aujourdhui.year());
    EXPECT_TRUE(hooks.shown.empty());
    // The list of lists shows the new label.
    EXPECT_EQ(f.List_Diffusion[0]->item(1)->text(),
              QStringLiteral("00002   ") + QStringLiteral("Direction").leftJustified(30));
}

TEST_F(ListesE2E, UnchangedListsKeepTheirDateAndThe39thMemberIsIgnored)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    const auto un = stockee(1);
    ASSERT_TRUE(un);
    // 38 members fill the list, which the second case below depends on.
    ASSERT_EQ(membres(*un).size(), 38u);
    const struct
    {
        int liste;
        std::vector<int16_t> membres;
    } cas[] = {
        // The gap of list 2 is closed, the mailbox added after the others.
        {2, references({413005, 412001, 412004, 412005})},
        // List 1 is full: the mailbox added is not, and the list is
        // unchanged, its date too.
        {1, membres(*un)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.liste);
        FMVListDiffusion& f = editeur();
        ASSERT_NO_FATAL_FAILURE(charge(f, c.liste));
        ajoute(f, 412005);
        // Counted after the load and the addition, so the difference is what the button alone
        // sends: one write, even for a list that has not changed.
        const size_t ecritures = journal(Req_Ecrit).size();
        f.Boutons_Click(0);
        EXPECT_FALSE(plat::formInstance<FMVListDiffusion>().loaded());
        ASSERT_EQ(journal(Req_Ecrit).size(), ecritures + 1);
        const auto l = stockee(c.liste);
        ASSERT_TRUE(l);
        EXPECT_EQ(membres(*l), c.membres);
        // The next case must start from a new form, with nothing left of this one.
        unloadAndFlush();
    }
    const auto un_ecrite = stockee(1);
    ASSERT_TRUE(un_ecrite);
    EXPECT_EQ(un_ecrite->Jour, un->Jour);
    EXPECT_EQ(un_ecrite->Mois, un->Mois);
    EXPECT_EQ(un_ecrite->Annee, un->Annee);

    // Without any change, list 4 keeps the date it was stored with.
    FMVListDiffusion& f = editeur();
    // Loaded and applied untouched: the write is still sent, but with the stored date, 10/3/2025,
    // and not today's.
    ASSERT_NO_FATAL_FAILURE(charge(f, 4));
    const size_t ecritures = journal(Req_Ecrit).size();
    f.Boutons_Click(2);
    EXPECT_EQ(journal(Req_Ecrit).size(), ecritures + 1);
    const auto quatre = stockee(4);
    ASSERT_TRUE(quatre);
    EXPECT_EQ(membres(*quatre), references({413007, 412006, 412014}));
    EXPECT_EQ(quatre->Jour, 10);
    EXPECT_EQ(quatre->Mois, 3);
    EXPECT_EQ(quatre->Annee, 2025);
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(ListesE2E, AnswersSentTwiceLeaveEveryListAsItWas)
{
    // The members' labels are asked back to back: a second copy of one
    // must not stand for the next member's.
    for (const QStringList& fautes :
         {QStringList{QStringLiteral("double:5")}, QStringList{QStringLiteral("double:4")},
          QStringList{QStringLiteral("double:0")},
          QStringList{QStringLiteral("split:200"), QStringLiteral("double:5")}}) {
        SCOPED_TRACE(fautes.join(u' ').toStdString());
        // The faults are given when the emulator starts, so each set needs its own.
        ASSERT_NO_FATAL_FAILURE(startDemo(fautes));
        ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
        for (int liste : {3, 4}) {
            SCOPED_TRACE(liste);
            const auto avant = stockee(liste);
            ASSERT_TRUE(avant);
            FMVListDiffusion& f = editeur();
            ASSERT_NO_FATAL_FAILURE(charge(f, liste));
            // Each member shows its own mailbox.
            const std::vector<int16_t> attendus = membres(*avant);
            ASSERT_EQ(f.Contenu_ListDif->count(), static_cast<int>(attendus.size()));
            // The first six characters of a row are the mailbox number. Turned back into a
            // reference, it must equal the slot of the same rank: an answer taken for the next
            // member's would shift the rows that follow. Rows and slots match one to one because
            // neither list has a gap.
            for (int i = 0; i < f.Contenu_ListDif->count(); ++i)
                EXPECT_EQ(reference(f.Contenu_ListDif->item(i)->text().left(6).toInt(), Type_BV),
                          attendus[static_cast<size_t>(i)])
                    << i;
            f.Boutons_Click(2);
            const auto apres = stockee(liste);
            ASSERT_TRUE(apres);
            // Nothing was edited, so a member changed here could only come from a wrong answer
            // kept during the load or the write.
            EXPECT_EQ(membres(*apres), membres(*avant));
            unloadAndFlush();
        }
        EXPECT_TRUE(hooks.shown.empty());
    }
}

TEST_F(ListesE2E, ApplyBeforeAnyLoadSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    FMVListDiffusion& f = editeur();
    // Counted after the form has opened, so that only the requests of Apply could change the
    // numbers.
    const size_t existes = journal(Req_Existe).size();
    const size_t ecritures = journal(Req_Ecrit).size();
    f.Boutons_Click(2);
    EXPECT_EQ(journal(Req_Existe).size(), existes);
    EXPECT_EQ(journal(Req_Ecrit).size(), ecritures);
}

TEST_F(ListesE2E, ARefusedWriteKeepsTheFormAndTheMembers)
{
    // The final 1 limits the refusal to one write; the second attempt below is accepted.
    ASSERT_NO_FATAL_FAILURE(startDemo({QStringLiteral("refuse:3,0xFFFD,1")}));
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    const auto avant = stockee(3);
    ASSERT_TRUE(avant);
    FMVListDiffusion& f = editeur();
    ASSERT_NO_FATAL_FAILURE(charge(f, 3));
    ajoute(f, 412010);
    f.libelle->setText(QStringLiteral("Commerciaux"));
    f.Boutons_Click(0);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(plat::formInstance<FMVListDiffusion>().loaded());
    EXPECT_FALSE(f.Cadre3->isHidden());
    // The four members of list 3 and the mailbox just added.
    EXPECT_EQ(f.Contenu_ListDif->count(), 5);
    EXPECT_EQ(f.libelle->text(), QStringLiteral("Commerciaux"));
    const auto refusee = stockee(3);
    ASSERT_TRUE(refusee);
    // The whole record is compared, so neither the label, the date nor the members may have been
    // touched by the refused write.
    EXPECT_EQ(std::memcmp(&*refusee, &*avant, sizeof *avant), 0);

    // The second attempt goes out without anything being typed again: it works only if the form
    // kept both the new label and the new member.
    f.Boutons_Click(0);
    EXPECT_FALSE(plat::formInstance<FMVListDiffusion>().loaded());
    const auto prise = stockee(3);
    ASSERT_TRUE(prise);
    EXPECT_EQ(membres(*prise), references({412003, 412005, 412008, 412012, 412010}));
    EXPECT_EQ(conv_t7300_string(prise->Libelle, 30),
              QStringLiteral("Commerciaux").leftJustified(30));
}

TEST_F(ListesE2E, TheExportWritesTheTableOfLists)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    // References are given by the server, so the expected column is computed, on five digits
    // filled with zeros. In the header line below, the word after "Date" is cut in two literals
    // because its "f" is a hexadecimal digit and would be taken into the \xe9 escape.
    const auto ref = [](int liste) {
        return QByteArray::number(reference(liste, Type_Liste)).rightJustified(5, '0');
    };
    // In the workstation's code page: "É" 0xC9, "é" 0xE9, "–" 0x96, "°" 0xB0.
    const QByteArray attendu =
        "N\xb0;Libell\xe9;Date;R\xe9"
        "f\xe9rence\r\n"
        "00001;Tous les collaborateurs       ;13/01/2025;" +
        ref(1) + "\r\n" + "00002;Direction et encadrement      ;02/09/2024;" + ref(2) + "\r\n" +
        "00003;Service commercial            ;13/01/2025;" + ref(3) + "\r\n" +
        "00004;\xc9quipe d'astreinte            ;10/03/2025;" + ref(4) + "\r\n" +
        "00005;Comptabilit\xe9 \x96 paie           ;13/01/2025;" + ref(5) + "\r\n" +
        "00006;Support technique             ;17/02/2025;" + ref(6) + "\r\n";
    FMVListDiffusion& f = editeur();
    // Answers the file dialog that the export opens, so it must be set before the click.
    hooks.nextSaveFile = dir.file("LST_DIFF.CSV");
    f.Bouton_Click(2);
    QFile fichier(dir.file("LST_DIFF.CSV"));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), attendu);
}

TEST_F(ListesE2E, TheContentPageReadsTheListAtEachActivation)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    // List 3 dated 5 March 2004, with a gap before its last member.
    const int32_t liste = reference(3, Type_Liste);
    // The answer stays in the session's block, from which Rd_List_Diffusion decodes it; nothing
    // else may be requested in between.
    ASSERT_EQ(echange(Req_Lect_Objet, Type_Liste, liste), Issue::Acceptee);
    List_Diffusion l{};
    Rd_List_Diffusion(Session().Bloc, l);
    l.Jour = 5;
    l.Mois = 3;
    l.Annee = 2004;
    // The last member is copied to slot 4 before slot 3 is emptied; the other order would lose it.
    // {a, b, c, d, -1} becomes {a, b, c, -1, d}.
    l.Membres[4] = l.Membres[3];
    l.Membres[3] = -1;
    // Wr_List_Diffusion runs while the arguments are evaluated: it fills the block, and the length
    // it returns tells `echange` how many data bytes to send.
    ASSERT_EQ(echange(Req_Ecrit, Type_Liste, liste, Wr_List_Diffusion(l, Session().Bloc)),
              Issue::Acceptee);

    // Mailbox 413001 names list 3.
    ASSERT_EQ(echange(Req_Lect_Objet, Type_BV, reference(413001, Type_BV)), Issue::Acceptee);
    // The page is given no list: it finds it through this shared mailbox record, whose
    // Liste_Diffusion holds the reference and not the number 3.
    Rd_Par_BV(Session().Bloc, Messagerie().Par_BV);
    ASSERT_EQ(Messagerie().Par_BV.Liste_Diffusion, liste);
    FMV_BV20& page = plat::formInstance<FMV_BV20>()();
    // Taken after the reads made by the preparation above.
    const size_t lectures = journal(Req_Lect_Objet).size();
    // Two activations must make two reads, and the second must replace the rows: were they added
    // to the first ones, eight numbers would be found instead of four.
    for (int fois = 0; fois < 2; ++fois) {
        page.Activate();
        EXPECT_TRUE(page.Titre->text().endsWith(QStringLiteral("   5/3/2004")))
            << page.Titre->text().toStdString();
        QStringList numeros;
        for (int i = 0; i < page.Contenu_ListDif->count(); ++i)
            numeros << page.Contenu_ListDif->item(i)->text().left(6);
        // The gap before 412012 neither shows as a row nor ends the list early.
        EXPECT_EQ(numeros, (QStringList{QStringLiteral("412003"), QStringLiteral("412005"),
                                        QStringLiteral("412008"), QStringLiteral("412012")}));
    }
    const auto lues = journal(Req_Lect_Objet);
    ASSERT_EQ(lues.size(), lectures + 2);
    EXPECT_EQ(lues.back().Type_Objet, Type_Liste);
    EXPECT_EQ(lues.back().Ident_Objet, liste);
    EXPECT_TRUE(hooks.shown.empty());
}

} // namespace
