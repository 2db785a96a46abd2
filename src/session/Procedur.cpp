/*
 * Fills the editors' controls with lists read from the server or from the language file, and
 * checks keys, times and linked objects. A paged list goes from its Charge_ function through
 * Charge_Pages to Lit_Pages, which hands each page to a callback; the entries are turned into text
 * there by a layout function, or kept raw for the list model to format when shown. The list
 * requests share the session's one Bloc, so an answer must be used or copied before the next
 * request. A list load that stops on a refusal or a lost link leaves the hourglass on.
 */
#include "session/Procedur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Interaction.h"
#include "platform/ModeleListe.h"
#include "platform/VbConv.h"
#include "protocol/Bloc.h"
#include "protocol/ParGenBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Enregistrement.h"
#include "session/Erreurs.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// One list entry, its fields appended to the items as the loaders lay them.
struct Champs
{
    // Not owned: it points into the exchange block or a stored page, so a Champs must not outlive
    // the bytes it reads.
    const Entree_Liste* e;
    void n6(QString& t) const { Ajoute_t7300(t, e->Numero, 6); }
    // The shorter forms skip leading characters instead of cutting the end: number "000123" gives
    // "00123" here, and reference "001234" gives "1234" in r4.
    void n5(QString& t) const { Ajoute_t7300(t, e->Numero + 1, 5); }
    void l30(QString& t) const { Ajoute_t7300(t, e->Nom, 30); }
    void l16(QString& t) const { Ajoute_t7300(t, e->Nom, 16); }
    void r6(QString& t) const { Ajoute_t7300(t, e->Reference, 6); }
    void r5(QString& t) const { Ajoute_t7300(t, e->Reference + 1, 5); }
    void r4(QString& t) const { Ajoute_t7300(t, e->Reference + 2, 4); }
    void d10(QString& t) const { Ajoute_t7300(t, e->Date, 10); }
};

// Reads entry i in place, without a copy or a bounds check: the caller keeps i within the data
// area.
Champs Lit_Entree(const Bloc_Echange& bloc, int i)
{
    return {reinterpret_cast<const Entree_Liste*>(bloc.Data + i * sizeof(Entree_Liste))};
}

// The items of one entry: visible, then technical (empty when the loader
// fills one control).
using Items = std::pair<QString, QString>;
using Ajout = Items (*)(const Champs&);

// Number (5 or 6), one blank, date, one blank, reference (5).
QString Technique(const Champs& c, bool six)
{
    QString t;
    // Room for the longest form: 6 + 1 + 10 + 1 + 5 = 23 characters.
    t.reserve(23);
    six ? c.n6(t) : c.n5(t);
    t += u' ';
    c.d10(t);
    t += u' ';
    c.r5(t);
    return t;
}

// Number, three blanks, name.
QString Visible(const Champs& c, bool six, bool nom30)
{
    QString v;
    // Room for the longest form: 6 + 3 + 30 = 39 characters.
    v.reserve(39);
    six ? c.n6(v) : c.n5(v);
    v += QLatin1String("   ");
    nom30 ? c.l30(v) : c.l16(v);
    return v;
}

Items Visible_Court(const Champs& c)
{
    return {Visible(c, false, false), Technique(c, false)};
}

Items Visible_Long(const Champs& c)
{
    return {Visible(c, false, true), Technique(c, false)};
}

Items Visible_BV(const Champs& c)
{
    return {Visible(c, true, false), Technique(c, true)};
}

// With a single control there is no technical item, so the end of the reference travels in the
// visible text, behind forty blanks.
Items Combo_BV(const Champs& c)
{
    QString v = Visible(c, true, false);
    v += QString(40, u' ');
    c.r4(v);
    return {v, QString()};
}

// One column of an entry as a list model shows it, through the loader's
// layout.
template <Ajout ajout> QString Colonne(const char* entree, int colonne)
{
    // Both items are built at each call and one is dropped. The layout is a template argument, so
    // each instance is a plain function of entry and column with nothing to capture.
    Items items = ajout(Champs{reinterpret_cast<const Entree_Liste*>(entree)});
    return colonne == 0 ? std::move(items.first) : std::move(items.second);
}

// Pairs each layout function with its column formatter. A layout added above needs a line here
// too: without one the null result makes Charge_Pages build the text page by page instead of
// keeping raw entries.
plat::ModeleListe::Format Format_De(Ajout ajout)
{
    if (ajout == Visible_Court)
        return Colonne<Visible_Court>;
    if (ajout == Visible_Long)
        return Colonne<Visible_Long>;
    if (ajout == Visible_BV)
        return Colonne<Visible_BV>;
    if (ajout == Combo_BV)
        return Colonne<Combo_BV>;
    return nullptr;
}

// Adds n entries, a page in one insertion.
void Ajoute_Page(const Entree_Liste* entrees, int n, Ajout ajout, plat::ListeControle& visible,
                 plat::ListeControle* technique)
{
    QStringList visibles;
    QStringList techniques;
    visibles.reserve(n);
    techniques.reserve(n);
    // The two lists grow together, so row i of the technical control describes row i of the
    // visible one.
    for (int i = 0; i < n; ++i) {
        Items items = ajout(Champs{entrees + i});
        visibles << std::move(items.first);
        techniques << std::move(items.second);
    }
    visible.addItems(visibles);
    if (technique)
        technique->addItems(techniques);
}

// An entry's reference: its six characters in decimal, blanks around them
// allowed; -1 when they are no number.
int32_t Reference_Entree(const Entree_Liste& e)
{
    // Six digits at most, so the value cannot overflow an int32_t.
    int32_t valeur = 0;
    int chiffres = 0;
    int i = 0;
    while (i < 6 && (e.Reference[i] == ' ' || e.Reference[i] == '\0'))
        ++i;
    for (; i < 6 && e.Reference[i] >= '0' && e.Reference[i] <= '9'; ++i, ++chiffres)
        valeur = valeur * 10 + (e.Reference[i] - '0');
    while (i < 6 && (e.Reference[i] == ' ' || e.Reference[i] == '\0'))
        ++i;
    // Anything left after the trailing blanks spoils the field: " 01234" gives 1234, but "12 456"
    // stops at the 4 with i at 3 and gives -1, as does a field of blanks only.
    return chiffres > 0 && i == 6 ? valeur : -1;
}

// What a loader does with each page besides listing it.
using Suivi_Page = std::function<void(const Entree_Liste*, int)>;

// The object list of one kind. Returns false when it stopped on a refusal or
// a link failure (the hourglass then stays). The lists on one model keep
// the entries as they came, formatted only when shown, and get them all at
// once when the list is complete.
bool Charge_Pages(int32_t type, plat::ListeControle visible, plat::ListeControle* technique,
                  Ajout ajout, int16_t* langue = nullptr, const Suivi_Page& suivi = {})
{
    plat::setHourglass(true);
    visible.clear();
    if (technique)
        technique->clear();
    plat::ModeleListe* modele = visible.modele();
    const plat::ModeleListe::Format format = Format_De(ajout);
    // Raw entries are kept only when one model serves every control given, since a single stored
    // entry then supplies both columns, and only when the layout has a formatter.
    const bool brut = modele && (!technique || technique->modele() == modele) && format;
    std::vector<QByteArray> pages;
    const Issue issue = Lit_Liste_Paginee<Entree_Liste>(
        Req_Liste_Objets, type, Taille_Page_Liste,
        [&](const Entree_Liste* entrees, int n, const Bloc_Entete& entete) {
            // Overwritten by each page, so the last answer read decides.
            if (langue)
                *langue = static_cast<int16_t>(entete.Langue_Objet);
            if (suivi)
                suivi(entrees, n);
            // The entries lie in the shared block, which the next page overwrites: they are copied
            // or turned into text before the callback returns.
            if (brut) {
                // Each page kept as its own small block: a long list never
                // copies what it already holds into a larger block, nor
                // takes fresh memory from the system at each load.
                pages.emplace_back(reinterpret_cast<const char*>(entrees),
                                   static_cast<qsizetype>(n) * sizeof(Entree_Liste));
            } else {
                Ajoute_Page(entrees, n, ajout, visible, technique);
            }
        });
    // Done whatever the outcome, so the pages received before a refusal or a lost link are still
    // listed, as they are on the text path.
    if (brut)
        modele->ajouteEntrees(std::move(pages), sizeof(Entree_Liste), format);
    // Only a refusal resets the language; after a lost link it keeps the value of the last page
    // read, if there was one.
    if (langue && issue == Issue::Refusee)
        *langue = 0;
    return issue == Issue::Acceptee;
}

void Charge_Liste(int32_t type, plat::ListeControle visible, plat::ListeControle technique,
                  Ajout ajout)
{
    if (Charge_Pages(type, visible, &technique, ajout))
        plat::setHourglass(false);
}

} // namespace

// The loop reads the shared block's header again after calling `page`, so the callback must not
// send a request through that block: the end test and the next start index would come from the
// wrong answer.
Issue Lit_Pages(int32_t code, int32_t type, int par_page, int taille,
                const std::function<void(const uint8_t*, int, const Bloc_Entete&)>& page,
                Refus refus, const Parametres_Entete& parametres)
{
    // What one answer can hold, whatever the server says.
    const int max = std::clamp(par_page, 0, Taille_Data / std::max(taille, 1));
    Bloc_Echange& bloc = Session().Bloc;
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = code;
    bloc.Entete.Type_Objet = type;
    bloc.Entete.Index_Debut = 0;
    // This is the size asked for at first. After each answer the field holds what the server
    // returned, and that value both decides whether the page was full and goes out with the next
    // request.
    bloc.Entete.Nb_Max = par_page;
    int64_t lus = 0;
    for (;;) {
        // Set again for each page: the answer may not echo them.
        if (parametres)
            parametres(bloc.Entete);
        const Issue issue = Requete_Bloc(bloc, Taille_Entete, refus);
        if (issue != Issue::Acceptee)
            return issue;
        // Indexes from the server: their difference can exceed an int.
        const int annonces = static_cast<int>(
            std::clamp<int64_t>(int64_t{bloc.Entete.Val_Retour2} - bloc.Entete.Val_Retour, 0, max));
        // Only the entries the answer carries are read: a page whose data
        // falls short of its count ends the list as a refusal would.
        if (!Donnees_Completes(annonces * taille))
            return Issue::Refusee;
        // Cuts the last page at the limit. With 157 a page, 6369 full pages make 999933 entries,
        // so the next page passes on only 67, and n < annonces below then ends the list.
        const int n = static_cast<int>(std::min<int64_t>(annonces, Nb_Max_Objets_Liste - lus));
        // Called for an empty page too, with n at 0, so a callback still sees the header of an
        // empty list.
        page(bloc.Data, n, bloc.Entete);
        lus += n;
        // A full page asks for the next one; a server that echoes no page
        // size, or a page with nothing in it, ends the list.
        const bool suite = annonces > 0 && bloc.Entete.Nb_Max > 0 && annonces >= bloc.Entete.Nb_Max;
        // However long the server goes on, no list is longer than a kind
        // can be.
        if (n < annonces || (suite && lus >= Nb_Max_Objets_Liste)) {
            Affiche_Liste_Limitee(lus);
            return Issue::Acceptee;
        }
        if (!suite)
            return Issue::Acceptee;
        // The end index is one past the last entry and so starts the next page: 0 to 157 is a full
        // page of 157, and the next request starts at 157. An answer of 157 to 160 holds 3 entries
        // and ends the list.
        bloc.Entete.Index_Debut = bloc.Entete.Val_Retour2;
    }
}

void Charge_Liste_Appli(plat::ListeControle visible, plat::ListeControle technique)
{
    Charge_Liste(2, visible, technique, Visible_Court);
}

// The language starts at 0 and keeps that value when no page arrives.
int16_t Charge_Liste_Son(plat::ListeControle visible, plat::ListeControle technique)
{
    int16_t langue = 0;
    if (Charge_Pages(1, visible, &technique, Visible_Long, &langue))
        plat::setHourglass(false);
    return langue;
}

void Charge_Liste_Cellules(plat::ListeControle visible, plat::ListeControle technique)
{
    Charge_Liste(0, visible, technique, Visible_Long);
}

void Charge_Liste_Trt(plat::ListeControle visible, plat::ListeControle technique)
{
    Charge_Liste(4, visible, technique, Visible_Long);
}

// Mailboxes show all six characters of the number, where the other loaders with two controls drop
// the first.
void Charge_Liste_BV(plat::ListeControle visible, plat::ListeControle technique)
{
    Charge_Liste(5, visible, technique, Visible_BV);
}

// Leaves the hourglass on even after a complete load.
void Charge_Combo_BV(plat::ListeControle liste, std::vector<int32_t>* references)
{
    if (!references) {
        Charge_Pages(5, liste, nullptr, Combo_BV);
        return;
    }
    // Emptied first, then filled from the same pages as the items, so index i matches item i even
    // when the load stops partway.
    references->clear();
    Charge_Pages(5, liste, nullptr, Combo_BV, nullptr,
                 [references](const Entree_Liste* entrees, int n) {
                     for (int i = 0; i < n; ++i)
                         references->push_back(Reference_Entree(entrees[i]));
                 });
}

// Makes a single request and never asks for a second page, so the list holds at most
// Taille_Page_Liste entries. Both controls are emptied first and stay empty when the request fails
// or its data falls short.
void Charge_Liste_Diffusion(plat::ListeControle visible, plat::ListeControle technique)
{
    plat::setHourglass(true);
    visible.clear();
    technique.clear();
    Bloc_Echange& bloc = Session().Bloc;
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Liste_Objets;
    bloc.Entete.Type_Objet = 7;
    bloc.Entete.Index_Debut = 0;
    bloc.Entete.Nb_Max = Taille_Page_Liste;
    if (Requete(bloc) != Issue::Acceptee)
        return;
    // One answer: its end index is the count, of entries it must carry.
    const int n = std::clamp(bloc.Entete.Val_Retour2, 0, Taille_Page_Liste);
    if (!Donnees_Completes(n * static_cast<int>(sizeof(Entree_Liste))))
        return;
    Ajoute_Page(reinterpret_cast<const Entree_Liste*>(bloc.Data), n, Visible_Long, visible,
                &technique);
    plat::setHourglass(false);
}

// The answer's start index and data length give the range of entries, not an end index as in the
// paged lists. The hourglass stays on after success as well.
void Charge_Liste_Autocom(plat::ListeControle liste)
{
    plat::setHourglass(true);
    liste.clear();
    Bloc_Echange& bloc = Session().Bloc;
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Liste_Autocom;
    bloc.Entete.Index_Debut = 0;
    bloc.Entete.Nb_Max = Taille_Page_Liste;
    // A refused answer carries no list: the refusal is shown, nothing added.
    if (Requete(bloc) != Issue::Acceptee)
        return;
    // Index of the last entry, at 52 bytes each: 520 bytes give 520 / 52 - 1 = 9, so entries 0 to
    // 9; no data gives -1 and the loop adds nothing.
    const double dernier = std::nearbyint(bloc.Entete.Lg_Data / 52.0 - 1);
    // Clamped while still a double, so that the conversion to int is in range whatever length the
    // answer states.
    const int fin = static_cast<int>(std::clamp(dernier, -1.0, Taille_Page_Liste - 1.0));
    for (int i = std::max(0, bloc.Entete.Val_Retour); i <= fin; ++i) {
        const Champs c = Lit_Entree(bloc, i);
        QString item;
        c.l16(item);
        item += QString(30, u' ');
        c.r6(item);
        liste.addItem(item);
    }
}

// Appends without clearing, as do the type, coding, agent state and language lists below: filling
// the same control twice doubles its items.
void Remplit_Classe_BV(plat::ListeControle liste)
{
    liste.addItem(Lit_Texte("Class_BV", "C0", "CLASSE STANDARD"));
    liste.addItem(Lit_Texte("Class_BV", "C1", "ACCUEIL BV DE 'RENVOI FIXE'"));
    liste.addItem(Lit_Texte("Class_BV", "C2", "CLASSE 0  Variante Renvoi PABX"));
    liste.addItem(Lit_Texte("Class_BV", "C3", "CLASSE 1  Variante Renvoi PABX"));
}

// The leading digit stays outside the translated text, so it is the same in every language.
void Remplit_Type_BV(plat::ListeControle liste)
{
    liste.addItem(QStringLiteral("0 - ") + Lit_Texte("Type_BV", "T0", "REPONDEUR SIMPLE"));
    liste.addItem(QStringLiteral("1 - ") + Lit_Texte("Type_BV", "T1", "REPONDEUR ENREGISTREUR"));
    liste.addItem(QStringLiteral("2 - ") + Lit_Texte("Type_BV", "T2", "LISTE DE DIFFUSION"));
    // The optional entry comes last, so leaving it out for line type 2 does not move the others.
    if (Session().Type_Ligne != 2)
        liste.addItem(QStringLiteral("3 - ") +
                      Lit_Texte("Type_BV", "T3", "APPLICATION SERVEUR VOCAL"));
}

void Remplit_Codage(plat::ListeControle liste)
{
    for (const char* codage :
         {"Normal : 8KHz / 4Bits", "Special: 4KHz / 4Bits", "Special: 8KHz / 8Bits",
          "Reduit  : 8KHz / 2Bits", "Special: 4KHz / 2Bits"})
        liste.addItem(QString::fromLatin1(codage));
}

void Remplit_Etat_Agent(plat::ListeControle liste)
{
    liste.addItem(Lit_Texte("FParagDAA", "Etat0", "En retrait"));
    liste.addItem(Lit_Texte("FParagDAA", "Etat1", "En service"));
    liste.addItem(Lit_Texte("FParagDAA", "Etat2", "Travail complémentaire"));
    liste.addItem(Lit_Texte("FParagDAA", "Etat3", "Absence Momentanée"));
    liste.addItem(Lit_Texte("FParagDAA", "Etat4", "Non réponse"));
    liste.addItem(Lit_Texte("FParagDAA", "Etat5", "En faute"));
}

// Not translated: each language is named in itself. The positions agree with the numbers
// Locale_Textes maps, 0 French, 1 German, 3 Spanish and 4 Italian, with English at 2 as its
// default. The accents need fromUtf8, where the plain ASCII coding names do with fromLatin1.
void Remplit_Langues(plat::ListeControle liste)
{
    for (const char* langue : {"Français", "Deutsch", "English", "Español", "Italiano",
                               "Reservation 1", "Reservation 2"})
        liste.addItem(QString::fromUtf8(langue));
}

// Clears first, so it can refill a control. Items follow the calendar, January at index 0.
void Remplit_Mois(plat::ListeControle liste)
{
    liste.clear();
    liste.addItem(Lit_Texte("Commun", "Mois1", "Janvier"));
    liste.addItem(Lit_Texte("Commun", "Mois2", "Février"));
    liste.addItem(Lit_Texte("Commun", "Mois3", "Mars"));
    liste.addItem(Lit_Texte("Commun", "Mois4", "Avril"));
    liste.addItem(Lit_Texte("Commun", "Mois5", "Mai"));
    liste.addItem(Lit_Texte("Commun", "Mois6", "Juin"));
    liste.addItem(Lit_Texte("Commun", "Mois7", "Juillet"));
    liste.addItem(Lit_Texte("Commun", "Mois8", "Août"));
    liste.addItem(Lit_Texte("Commun", "Mois9", "Septembre"));
    liste.addItem(Lit_Texte("Commun", "Mois10", "Octobre"));
    liste.addItem(Lit_Texte("Commun", "Mois11", "Novembre"));
    liste.addItem(Lit_Texte("Commun", "Mois12", "Décembre"));
}

// The thresholds are read before the list is cleared, so a failed read leaves the control as it
// was.
void Remplit_Jours(plat::ListeControle liste)
{
    Par_Gen_BV parametres{};
    if (Lit_Enregistrement(Req_Lect_Par_Gen_BV, parametres, Rd_Par_Gen_BV) != Issue::Acceptee)
        return;
    liste.clear();
    const QString unite = Lit_Texte("Commun", "Jours", "jours");
    // One item per threshold, in the record's order: 30 shows as "30  jours" with the default
    // text, and -1 as "?  jours".
    for (const int16_t seuil : parametres.Seuils)
        liste.addItem((seuil == -1 ? QStringLiteral("?") : QString::number(seuil)) +
                      QStringLiteral("  ") + unite);
    liste.addItem(QStringLiteral("...."));
}

void Remplit_Sortie(plat::ListeControle liste)
{
    liste.clear();
    liste.addItem(QStringLiteral("........"));
    liste.addItem(Lit_Texte("Commun", "Mémoire", "Mémoire"));
    liste.addItem(Lit_Texte("Commun", "Imprimer", "Imprimer"));
}

namespace {

// Changes the key in place and also returns it, so a caller may use either. Matching is
// case-sensitive.
int16_t Filtre(int16_t& touche, const char* permises)
{
    // Backspace (8) always passes, so that typing can be corrected. The bounds matter: strchr
    // finds the closing null when given 0, and a code such as 304 would shrink to 48, the digit
    // "0", in the cast to char.
    const bool ok = touche == 8 || (touche > 0 && touche < 128 &&
                                    std::strchr(permises, static_cast<char>(touche)) != nullptr);
    if (!ok) {
        touche = 0;
        plat::beep();
    }
    return touche;
}

} // namespace

// Upper and lower case differ here: "b" and "B" both pass, "A" passes but "a" is refused.
int16_t Filtre_Numero(int16_t& touche)
{
    return Filtre(touche, "0123456789ABCDbfmnosx*#");
}

int16_t Filtre_Chiffres(int16_t& touche)
{
    return Filtre(touche, "0123456789");
}

int16_t Filtre_Num_Transfert(int16_t& touche)
{
    return Filtre(touche, "0123456789ABCD*#PRTtIF");
}

// Both arguments are only read. A failed exchange and a status other than Statut_Ok give the same
// -1, so the caller cannot tell a missing object from a lost answer.
int32_t Existe_Objet(int32_t& numero, int16_t& type)
{
    Bloc_Echange& bloc = Session().Bloc;
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Existe;
    bloc.Entete.Type_Objet = type;
    bloc.Entete.Ident_Objet = numero;
    if (Echange_Bloc(bloc) != Echange::Repondue)
        return -1;
    if (bloc.Entete.Statut != Statut_Ok)
        return -1;
    return bloc.Entete.Val_Retour;
}

// Called repeatedly to split a line: "12;34" gives "12" and leaves "34". The next call returns
// "34" and leaves it in place, so a loop must count its fields and not wait for the source to
// become empty.
QString Extrait_Champ(QString& source, QChar separateur)
{
    const qsizetype p = source.indexOf(separateur);
    if (p < 0)
        return source;
    const QString champ = source.left(p);
    source = source.mid(p + 1);
    return champ;
}

// Hours and minutes are checked apart: "2359" passes, "2400" fails on the hours and "0975" on the
// minutes. An empty text is refused like any other wrong length.
QString Ctrl_Heure(const QString& texte, const QString& precedent)
{
    // Exactly four ASCII digits, so the two halves below never overlap and toInt never meets a
    // sign or a blank.
    const bool quatre_chiffres =
        texte.size() == 4 &&
        std::all_of(texte.begin(), texte.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (quatre_chiffres && texte.left(2).toInt() <= 23 && texte.right(2).toInt() <= 59)
        return texte;
    plat::beep();
    return precedent;
}

// The label answer: the number on 6 characters, then the label.
constexpr int Numero_Libelle = 6;

// An empty link returns at once with the issue Aucune, and the session's exchange block is left
// untouched.
Libelle_Lie Cherche_Libelle(int16_t type, int32_t valeur, int largeur)
{
    if (valeur == -1 || valeur == Lien_16_Bits_Vide)
        return {};
    return Demande_Libelle(type, valeur, largeur);
}

Libelle_Lie Demande_Libelle(int16_t type, int32_t valeur, int largeur)
{
    Libelle_Lie lie;
    // Refusals are silent here: the caller learns of them from the issue and decides what to show.
    const Issue issue =
        Requete_Code(Req_Libelle, 0, Refus::Silencieux, [type, valeur](Bloc_Entete& e) {
            e.Type_Objet = type;
            e.Ident_Objet = valeur;
            e.Langue_Objet = Session().Langue;
        });
    // Tested first so that a lost link is not reported as a refusal by the wider test below.
    if (issue == Issue::Lien_Perdu) {
        lie.issue = Libelle_Lie::Issue::Lien_Perdu;
        return lie;
    }
    const Bloc_Echange& bloc = Session().Bloc;
    // An answer without its label counts as a refusal.
    if (issue != Issue::Acceptee || bloc.Entete.Lg_Data < Numero_Libelle + largeur) {
        lie.issue = Libelle_Lie::Issue::Refusee;
        return lie;
    }
    lie.issue = Libelle_Lie::Issue::Trouvee;
    // An application number "000042" becomes "042": the last three of the six characters.
    lie.numero = type == Type_Application ? conv_t7300_string(bloc.Data + 3, 3)
                                          : conv_t7300_string(bloc.Data, 6);
    // The length test above covers this read: with a width of 30 the answer must hold at least 36
    // bytes, 6 for the number and 30 for the label.
    lie.libelle = conv_t7300_string(bloc.Data + Numero_Libelle, largeur);
    return lie;
}
