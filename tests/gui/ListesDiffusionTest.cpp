// The distribution lists editor and the list mailbox's content page against
// a scripted server: a list loaded with its members packed, members added
// and removed, the write (one look-up per member, then the list), the date
// rule, refusals, the export, and the page read again at each activation.

#include "support/ScriptedSession.h"

#include <algorithm>
#include <cstring>

#include <QDate>
#include <QFile>
#include <QTimer>

#include "menu/FMenuGeneral.h"
#include "protocol/ListDiffusion.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "voicemail/FMVListDiffusion.h"
#include "voicemail/FMVMenu.h"
#include "voicemail/FMV_BV.h"
#include "voicemail/FMV_BV20.h"
#include "voicemail/Messagerie.h"

namespace {

// Mailbox 412000 + k has the reference 1000 + k; lists 1 and 2 have 501 and
// 502. Mailbox 412013 was deleted: its label is refused. Mailbox 412040
// is in the mailbox list but request 1 no longer finds it.
constexpr int32_t Base_Numero = 412000;
constexpr int32_t Base_Reference = 1000;
// This is a reference while Disparue is a mailbox number, because the two refusals happen in
// different requests: Req_Libelle receives references and Req_Existe receives numbers.
constexpr int16_t Supprimee = 1013;
constexpr int32_t Disparue = 412040;
// With 40 mailboxes the last row is Disparue, and there are more mailboxes than the 38 members a
// list can hold, so a test can try to add one too many.
constexpr int Nb_Boites = 40;

// Builds the record the server returns. A -1 in the middle of `membres` makes a hole. The label
// differs from every name in the list of lists, so a test can tell which of the two the form
// displays.
List_Diffusion Liste(std::initializer_list<int16_t> membres, int jour, int mois, int annee)
{
    List_Diffusion l{};
    l.Jour = jour;
    l.Mois = mois;
    l.Annee = annee;
    // Value-initialisation leaves zeros, and zero is not the empty mark: unused slots must hold
    // -1, so the whole array is filled before the members are copied over its start.
    std::fill(std::begin(l.Membres), std::end(l.Membres), int16_t{-1});
    std::copy(membres.begin(), membres.end(), std::begin(l.Membres));
    conv_string_t7300(QStringLiteral("Libellé de l'enregistrement").leftJustified(30), 30,
                      l.Libelle);
    return l;
}

// Two-digit day and month, as the form shows a date it has set itself. A date read from a record
// is expected without padding, such as 2/9/2024.
QString Aujourdhui()
{
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

// The handlers set in SetUp read `liste` and `listes_vides` when a request arrives, not when they
// are installed. A test can therefore change either one at any time, and the next request gets the
// new content.
class ListesEcran : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Messagerie();
        Session().Profil_Acces = 7;
        // One hole and one deleted mailbox among five slots, so a load is expected to show three
        // members: 412005, 412001 and 412004.
        liste = Liste({1005, -1, 1001, Supprimee, 1004}, 2, 9, 2024);
        server.on(Req_Liste_Objets, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            // Type 7 asks for the lists. Any other type falls through to the mailboxes below.
            if (req.Entete.Type_Objet == 7) {
                if (listes_vides)
                    return Page_Liste(a, {});
                return Page_Liste(a, {{"000001", "Tous les collaborateurs", "000501", "13/01/2025"},
                                      {"000002", "Direction", "000502", "02/09/2024"}});
            }
            auto* e = reinterpret_cast<Entree_Liste*>(a.Data);
            for (int k = 1; k <= Nb_Boites; ++k, ++e) {
                conv_string_t7300(QString::number(Base_Numero + k), 6, e->Numero);
                conv_string_t7300(QStringLiteral("Boîte %1").arg(k).leftJustified(30), 30, e->Nom);
                // References travel as six digits with leading zeros: k = 3 gives 001003, which
                // the form's hidden list shows as 01003.
                conv_string_t7300(
                    QStringLiteral("%1").arg(Base_Reference + k, 6, 10, QLatin1Char('0')), 6,
                    e->Reference);
                conv_string_t7300(QStringLiteral("13/01/2025"), 10, e->Date);
            }
            // Val_Retour2 counts the entries and Lg_Data the bytes they take. Both must agree with
            // the number of entries written by the loop.
            a.Entete.Val_Retour2 = Nb_Boites;
            a.Entete.Lg_Data = Nb_Boites * static_cast<int32_t>(sizeof(Entree_Liste));
        });
        // The same record answers whichever list is asked for, so a test has to check Ident_Objet
        // to know which list was read.
        server.on(Req_Lect_Objet, [this](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Lg_Data = Wr_List_Diffusion(liste, a);
        });
        server.on(Req_Libelle, [](const Bloc_Echange& req, Bloc_Echange& a) {
            const int32_t ref = req.Entete.Ident_Objet;
            // The second condition also refuses -1 and 0, so an empty slot looked up by mistake
            // would not receive a plausible label.
            if (ref == Supprimee || ref <= Base_Reference) {
                a.Entete.Statut = 1;
                a.Entete.code_err = Err_Introuvable;
                return;
            }
            const int k = ref - Base_Reference;
            conv_string_t7300(QString::number(Base_Numero + k), 6, a.Data);
            // The answer is the number on 6 characters followed at once by the name on 30, hence
            // the length of 36.
            conv_string_t7300(QStringLiteral("Boîte %1").arg(k).leftJustified(30), 30, a.Data + 6);
            a.Entete.Lg_Data = 36;
        });
        // Goes the opposite way to Req_Libelle, from number to reference: 412010 gives 1010.
        server.on(Req_Existe, [](const Bloc_Echange& req, Bloc_Echange& a) {
            const int32_t n = req.Entete.Ident_Objet;
            if (n == Disparue) {
                a.Entete.Statut = 1;
                a.Entete.code_err = Err_Introuvable;
                return;
            }
            a.Entete.Val_Retour = n - Base_Numero + Base_Reference;
        });
    }

    FMVListDiffusion& editeur()
    {
        FMVListDiffusion& f = plat::formInstance<FMVListDiffusion>()();
        f.show();
        return f;
    }

    // Loads the list of row `ligne` as the operator does: a click, then Ok.
    static void charge(FMVListDiffusion& f, int ligne)
    {
        // Choosing the row comes first: it enables Bouton[0] and moves the hidden list, which
        // carries the reference of the list to read.
        f.List_Diffusion[0]->setCurrentRow(ligne);
        f.Bouton_Click(0);
    }

    // Adds mailbox 412000 + k through the mailboxes page.
    static void ajoute(FMVListDiffusion& f, int k)
    {
        f.Bouton_Click(5);
        // Rows count from 0, so k = 10 selects row 9, mailbox 412010.
        f.List_BV[0]->setCurrentRow(k - 1);
        // Selecting a row from code does not give the list the focus, so the handler is called by
        // hand.
        f.List_BV_GotFocus();
        // A direct call runs the handler even when the button is disabled. The form's own limits
        // are therefore tested, not just the state of its buttons.
        f.Bouton_Click(1);
    }

    static QStringList membres(const QListWidget* l)
    {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    }

    // Headers of the logged requests with this code, in order of arrival. They are copies, so they
    // remain valid after clearLog.
    std::vector<Bloc_Entete> requetes(int code) const
    {
        std::vector<Bloc_Entete> r;
        for (const Bloc_Echange& b : server.received())
            if (b.Entete.Code_Requete == code)
                r.push_back(b.Entete);
        return r;
    }

    // Decodes the last list written, or gives nothing if none was sent. Searching from the end
    // matters when a refused write is followed by a second one: the second is the one to examine.
    std::optional<List_Diffusion> ecrite() const
    {
        for (auto it = server.received().rbegin(); it != server.received().rend(); ++it) {
            if (it->Entete.Code_Requete == Req_Ecrit) {
                List_Diffusion l{};
                Rd_List_Diffusion(*it, l);
                return l;
            }
        }
        return std::nullopt;
    }

    List_Diffusion liste{};
    bool listes_vides = false;
};

TEST_F(ListesEcran, ALoadShowsTheListedNameItsDateAndTheMembersPacked)
{
    FMVListDiffusion& f = editeur();
    EXPECT_TRUE(f.Cadre3->isHidden());
    EXPECT_FALSE(f.Bouton[0]->isEnabled());
    EXPECT_FALSE(f.libelle->isEnabled());
    ASSERT_EQ(f.List_Diffusion[0]->count(), 2);
    EXPECT_EQ(f.List_Diffusion[0]->item(1)->text(),
              QStringLiteral("00002   Direction").leftJustified(38));
    EXPECT_EQ(f.List_BV[0]->count(), Nb_Boites);
    // The hidden list holds number, date and reference for the same row as the visible one. Row 2
    // is k = 3.
    EXPECT_EQ(f.List_BV[1]->text(2), QStringLiteral("412003 13/01/2025 01003"));

    server.clearLog();
    f.List_Diffusion[0]->setCurrentRow(1);
    EXPECT_TRUE(f.Bouton[0]->isEnabled());
    EXPECT_EQ(f.List_Diffusion[1]->currentRow(), 1) << "the hidden list follows";
    f.Bouton_Click(0);

    const auto lecture = requetes(Req_Lect_Objet);
    ASSERT_EQ(lecture.size(), 1u);
    EXPECT_EQ(lecture[0].Type_Objet, 7);
    // Row 1 of the list of lists carries 000502, and that reference is what the read must name,
    // not the displayed 00002.
    EXPECT_EQ(lecture[0].Ident_Objet, 502);
    std::vector<int32_t> libelles;
    for (const Bloc_Entete& e : requetes(Req_Libelle))
        libelles.push_back(e.Ident_Objet);
    // The hole is skipped without a request, whereas 1013 is asked for and refused: four look-ups
    // for five slots.
    EXPECT_EQ(libelles, (std::vector<int32_t>{1005, 1001, Supprimee, 1004}));
    EXPECT_EQ(f.Numero->text(), QStringLiteral("00002"));
    EXPECT_EQ(f.libelle->text(), QStringLiteral("Direction")) << "the listed name, not the label";
    EXPECT_TRUE(f.libelle->isEnabled());
    EXPECT_EQ(f.Dateur->text(), QStringLiteral("2/9/2024"));
    // The deleted mailbox is left out.
    EXPECT_EQ(membres(f.Contenu_ListDif),
              (QStringList{QStringLiteral("412005   Boîte 5         "),
                           QStringLiteral("412001   Boîte 1         "),
                           QStringLiteral("412004   Boîte 4         ")}));
    EXPECT_FALSE(f.Cadre3->isHidden());
    // A refused label only drops the member; the operator sees no message.
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(ListesEcran, TheWriteLooksUpEachMemberInOrderAndSendsThemPackedDatedToday)
{
    FMVListDiffusion& f = editeur();
    charge(f, 1);
    ajoute(f, 10);
    // Adding a member replaces the loaded date, 2/9/2024, with today's.
    EXPECT_EQ(f.Dateur->text(), Aujourdhui());
    // 412040 - 412000 = 40, the last row. The label is taken from the mailbox list, so the
    // addition works and the mailbox is missed only at the write.
    ajoute(f, Disparue - Base_Numero);
    // The first member goes.
    f.Contenu_ListDif->setCurrentRow(0);
    f.Contenu_ListDif_Click();
    EXPECT_TRUE(f.Bouton[4]->isEnabled());
    f.Bouton_Click(4);
    EXPECT_FALSE(f.Bouton[4]->isEnabled());
    f.libelle_GotFocus();
    // Longer than the 30 characters of the record's label, to force the cut.
    f.libelle->setText(QStringLiteral("Direction générale et encadrement supérieur"));
    f.libelle_LostFocus();

    server.clearLog();
    f.Boutons_Click(2);
    std::vector<int32_t> cherches;
    for (const Bloc_Entete& e : requetes(Req_Existe)) {
        EXPECT_EQ(e.Type_Objet, 5);
        cherches.push_back(e.Ident_Objet);
    }
    // The load gave 5, 1, 4; mailboxes 10 and 40 were added and the first row removed, which
    // leaves 1, 4, 10, 40. Look-ups use the number, since that is what each row displays.
    EXPECT_EQ(cherches, (std::vector<int32_t>{412001, 412004, 412010, Disparue}));
    ASSERT_EQ(requetes(Req_Ecrit).size(), 1u);
    EXPECT_EQ(server.last().Code_Requete, Req_Ecrit) << "the list goes after the look-ups";
    EXPECT_EQ(server.last().Type_Objet, 7);
    EXPECT_EQ(server.last().Ident_Objet, 502);
    const auto l = ecrite();
    ASSERT_TRUE(l);
    // The mailbox no longer found keeps its slot, empty.
    const int16_t attendus[] = {1001, 1004, 1010, -1, -1};
    EXPECT_TRUE(std::equal(std::begin(attendus), std::end(attendus), l->Membres));
    // Slots from the fourth on must be -1, not zero or a remnant of the record read earlier.
    EXPECT_TRUE(
        std::all_of(l->Membres + 3, std::end(l->Membres), [](int16_t m) { return m == -1; }));
    const QDate aujourdhui = QDate::currentDate();
    EXPECT_EQ(l->Jour, aujourdhui.day());
    EXPECT_EQ(l->Mois, aujourdhui.month());
    EXPECT_EQ(l->Annee, aujourdhui.year());
    const QString coupe = QStringLiteral("Direction générale et encadre");
    // Guards the expected text itself: 29 characters here plus the final m make exactly 30.
    ASSERT_EQ(coupe.size(), 29);
    EXPECT_EQ(conv_t7300_string(l->Libelle, 30), coupe + u'm');
    // The list of lists shows the label written, cut to 30; the editing
    // ends until a list is loaded again.
    EXPECT_EQ(f.List_Diffusion[0]->item(1)->text(), QStringLiteral("00002   ") + coupe + u'm');
    EXPECT_TRUE(f.Cadre3->isHidden());
    // The additions had opened the mailboxes page; a write that is taken goes back to the first
    // page.
    EXPECT_EQ(f.Cadre1->currentIndex(), 0);
    EXPECT_TRUE(hooks.shown.empty());
}

// Writing without editing still rewrites the record: {1005, -1, 1001, 1013, 1004} becomes {1005,
// 1001, 1004, -1}, and the label becomes the listed name, while the date remains the one loaded.
TEST_F(ListesEcran, AnUnchangedListKeepsItsDateAndIsWrittenPacked)
{
    FMVListDiffusion& f = editeur();
    charge(f, 1);
    server.clearLog();
    f.Boutons_Click(2);
    const auto l = ecrite();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->Jour, 2);
    EXPECT_EQ(l->Mois, 9);
    EXPECT_EQ(l->Annee, 2024);
    const int16_t attendus[] = {1005, 1001, 1004, -1};
    EXPECT_TRUE(std::equal(std::begin(attendus), std::end(attendus), l->Membres));
    EXPECT_EQ(conv_t7300_string(l->Libelle, 30), QStringLiteral("Direction").leftJustified(30));
}

TEST_F(ListesEcran, ThirtyEightMembersAtMostAndAddingNeedsAListAndAMailbox)
{
    FMVListDiffusion& f = editeur();
    // Before any list is loaded nothing is added.
    f.List_BV[0]->setCurrentRow(3);
    f.List_BV_GotFocus();
    EXPECT_FALSE(f.Bouton[1]->isEnabled());
    f.List_BV_DblClick();
    EXPECT_EQ(f.Contenu_ListDif->count(), 0);

    liste = Liste({}, 1, 1, 2025);
    // Starts just after the deleted mailbox so that each label is accepted: references 1014 to
    // 1051. The last ones are beyond the 40 listed mailboxes, but Req_Libelle answers for them all
    // the same.
    for (int k = 0; k < Nb_Membres_Liste; ++k)
        liste.Membres[k] = static_cast<int16_t>(Supprimee + 1 + k);
    charge(f, 0);
    ASSERT_EQ(f.Contenu_ListDif->count(), 38);
    const QString date = f.Dateur->text();
    ajoute(f, 39);
    EXPECT_FALSE(f.Bouton[1]->isEnabled()) << "the list is full";
    f.List_BV_DblClick();
    EXPECT_EQ(f.Contenu_ListDif->count(), 38) << "the 39th is ignored";
    // An ignored addition must not count as a change, so the date stays as loaded.
    EXPECT_EQ(f.Dateur->text(), date);

    f.Contenu_ListDif->setCurrentRow(37);
    f.Bouton_Click(4);
    ASSERT_EQ(f.Contenu_ListDif->count(), 37);
    ajoute(f, 39);
    ASSERT_EQ(f.Contenu_ListDif->count(), 38);
    EXPECT_TRUE(f.Contenu_ListDif->item(37)->text().startsWith(u"412039"));
    // The same mailbox may be added twice.
    f.Contenu_ListDif->setCurrentRow(37);
    f.Bouton_Click(4);
    // 1013 + 1 - 1000 = 14, so this adds 412014, already the first member.
    ajoute(f, Supprimee + 1 - Base_Reference);
    EXPECT_EQ(f.Contenu_ListDif->item(37)->text(), f.Contenu_ListDif->item(0)->text());

    // No mailbox chosen: nothing is added.
    f.Contenu_ListDif->setCurrentRow(0);
    f.Bouton_Click(4);
    // Row -1 clears the selection, so the handler has no mailbox to take.
    f.List_BV[0]->setCurrentRow(-1);
    f.Bouton_Click(1);
    EXPECT_EQ(f.Contenu_ListDif->count(), 37);
    // Removing with no member chosen does nothing.
    f.Contenu_ListDif->setCurrentRow(-1);
    f.Bouton_Click(4);
    EXPECT_EQ(f.Contenu_ListDif->count(), 37);
}

TEST_F(ListesEcran, BeforeAnyLoadApplySendsNothingAndOkCloses)
{
    FMVListDiffusion& f = editeur();
    server.clearLog();
    f.Boutons_Click(2);
    EXPECT_TRUE(server.received().empty());
    // Boutons_Click(2) applies and leaves the form open; Boutons_Click(0) applies and then closes
    // it.
    EXPECT_TRUE(plat::formInstance<FMVListDiffusion>().loaded());
    f.Boutons_Click(0);
    EXPECT_TRUE(server.received().empty());
    EXPECT_FALSE(plat::formInstance<FMVListDiffusion>().loaded());
    // The voicemail menu comes back.
    ASSERT_TRUE(plat::formInstance<FMVMenu>().loaded());
    EXPECT_TRUE(plat::formInstance<FMVMenu>()().isVisible());
}

TEST_F(ListesEcran, ARefusedWriteKeepsTheFormAndWhatWasTyped)
{
    FMVListDiffusion& f = editeur();
    charge(f, 1);
    ajoute(f, 10);
    f.libelle->setText(QStringLiteral("Encadrement"));
    const QStringList avant = membres(f.Contenu_ListDif);
    // The refusal holds for one write, which lets the second OK below succeed.
    server.refuse(Req_Ecrit, Err_Destination_Introuvable, 1);
    f.Boutons_Click(0);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(plat::formInstance<FMVListDiffusion>().loaded()) << "OK closes only when taken";
    EXPECT_FALSE(f.Cadre3->isHidden());
    EXPECT_EQ(membres(f.Contenu_ListDif), avant);
    EXPECT_EQ(f.libelle->text(), QStringLiteral("Encadrement"));
    EXPECT_EQ(f.Dateur->text(), Aujourdhui());
    // Skips the five digits and three spaces to compare the name alone: the row changes only once
    // the server has taken the write.
    EXPECT_EQ(f.List_Diffusion[0]->item(1)->text().mid(8).trimmed(), QStringLiteral("Direction"));

    // The same OK again is taken, and closes.
    f.Boutons_Click(0);
    const auto l = ecrite();
    ASSERT_TRUE(l);
    // Slots 0 to 2 hold the three members loaded, so the added mailbox comes fourth. The edit
    // survived the refusal.
    EXPECT_EQ(l->Membres[3], 1010);
    EXPECT_FALSE(plat::formInstance<FMVListDiffusion>().loaded());
}

TEST_F(ListesEcran, ARefusedReadKeepsWhatTheFormShowed)
{
    FMVListDiffusion& f = editeur();
    charge(f, 1);
    const QStringList avant = membres(f.Contenu_ListDif);
    server.refuse(Req_Lect_Objet, Err_Introuvable, 2);
    charge(f, 0);
    ASSERT_EQ(hooks.shown.size(), 1u);
    // Row 0 is now selected, yet the form still describes list 2. The selection and the loaded
    // list are separate things.
    EXPECT_EQ(f.Numero->text(), QStringLiteral("00002"));
    EXPECT_EQ(membres(f.Contenu_ListDif), avant);
    // The write still goes to the list shown.
    server.clearLog();
    f.Boutons_Click(2);
    EXPECT_EQ(server.last().Ident_Objet, 502);
}

TEST_F(ListesEcran, TheExportWritesTheTableOfListsAndSaysWhenItCannot)
{
    const struct
    {
        bool vides;
        // Bytes in Latin-1, with CR LF line ends. The literal is split after \xe9 because the f
        // that follows is a hexadecimal digit and would be read as part of the escape.
        QByteArray attendu;
    } cas[] = {
        {false, "N\xb0;Libell\xe9;Date;R\xe9"
                "f\xe9rence\r\n"
                "00001;Tous les collaborateurs       ;13/01/2025;00501\r\n"
                "00002;Direction                     ;02/09/2024;00502\r\n"},
        {true, "N\xb0;Libell\xe9;Date;R\xe9"
               "f\xe9rence\r\n"},
    };
    for (const auto& c : cas) {
        // Set before the form is created, since the form reads the lists as it loads.
        listes_vides = c.vides;
        FMVListDiffusion& f = editeur();
        // The click opens the file dialog at once, so its answer has to be ready beforehand.
        hooks.nextSaveFile = dir.file("LST_DIFF.CSV");
        f.Bouton_Click(2);
        ASSERT_FALSE(hooks.fileDialogs.empty());
        EXPECT_EQ(hooks.fileDialogs.back().proposedName, QStringLiteral("LST_DIFF.CSV"));
        QFile fichier(dir.file("LST_DIFF.CSV"));
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
        EXPECT_EQ(fichier.readAll(), c.attendu);
        // Unloading makes the next round start with a new form, which asks for the lists again.
        unloadAndFlush();
    }

    FMVListDiffusion& f = editeur();
    // The folder does not exist, so the file cannot be created and the message must name the path.
    hooks.nextSaveFile = dir.file("absent/LST_DIFF.CSV");
    f.Bouton_Click(2);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("absent/LST_DIFF.CSV")));
}

// ---- The list mailbox's content page -----------------------------------------

TEST_F(ListesEcran, TheContentPageShowsTheTitleAndTheMembersAtEachActivation)
{
    // The main page shows the mailbox's list; unloaded with the other forms
    // at the end.
    plat::formInstance<FMV_BV>()().Lib_dif->setText(QStringLiteral("000003   Service commer"));
    Messagerie().Par_BV.Liste_Diffusion = 502;
    // Two holes and one deleted mailbox: three labels are requested and two members shown.
    liste = Liste({-1, 1005, Supprimee, -1, 1001}, 5, 3, 2004);
    FMV_BV20& page = plat::formInstance<FMV_BV20>()();
    // Creating the page records it in Messagerie(); unloading it must clear both entries, as
    // checked at the end.
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_Liste], 1);
    EXPECT_EQ(Messagerie().Pages[Onglet_Liste], &page);

    // The second round shows that an activation replaces the rows instead of adding to them, and
    // that it asks the server again.
    for (int fois = 0; fois < 2; ++fois) {
        server.clearLog();
        page.Activate();
        EXPECT_EQ(page.Titre->text(), QStringLiteral("000003   Service commer   5/3/2004"));
        EXPECT_EQ(membres(page.Contenu_ListDif),
                  (QStringList{QStringLiteral("412005   Boîte 5         "),
                               QStringLiteral("412001   Boîte 1         ")}));
        ASSERT_EQ(server.received().size(), 4u) << "the list, then a label per member";
        EXPECT_EQ(server.received()[0].Entete.Code_Requete, Req_Lect_Objet);
        EXPECT_EQ(server.received()[0].Entete.Type_Objet, 7);
        EXPECT_EQ(server.received()[0].Entete.Ident_Objet, 502);
    }

    // A reference above 32767 is held negative and sent as it is on the
    // server.
    for (const auto& [stockee, envoyee] :
         {std::pair{int16_t{-32768}, 32768}, std::pair{int16_t{32767}, 32767}}) {
        // The 16-bit value is sent as unsigned: -32768 + 65536 = 32768, while 32767 goes
        // unchanged. Only -1 is set apart, to mean no list.
        Messagerie().Par_BV.Liste_Diffusion = stockee;
        server.clearLog();
        page.Activate();
        EXPECT_EQ(server.received().at(0).Entete.Ident_Objet, envoyee);
    }

    // No list (-1): nothing is asked, and nothing of the list before shows.
    Messagerie().Par_BV.Liste_Diffusion = -1;
    server.clearLog();
    page.Activate();
    EXPECT_EQ(server.received().size(), 0u);
    EXPECT_EQ(page.Contenu_ListDif->count(), 0);
    EXPECT_TRUE(page.Titre->text().isEmpty());
    EXPECT_TRUE(hooks.shown.empty());
    // Puts a real list back; with -1 the refusal below would not be reached, as no request would
    // be sent.
    Messagerie().Par_BV.Liste_Diffusion = 502;

    // A refused list: its error, and nothing of the list before.
    server.refuse(Req_Lect_Objet, Err_Introuvable);
    page.Activate();
    EXPECT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(page.Contenu_ListDif->count(), 0);
    EXPECT_TRUE(page.Titre->text().isEmpty());

    // `page` is not used after this; the checks go through Messagerie() instead.
    unloadAndFlush();
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_Liste], 0);
    EXPECT_EQ(Messagerie().Pages[Onglet_Liste], nullptr);
}

TEST_F(ListesEcran, AnActivationWhileThePageWaitsForTheServerIsTheSameRead)
{
    Messagerie().Par_BV.Liste_Diffusion = 502;
    FMV_BV20& page = plat::formInstance<FMV_BV20>()();
    // The answer takes 200 ms and the timer fires at 50 ms, so the second activation falls inside
    // the first one's wait.
    server.delay(Req_Lect_Objet, 200);
    bool active = false;
    QTimer::singleShot(50, &page, [&page, &active] {
        page.Activate();
        active = true;
    });
    page.Activate();
    // True only if the timer ran before the outer Activate returned, which proves that the two
    // calls did overlap.
    EXPECT_TRUE(active);
    EXPECT_EQ(server.count(Req_Lect_Objet), 1);
    // Three members, not six: the nested call neither read nor filled the list a second time.
    EXPECT_EQ(page.Contenu_ListDif->count(), 3);
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(ListesEcran, WithoutTheMainPageTheTitleIsTheDateAlone)
{
    Messagerie().Par_BV.Liste_Diffusion = 501;
    liste = Liste({}, 10, 11, 2025);
    FMV_BV20& page = plat::formInstance<FMV_BV20>()();
    page.Activate();
    // With no name to put in front, the three separating spaces remain before the date.
    EXPECT_EQ(page.Titre->text(), QStringLiteral("   10/11/2025"));
    EXPECT_EQ(page.Contenu_ListDif->count(), 0);
}

} // namespace
