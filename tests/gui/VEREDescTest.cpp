// The descriptor editor against hand-made answers: what it shows of a
// descriptor read, the criteria and the call-list grid, the tags, and what
// OK and Apply write or refuse to write.

#include "support/ScriptedSession.h"

#include <cstring>
#include <map>

#include <QTest>

#include "campaigns/FAAPcred.h"
#include "campaigns/FAAPsupp.h"
#include "campaigns/FaaLstDs.h"
#include "campaigns/VEREDesc.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "support/Appui.h"
#include "support/DescrPromo.h"

namespace {

// A campaign screen that opens the editor, standing in for the real one.
class Ecran_Lanceur final : public plat::Form
{
};

Descr Descripteur(std::initializer_list<const char*> listes, int32_t faisceau = 1)
{
    Descr d = Descr_Promo(listes);
    d.Faisceau = faisceau;
    return d;
}

class VEREDescTest : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        hooks.throwOnEnd = false;
        fichiers[QStringLiteral("PROMO")] =
            Ecrit_Descr(Descripteur({"CLIENTS", "VIP", "PROSPECTS"}), 3);
        fichiers[QStringLiteral("MODELE.fdc")] = Ecrit_Descr(Descripteur({"MODELE"}, 4), 1);
        // The server knows no object, list or information: the look-ups
        // beside the fields find nothing.
        server.onAny([](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Statut = 1;
            a.Entete.code_err = 0xFFFF;
        });
        server.on(Req_Ecr_Desc, [](const Bloc_Echange&, Bloc_Echange&) {});
        server.on(Req_Supprime, [](const Bloc_Echange&, Bloc_Echange&) {});
        server.on(Req_Lect_Desc, [this](const Bloc_Echange& r, Bloc_Echange& a) {
            const QString nom = conv_byte_string(r.Entete.Nom_Requete, Largeur_Nom_Campagne);
            const auto f = fichiers.find(nom);
            if (f == fichiers.end()) {
                a.Entete.Statut = 1;
                a.Entete.code_err = 0xFFFF;
                return;
            }
            std::memcpy(a.Data, f->second.constData(), static_cast<size_t>(f->second.size()));
            a.Entete.Lg_Data = static_cast<int32_t>(f->second.size());
            a.Entete.Val_Retour = static_cast<uint8_t>(f->second[116]);
        });
    }

    VEREDesc& editeur()
    {
        VEREDesc& f = plat::formInstance<VEREDesc>()();
        f.Show();
        return f;
    }

    // The editor showing PROMO, the log cleared.
    VEREDesc& promo()
    {
        VEREDesc& f = editeur();
        f.Text1->setText(QStringLiteral("PROMO"));
        EXPECT_EQ(f.Lire_Descripteur(QStringLiteral("PROMO")), 0);
        server.clearLog();
        return f;
    }

    // The descriptors that request 222 carried, by name.
    std::vector<std::pair<QString, Bloc_Echange>> ecrits() const
    {
        std::vector<std::pair<QString, Bloc_Echange>> e;
        for (const Bloc_Echange& b : server.received()) {
            if (b.Entete.Code_Requete == Req_Ecr_Desc)
                e.emplace_back(conv_byte_string(b.Entete.Nom_Requete, Largeur_Nom_Campagne), b);
        }
        return e;
    }

    static QString Cellule(const VEREDesc& f, int ligne, int colonne)
    {
        const QTableWidgetItem* i = f.FGdsc_lst->item(ligne, colonne);
        return i ? i->text() : QString();
    }

    std::map<QString, QByteArray> fichiers;
};

TEST_F(VEREDescTest, OpensEmptyWithItsPagesDisabled)
{
    EXPECT_TRUE(Ecran_Disponible(QStringLiteral("VEREDesc")));
    VEREDesc& f = editeur();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Gestion des descripteurs de campagne"));
    for (QFrame* p : f.fraTab)
        EXPECT_FALSE(p->isEnabled());
    EXPECT_FALSE(f.SSCexporter->isEnabled());
    EXPECT_FALSE(f.SSCsupprimer->isEnabled());
    EXPECT_TRUE(f.SSCimport->isEnabled());
    EXPECT_EQ(f.FGdsc_lst->rowCount(), 1);
    EXPECT_EQ(f.TabStrip1->tabText(1), QStringLiteral("Critères de répétitions"));
    EXPECT_EQ(f.Label[28]->text(), QStringLiteral("Evénement spécifique numéro 2"));
    EXPECT_EQ(f.Combo1->count(), 2);
    EXPECT_EQ(f.Combo1->itemText(1), QStringLiteral("RADIO MESSAGERIE"));
    EXPECT_EQ(f.MaskEdBox[1]->displayText(), QStringLiteral("__:__"));
    EXPECT_EQ(f.MaskEdBox[3]->displayText(), QStringLiteral("__/__/__"));
    EXPECT_TRUE(server.received().empty());
}

TEST_F(VEREDescTest, ShowsTheDescriptorRead)
{
    VEREDesc& f = promo();
    EXPECT_TRUE(f.present());
    EXPECT_EQ(f.Text1->text(), QStringLiteral("PROMO"));
    for (QFrame* p : f.fraTab)
        EXPECT_TRUE(p->isEnabled());
    EXPECT_TRUE(f.SSCexporter->isEnabled());
    EXPECT_TRUE(f.SSCsupprimer->isEnabled());
    const std::pair<int, const char*> champs[] = {
        {1, "12:00"}, {2, "14:00"}, {3, "05/03/04"}, {4, "__:__"}, {5, "2"}, {6, "5"}, {7, "3"},
        {8, "30"},    {9, "10"},    {10, "1"},       {11, "3"},    {12, ""}, {13, ""}};
    for (const auto& [n, texte] : champs)
        EXPECT_EQ(f.MaskEdBox[static_cast<size_t>(n)]->displayText(), QString::fromLatin1(texte))
            << "MaskEdBox" << n;
    EXPECT_EQ(f.MaskEdBox[14]->text(), QStringLiteral("Promotion de printemps"));
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("VOIX"));
    EXPECT_TRUE(f.MaskEdBox[5]->isEnabled());
    EXPECT_EQ(f.Nb_Listes_Desc, 3);
    ASSERT_EQ(f.FGdsc_lst->rowCount(), 4);
    EXPECT_EQ(Cellule(f, 0, 0), QStringLiteral("CLIENTS"));
    EXPECT_EQ(Cellule(f, 2, 0), QStringLiteral("PROSPECTS"));
    EXPECT_EQ(Cellule(f, 0, 2), QStringLiteral("Standard"));
    EXPECT_EQ(Cellule(f, 3, 0), QString());
}

// A foreign file's values that no box can hold show whole, so the operator
// sees which field the server will refuse; typing stays limited to the
// box's digits, and a value typed in range gives the box its size back.
TEST_F(VEREDescTest, StoredValuesPastTheirBoxShowWhole)
{
    Descr d = Descripteur({"CLIENTS"});
    d.Nb_Max_Diffusions = -770569050;
    d.Duree_Max_Sonnerie = 123456;
    fichiers[QStringLiteral("ETRANGER")] = Ecrit_Descr(d, 1);
    VEREDesc& f = editeur();
    f.Text1->setText(QStringLiteral("ETRANGER"));
    ASSERT_EQ(f.Lire_Descripteur(QStringLiteral("ETRANGER")), 0);
    EXPECT_EQ(f.MaskEdBox[5]->displayText(), QStringLiteral("-770569050"));
    EXPECT_EQ(f.MaskEdBox[8]->displayText(), QStringLiteral("123456"));
    EXPECT_EQ(f.MaskEdBox[6]->displayText(), QStringLiteral("5"));
    const int masque = f.MaskEdBox[6]->maximumWidth();
    QLineEdit* champ = f.MaskEdBox[5];
    EXPECT_GT(champ->maximumWidth(),
              champ->fontMetrics().horizontalAdvance(QStringLiteral("-770569050")));

    f.Champ_GotFocus(champ);
    champ->selectAll();
    QTest::keyClicks(champ, QStringLiteral("12345"));
    EXPECT_EQ(champ->text(), QStringLiteral("123"));
    f.Champ_LostFocus(champ);
    EXPECT_EQ(f.descr().Nb_Max_Diffusions, 123);
    EXPECT_EQ(champ->displayText(), QStringLiteral("123"));
    EXPECT_EQ(champ->maximumWidth(), masque);

    // Read again: the whole value back, and PROMO's in range in boxes of
    // their size.
    ASSERT_EQ(f.Lire_Descripteur(QStringLiteral("ETRANGER")), 0);
    EXPECT_EQ(f.MaskEdBox[5]->displayText(), QStringLiteral("-770569050"));
    f.Text1->setText(QStringLiteral("PROMO"));
    ASSERT_EQ(f.Lire_Descripteur(QStringLiteral("PROMO")), 0);
    EXPECT_EQ(f.MaskEdBox[5]->displayText(), QStringLiteral("2"));
    EXPECT_EQ(f.MaskEdBox[5]->maximumWidth(), masque);
    EXPECT_EQ(f.MaskEdBox[8]->displayText(), QStringLiteral("30"));
}

// An application box shows the server's number for the stored one while it
// reads as that number, nothing for none (65535), and otherwise the stored
// number whole.
TEST_F(VEREDescTest, ApplicationsShowTheStoredNumberWhole)
{
    const struct
    {
        int32_t application;
        const char* montre;
    } cases[] = {
        {2147483647, "2147483647"},
        {-5, "-5"},
        {-1, "-1"},
        {-2147483647 - 1, "-2147483648"},
        {65535, ""},
        {5, "005"},
        {1000, "1000"},
        {999999, "999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.application);
        Descr d = Descripteur({"CLIENTS"});
        d.Appli_Appelee = c.application;
        d.Appli_Entrante = c.application;
        fichiers[QStringLiteral("APPLIS")] = Ecrit_Descr(d, 1);
        VEREDesc& f = editeur();
        f.Text1->setText(QStringLiteral("APPLIS"));
        ASSERT_EQ(f.Lire_Descripteur(QStringLiteral("APPLIS")), 0);
        EXPECT_EQ(f.MaskEdBox[12]->displayText(), QString::fromLatin1(c.montre));
        EXPECT_EQ(f.MaskEdBox[13]->displayText(), QString::fromLatin1(c.montre));
        unloadAndFlush<VEREDesc>();
    }
}

// A descriptor whose number fields hold the extremes of their 32-bit type,
// or a value one digit longer than its box, is written back byte for byte
// by an OK after the focus passed through every box untouched; a value
// typed in a box changes that field only, and keys past the box's digits
// are refused.
TEST_F(VEREDescTest, UntouchedNumbersAreWrittenAsReadAndAnEditChangesItsOwn)
{
    int32_t Descr::*const nombres[] = {
        &Descr::Nb_Max_Diffusions,  &Descr::Duree_Silence,          &Descr::Nb_Max_Tentatives,
        &Descr::Duree_Max_Sonnerie, &Descr::Delai_Entre_Tentatives, &Descr::Faisceau,
        &Descr::Ident_Information,  &Descr::Appli_Appelee,          &Descr::Appli_Entrante};
    // One digit longer than each box, in the order above.
    const int32_t trop_long[] = {1000, 1000, 100, 10000, 10000, 10, 100000, 1000, 1000};
    const auto ecrit_ok = [this](const Descr& d) -> QByteArray {
        fichiers[QStringLiteral("EXTREMES")] = Ecrit_Descr(d, 1);
        VEREDesc& f = editeur();
        f.Text1->setText(QStringLiteral("EXTREMES"));
        EXPECT_EQ(f.Lire_Descripteur(QStringLiteral("EXTREMES")), 0);
        server.clearLog();
        // In and out of each box by Tab, nothing typed.
        std::vector<QWidget*> boites{f.Text1, f.Combo1};
        boites.insert(boites.end(), f.MaskEdBox.begin() + 1, f.MaskEdBox.end());
        const int bips = hooks.beeps;
        for (QWidget* boite : boites) {
            sendFocus(boite, QEvent::FocusIn, Qt::TabFocusReason);
            sendFocus(boite, QEvent::FocusOut, Qt::TabFocusReason);
        }
        EXPECT_TRUE(server.received().empty()) << "a box passed through asks nothing";
        EXPECT_EQ(hooks.beeps, bips);
        f.SSCval_Click(0);
        const auto e = ecrits();
        unloadAndFlush<VEREDesc>();
        if (e.size() != 1)
            return {};
        return QByteArray(reinterpret_cast<const char*>(e[0].second.Data), Taille_Donnees_Descr);
    };
    const int32_t extremes[] = {0, 2147483647, -1, 65535, -2147483647 - 1};
    for (size_t v = 0; v <= std::size(extremes); ++v) {
        SCOPED_TRACE(v < std::size(extremes) ? std::to_string(extremes[v]) : "one digit longer");
        Descr d = Descripteur({"CLIENTS"});
        for (size_t n = 0; n < std::size(nombres); ++n)
            d.*nombres[n] = v < std::size(extremes) ? extremes[v] : trop_long[n];
        EXPECT_EQ(ecrit_ok(d), Ecrit_Descr(d, 1));
    }

    // Box, keys typed over its whole text, the field and its new value.
    const struct
    {
        int champ;
        const char* touches;
        int32_t Descr::*valeur;
        int32_t attendu;
    } editions[] = {
        {5, "1999", &Descr::Nb_Max_Diffusions, 199}, {6, "240", &Descr::Duree_Silence, 240},
        {7, "24", &Descr::Nb_Max_Tentatives, 24},    {8, "99999", &Descr::Duree_Max_Sonnerie, 9999},
        {9, "0", &Descr::Delai_Entre_Tentatives, 0}, {10, "4", &Descr::Faisceau, 4},
    };
    for (const auto& c : editions) {
        SCOPED_TRACE(c.champ);
        Descr d = Descripteur({"CLIENTS"});
        for (size_t n = 0; n < std::size(nombres); ++n)
            d.*nombres[n] = trop_long[n];
        fichiers[QStringLiteral("EXTREMES")] = Ecrit_Descr(d, 1);
        VEREDesc& f = editeur();
        f.Text1->setText(QStringLiteral("EXTREMES"));
        ASSERT_EQ(f.Lire_Descripteur(QStringLiteral("EXTREMES")), 0);
        QLineEdit* champ = f.MaskEdBox[static_cast<size_t>(c.champ)];
        f.Champ_GotFocus(champ);
        champ->selectAll();
        QTest::keyClicks(champ, QString::fromLatin1(c.touches));
        f.Champ_LostFocus(champ);
        server.clearLog();
        f.SSCval_Click(0);
        const auto e = ecrits();
        unloadAndFlush<VEREDesc>();
        ASSERT_EQ(e.size(), 1u);
        Descr attendu = d;
        attendu.*c.valeur = c.attendu;
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(e[0].second.Data), Taille_Donnees_Descr),
                  Ecrit_Descr(attendu, 1));
    }
}

// Each criteria box sets its own byte of the record: row 4 (specific event
// 2) the last of both groups.
TEST_F(VEREDescTest, EachCriteriaBoxSetsItsByte)
{
    VEREDesc& f = promo();
    const int repetition[8] = {32, 33, 34, 35, 39, 36, 37, 38};
    const int impression[10] = {48, 49, 50, 51, 57, 52, 53, 54, 55, 56};
    const auto octet = [&f](int position) {
        return reinterpret_cast<const uint8_t*>(&f.descr())[position];
    };
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(octet(impression[r]), 0);
        f.prn[static_cast<size_t>(r)]->click();
        EXPECT_EQ(octet(impression[r]), 1);
        if (r < 8) {
            f.rep[static_cast<size_t>(r)]->click();
            EXPECT_EQ(octet(repetition[r]), 1);
        }
    }
    f.prn[4]->click();
    EXPECT_EQ(octet(57), 0);
    EXPECT_EQ(octet(52), 1);
}

// Supprimer removes the list and moves the next ones down; the empty row
// stays last, and it cannot be deleted. OK then writes the shorter list.
TEST_F(VEREDescTest, DeletingAListShiftsTheNextAndOkWritesThem)
{
    VEREDesc& f = promo();
    f.rep[4]->click();
    f.prn[4]->click();
    f.Selectionne_Ligne(3);
    f.SSCgest_Click(2);
    EXPECT_EQ(hooks.beeps, 1);
    EXPECT_EQ(f.FGdsc_lst->rowCount(), 4);
    f.Selectionne_Ligne(1);
    f.SSCgest_Click(2);
    EXPECT_EQ(f.Nb_Listes_Desc, 2);
    ASSERT_EQ(f.FGdsc_lst->rowCount(), 3);
    EXPECT_EQ(Cellule(f, 1, 0), QStringLiteral("PROSPECTS"));
    EXPECT_EQ(Cellule(f, 2, 0), QString());
    EXPECT_EQ(conv_byte_string(f.descr().Listes[1].Nom_Liste, 13), QStringLiteral("PROSPECTS"));

    f.SSCval_Click(0);
    const auto e = ecrits();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].first, QStringLiteral("PROMO"));
    const Bloc_Echange& b = e[0].second;
    EXPECT_EQ(b.Entete.Index_Debut, 2);
    EXPECT_EQ(b.Entete.Classe_Taille, 8704);
    EXPECT_EQ(static_cast<uint8_t>(b.Data[39]), 1);
    EXPECT_EQ(static_cast<uint8_t>(b.Data[57]), 1);
    Descr lu{};
    int nb = -1;
    ASSERT_EQ(Lit_Descr(QByteArrayView(b.Data, Taille_Donnees_Descr), lu, nb),
              Refus_Campagne::Aucun);
    EXPECT_EQ(nb, 2);
    EXPECT_EQ(conv_byte_string(lu.Listes[0].Nom_Liste, 13), QStringLiteral("CLIENTS"));
    EXPECT_EQ(conv_byte_string(lu.Listes[1].Nom_Liste, 13), QStringLiteral("PROSPECTS"));
    EXPECT_FALSE(plat::formInstance<VEREDesc>().loaded());
}

TEST_F(VEREDescTest, AFaxDescriptorLeavesTheEditorEmptyAndOkWritesNothing)
{
    Descr fax = Descripteur({"CLIENTS"});
    fax.Marque_Fax = 1;
    fichiers[QStringLiteral("FAXPUB")] = Ecrit_Descr(fax, 1);
    VEREDesc& f = promo();
    EXPECT_EQ(f.Lire_Descripteur(QStringLiteral("FAXPUB")), 2);
    ASSERT_FALSE(hooks.shown.empty());
    EXPECT_EQ(hooks.shown.back().title, QStringLiteral("ATTENTION"));
    EXPECT_EQ(hooks.shown.back().text,
              QStringLiteral("Les campagnes de type FAX ne sont pas gérées par ce logiciel"));
    EXPECT_FALSE(f.present());
    EXPECT_FALSE(f.fraTab[0]->isEnabled());
    EXPECT_EQ(f.FGdsc_lst->rowCount(), 1);
    EXPECT_EQ(f.MaskEdBox[1]->displayText(), QStringLiteral("__:__"));
    f.SSCval_Click(2);
    EXPECT_EQ(hooks.beeps, 1);
    f.SSCval_Click(0);
    EXPECT_TRUE(ecrits().empty());
    EXPECT_FALSE(plat::formInstance<VEREDesc>().loaded());
}

// A read refused for another reason than a missing file is shown, offers
// no creation, and leaves the descriptor shown with its edits; that name
// was not read, so nothing is written under it.
TEST_F(VEREDescTest, AReadRefusedKeepsTheEditsAndWritesNothingUnderTheOtherName)
{
    VEREDesc& f = promo();
    f.prn[0]->click();
    server.refuse(Req_Lect_Desc, 65533);
    const size_t boites = hooks.shown.size();
    EXPECT_EQ(f.Lire_Descripteur(QStringLiteral("RAPPEL")), 1);
    ASSERT_EQ(hooks.shown.size(), boites + 1);
    EXPECT_FALSE(plat::formInstance<FAAPcred>().loaded());
    EXPECT_TRUE(f.present());
    EXPECT_EQ(f.MaskEdBox[1]->displayText(), QStringLiteral("12:00"));
    EXPECT_TRUE(f.prn[0]->isChecked());
    EXPECT_EQ(f.Text1->text(), QStringLiteral("RAPPEL"));

    const int bips = hooks.beeps;
    f.SSCval_Click(2);
    EXPECT_EQ(hooks.beeps, bips + 1);
    f.SSCval_Click(0);
    ASSERT_EQ(hooks.shown.size(), boites + 2);
    EXPECT_EQ(hooks.shown.back().text,
              QStringLiteral("Le descripteur RAPPEL n'a pas été lu : rien n'est enregistré."));
    EXPECT_TRUE(ecrits().empty());
    EXPECT_TRUE(f.isVisible());

    // The name put back, OK writes PROMO with its edit.
    f.Text1->setText(QStringLiteral("PROMO"));
    f.SSCval_Click(0);
    const auto e = ecrits();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].first, QStringLiteral("PROMO"));
    EXPECT_EQ(static_cast<uint8_t>(e[0].second.Data[48]), 1);
}

// The name field: a name whose descriptor cannot be read puts the previous
// name back; the descriptor shown stays.
TEST_F(VEREDescTest, ANameThatCannotBeReadPutsThePreviousOneBack)
{
    VEREDesc& f = promo();
    Session().Texte_Avant_Saisie = QStringLiteral("PROMO");
    f.Text1->setText(QStringLiteral("INCONNU"));
    EXPECT_TRUE(dansDialogue<FAAPcred>([&f] { f.Champ_LostFocus(f.Text1); },
                                       [](FAAPcred& d) { d.Bouton_Click(2); }));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("PROMO"));
    EXPECT_GE(hooks.beeps, 1);
    EXPECT_TRUE(f.present());
    EXPECT_EQ(f.nom_lu(), QStringLiteral("PROMO"));
    // A name that would leave the descriptors' folder, or that the server
    // could not store as it is, asks nothing and is told by name.
    for (const char* nom : {" A B ", "../XX", "..\\prx\\7", "A?", "Łista"}) {
        SCOPED_TRACE(nom);
        server.clearLog();
        hooks.shown.clear();
        EXPECT_EQ(f.Lire_Descripteur(QString::fromUtf8(nom)), 1);
        EXPECT_TRUE(server.received().empty());
        ASSERT_EQ(hooks.shown.size(), 1u);
        EXPECT_TRUE(hooks.shown[0].text.contains(QString::fromUtf8(nom).trimmed()));
    }
}

// "Créer" with the model picker cancelled shows the model under the new
// name; nothing is written until OK, which writes it under that name.
TEST_F(VEREDescTest, CreatingFromTheModelWritesOnlyOnOk)
{
    VEREDesc& f = promo();
    const auto ouvre = [&f] { EXPECT_EQ(f.Lire_Descripteur(QStringLiteral("NOUVEAU")), 0); };
    EXPECT_TRUE(dansDialogue<FAAPcred>(ouvre, [](FAAPcred& d) {
        whenVisible(forme<FaaLstDs>(), [] { plat::formInstance<FaaLstDs>()().Bouton_Click(1); });
        d.Bouton_Click(0);
    }));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("NOUVEAU"));
    EXPECT_EQ(f.MaskEdBox[10]->displayText(), QStringLiteral("4"));
    EXPECT_EQ(f.Nb_Listes_Desc, 1);
    EXPECT_EQ(Cellule(f, 0, 0), QStringLiteral("MODELE"));
    EXPECT_TRUE(f.SSCsupprimer->isEnabled());
    EXPECT_TRUE(ecrits().empty());
    f.SSCval_Click(2);
    const auto e = ecrits();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].first, QStringLiteral("NOUVEAU"));
    EXPECT_EQ(e[0].second.Entete.Index_Debut, 1);
}

TEST_F(VEREDescTest, CreatingWithoutAModelReadsNothing)
{
    fichiers.erase(QStringLiteral("MODELE.fdc"));
    VEREDesc& f = promo();
    int dialogues = 0;
    const std::function<void()> repond = [&] {
        ++dialogues;
        if (dialogues == 1) {
            whenVisible(forme<FaaLstDs>(),
                        [] { plat::formInstance<FaaLstDs>()().Bouton_Click(1); });
            whenVisible(forme<FAAPcred>(), repond);
        }
        plat::formInstance<FAAPcred>()().Bouton_Click(0);
    };
    whenVisible(forme<FAAPcred>(), repond);
    EXPECT_EQ(f.Lire_Descripteur(QStringLiteral("NOUVEAU")), 1);
    EXPECT_EQ(dialogues, 2);
    EXPECT_EQ(f.MaskEdBox[10]->displayText(), QStringLiteral("1"));
    EXPECT_EQ(f.nom_lu(), QStringLiteral("PROMO"));
}

TEST_F(VEREDescTest, ARefusedWriteIsShownAndKeepsTheEditorOpen)
{
    VEREDesc& f = promo();
    server.refuse(Req_Ecr_Desc, 65511);
    f.SSCval_Click(0);
    ASSERT_FALSE(hooks.shown.empty());
    EXPECT_EQ(hooks.shown.back().title, QStringLiteral("ERROR  (65511)"));
    EXPECT_TRUE(plat::formInstance<VEREDesc>().loaded());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(VEREDescTest, DeletingEmptiesTheEditorButNeverTheModel)
{
    VEREDesc& f = promo();
    EXPECT_TRUE(dansDialogue<FAAPsupp>([&f] { f.SSCsupprimer_Click(); },
                                       [](FAAPsupp& d) { d.Bouton_Click(0); }));
    ASSERT_EQ(server.count(Req_Supprime), 1);
    EXPECT_EQ(server.last().Type_Objet, 0);
    EXPECT_EQ(conv_byte_string(server.last().Nom_Requete, 13), QStringLiteral("PROMO"));
    EXPECT_TRUE(f.Text1->text().isEmpty());
    EXPECT_FALSE(f.present());
    EXPECT_FALSE(f.fraTab[0]->isEnabled());
    EXPECT_EQ(f.FGdsc_lst->rowCount(), 1);

    f.Text1->setText(QStringLiteral("MODELE.fdc"));
    EXPECT_EQ(f.Lire_Descripteur(QStringLiteral("MODELE.fdc")), 0);
    EXPECT_FALSE(f.SSCsupprimer->isEnabled());
    const int bips = hooks.beeps;
    f.SSCsupprimer_Click();
    EXPECT_EQ(hooks.beeps, bips + 1);
    EXPECT_FALSE(plat::formInstance<FAAPsupp>().loaded());
}

// The launch screen's tag is read once however often the editor comes back
// to the front, and closing shows the launch screen again.
TEST_F(VEREDescTest, TheLaunchTagReadsOnceAndClosingShowsTheLauncher)
{
    Enregistre_Ecran(QStringLiteral("VERELand"),
                     [] { return &plat::formInstance<Ecran_Lanceur>()(); });
    VEREDesc& f = plat::formInstance<VEREDesc>()();
    f.Tag = QStringLiteral("FCT_LANDPROMO   ");
    f.Show();
    EXPECT_TRUE(waitFor([&f] { return f.present(); }));
    EXPECT_EQ(f.Origine_Appel, 1);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("PROMO"));
    EXPECT_EQ(server.count(Req_Lect_Desc), 1);
    // Hidden, then shown again once another window had the activation.
    ASSERT_TRUE(activatedBy(f, [&f] {
        f.Hide();
        anotherWindowActiveThen([&f] { f.Show(); });
    }));
    EXPECT_EQ(server.count(Req_Lect_Desc), 1);
    f.SSCval_Click(1);
    EXPECT_TRUE(plat::formInstance<Ecran_Lanceur>().loaded());
    EXPECT_TRUE(plat::formInstance<Ecran_Lanceur>()().isVisible());
}

// A name the launch screen took from its picker keeps its 13 characters.
TEST_F(VEREDescTest, TheLaunchTagKeepsAPickedNameWhole)
{
    VEREDesc& f = plat::formInstance<VEREDesc>()();
    f.Tag = QStringLiteral("FCT_LANDMODELE.fdc");
    // A name cut short is a descriptor the server does not have: its
    // creation is declined.
    const bool manquant =
        dansDialogue<FAAPcred>([&f] { f.Lit_Tag(); }, [](FAAPcred& d) { d.Bouton_Click(2); }, 500);
    EXPECT_FALSE(manquant);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("MODELE.fdc"));
    EXPECT_TRUE(f.present());
    EXPECT_EQ(f.nom_lu(), QStringLiteral("MODELE.fdc"));
}

// The list editor's answer: cancelled changes nothing; on the empty row it
// adds a standard list; on a row it renames and relabels it.
TEST_F(VEREDescTest, TheListEditorsAnswerGoesIntoTheCurrentRow)
{
    VEREDesc& f = promo();
    const auto tag = [](char reponse, const char* nom, const char* libelle) {
        return QStringLiteral("FCT_LIST") + QLatin1Char(reponse) +
               QString::fromLatin1(nom).leftJustified(13) + QString::fromUtf8(libelle);
    };
    f.Selectionne_Ligne(3);
    f.Tag = tag('A', "NOUVELLE", "Libellé");
    f.Lit_Tag();
    EXPECT_EQ(f.Nb_Listes_Desc, 3);
    EXPECT_EQ(f.FGdsc_lst->rowCount(), 4);

    f.Tag = tag('O', "NOUVELLE", "Nouvelle liste");
    f.Lit_Tag();
    EXPECT_EQ(f.Nb_Listes_Desc, 4);
    ASSERT_EQ(f.FGdsc_lst->rowCount(), 5);
    EXPECT_EQ(Cellule(f, 3, 0), QStringLiteral("NOUVELLE"));
    EXPECT_EQ(Cellule(f, 3, 1), QStringLiteral("Nouvelle liste"));
    EXPECT_EQ(Cellule(f, 4, 0), QString());
    const Entree_Descr& e = f.descr().Listes[3];
    EXPECT_EQ(e.Type_Liste, 1);
    EXPECT_EQ(e.Appli_Liste, -1);
    EXPECT_EQ(e.Info_Liste, -1);
    // Handled again: nothing more changes.
    f.Lit_Tag();
    EXPECT_EQ(f.Nb_Listes_Desc, 4);

    f.Selectionne_Ligne(0);
    f.Tag = tag('O', "FIDELES", "Clients fidèles");
    f.Lit_Tag();
    EXPECT_EQ(f.Nb_Listes_Desc, 4);
    EXPECT_EQ(Cellule(f, 0, 0), QStringLiteral("FIDELES"));
    EXPECT_EQ(Cellule(f, 0, 1), QStringLiteral("Clients fidèles"));
    EXPECT_EQ(conv_byte_string(f.descr().Listes[0].Nom_Liste, 13), QStringLiteral("FIDELES"));
}

// The nature: radio paging greys the broadcast fields, voice brings them
// back; a typed text that is no nature is refused and put back.
TEST_F(VEREDescTest, TheNatureGreysTheBroadcastFields)
{
    VEREDesc& f = promo();
    const auto choisit = [&f](const QString& texte) {
        f.Champ_GotFocus(f.Combo1);
        f.Combo1->setEditText(texte);
        f.Champ_LostFocus(f.Combo1);
    };
    choisit(QStringLiteral("RADIO MESSAGERIE"));
    EXPECT_EQ(f.descr().Nature, 2);
    EXPECT_FALSE(f.MaskEdBox[5]->isEnabled());
    EXPECT_FALSE(f.MaskEdBox[6]->isEnabled());
    const int bips = hooks.beeps;
    choisit(QStringLiteral("FAX"));
    EXPECT_EQ(hooks.beeps, bips + 1);
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("RADIO MESSAGERIE"));
    EXPECT_EQ(f.descr().Nature, 2);
    choisit(QStringLiteral("VOIX"));
    EXPECT_EQ(f.descr().Nature, 0);
    EXPECT_TRUE(f.MaskEdBox[5]->isEnabled());
    EXPECT_TRUE(f.MaskEdBox[6]->isEnabled());
}

// A typed name is cut to 8 characters before it is read; the leave of a
// name the cut changed stops the press that left it, so that the operator
// sees the descriptor it would act on.
TEST_F(VEREDescTest, ATypedNameIsCutToEightCharacters)
{
    fichiers[QStringLiteral("PROMOTIO")] = fichiers[QStringLiteral("PROMO")];
    for (const char* tape : {"PROMOTIONS", "PROMOTIO"}) {
        SCOPED_TRACE(tape);
        VEREDesc& f = promo();
        EXPECT_EQ(Refus_De([&] {
                      f.Champ_GotFocus(f.Text1);
                      f.Text1->setText(QString::fromLatin1(tape));
                      f.Champ_LostFocus(f.Text1);
                  }),
                  std::strlen(tape) > 8);
        ASSERT_EQ(server.count(Req_Lect_Desc), 1);
        for (const Bloc_Echange& b : server.received()) {
            if (b.Entete.Code_Requete == Req_Lect_Desc) {
                EXPECT_EQ(conv_byte_string(b.Entete.Nom_Requete, 13), QStringLiteral("PROMOTIO"));
            }
        }
        EXPECT_EQ(f.Text1->text(), QStringLiteral("PROMOTIO"));
        EXPECT_EQ(f.nom_lu(), QStringLiteral("PROMOTIO"));
        unloadAndFlush();
    }
}

// An answer whose bytes are no descriptor (more call lists than it holds)
// is told, and the descriptor shown stays with its edits.
TEST_F(VEREDescTest, AnAnswerThatIsNoDescriptorKeepsTheOneShown)
{
    QByteArray abime = fichiers[QStringLiteral("PROMO")];
    abime[116] = static_cast<char>(0xF4);
    abime[117] = 0x01;
    fichiers[QStringLiteral("ABIME")] = abime;
    VEREDesc& f = promo();
    f.prn[0]->click();
    EXPECT_EQ(f.Lire_Descripteur(QStringLiteral("ABIME")), 1);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("ABIME")));
    EXPECT_TRUE(f.present());
    EXPECT_TRUE(f.prn[0]->isChecked());
    EXPECT_EQ(f.Nb_Listes_Desc, 3);
    EXPECT_EQ(f.nom_lu(), QStringLiteral("PROMO"));
}

} // namespace
