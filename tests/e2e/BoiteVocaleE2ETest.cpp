// A mailbox's record over the link against vsemu's demo server, as the
// voicemail screens exchange it: the read answer (the record, then its
// statistics), the write packed over it, the refusals of a write, and a
// creation that reads as a new mailbox.

#include <gtest/gtest.h>

#include <QDate>

#include "emulator/Mailboxes.h"
#include "protocol/EtatBV.h"
#include "protocol/ParBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "support/EmulatorFixture.h"

namespace {

constexpr int Type_BV = 5;
constexpr int Type_Liste = 7;

class BoiteVocaleE2E : public EmulatorFixture
{
protected:
    // Sends the request with the first `data` bytes of the data area;
    // returns the answer's status.
    static int echange(int code, int type, int32_t ident, int data = 0)
    {
        Bloc_Echange& b = Session().Bloc;
        Clear_Bloc_Entete(b);
        b.Entete.Code_Requete = code;
        b.Entete.Type_Objet = type;
        b.Entete.Ident_Objet = ident;
        EXPECT_EQ(Envoi_Bloc(b, Taille_Entete + data), 0);
        EXPECT_EQ(Reception_Bloc(b, 8704), 0);
        return b.Entete.Statut;
    }

    static int32_t reference(int32_t numero, int type)
    {
        int16_t t = static_cast<int16_t>(type);
        return Existe_Objet(numero, t);
    }

    // Reads the mailbox, then packs `modifie` of the record read over the
    // answer and writes it; returns the write's error code, 0 accepted.
    template <typename Modifie> static int32_t ecrit(int32_t ref, Modifie modifie)
    {
        EXPECT_EQ(echange(Req_Lect_Objet, Type_BV, ref), Statut_Ok);
        Par_BV boite{};
        Rd_Par_BV(Session().Bloc, boite);
        modifie(boite);
        const int n = Wr_Par_BV(boite, Session().Bloc);
        EXPECT_EQ(n, 938);
        return echange(Req_Ecrit, Type_BV, ref, n) == Statut_Ok ? 0
                                                                : Session().Bloc.Entete.code_err;
    }

    std::optional<emu::StoredMailbox> stocke(int numero) const
    {
        return stored<emu::StoredMailbox>(Type_BV, numero);
    }
};

TEST_F(BoiteVocaleE2E, ReadWriteAndRefusalsOverTheLink)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));

    // The distribution-list mailbox of the demo: its record, then its
    // statistics, which repeat its type and limits.
    const int32_t ref = reference(413001, Type_BV);
    ASSERT_GT(ref, 0);
    ASSERT_EQ(echange(Req_Lect_Objet, Type_BV, ref), Statut_Ok);
    EXPECT_EQ(Session().Bloc.Entete.Lg_Data, 1002);
    Par_BV lue{};
    Etat_BV etat{};
    Rd_Par_BV(Session().Bloc, lue);
    Rd_Etat_BV(Session().Bloc, etat);
    EXPECT_EQ(lue.Numero_BV, 413001);
    EXPECT_EQ(lue.Type_BV, 2);
    EXPECT_EQ(lue.Liste_Diffusion, reference(3, Type_Liste));
    EXPECT_EQ(etat.Type_Boite, 2);
    EXPECT_EQ(etat.Classe_Boite, lue.Classe_BV);
    EXPECT_EQ(etat.Nb_Msg_Lus, 4);

    // A write as the tabs send it, dated today: the server holds its bytes.
    const QDate aujourdhui = QDate::currentDate();
    Par_BV ecrite{};
    ASSERT_EQ(ecrit(ref,
                    [&](Par_BV& b) {
                        conv_string_t7300(QStringLiteral("Ventes"), Largeur_Libelle_BV, b.Libelle);
                        b.Duree_Max_Msg = 300;
                        b.Jour_Maj = static_cast<int16_t>(aujourdhui.day());
                        b.Mois_Maj = static_cast<int16_t>(aujourdhui.month());
                        b.Annee_Maj = static_cast<int16_t>(aujourdhui.year());
                        ecrite = b;
                    }),
              0);
    auto kept = stocke(413001);
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::memcmp(&kept->record, &ecrite, sizeof ecrite), 0);
    EXPECT_EQ(kept->statistics.Duree_Max_Msg, 300);
    EXPECT_EQ(kept->statistics.Nb_Msg_Lus, 4);

    // Another mailbox's number, a list the server does not have: refused,
    // the store unchanged.
    EXPECT_EQ(ecrit(ref, [](Par_BV& b) { b.Numero_BV = 412001; }), 0xFFFB);
    EXPECT_EQ(ecrit(ref, [](Par_BV& b) { b.Liste_Diffusion = -25536; }), 0xFFFC);
    kept = stocke(413001);
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::memcmp(&kept->record, &ecrite, sizeof ecrite), 0);

    // A creation reads as a new mailbox: the key "739", no durations.
    Bloc_Echange& b = Session().Bloc;
    Clear_Bloc_Entete(b);
    b.Entete.Code_Requete = Req_Cree;
    b.Entete.Type_Objet = Type_BV;
    b.Entete.Ident_Objet = 412090;
    b.Entete.Ref_Cible = -1;
    conv_string_t7300(QStringLiteral("Nouvelle").leftJustified(30), 30, b.Entete.Nom_Requete);
    ASSERT_EQ(Envoi_Bloc(b, Taille_Entete), 0);
    ASSERT_EQ(Reception_Bloc(b, 8704), 0);
    ASSERT_EQ(b.Entete.Statut, Statut_Ok);
    const int32_t nouvelle = b.Entete.Val_Retour;
    ASSERT_EQ(echange(Req_Lect_Objet, Type_BV, nouvelle), Statut_Ok);
    Rd_Par_BV(Session().Bloc, lue);
    EXPECT_EQ(conv_t7300_string(lue.Code_Acces, 6), QStringLiteral("739   "));
    EXPECT_EQ(lue.Duree_Max_BV, 255);
    EXPECT_EQ(lue.Duree_Max_Msg, 1275);
    EXPECT_EQ(lue.Annee_Maj, aujourdhui.year());
    EXPECT_EQ(lue.Numero_BV, 412090);
}

// The first write refused by a fault: the store keeps the mailbox as it
// was, and the same write sent again is taken.
TEST_F(BoiteVocaleE2E, ARefusedWriteChangesNothingAndTheNextIsTaken)
{
    ASSERT_NO_FATAL_FAILURE(startDemo({QStringLiteral("refuse:3,0xFFFD,1")}));
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    const int32_t ref = reference(412002, Type_BV);
    const auto avant = stocke(412002);
    ASSERT_TRUE(avant);
    const auto change = [](Par_BV& b) { b.Classe_BV = 3; };
    EXPECT_EQ(ecrit(ref, change), 0xFFFD);
    const auto refuse = stocke(412002);
    ASSERT_TRUE(refuse);
    EXPECT_EQ(std::memcmp(&*refuse, &*avant, sizeof *avant), 0);
    EXPECT_EQ(ecrit(ref, change), 0);
    EXPECT_EQ(stocke(412002)->record.Classe_BV, 3);
}

} // namespace
