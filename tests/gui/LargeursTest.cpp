// Every text box whose text goes into a fixed-width text field of a record
// takes as many characters as the field keeps: a longer box loses what the
// field cuts, without a word; a shorter one cuts a stored text on a save
// the operator did not touch. The widths come from the records.

#include "support/SessionFixture.h"

#include <functional>
#include <memory>
#include <vector>

#include <QLineEdit>

#include "acd/FParAgDAA.h"
#include "acd/FParGrDAA.h"
#include "acd/FparQDAA.h"
#include "applications/FAppli.h"
#include "applications/FCellule.h"
#include "applications/FmAnnonce.h"
#include "campaigns/VEREAlst.h"
#include "campaigns/VEREDesc.h"
#include "campaigns/VEREList.h"
#include "campaigns/VEREMlst.h"
#include "campaigns/VEREPlst.h"
#include "lines/FGet_T2.h"
#include "menu/FParGeneral.h"
#include "menu/Fcompteur.h"
#include "protocol/Annonce.h"
#include "protocol/Campagne.h"
#include "protocol/Cellule.h"
#include "protocol/Compteur.h"
#include "protocol/ListDiffusion.h"
#include "protocol/ParApplication.h"
#include "protocol/ParBV.h"
#include "protocol/ParGenBV.h"
#include "protocol/ParGenDAA.h"
#include "protocol/ParGeneraux.h"
#include "protocol/ParVoie.h"
#include "session/FCreate.h"
#include "voicemail/FMVListDiffusion.h"
#include "voicemail/FMVParGen.h"
#include "voicemail/FMV_BV.h"
#include "voicemail/FMV_Exploit.h"
#include "voicemail/FMV_Transfert.h"

namespace {

// The bytes of a record's text field; of one element of an array of them.
template <class R, size_t N> constexpr int Octets(char (R::*)[N])
{
    // The width is deduced from the type of the member pointer, so no record has to be built: a
    // field declared char[16] gives 16. If the record changes, the expected width follows at the
    // next build.
    return static_cast<int>(N);
}
// Serves fields that are arrays of texts, which the template above cannot match because its
// elements must be char. The inner size is the one returned: char[4][8] gives 8, the room of one
// text, and not 4 or 32.
template <class R, size_t M, size_t N> constexpr int Octets(char (R::*)[M][N])
{
    return static_cast<int>(N);
}

// How many characters `c` the box takes, up to `plafond`: the longest run of
// them it holds whole, whatever limits it (its length, its validator).
int Pris(QLineEdit* boite, QChar c, int plafond)
{
    // Stays 0 when the box refuses even one character, which is what a digits-only box gives if it
    // is tried with a letter.
    int pris = 0;
    for (int n = 1; n <= plafond; ++n) {
        const QString texte(n, c);
        boite->clear();
        // insert goes through the box's validator as typing does, while setText would bypass it
        // and measure the maximum length alone. The box is emptied before each try, so each length
        // is judged on its own and not as one more character added to the last.
        boite->insert(texte);
        // Reading the text back covers each way of limiting it, whether the box cuts the insertion
        // or refuses it whole. A box of 6 gives back 6 characters when 7 are inserted, the texts
        // differ, and the loop ends with 6 as the result.
        if (boite->text() != texte)
            break;
        pris = n;
    }
    boite->clear();
    return pris;
}

// Turns a form's fixed array of boxes into the list type that a single box also uses, so that the
// check has one loop for both.
template <size_t N> QList<QLineEdit*> Toutes(const std::array<QLineEdit*, N>& boites)
{
    return QList<QLineEdit*>(boites.begin(), boites.end());
}

// A box of a form (or each box of a row of them), the width of the field its
// text goes into, and a character the box is meant for.
struct Boite
{
    const char* nom;
    std::function<QList<QLineEdit*>(QWidget&)> trouve;
    int largeur;
    // The character must be one that the box accepts. Letters suit labels; boxes for numbers and
    // codes are given a digit in the table below, since their validators may turn letters away.
    QChar tape = u'A';
};

template <class F>
Boite B(const char* nom, QList<QLineEdit*> (*trouve)(F&), int largeur, QChar tape = u'A')
{
    // Wraps a function written for one form class into one that takes a plain widget, so that
    // boxes of different forms share one type. The static_cast checks nothing at run time: F must
    // be the class that the screen's `ouvre` really hands over.
    return {nom, [trouve](QWidget& w) { return trouve(static_cast<F&>(w)); }, largeur, tape};
}

struct Ecran
{
    // Names the screen in traces and messages; nothing is looked up by it, so two entries may open
    // the same form, as the FCreate ones do.
    const char* forme;
    // Runs `verifie` on the form, opened as the operator meets it.
    std::function<void(const std::function<void(QWidget&)>& verifie)> ouvre;
    std::vector<Boite> boites;
};

// Gives a function that builds the form as a local, runs the checks on it and destroys it on
// return, so no screen sees the state of the one before. The constructor's arguments are fixed at
// compile time: Construit<FMV_Transfert, 0> builds FMV_Transfert with 0.
template <class F, auto... Arguments> auto Construit()
{
    return [](const std::function<void(QWidget&)>& verifie) {
        F forme(Arguments...);
        verifie(forme);
    };
}

// The creation dialog, as an editor offers it for an object of `type`.
auto Creation(int16_t type)
{
    return [type](const std::function<void(QWidget&)>& verifie) {
        bool vu = false;
        // The look-out is set before the dialog is proposed, because the checks run while
        // Propose_Creation is still under way. It uses the instance that Propose_Creation shows,
        // not one built here, since the type given decides which object the dialog is for.
        whenVisible(forme<FCreate>(), [&vu, verifie] {
            FCreate& d = plat::formInstance<FCreate>()();
            vu = true;
            verifie(d);
            // Closes the dialog so that Propose_Creation can return; this comes after the checks,
            // which need the form alive.
            d.Bouton_Click(1);
        });
        Propose_Creation(type, 1);
        // Without this flag a dialog that failed to appear would pass, as none of its boxes would
        // have been measured.
        EXPECT_TRUE(vu) << "the creation dialog did not show";
    };
}

class LargeursBoites : public SessionFixture
{
protected:
    void TearDown() override
    {
        // The forms are unloaded while the session they use is still in place, hence before the
        // base class takes it down.
        unloadAndFlush();
        SessionFixture::TearDown();
    }
};

TEST_F(LargeursBoites, EachTextBoxTakesWhatItsFieldKeeps)
{
    // Each entry joins a way to open a form, a way to find its boxes, and the record member that
    // receives their text. A box absent from this table is not measured, so a new text box that
    // feeds a fixed-width field needs a line here. The width has to be taken from the member that
    // the box is really saved to: the label of FCreate, for instance, goes to a different record
    // for each type created.
    const Ecran ecrans[] = {
        {"FMV_BV",
         Construit<FMV_BV>(),
         {B<FMV_BV>(
              "libelle", [](FMV_BV& f) { return QList{f.libelle}; }, Octets(&Par_BV::Libelle)),
          B<FMV_BV>(
              "Libelle_Abrege", [](FMV_BV& f) { return QList{f.Libelle_Abrege}; },
              Octets(&Par_BV::Libelle_Abrege)),
          B<FMV_BV>(
              "CodeSecret", [](FMV_BV& f) { return QList{f.CodeSecret}; },
              Octets(&Par_BV::Code_Acces), u'1')}},
        {"FMV_Transfert",
         Construit<FMV_Transfert, 0>(),
         {B<FMV_Transfert>(
             "T_Num", [](FMV_Transfert& f) { return Toutes(f.T_Num); }, Octets(&Rappel_BV::Numero),
             u'1')}},
        {"FMV_Exploit",
         Construit<FMV_Exploit>(),
         {B<FMV_Exploit>(
             "Email", [](FMV_Exploit& f) { return QList{f.Email}; }, Octets(&Par_BV::Email))}},
        {"FMVParGen",
         Construit<FMVParGen>(),
         {B<FMVParGen>(
              "N_BV1", [](FMVParGen& f) { return Toutes(f.N_BV1); }, Octets(&Format_BV::Format),
              u'9'),
          B<FMVParGen>(
              "Libelle_BV1", [](FMVParGen& f) { return Toutes(f.Libelle_BV1); },
              Octets(&Format_BV::Libelle))}},
        {"FMVListDiffusion",
         Construit<FMVListDiffusion>(),
         {B<FMVListDiffusion>(
             "libelle", [](FMVListDiffusion& f) { return QList{f.libelle}; },
             Octets(&List_Diffusion::Libelle))}},
        {"FCellule",
         Construit<FCellule>(),
         {B<FCellule>(
              "Lcellule", [](FCellule& f) { return QList{f.Lcellule}; },
              Octets(&Cellule::Libelle_Cellule)),
          B<FCellule>(
              "MB2num", [](FCellule& f) { return Toutes(f.MB2num); },
              Octets(&Cellule::Codes_Numerotation), u'1'),
          B<FCellule>(
              "MBlib", [](FCellule& f) { return Toutes(f.MBlib); }, Octets(&Donnee::Libelle)),
          B<FCellule>(
              "MBdon", [](FCellule& f) { return Toutes(f.MBdon); }, Octets(&Donnee::Valeur))}},
        {"FAppli",
         Construit<FAppli>(),
         {B<FAppli>(
              "lib", [](FAppli& f) { return QList{f.lib}; },
              Octets(&Par_Application::Libelle_Appli)),
          B<FAppli>(
              "Libelle_data", [](FAppli& f) { return Toutes(f.Libelle_data); },
              Octets(&Donnee::Libelle)),
          B<FAppli>(
              "Valeur_data", [](FAppli& f) { return Toutes(f.Valeur_data); },
              Octets(&Donnee::Valeur))}},
        {"FmAnnonce",
         Construit<FmAnnonce>(),
         {B<FmAnnonce>(
             "lib", [](FmAnnonce& f) { return QList{f.lib}; }, Octets(&Annonce::Libelle_Annonce))}},
        {"FCreate (cellule)",
         Creation(0),
         {B<FCreate>(
             "lib", [](FCreate& f) { return QList{f.lib}; }, Octets(&Cellule::Libelle_Cellule))}},
        {"FCreate (application)",
         Creation(2),
         {B<FCreate>(
             "lib", [](FCreate& f) { return QList{f.lib}; },
             Octets(&Par_Application::Libelle_Appli))}},
        {"FCreate (boîte vocale)",
         Creation(5),
         {B<FCreate>(
             "lib", [](FCreate& f) { return QList{f.lib}; }, Octets(&Par_BV::Libelle))}},
        {"FParGeneral",
         Construit<FParGeneral>(),
         {B<FParGeneral>(
             "libelle", [](FParGeneral& f) { return QList{f.libelle}; },
             Octets(&Par_generaux::Nom_Installation))}},
        {"Fcompteur",
         Construit<Fcompteur>(),
         {B<Fcompteur>(
             "Text1", [](Fcompteur& f) { return QList{f.Text1}; },
             Octets(&Groupe_Compteurs::Libelle))}},
        // What the agents keep of their 8 and 16 bytes, and the transfer
        // numbers of their 7 bytes, is set beside the record.
        {"FParAgDAA",
         Construit<FParAgDAA>(),
         {B<FParAgDAA>(
              "Sel_Poste", [](FParAgDAA& f) { return QList{f.Sel_Poste}; }, Largeur_Poste_Agent,
              u'1'),
          B<FParAgDAA>(
              "sel_libel", [](FParAgDAA& f) { return QList{f.sel_libel}; },
              Largeur_Libelle_Agent)}},
        {"FParGrDAA",
         Construit<FParGrDAA>(),
         {B<FParGrDAA>(
              "libel", [](FParGrDAA& f) { return Toutes(f.libel); },
              Octets(&Groupe_DAA::Libelle_Groupe)),
          B<FParGrDAA>(
              "repor", [](FParGrDAA& f) { return Toutes(f.repor); },
              Octets(&Groupe_DAA::Num_Report), u'1'),
          B<FParGrDAA>(
              "JFlib", [](FParGrDAA& f) { return Toutes(f.JFlib); },
              Octets(&Jour_Ferme_DAA::Libelle_Jour)),
          B<FParGrDAA>(
              "MBDissuasion(0), MBfermeture(0), MBEchap(0)",
              [](FParGrDAA& f) {
                  // The first box of each of the three groups is measured, not the whole groups.
                  // The count expected of them is one less than the byte constant.
                  return QList{f.MBDissuasion[0], f.MBfermeture[0], f.MBEchap[0]};
              },
              Octets_Transfert_DAA - 1, u'1')}},
        {"FparQDAA",
         Construit<FparQDAA>(),
         {B<FparQDAA>(
             "Text1", [](FparQDAA& f) { return Toutes(f.Text1); }, Octets(&Qualif_DAA::Libelle))}},
        {"FGet_T2",
         Construit<FGet_T2>(),
         {B<FGet_T2>(
             "T_Num", [](FGet_T2& f) { return QList{f.T_Num}; }, Octets(&Ligne_Arrivee::Num_Appele),
             u'1')}},
        {"VEREDesc",
         Construit<VEREDesc>(),
         {B<VEREDesc>(
              "Text1", [](VEREDesc& f) { return QList{f.Text1}; }, Octets(&Entree_Campagne::Nom)),
          B<VEREDesc>(
              "MaskEdBox(14)", [](VEREDesc& f) { return QList{f.MaskEdBox[14]}; },
              Octets(&Descr::Libelle_Desc))}},
        {"VEREList",
         Construit<VEREList>(),
         {B<VEREList>(
              "Text1", [](VEREList& f) { return QList{f.Text1}; }, Octets(&Entree_Campagne::Nom)),
          B<VEREList>(
              "MaskEdBox1", [](VEREList& f) { return QList{f.MaskEdBox1}; },
              Octets(&Entete_Liste2::Libelle))}},
        {"VEREMlst",
         Construit<VEREMlst>(),
         {B<VEREMlst>(
              "MaskEdBox1", [](VEREMlst& f) { return QList{f.MaskEdBox1}; },
              Octets(&Liste2::Numero), u'1'),
          B<VEREMlst>(
              "MaskEdBox2", [](VEREMlst& f) { return QList{f.MaskEdBox2}; },
              Octets(&Liste2::Libelle))}},
        {"VEREAlst",
         Construit<VEREAlst>(),
         {B<VEREAlst>(
             "MEBref", [](VEREAlst& f) { return Toutes(f.MEBref); },
             Octets(&Liste2::Reference_1))}},
        {"VEREPlst",
         Construit<VEREPlst>(),
         {B<VEREPlst>(
             "MaskEdBox1", [](VEREPlst& f) { return QList{f.MaskEdBox1}; },
             Octets(&Entree_Descr::Nom_Liste))}},
    };
    for (const Ecran& e : ecrans) {
        SCOPED_TRACE(e.forme);
        // The form is valid during this call and no longer: Construit destroys it on return and
        // Creation closes it. The boxes are therefore looked up inside, and no pointer to them is
        // kept.
        e.ouvre([&e](QWidget& forme) {
            for (const Boite& b : e.boites) {
                const QList<QLineEdit*> boites = b.trouve(forme);
                for (qsizetype i = 0; i < boites.size(); ++i) {
                    // Past the field by one at least: a box with no limit
                    // shows as taking the ceiling.
                    const int plafond = std::max(b.largeur + 1, 100);
                    // A width of 16 is tried up to 100 characters and one of 120 up to 121, so a
                    // box that is too long shows its real length and not just that it is wrong.
                    // The failure does not stop the loop, which lets one run list all the boxes at
                    // fault, with their index when there are several.
                    EXPECT_EQ(Pris(boites[i], b.tape, plafond), b.largeur)
                        << e.forme << " " << b.nom << (boites.size() > 1 ? " " : "")
                        << (boites.size() > 1 ? std::to_string(i) : std::string())
                        << ": the box takes that many characters, its field keeps " << b.largeur;
                }
            }
        });
    }
}

} // namespace
