// The campaign module's look-ups and error box against hand-made answers.

#include "support/ScriptedSession.h"

#include <cstring>

#include "campaigns/Module1.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FCreate.h"

namespace {

// Scripts the server's answers, calls the module's functions directly and checks what they leave
// behind: the fixed-width texts in Module1(), the shared variables of Session(), the boxes and
// beeps kept by hooks, and the requests kept by server.received(). SetUp gives each test blank
// module variables. The table tests reuse one server for all their rows, so each turn of the loop
// clears the log and lifts the previous refusal before it registers its own.
class CampagneModule : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Module1();
        // The object look-ups must copy this language into Langue_Objet, while the application
        // look-up of the last test must send 0. A value other than 0 here is what tells the two
        // apart.
        Session().Langue = 2;
    }

    // The codes of the requests received, oldest first.
    std::vector<int> codes() const
    {
        std::vector<int> c;
        for (const Bloc_Echange& b : server.received())
            c.push_back(b.Entete.Code_Requete);
        return c;
    }

    // Answers request 1 with the reference, request 5 with the number and
    // label as the server lays them.
    void objetConnu(int32_t reference, const char* numero, const char* libelle)
    {
        // The handlers run later, when a request arrives, so they capture by value. numero and
        // libelle remain bare pointers: pass literals, or text that outlives the handlers.
        server.on(Req_Existe, [reference](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Val_Retour = reference;
        });
        server.on(Req_Libelle, [numero, libelle](const Bloc_Echange&, Bloc_Echange& a) {
            // The number takes bytes 0 to 5 and the label bytes 6 to 35, hence the length of 36.
            conv_string_t7300(QString::fromLatin1(numero), 6, a.Data);
            conv_string_t7300(QString::fromLatin1(libelle), 30, a.Data + 6);
            a.Entete.Lg_Data = 36;
        });
    }
};

QString blancs(const QString& texte, int largeur)
{
    // leftJustified pads but does not cut, so a text longer than largeur comes back whole.
    return texte.leftJustified(largeur, u' ');
}

TEST_F(CampagneModule, ErrorBoxShowsTheCampaignTextsOrTheCodeInHexadecimal)
{
    // The first three codes have a text of their own. 65520 has none, so the box shows it as FFF0,
    // while its title keeps the decimal form, "ERROR  (65520)".
    const struct
    {
        int32_t code;
        QString texte;
    } cases[] = {{1, QStringLiteral("ILLEGAL request")},
                 {65519, QStringLiteral(" Paramètre non renseigné ou invalide ")},
                 {65507, QStringLiteral(" Campagne déjà lancée ")},
                 {65520, QStringLiteral("FFF0")}};
    for (const auto& c : cases) {
        hooks.shown.clear();
        // The beep counter runs on through the rows and is compared by difference. The list of
        // boxes is emptied instead, so that index 0 is this row's box.
        const int bips = hooks.beeps;
        Bloc_Entete entete{};
        entete.Statut = 1;
        entete.code_err = c.code;
        Affiche_Erreur_Campagne(entete);
        // An assertion, not an expectation: without a box, reading shown[0] below would run past
        // the end of the list.
        ASSERT_EQ(hooks.shown.size(), 1u) << c.code;
        EXPECT_EQ(hooks.shown[0].text, c.texte) << c.code;
        EXPECT_EQ(hooks.shown[0].title, QStringLiteral("ERROR  (%1)").arg(c.code));
        EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
        EXPECT_EQ(hooks.shown[0].buttons, plat::Buttons::Ok);
        EXPECT_EQ(hooks.beeps, bips + 1);
    }
}

TEST_F(CampagneModule, ObjectLookUpsFillTheTextsOrTheirFillers)
{
    // -1 stands for a reference or number not given, and 65535 in either place also names nothing:
    // result 0, blank texts, no request. A number goes through request 1 to get its reference,
    // then request 5 for the label; a known reference goes straight to request 5. From the same
    // answer "000540" an application keeps "540" and a cell "00540". On a refusal the result is 3
    // and the label is stars, 16 for an application and 29 for the other types.
    const struct
    {
        const char* nom;
        int32_t type;
        int32_t reference;
        int32_t numero;
        int refuse; // request refused, 0 none
        int16_t resultat;
        QString num;
        QString libelle;
        int32_t reference_apres;
        std::vector<int> requetes;
    } cases[] = {
        {"unknown application", 2, -1, 592, Req_Existe, 3, "592", QString(16, u'*'), -1, {1}},
        {"unknown cell", 0, -1, 12, Req_Existe, 3, "000012", QString(29, u'*'), -1, {1}},
        {"application by number", 2, -1, 540, 0, 0, "540", "Accueil", 7, {1, 5}},
        {"cell by reference", 0, 9, -1, 0, 0, "00540", "Accueil", 9, {5}},
        {"announcement label refused", 1, 9, -1, Req_Libelle, 3, " 9", QString(29, u'*'), 9, {5}},
        {"application label refused", 2, 9, -1, Req_Libelle, 3, "****", QString(16, u'*'), 9, {5}},
        {"nothing named", 2, -1, -1, 0, 0, "", "", -1, {}},
        {"reference 65535", 2, 65535, 3, 0, 0, "", "", 65535, {}},
        {"number 65535", 0, -1, 65535, 0, 0, "", "", -1, {}},
    };
    for (const auto& c : cases) {
        server.clearLog();
        server.stopRefusing();
        // The handlers are in place even in the rows that refuse a request. Those rows rely on the
        // refusal winning over the handler of the same code.
        objetConnu(7, "000540", "Accueil");
        if (c.refuse != 0)
            server.refuse(c.refuse, 0xFFFF);
        // A leftover name makes a look-up that forgets to write the label fail, above all in the
        // rows that expect it blank.
        Module1().Nom_Objet = QStringLiteral("avant");
        // The look-up writes the reference it found back into its argument, so each row works on a
        // copy. "Application by number" goes in with -1 and comes out with 7.
        int32_t reference = c.reference;
        EXPECT_EQ(Rech_Objet_Campagne(c.type, reference, c.numero), c.resultat) << c.nom;
        EXPECT_EQ(Module1().Num_Objet.texte(), blancs(c.num, 6)) << c.nom;
        EXPECT_EQ(Module1().Nom_Objet.texte(), blancs(c.libelle, 32)) << c.nom;
        EXPECT_EQ(reference, c.reference_apres) << c.nom;
        EXPECT_EQ(codes(), c.requetes) << c.nom;
        for (const Bloc_Echange& b : server.received()) {
            EXPECT_EQ(b.Entete.Type_Objet, c.type) << c.nom;
            EXPECT_EQ(b.Entete.Langue_Objet, 2) << c.nom;
        }
        // These rows got their reference from the first answer, so the label request must carry
        // that 7 and not the number 540.
        if (c.requetes == std::vector<int>{1, 5}) {
            EXPECT_EQ(server.received()[1].Entete.Ident_Objet, 7) << c.nom;
        }
    }
    EXPECT_TRUE(hooks.shown.empty()) << "the look-ups show no refusal";
}

TEST_F(CampagneModule, InformationLabelAsksOnlyForASequenceThatCanExist)
{
    // The result is 0 in every row, even when refused, so the label is what tells the outcomes
    // apart. Sequence 20 gets 15 stars without a request, prompt 20 is asked for, and a refusal
    // leaves the label blank. The nature is passed by reference: 1 becomes 2 both in the caller's
    // variable and in the request.
    const struct
    {
        const char* nom;
        int32_t identifiant;
        int32_t nature;
        bool refuse;
        int32_t nature_apres;
        QString libelle;
        bool demande;
    } cases[] = {
        {"sequence 20", 20, 2, false, 2, QString(15, u'*'), false},
        {"prompt 20", 20, 0, false, 0, "Bienvenue", true},
        {"nature 1 is sent as 2", 3, 1, false, 2, "Bienvenue", true},
        {"refused", 3, 2, true, 2, "", true},
    };
    server.on(Req_Info_Diffusion, [](const Bloc_Echange&, Bloc_Echange& a) {
        conv_string_t7300(QStringLiteral("Bienvenue"), 30, a.Data);
        a.Entete.Lg_Data = 64;
    });
    for (const auto& c : cases) {
        server.clearLog();
        server.stopRefusing();
        if (c.refuse)
            server.refuse(Req_Info_Diffusion, 0xFFFF);
        int32_t nature = c.nature;
        EXPECT_EQ(Lit_Libelle_Information(c.identifiant, nature, 592), 0) << c.nom;
        EXPECT_EQ(nature, c.nature_apres) << c.nom;
        EXPECT_EQ(Module1().Nom_Objet.texte(), blancs(c.libelle, 32)) << c.nom;
        ASSERT_EQ(server.received().size(), c.demande ? 1u : 0u) << c.nom;
        if (c.demande) {
            const Bloc_Entete& r = server.last();
            EXPECT_EQ(r.Code_Requete, Req_Info_Diffusion);
            EXPECT_EQ(r.Ident_Objet, c.identifiant);
            // In this request the two return fields carry input: the nature after its correction,
            // then the application number.
            EXPECT_EQ(r.Val_Retour, c.nature_apres);
            EXPECT_EQ(r.Val_Retour2, 592);
        }
    }
}

TEST_F(CampagneModule, ListLabelCountsAListWithoutFileAsUnknown)
{
    // Two different failures end alike: a refused request, and an accepted answer whose Val_Retour
    // is 1, both give result 1 and 29 stars. The empty name also gives 1, but with a blank label
    // and no request.
    const struct
    {
        const char* nom;
        QString liste;
        int refuse;         // 0: accepted
        int32_t val_retour; // of an accepted answer
        int32_t resultat;
        QString libelle;
        bool demande;
    } cases[] = {
        {"empty name", "", 0, 0, 1, QString(), false},
        {"known", "CLIENTS", 0, 0, 0, "Clients fidèles", true},
        {"no file", "PERDUE", 0, 1, 1, QString(29, u'*'), true},
        {"refused", "PERDUE", 0xFFFF, 0, 1, QString(29, u'*'), true},
    };
    for (const auto& c : cases) {
        server.clearLog();
        server.stopRefusing();
        // The handler keeps a reference to the current row, so it is registered again in each turn
        // and must not be called once the loop is over.
        server.on(Req_Lect_Liste, [&c](const Bloc_Echange& r, Bloc_Echange& a) {
            std::memcpy(a.Entete.Nom_Requete, r.Entete.Nom_Requete, 13);
            a.Entete.Val_Retour = c.val_retour;
            conv_string_t7300(QStringLiteral("Clients fidèles").leftJustified(30), 30, a.Data);
            a.Entete.Lg_Data = 160;
        });
        if (c.refuse)
            server.refuse(Req_Lect_Liste, c.refuse);
        EXPECT_EQ(Lit_Libelle_Liste(c.liste), c.resultat) << c.nom;
        EXPECT_EQ(Module1().Lib_Liste.texte(), blancs(c.libelle, 32)) << c.nom;
        ASSERT_EQ(server.received().size(), c.demande ? 1u : 0u) << c.nom;
        if (c.demande) {
            // The name travels in 14 bytes: 13 padded with blanks, then a zero. "CLIENTS" is
            // followed by six blanks and the zero.
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(server.last().Nom_Requete), 14),
                      c.liste.toLatin1().leftJustified(13, ' ') + '\0')
                << c.nom;
        }
    }
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(CampagneModule, NextIndexOrOneAfterAnEmptyNameOrAShownRefusal)
{
    server.on(Req_Indice_Campagne,
              [](const Bloc_Echange&, Bloc_Echange& a) { a.Entete.Val_Retour = 4; });
    // An empty name is settled locally: the index is 1 and the scripted answer 4 is not asked for.
    EXPECT_EQ(Lit_Indice_Campagne(QString()), QStringLiteral("1"));
    EXPECT_TRUE(server.received().empty());

    // An index from the server comes back with a leading blank, " 4", whereas the fallback is a
    // plain "1". Code that compares these texts has to allow for both forms.
    EXPECT_EQ(Lit_Indice_Campagne(QStringLiteral("PROMO")), QStringLiteral(" 4"));
    ASSERT_EQ(server.received().size(), 1u);
    // The campaign name fills 32 bytes with blanks and has no closing zero, unlike the 14-byte
    // list name.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(server.last().Nom_Requete), 32),
              QByteArray("PROMO").leftJustified(32, ' '));
    EXPECT_TRUE(hooks.shown.empty());

    server.refuse(Req_Indice_Campagne, 0xFFFE);
    EXPECT_EQ(Lit_Indice_Campagne(QStringLiteral("PROMO")), QStringLiteral("1"));
    EXPECT_EQ(hooks.shown.size(), 1u) << "the refusal is shown";
}

TEST_F(CampagneModule, ApplicationLookUpOffersTheCreationAndKeepsTheTextBeforeEditing)
{
    // 539 is the text that each failed look-up below must put back into Num_Objet. 77 is a mark,
    // to show that the cancelled creation leaves Ref_Objet as it was.
    Session().Texte_Avant_Saisie = QStringLiteral("539");
    Session().Ref_Objet = 77;
    objetConnu(12, "000540", "Accueil");
    Module1().Num_Objet = QStringLiteral("540");
    EXPECT_TRUE(Rech_Nom_Objet());
    EXPECT_EQ(Module1().Num_Objet.texte(), blancs("540", 6));
    EXPECT_EQ(Module1().Nom_Objet.texte(), blancs("Accueil", 32));
    ASSERT_EQ(server.received().size(), 2u);
    EXPECT_EQ(server.last().Ident_Objet, 12);
    EXPECT_EQ(server.last().Langue_Objet, 0) << "the application in the server's language";

    // Its label refused: the text before editing comes back, the number
    // refused.
    server.refuse(Req_Libelle, 0xFFFF);
    Module1().Num_Objet = QStringLiteral("540");
    EXPECT_FALSE(Rech_Nom_Objet());
    EXPECT_EQ(Module1().Num_Objet.texte(), blancs("539", 6));

    // An application that does not exist: the creation is offered, then
    // cancelled; the field gets back its text and the shared variables stay.
    server.refuse(Req_Existe, 0xFFFF);
    Module1().Num_Objet = QStringLiteral("592");
    int16_t type_vu = -1;
    QString tag_vu;
    bool accepte = true;
    // The look-up blocks while the creation form is open, so the second function acts from inside.
    // It notes the object type and the number there, because the type is 2 only during the
    // dialogue and is back to 0 once the call returns. Button 1 cancels.
    EXPECT_TRUE(dansDialogue<FCreate>([&accepte] { accepte = Rech_Nom_Objet(); },
                                      [&](FCreate& f) {
                                          type_vu = Session().Type_Objet_Courant;
                                          tag_vu = f.numero() == 592 ? "592" : "?";
                                          f.Bouton_Click(1);
                                      }));
    EXPECT_EQ(type_vu, 2);
    EXPECT_EQ(tag_vu, QStringLiteral("592"));
    EXPECT_FALSE(accepte);
    EXPECT_EQ(Module1().Num_Objet.texte(), blancs("539", 6));
    EXPECT_EQ(Session().Ref_Objet, 77);
    EXPECT_EQ(Session().Type_Objet_Courant, 0);
}

} // namespace
