// The mailbox's main page against a scripted server, inside a recording
// object window: the rules of its fields and of the owner's key, the three
// pickers, the type switch and the labels a read asks for.

#include "support/ScriptedSession.h"

#include <cstring>
#include <functional>

#include <QPointer>
#include <QTest>

#include "applications/FAppli.h"
#include "protocol/EtatBV.h"
#include "protocol/ParApplication.h"
#include "protocol/ParBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FModifSup.h"
#include "session/FrmListe.h"
#include "support/Appui.h"
#include "support/FenetreObjetFactice.h"
#include "voicemail/FMV_BV.h"
#include "voicemail/Messagerie.h"

namespace {

// Any reference would do: the scripted server answers a mailbox read from `boite` without looking
// at the reference asked for, which is why Ref_Boite + 1 works as another mailbox too.
constexpr int32_t Ref_Boite = 700;
// A reference that needs all 16 bits of a link.
constexpr int32_t Ref_Haute = 40000;

class BoiteVocaleEcran : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Messagerie();
        Session().Profil_Acces = 7;
        Session().Type_Objet_Courant = Mode_Boite_Vocale;
        boite.Type_BV = 1;
        boite.Classe_BV = 2;
        boite.Langue = 2;
        boite.Numero_BV = 412001;
        conv_string_t7300(QStringLiteral("Durand"), Largeur_Libelle_BV, boite.Libelle);
        // The short label and the key are fixed six-byte fields padded with blanks, so memcpy
        // takes exactly six bytes and leaves the literal's terminating zero behind.
        std::memcpy(boite.Libelle_Abrege, "      ", 6);
        std::memcpy(boite.Code_Acces, "4821  ", 6);
        boite.Duree_Max_BV = 60;
        boite.Duree_Max_Msg = 180;
        boite.Nb_Max_Msg = 30;
        boite.Nb_Max_Archives = 10;
        // -1 stands for a link that is not set. Starting with no list, no application and
        // four-square empty greeting slots lets each test set only the links it is about.
        boite.Liste_Diffusion = -1;
        boite.Application = -1;
        for (Annonce_BV& a : boite.Annonces)
            a = {Annonce_BV_Vide, -1};

        // The handler captures `this` and encodes `boite` at the moment of each request, so a test
        // can change the record between two reads without registering the handler again.
        server.on(Req_Lect_Objet, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            if (req.Entete.Type_Objet == 2) {
                Par_Application appli{};
                appli.Numero_Appli = 12;
                conv_string_t7300(QStringLiteral("Standard"), 16, appli.Libelle_Appli);
                appli.Cellule_Debut = 65535;
                appli.Cellule_Fin = 65535;
                a.Entete.Lg_Data = Wr_Par_Application(appli, a);
                return;
            }
            // The announced length covers the mailbox record and the Etat_BV that follows it.
            a.Entete.Lg_Data = Wr_Par_BV(boite, a) + static_cast<int>(sizeof(Etat_BV));
        });
        // A label answer is 36 bytes: six digits, then thirty characters padded with blanks. The
        // modulo keeps the number within its six digits. Reference 21 gives "000021" followed by
        // "Objet 21" and 22 blanks.
        server.on(Req_Libelle, [](const Bloc_Echange& req, Bloc_Echange& a) {
            const int32_t n = req.Entete.Ident_Objet;
            conv_string_t7300(QStringLiteral("%1").arg(n % 1000000, 6, 10, QLatin1Char('0')), 6,
                              a.Data);
            conv_string_t7300(QStringLiteral("Objet %1").arg(n).leftJustified(30), 30, a.Data + 6);
            a.Entete.Lg_Data = 36;
        });
        // The same two rows serve every picker. The third column carries the reference: row 0
        // gives 21, which fits a signed 16-bit link, and row 1 gives 40000, which does not. Row 1
        // has 99 in its first column, so taking the wrong column would show.
        server.on(Req_Liste_Objets, [](const Bloc_Echange&, Bloc_Echange& a) {
            Page_Liste(a, {{"000021", "Accueil", "000021", "01/01/2004"},
                           {"000099", "Ventes", "040000", "12/03/2004"}});
        });
    }

    // The page loaded, as the object window shows it first, inside the
    // recording window; the mailbox read into it.
    FMV_BV& lit(int16_t mode = Saisie_Existante)
    {
        // The recording window has to be installed before the read, and the page marked as loaded
        // and the entry mode set as well, because the read fills the page according to that mode.
        // Clearing the journal afterwards leaves only what the test itself causes.
        fenetre = new FenetreObjetFactice;
        fenetre->Installe();
        Messagerie().Onglet_Charge[Onglet_BV] = 1;
        Messagerie().Mode_Saisie_BV = mode;
        EXPECT_TRUE(Lit_BV(Ref_Boite));
        fenetre->journal.clear();
        return plat::formInstance<FMV_BV>()();
    }

    // Types a new text into a field and leaves it, as the operator does.
    static void saisit(FMV_BV& f, QLineEdit* champ, const QString& texte)
    {
        // The handlers are called directly, in the order focus would trigger them, so the result
        // does not depend on the widget really holding the keyboard focus.
        f.Champ_GotFocus(champ);
        champ->setText(texte);
        f.Champ_LostFocus(champ);
    }

    // Answers the modify-or-remove dialog with button `reponse`.
    static void repond_modif(int reponse)
    {
        // Must be armed before the click that opens the dialog, since the tests check the outcome
        // as soon as that click returns. Button 0 removes the link, 1 changes it and 2 quits.
        whenVisible(forme<FModifSup>(),
                    [reponse] { plat::formInstance<FModifSup>()().Boutons_Click(reponse); });
    }

    // Chooses row `rangee` in the picker P; `vu` gets its answer.
    template <class P> static void choisit(int rangee, QString* vu = nullptr)
    {
        // Armed before the click, like repond_modif. Button 0 confirms the row, and Tag is copied
        // only after that click because it holds the answer then. `vu` is captured as a pointer,
        // so the caller's string must still exist when the picker appears.
        whenVisible(forme<P>(), [rangee, vu] {
            P& l = plat::formInstance<P>()();
            l.Liste[0]->setCurrentRow(rangee);
            l.Bouton_Click(0);
            if (vu)
                *vu = l.Tag;
        });
    }

    Par_BV boite{};
    QPointer<FenetreObjetFactice> fenetre;
};

TEST_F(BoiteVocaleEcran, ReadingFillsThePage)
{
    FMV_BV& f = lit();
    EXPECT_EQ(f.N_BV->text(), QStringLiteral("412001"));
    EXPECT_EQ(f.libelle->text(), QStringLiteral("Durand"));
    EXPECT_TRUE(f.Libelle_Abrege->text().isEmpty()) << "six blanks show empty";
    EXPECT_EQ(f.List_BVType->currentIndex(), 1);
    EXPECT_EQ(f.List_BVClasse->currentIndex(), 2);
    EXPECT_EQ(f.List_Langue->currentIndex(), 2);
    EXPECT_EQ(f.CodeSecret->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.DureeMaxBV->text(), QStringLiteral("60"));
    EXPECT_EQ(f.DureeMaxMsg->text(), QStringLiteral("180"));
    EXPECT_EQ(f.NbMaxMsgTotal->text(), QStringLiteral("30"));
    EXPECT_EQ(server.count(Req_Libelle), 0) << "types 0 and 1 ask for no label";
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_BV], 1);
    EXPECT_EQ(Numero_BV_Affiche(), QStringLiteral("412001"));
    EXPECT_EQ(Libelle_BV_Affiche(), QStringLiteral("Durand"));

    // Not-set durations show empty; a refused read changes nothing.
    boite.Duree_Max_BV = Duree_Max_BV_Vide;
    // The page already shows 60 and 180 from the first read, so this second read also proves that
    // a not-set duration wipes the older text.
    boite.Duree_Max_Msg = Duree_Max_Msg_Vide;
    ASSERT_TRUE(Lit_BV(Ref_Boite));
    EXPECT_TRUE(f.DureeMaxBV->text().isEmpty());
    EXPECT_TRUE(f.DureeMaxMsg->text().isEmpty());
    // The server's number now differs from the one held, so a refused read that still touched the
    // record or the page would no longer show 412001.
    boite.Numero_BV = 1;
    server.refuse(Req_Lect_Objet, Err_Introuvable);
    EXPECT_FALSE(Lit_BV(Ref_Boite));
    EXPECT_EQ(hooks.shown.size(), 1U) << "the refusal is shown";
    EXPECT_EQ(Messagerie().Par_BV.Numero_BV, 412001);
    EXPECT_EQ(f.N_BV->text(), QStringLiteral("412001"));
}

TEST_F(BoiteVocaleEcran, FieldsStoreByTheirRules)
{
    // One row per way of leaving a field. Typing 999 as the message duration shows 995, stores 995
    // and raises a refusal. Emptying a duration stores its not-set value quietly, while emptying
    // the number puts 412001 back on screen and leaves the record alone.
    struct Cas
    {
        const char* quoi;
        // A pointer to member lets the table name a field without a page at hand; `f.*c.champ`
        // resolves it on the page under test.
        QLineEdit* FMV_BV::*champ;
        QString tape;
        QString montre;
        std::function<int32_t(const Par_BV&)> champ_record;
        int32_t stocke;
        // The press that left the box waits for the operator to see it.
        bool refuse;
    };
    const auto msg = [](const Par_BV& b) { return int32_t{b.Duree_Max_Msg}; };
    const auto bv = [](const Par_BV& b) { return int32_t{b.Duree_Max_BV}; };
    const auto numero = [](const Par_BV& b) { return b.Numero_BV; };
    // 77: what the record held before the field was left.
    const std::vector<Cas> cas = {
        {"short message", &FMV_BV::DureeMaxMsg, "5", "10", msg, 10, true},
        {"long message", &FMV_BV::DureeMaxMsg, "999", "995", msg, 995, true},
        {"message emptied", &FMV_BV::DureeMaxMsg, "", "", msg, Duree_Max_Msg_Vide, false},
        {"message unchanged", &FMV_BV::DureeMaxMsg, "180", "180", msg, 77, false},
        {"mailbox zero", &FMV_BV::DureeMaxBV, "0", "0", bv, 0, false},
        {"mailbox long", &FMV_BV::DureeMaxBV, "300", "240", bv, 240, true},
        {"mailbox emptied", &FMV_BV::DureeMaxBV, "", "", bv, Duree_Max_BV_Vide, false},
        {"number", &FMV_BV::N_BV, "42", "000042", numero, 42, false},
        {"number emptied", &FMV_BV::N_BV, "", "412001", numero, 77, true},
    };
    FMV_BV& f = lit();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        // Each row starts from a fresh read, so the boxes show 180, 60 and 412001 again whatever
        // the previous row typed.
        ASSERT_TRUE(Lit_BV(Ref_Boite));
        Par_BV& b = Messagerie().Par_BV;
        // Written behind the page's back, 77 matches none of the texts shown, so it tells a store
        // from no store. Retyping 180 over 180 leaves 77 in place: an unchanged field is not
        // written back.
        b.Duree_Max_Msg = 77;
        b.Duree_Max_BV = 77;
        b.Numero_BV = 77;
        EXPECT_EQ(Refus_De([&] { saisit(f, f.*c.champ, c.tape); }), c.refuse);
        EXPECT_EQ((f.*c.champ)->text(), c.montre);
        EXPECT_EQ(c.champ_record(b), c.stocke);
    }
    // Unlike a duration, an emptied archive count has no not-set value: it becomes 0 both on
    // screen and in the record.
    saisit(f, f.NbMaxMsgArchive, QString());
    EXPECT_EQ(f.NbMaxMsgArchive->text(), QStringLiteral("0"));
    EXPECT_EQ(Messagerie().Par_BV.Nb_Max_Archives, 0);
    // The label holds sixteen characters, so the text is cut after "pl"; the accented letter
    // counts as one.
    saisit(f, f.libelle, QStringLiteral("Un libellé de plus de seize"));
    EXPECT_EQ(conv_t7300_string(Messagerie().Par_BV.Libelle, 16),
              QStringLiteral("Un libellé de pl"));
    f.List_Langue->setCurrentIndex(5);
    f.List_Langue_Click();
    EXPECT_EQ(Messagerie().Par_BV.Langue, 5);
    // The log holds mailbox reads and nothing else, so its size equals their count. Any request
    // sent by leaving a field would make the two differ.
    EXPECT_EQ(server.received().size(), static_cast<size_t>(server.count(Req_Lect_Objet)))
        << "fields ask nothing";
}

TEST_F(BoiteVocaleEcran, TheKeyOfAnExistingMailboxCanOnlyBeReset)
{
    FMV_BV& f = lit();
    EXPECT_EQ(Messagerie().Mode_Saisie_BV, Saisie_Existante);
    EXPECT_EQ(f.CodeSecret->text(), QStringLiteral("4821  "));
    // Real key events are sent here, because the rule lies in how the field treats each key;
    // setText would go round it.
    QTest::keyClicks(f.CodeSecret, QStringLiteral("12"));
    QTest::keyClick(f.CodeSecret, Qt::Key_Backspace);
    QTest::keyClick(f.CodeSecret, Qt::Key_Left);
    EXPECT_EQ(f.CodeSecret->text(), QStringLiteral("4821  "));
    f.Champ_LostFocus(f.CodeSecret);
    EXPECT_EQ(conv_t7300_string(Messagerie().Par_BV.Code_Acces, 6), QStringLiteral("4821  "));

    // Delete, or the keypad's point, shows the default in clear and stores it.
    QTest::keyClick(f.CodeSecret, Qt::Key_Delete);
    EXPECT_EQ(f.CodeSecret->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(f.CodeSecret->text(), QStringLiteral("739"));
    EXPECT_EQ(conv_t7300_string(Messagerie().Par_BV.Code_Acces, 6), QStringLiteral("739   "));
    // Reading again brings back the masked "4821  ", so the keypad's point is tried from the same
    // start as Delete was.
    ASSERT_TRUE(Lit_BV(Ref_Boite));
    QTest::keyClick(f.CodeSecret, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(f.CodeSecret->text(), QStringLiteral("739"));
}

TEST_F(BoiteVocaleEcran, ANewMailboxTakesADigitKey)
{
    // The server still holds 4821, yet in creation mode the page shows the default key 739, in
    // clear.
    FMV_BV& f = lit(Saisie_Creation);
    EXPECT_EQ(Messagerie().Mode_Saisie_BV, Saisie_Creation);
    EXPECT_EQ(f.CodeSecret->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(f.CodeSecret->text(), QStringLiteral("739"));
    // The cursor goes to the end so that the digits are appended: 739 with "a4b5" typed gives
    // 73945, the letters being dropped. Backspace then leaves 7394, stored with two blanks to fill
    // six characters.
    f.CodeSecret->setCursorPosition(3);
    QTest::keyClicks(f.CodeSecret, QStringLiteral("a4b5"));
    EXPECT_EQ(f.CodeSecret->text(), QStringLiteral("73945"));
    QTest::keyClick(f.CodeSecret, Qt::Key_Backspace);
    f.Champ_LostFocus(f.CodeSecret);
    EXPECT_EQ(conv_t7300_string(Messagerie().Par_BV.Code_Acces, 6), QStringLiteral("7394  "));
    // In creation mode Delete empties the whole field, even with the cursor at its end, instead of
    // putting the default back as it does for an existing mailbox. Leaving the field empty stores
    // six blanks.
    QTest::keyClick(f.CodeSecret, Qt::Key_Delete);
    EXPECT_TRUE(f.CodeSecret->text().isEmpty());
    f.Champ_LostFocus(f.CodeSecret);
    EXPECT_EQ(conv_t7300_string(Messagerie().Par_BV.Code_Acces, 6), QStringLiteral("      "));

    // An existing mailbox, shown by the window, is masked and its key
    // cannot be typed.
    Messagerie().Mode_Saisie_BV = Saisie_Existante;
    ASSERT_TRUE(Lit_BV(Ref_Boite + 1));
    EXPECT_EQ(f.CodeSecret->echoMode(), QLineEdit::Password);
    QTest::keyClicks(f.CodeSecret, QStringLiteral("1"));
    EXPECT_EQ(f.CodeSecret->text(), QStringLiteral("4821  "));
}

TEST_F(BoiteVocaleEcran, PickersLinkAndRemove)
{
    boite.Type_BV = 2;
    FMV_BV& f = lit();
    Par_BV& b = Messagerie().Par_BV;
    // A list whose reference needs all 16 bits, chosen at once: the
    // mailbox names none yet.
    QString vu;
    // The link is a signed 16-bit field, so 40000 is kept as 40000 - 65536 = -25536. No answer to
    // the modify-or-remove dialog is armed, because an empty label leads straight to the picker.
    choisit<FrmListDif>(1, &vu);
    f.bouton_dif_Click();
    EXPECT_EQ(b.Liste_Diffusion, -25536);
    EXPECT_EQ(f.Lib_dif->text(), vu);
    EXPECT_FALSE(vu.isEmpty());

    // Change, then the picker cancelled: nothing changes.
    repond_modif(1);
    // Two dialogs follow one another here, the choice to change and then the picker, and each
    // waits for its own form. Button 1 of the picker cancels.
    whenVisible(forme<FrmListDif>(), [] { plat::formInstance<FrmListDif>()().Bouton_Click(1); });
    f.bouton_dif_Click();
    EXPECT_EQ(b.Liste_Diffusion, -25536);
    EXPECT_EQ(f.Lib_dif->text(), vu);

    // Removing it stores -1.
    repond_modif(0);
    f.bouton_dif_Click();
    EXPECT_TRUE(f.Lib_dif->text().isEmpty());
    EXPECT_EQ(b.Liste_Diffusion, -1);

    // A prompt below 32768 fills its slot.
    choisit<FrmListSon>(0, &vu);
    // The slot's label is the reference on six digits, three blanks, then the text the picker
    // answered.
    f.bouton_msg_Click(1);
    EXPECT_EQ(f.libel[1]->text(), QStringLiteral("000021   ") + vu);
    EXPECT_EQ(b.Annonces[1].Type, Annonce_BV_Message);
    EXPECT_EQ(b.Annonces[1].Reference, 21);

    // One above: the slot and its label stay, the operator is told.
    choisit<FrmListSon>(1);
    // Greeting references stop at 32767: row 1's 40000 is turned down with a message, whereas the
    // list link above accepts the same number as a negative value.
    repond_modif(1);
    const size_t boites = hooks.shown.size();
    f.bouton_msg_Click(1);
    EXPECT_EQ(hooks.shown.size(), boites + 1);
    EXPECT_EQ(b.Annonces[1].Reference, 21);
    EXPECT_EQ(f.libel[1]->text(), QStringLiteral("000021   ") + vu);

    // Quit leaves it; removal empties it to kind -1 and reference -1.
    repond_modif(2);
    f.bouton_msg_Click(1);
    EXPECT_EQ(b.Annonces[1].Reference, 21);
    repond_modif(0);
    f.bouton_msg_Click(1);
    EXPECT_TRUE(f.libel[1]->text().isEmpty());
    EXPECT_EQ(b.Annonces[1].Type, Annonce_BV_Vide);
    EXPECT_EQ(b.Annonces[1].Reference, -1);
}

TEST_F(BoiteVocaleEcran, TheApplicationPickerReadsTheApplication)
{
    boite.Type_BV = 3;
    FMV_BV& f = lit();
    Par_BV& b = Messagerie().Par_BV;
    EXPECT_TRUE(f.Lib_app->text().isEmpty()) << "application -1: nothing asked";
    // The single read is the mailbox's own. The log is then cleared so that the next count covers
    // only what the picker causes.
    EXPECT_EQ(server.count(Req_Lect_Objet), 1);
    server.clearLog();
    choisit<FrmListApp>(1);
    f.bouton_app_Click();
    EXPECT_EQ(b.Application, -25536);
    ASSERT_EQ(server.count(Req_Lect_Objet), 1);
    // The log also holds the picker's list request, hence the filter. The reference sent must be
    // 40000, not the -25536 kept in the record: the link is turned back to its unsigned value
    // before it is asked for.
    for (const Bloc_Echange& r : server.received()) {
        if (r.Entete.Code_Requete == Req_Lect_Objet) {
            EXPECT_EQ(r.Entete.Type_Objet, 2);
            EXPECT_EQ(r.Entete.Ident_Objet, Ref_Haute);
        }
    }
    // The scripted application has 65535 as its start cell, which shows as three blanks. That
    // differs from the empty text left once the application is removed.
    EXPECT_EQ(f.libelle_Cel->text(), QStringLiteral("   ")) << "no start cell";
    repond_modif(0);
    f.bouton_app_Click();
    EXPECT_TRUE(f.Lib_app->text().isEmpty());
    EXPECT_TRUE(f.libelle_Cel->text().isEmpty());
    EXPECT_EQ(b.Application, -1);
}

TEST_F(BoiteVocaleEcran, TheTypeSwitchUnloadsThePagesTheTypeDoesNotUse)
{
    // The journal is compared in order: the strip comes first, then the pages unloaded. Type 2
    // leaves page 7 alone and type 3 leaves page 8 alone, while types 0 and 1 unload just those
    // two.
    struct Cas
    {
        int type;
        std::vector<std::string> journal;
    };
    const std::vector<Cas> cas = {
        {2, {"strip 1", "1", "2", "3", "4", "6", "5", "8"}},
        {3, {"strip 2", "1", "2", "3", "4", "6", "5", "7"}},
        {0, {"strip 0", "8", "7"}},
        {1, {"strip 0", "8", "7"}},
    };
    FMV_BV& f = lit();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.type);
        fenetre->journal.clear();
        f.List_BVType->setCurrentIndex(c.type);
        f.List_BVType_Click();
        EXPECT_EQ(fenetre->journal, c.journal);
        EXPECT_EQ(Messagerie().Par_BV.Type_BV, c.type);
        // isVisibleTo asks whether the frame would show if the page did, so the check holds
        // without the page being on screen. Type 2 keeps CadreType0 and adds CadreType2; type 3
        // replaces it with CadreType3.
        EXPECT_EQ(f.CadreType0->isVisibleTo(&f), c.type != 3);
        EXPECT_EQ(f.CadreType2->isVisibleTo(&f), c.type == 2);
        EXPECT_EQ(f.CadreType3->isVisibleTo(&f), c.type == 3);
        // What CadreType2 covers is out of the tab chain.
        EXPECT_EQ(f.DureeMaxBV->focusPolicy() == Qt::NoFocus, c.type == 2);
    }
    fenetre->journal.clear();
    Ouvre_Forms_Type_BV(7);
    EXPECT_TRUE(fenetre->journal.empty()) << "no such type: nothing changes";
}

TEST_F(BoiteVocaleEcran, AListMailboxAsksForItsLabels)
{
    boite.Type_BV = 2;
    boite.Liste_Diffusion = 3;
    boite.Annonces[1] = {Annonce_BV_Message, 21};
    FMV_BV& f = lit();
    std::vector<std::pair<int, int>> demandes;
    for (const Bloc_Echange& r : server.received())
        if (r.Entete.Code_Requete == Req_Libelle)
            demandes.emplace_back(r.Entete.Type_Objet, r.Entete.Ident_Objet);
    // The order counts: the list's label is asked for first, as object type 7, then the
    // greeting's, as type 1 for a message. Slot 0 is empty and asks for nothing.
    const std::vector<std::pair<int, int>> attendues = {{7, 3}, {1, 21}};
    EXPECT_EQ(demandes, attendues);
    // The list label keeps sixteen of the thirty characters received, "Objet 3" and nine blanks,
    // while a greeting slot keeps all thirty.
    EXPECT_EQ(f.Lib_dif->text(), QStringLiteral("000003   Objet 3         "));
    EXPECT_EQ(f.libel[1]->text(), QStringLiteral("000021   Objet 21") + QString(22, u' '));

    // Refused: the list label empties, a slot shows stars, no box.
    boite.Annonces[1] = {Annonce_BV_Objet, 3};
    server.refuse(Req_Libelle, Err_Introuvable);
    ASSERT_TRUE(Lit_BV(Ref_Boite));
    EXPECT_TRUE(f.Lib_dif->text().isEmpty());
    EXPECT_EQ(f.libel[1]->text(), QStringLiteral("          *****************"));
    // A greeting of the object kind is asked for as type 6, where a message was type 1.
    EXPECT_EQ(server.last().Type_Objet, 6);
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(BoiteVocaleEcran, ALinkNotSetShowsEmptyWhateverTheMailboxShownBefore)
{
    // A list mailbox with its list and both greetings, then, read or
    // switched to a list, mailboxes that name no list and no greeting.
    boite.Type_BV = 2;
    boite.Liste_Diffusion = 3;
    boite.Annonces[0] = {Annonce_BV_Objet, 4};
    boite.Annonces[1] = {Annonce_BV_Message, 21};
    FMV_BV& f = lit();
    ASSERT_FALSE(f.Lib_dif->text().isEmpty());
    ASSERT_FALSE(f.libel[0]->text().isEmpty());

    const struct
    {
        const char* nom;
        bool par_le_type;
    } cas[] = {{"another list mailbox read", false}, {"a simple mailbox switched to a list", true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each round first fills the page with a list and a greeting, so that a label left over
        // from the mailbox shown before would be caught.
        boite.Liste_Diffusion = 3;
        boite.Annonces[0] = {Annonce_BV_Objet, 4};
        boite.Type_BV = 2;
        ASSERT_TRUE(Lit_BV(Ref_Boite));
        ASSERT_FALSE(f.libel[0]->text().isEmpty());
        boite.Liste_Diffusion = -1;
        boite.Annonces[0] = {Annonce_BV_Vide, -1};
        boite.Annonces[1] = {Annonce_BV_Vide, -1};
        // In the second round the mailbox arrives as type 0 and becomes a list only through the
        // type switch, so the switch has to empty the labels by itself.
        boite.Type_BV = c.par_le_type ? 0 : 2;
        ASSERT_TRUE(Lit_BV(Ref_Boite));
        server.clearLog();
        if (c.par_le_type) {
            f.List_BVType->setCurrentIndex(2);
            f.List_BVType_Click();
        }
        EXPECT_TRUE(f.Lib_dif->text().isEmpty());
        EXPECT_TRUE(f.libel[0]->text().isEmpty());
        EXPECT_TRUE(f.libel[1]->text().isEmpty());
        // A link not set asks nothing of the server (and the list button,
        // with an empty label, chooses at once).
        EXPECT_EQ(server.count(Req_Libelle), 0);
    }
    // Switched to a list, a mailbox shows the greeting it names.
    boite.Type_BV = 0;
    boite.Annonces[1] = {Annonce_BV_Message, 21};
    // Reading a type 0 mailbox asks for no label, so the greeting's text can only come from the
    // switch that follows.
    ASSERT_TRUE(Lit_BV(Ref_Boite));
    f.List_BVType->setCurrentIndex(2);
    f.List_BVType_Click();
    EXPECT_EQ(f.libel[1]->text(), QStringLiteral("000021   Objet 21") + QString(22, u' '));
    EXPECT_TRUE(hooks.shown.empty());
}

} // namespace
