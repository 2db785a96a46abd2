/*
 * Looks up names and labels on the server for the campaign screens, fills the campaign lists,
 * words the campaign errors and checks typed fields and paths. A look-up sends a request, reads
 * the answer from the session's exchange block and leaves its texts in one shared state, reached
 * through Module1(); its return value says how it went. The next look-up overwrites those texts,
 * so a caller takes them at once. An object the server does not know generally shows as a row of
 * stars.
 */
#include "campaigns/Module1.h"

#include <memory>
#include <vector>

#include <QFileInfo>
#include <QLineEdit>

#include "platform/Form.h"
#include "platform/Interaction.h"
#include "platform/ModeleListe.h"
#include "platform/VbConv.h"
#include "protocol/Bloc.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Enregistrement.h"
#include "session/Erreurs.h"
#include "session/FCreate.h"
#include "session/Fenetres.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// The state is made on first use and held by pointer, so that Reinitialise_Module1 can exchange it
// whole.
std::unique_ptr<Etat_Module1>& etat()
{
    static std::unique_ptr<Etat_Module1> instance = std::make_unique<Etat_Module1>();
    return instance;
}

// The label answer of request 5: the number, then the label at data+6.
constexpr int Libelle_Objet = 6;
// With the offset above, an answer must bring 6 + 30 = 36 bytes before Lit_Libelle reads it.
constexpr int Largeur_Libelle = 30;

// Hands out strings built once. A count other than 29 or 16 gets the row of 15.
const QString& Etoiles(int n)
{
    static const QString etoiles(29, u'*');
    static const QString courtes(16, u'*');
    static const QString quinze(15, u'*');
    return n == 29 ? etoiles : n == 16 ? courtes : quinze;
}

// Applications and mailboxes are numbered on three digits, other objects on
// six.
bool Numero_Court(int32_t type)
{
    return type == 2 || type == 5;
}

// Visible: name (13) and label (30); technical: the name.
QString Colonne_Campagne(const char* octets, int colonne)
{
    // `octets` must point at a whole entry. The model calls this later on the raw pages it was
    // given, as well as Charge_Liste_Campagne on entries just received.
    const auto* e = reinterpret_cast<const Entree_Campagne*>(octets);
    QString t;
    t.reserve(43);
    Ajoute_t7300(t, e->Nom, 13);
    if (colonne == 0)
        Ajoute_t7300(t, e->Libelle, 30);
    return t;
}

// Reads the leading digits of a field's part: a part that starts with "_"
// or another non-digit reads as 0.
int Nombre_En_Tete(const QString& partie)
{
    // The callers pass two characters at most, so the value stays below 100: "1_" reads 1 and "9:"
    // reads 9.
    int valeur = 0;
    for (const QChar c : partie) {
        if (c < u'0' || c > u'9')
            break;
        valeur = valeur * 10 + (c.unicode() - u'0');
    }
    return valeur;
}

// The look-up of request 5 by reference; false when refused, or when the
// answer does not carry the label.
bool Lit_Libelle(int32_t type, int32_t reference, int32_t langue)
{
    const Issue issue =
        Requete_Code(Req_Libelle, 0, Refus::Silencieux, [type, reference, langue](Bloc_Entete& e) {
            e.Type_Objet = type;
            e.Ident_Objet = reference;
            e.Langue_Objet = langue;
        });
    // An accepted answer without its label is told, and taken as unknown.
    if (issue != Issue::Acceptee || !Donnees_Completes(Libelle_Objet + Largeur_Libelle))
        return false;
    const Bloc_Echange& bloc = Session().Bloc;
    Etat_Module1& m = Module1();
    // Both readings end just before the label at byte 6: three characters from byte 3, or five
    // from byte 1. The state is written only here, once the answer is known to be complete, so a
    // failure leaves it as the caller set it.
    m.Num_Objet =
        type == 2 ? conv_t7300_string(bloc.Data + 3, 3) : conv_t7300_string(bloc.Data + 1, 5);
    m.Nom_Objet = Texte_Affiche(bloc.Data + Libelle_Objet, Largeur_Libelle);
    return true;
}

} // namespace

// The text keys follow the outcome's number, from lib204 for 0 to lib212 for 8. A number outside
// that range gives an empty string.
QString Libelle_Issue_Appel(int i)
{
    switch (i) {
    case 0:
        return Lit_Texte("VEREDesc", "lib204", "Ecoute compléte de l'annonce");
    case 1:
        return Lit_Texte("VEREDesc", "lib205", "Ecote incompléte de l'annonce");
    case 2:
        return Lit_Texte("VEREDesc", "lib206", "Code DTMF absent ou erroné");
    case 3:
        return Lit_Texte("VEREDesc", "lib207", "Evénement spécifique numéro 1");
    case 4:
        return Lit_Texte("VEREDesc", "lib208", "Evénement spécifique numéro 2");
    case 5:
        return Lit_Texte("VEREDesc", "lib209", "Correspondant occupé (encombrement)");
    case 6:
        return Lit_Texte("VEREDesc", "lib210", "Non réponse du correspondant");
    case 7:
        return Lit_Texte("VEREDesc", "lib211", "Détection d'un Modem ou d'un Fax");
    case 8:
        return Lit_Texte("VEREDesc", "lib212", "Anomalie de configuration");
    default:
        return {};
    }
}

// The blank holds the place of the sign: 5 gives " 5" and -5 gives "-5".
QString Texte_Signe(int32_t valeur)
{
    return valeur >= 0 ? u' ' + QString::number(valeur) : QString::number(valeur);
}

// The reference dies with the state: one taken before Reinitialise_Module1 must not be used after
// it.
Etat_Module1& Module1()
{
    return *etat();
}

// Destroys the old state with all its texts, including the names that Charge_Noms_Campagne loaded;
// these have to be loaded again.
void Reinitialise_Module1()
{
    etat() = std::make_unique<Etat_Module1>();
}

void Charge_Noms_Campagne()
{
    Etat_Module1& m = Module1();
    m.Noms_Nature[0] = Lit_Texte("VERE", "voix", "VOIX");
    m.Noms_Nature[1] = Lit_Texte("VERE", "radio", "RADIO MESSAGERIE");
    // The grid rows show a type as its 16-character name.
    m.Types_Liste[0] =
        Lit_Texte("VERE", "typenu01", "Standard        ").leftJustified(16, u' ', true);
    // leftJustified pads a short translation and, with its last argument true, cuts a long one, so
    // that every type name is exactly 16 characters.
    m.Types_Liste[1] =
        Lit_Texte("VERE", "typenu02", "Tête de liste   ").leftJustified(16, u' ', true);
    m.Types_Liste[2] =
        Lit_Texte("VERE", "typenu03", "Remplacement    ").leftJustified(16, u' ', true);
    m.Types_Liste[3] =
        Lit_Texte("VERE", "typenu04", "Radio Messagerie").leftJustified(16, u' ', true);
}

// Reads a paged campaign list into two columns. When both columns belong to one model, the raw
// pages are stored and a line is formatted only when it is shown; otherwise each page becomes
// texts at once. A refusal is silent and leaves the lines already received.
void Charge_Liste_Campagne(int16_t code, const QString& filtre, plat::ListeControle visible,
                           plat::ListeControle technique)
{
    plat::setHourglass(true);
    visible.clear();
    technique.clear();
    plat::ModeleListe* modele = visible.modele();
    // Lists on one model keep the pages as they came, formatted when shown.
    const bool brut = modele && technique.modele() == modele;
    std::vector<QByteArray> pages;
    const Issue issue = Lit_Liste_Paginee<Entree_Campagne>(
        code, 0, Nb_Entrees_Campagne,
        [&](const Entree_Campagne* entrees, int n, const Bloc_Entete&) {
            if (brut) {
                // This constructor copies the bytes, so the page stays valid after the callback
                // has returned.
                pages.emplace_back(reinterpret_cast<const char*>(entrees),
                                   static_cast<qsizetype>(n) * sizeof(Entree_Campagne));
                return;
            }
            QStringList visibles;
            QStringList techniques;
            for (int i = 0; i < n; ++i) {
                const auto* e = reinterpret_cast<const char*>(entrees + i);
                visibles << Colonne_Campagne(e, 0);
                techniques << Colonne_Campagne(e, 1);
            }
            visible.addItems(visibles);
            technique.addItems(techniques);
        },
        Refus::Silencieux,
        [&filtre](Bloc_Entete& e) {
            e.Nb_Max = Nb_Entrees_Campagne;
            conv_string_byte(filtre, Largeur_Nom_Campagne, e.Nom_Requete);
        });
    // All the pages go to the model in one call, with the entry size to cut them by and the
    // function that formats an entry.
    if (brut)
        modele->ajouteEntrees(std::move(pages), sizeof(Entree_Campagne), Colonne_Campagne);
    if (issue != Issue::Lien_Perdu)
        plat::setHourglass(false);
}

// Finds an object's number and label from its reference or, when that is -1, from its number, and
// writes the reference found back to the caller. Returns 0 when found or when there was nothing to
// look up, 1 when the link was lost during the search by number, and 3 when no label could be
// read.
int16_t Rech_Objet_Campagne(int32_t type, int32_t& reference, int32_t numero)
{
    Etat_Module1& m = Module1();
    m.Num_Objet = QString();
    m.Nom_Objet = QString();
    // Both texts were emptied just above, so an absent link shows as blank, not as stars.
    if (reference == Lien_16_Bits_Vide || numero == Lien_16_Bits_Vide ||
        (reference == -1 && numero == -1))
        return 0;
    const int32_t langue = Session().Langue;
    const int etoiles = Numero_Court(type) ? 16 : 29;
    // A known reference saves this first request.
    if (reference == -1) {
        const Issue issue =
            Requete_Code(Req_Existe, 0, Refus::Silencieux, [type, numero, langue](Bloc_Entete& e) {
                e.Type_Objet = type;
                e.Ident_Objet = numero;
                e.Langue_Objet = langue;
            });
        if (issue == Issue::Lien_Perdu)
            return 1;
        if (issue != Issue::Acceptee) {
            // The number stays readable though the object is unknown: 42 shows as "042" for types
            // 2 and 5, as "000042" for the others.
            m.Num_Objet =
                QStringLiteral("%1").arg(numero, Numero_Court(type) ? 3 : 6, 10, QLatin1Char('0'));
            m.Nom_Objet = Etoiles(etoiles);
            return 3;
        }
        reference = Session().Bloc.Entete.Val_Retour;
    }
    if (Lit_Libelle(type, reference, langue))
        return 0;
    // Reached with a reference but no label. Type 1 shows the reference itself, the other types
    // four stars.
    m.Num_Objet = type == 1 ? Texte_Signe(reference) : QStringLiteral("****");
    m.Nom_Objet = Etoiles(etoiles);
    return 3;
}

// Checks the application number held in Num_Objet and offers to create the application when the
// server does not have it. Texte_Avant_Saisie must already hold the field's earlier text, because
// each failure puts that text back in Num_Objet.
bool Rech_Nom_Objet()
{
    Etat_Session& s = Session();
    Etat_Module1& m = Module1();
    int32_t numero = static_cast<int32_t>(plat::val(m.Num_Objet));
    int16_t type = 2;
    int32_t reference = Existe_Objet(numero, type);
    if (reference == -1) {
        // Propose_Creation leaves the new object's reference in the session's Ref_Objet. The
        // current object is saved here and restored after that reference is taken, so that the
        // screen behind keeps its own object.
        const int16_t type_courant = s.Type_Objet_Courant;
        const int32_t ref_courante = s.Ref_Objet;
        const bool cree = Propose_Creation(Type_Application, numero);
        reference = s.Ref_Objet;
        s.Type_Objet_Courant = type_courant;
        s.Ref_Objet = ref_courante;
        if (!cree) {
            m.Num_Objet = s.Texte_Avant_Saisie;
            return false;
        }
        plat::formInstance<FrmListApp>().Unload();
    }
    // The application's label in the server's own language.
    if (!Lit_Libelle(2, reference, 0)) {
        m.Num_Objet = s.Texte_Avant_Saisie;
        return false;
    }
    // On success Lit_Libelle has replaced the typed number by the three characters of the server's
    // answer.
    return true;
}

// Gives the field's digits, the label and whether the entry was accepted. Num_Objet holds the new
// number after a success and the earlier text after a failure, so a refused entry comes back as
// the previous number with that number's label.
Application_Saisie Verifie_Application_Saisie(const QString& chiffres, const QString& avant)
{
    Etat_Module1& m = Module1();
    Session().Texte_Avant_Saisie = avant;
    m.Num_Objet = chiffres;
    const bool accepte = Rech_Nom_Objet();
    // An application's number is three digits.
    const QString garde = Chiffres_De(m.Num_Objet.texte().left(3));
    // Nothing was in the field before: there is no number to look up and no label to show.
    if (garde.isEmpty())
        return {QString(), QString(), accepte};
    // -1 forces the search by number. This second look-up also reads the label in the session's
    // language, where Rech_Nom_Objet read it in language 0.
    int32_t reference = -1;
    Rech_Objet_Campagne(Type_Application, reference, garde.toInt());
    return {garde, m.Nom_Objet.texte(), accepte};
}

// The outcome is read in Nom_Objet, since the return value is 0 on every path: the label, 15 stars
// for an identifier out of range, or empty when the request failed.
int32_t Lit_Libelle_Information(int32_t identifiant, int32_t& nature, int32_t application)
{
    Etat_Module1& m = Module1();
    m.Nom_Objet = QString();
    // Radio-paging sequences are numbered 1 to 16.
    if (identifiant > 16 && nature != 0) {
        // Returns before `nature` is changed: identifier 17 with nature 1 gives stars and leaves
        // 1. Nature 0 has no such limit.
        m.Nom_Objet = Etoiles(15);
        return 0;
    }
    // The change goes back to the caller, who passed `nature` by reference.
    if (nature == 1)
        nature = 2;
    const int32_t langue = Session().Langue;
    const Issue issue = Requete_Code(Req_Info_Diffusion, 0, Refus::Silencieux,
                                     [identifiant, nature, application, langue](Bloc_Entete& e) {
                                         e.Ident_Objet = identifiant;
                                         // The two return fields carry input here: the nature and
                                         // the application.
                                         e.Val_Retour = nature;
                                         e.Val_Retour2 = application;
                                         e.Langue_Objet = langue;
                                     });
    if (issue == Issue::Acceptee && Donnees_Completes(Largeur_Libelle))
        m.Nom_Objet = Texte_Affiche(Session().Bloc.Data, Largeur_Libelle);
    return 0;
}

// Returns 0 only for a list that exists. A blank name gives 1 with 28 blanks and asks the server
// nothing; an unknown list or a failed request gives 1 with 29 stars.
int32_t Lit_Libelle_Liste(const QString& nom)
{
    Etat_Module1& m = Module1();
    if (nom.trimmed().isEmpty()) {
        m.Lib_Liste = QString(28, u' ');
        return 1;
    }
    const Issue issue = Requete_Code(Req_Lect_Liste, 0, Refus::Silencieux, [&nom](Bloc_Entete& e) {
        conv_string_byte(nom, Largeur_Nom_Campagne, e.Nom_Requete);
    });
    const Bloc_Echange& bloc = Session().Bloc;
    // A list whose file the server does not have is no list to dial.
    if (issue == Issue::Acceptee && bloc.Entete.Val_Retour == 0 &&
        Donnees_Completes(Largeur_Libelle)) {
        m.Lib_Liste = Texte_Affiche(bloc.Data, Largeur_Libelle);
        return 0;
    }
    m.Lib_Liste = Etoiles(29);
    return 1;
}

// Falls back on "1" for a blank name or a failed request. An index from the server passes through
// Texte_Signe, so 7 comes as " 7", with a leading blank that the fallback does not have.
QString Lit_Indice_Campagne(const QString& nom)
{
    if (nom.trimmed().isEmpty())
        return QStringLiteral("1");
    const Issue issue =
        Requete_Code(Req_Indice_Campagne, 0, Refus::Affiche, [&nom](Bloc_Entete& e) {
            conv_string_byte(nom, static_cast<int>(sizeof e.Nom_Requete), e.Nom_Requete);
        });
    if (issue != Issue::Acceptee)
        return QStringLiteral("1");
    return Texte_Signe(Session().Bloc.Entete.Val_Retour);
}

// A code without a text of its own is shown in upper-case hexadecimal: 26 gives "1A".
QString Texte_Erreur_Campagne(uint32_t code)
{
    if (code == 1)
        return QStringLiteral("ILLEGAL request");
    switch (code) {
    case 0xFFEF:
        return Lit_Texte("VERE", "msg02", " Paramètre non renseigné ou invalide ");
    case 0xFFEE:
        return Lit_Texte("VERE", "msg03", " Date de fin incorrecte ");
    case 0xFFED:
        return Lit_Texte("VERE", "msg04", " Heure de fin incorrecte ");
    case 0xFFEC:
        return Lit_Texte("VERE", "msg05", " Date, heure début / fin incorrecte ");
    case 0xFFEB:
        return Lit_Texte("VERE", "msg06", " Heure de suspension incorrecte ");
    case 0xFFEA:
        return Lit_Texte("VERE", "msg07", " Heure de reprise incorrecte ");
    case 0xFFE9:
        return Lit_Texte("VERE", "msg08", " Heure de suspension / reprise incorrecte ");
    case 0xFFE8:
        return Lit_Texte("VERE", "msg09", " Pas de reprise d'appels spécifiées ");
    case 0xFFE7:
        return Lit_Texte("VERE", "msg10", " Création de la campagne impossible ");
    case 0xFFE6:
        return Lit_Texte("VERE", "msg11",
                         " Cette campagne comporte des numéros ne pouvant être repris ");
    case 0xFFE5:
        return Lit_Texte("VERE", "msg12",
                         " Liste(s) spécifiée(s) dans le descripteur inexistante(s) ");
    case 0xFFE4:
        return Lit_Texte("VERE", "msg13", " Campagne spécifiée inexistante ");
    case 0xFFE3:
        return Lit_Texte("VERE", "msg14", " Campagne déjà lancée ");
    default:
        return QString::number(code, 16).toUpper();
    }
}

void Affiche_Erreur_Campagne(const Bloc_Entete& entete)
{
    // The server's 16-bit codes arrive zero-extended.
    const auto code = static_cast<uint32_t>(entete.code_err);
    // The title gives the code in decimal, while an unlisted code reads in hexadecimal in the box:
    // 26 shows "(26)" above "1A".
    const QString titre =
        Lit_Texte("VERE", "error02", "ERROR") + QStringLiteral("  (%1)").arg(code);
    plat::beep();
    plat::messageBox(Texte_Erreur_Campagne(code), plat::Icon::Exclamation, plat::Buttons::Ok,
                     titre);
}

void Affiche_Refus_Fax()
{
    // The text is held to 128 characters, however long its translation.
    plat::messageBox(
        Lit_Texte("VERE", "msg14", "Les campagnes de type FAX ne sont pas gérées par ce logiciel")
            .left(128),
        plat::Icon::Exclamation, plat::Buttons::Ok, Lit_Texte("VERE", "error01", "ATTENTION"));
}

// ---- Field and path helpers -------------------------------------------------

QString Nom_Court(const QString& chemin)
{
    const QFileInfo info(chemin);
    // exists() follows a link and is false when its target is gone; the second test keeps such a
    // link as a name that is there.
    if (!info.exists() && !info.isSymLink())
        return QString();
    return info.fileName();
}

// Cuts at the first separator, which is left out. A text without one comes back whole.
QString Avant_Separateur(const QString& texte, const QString& separateur)
{
    const qsizetype p = texte.indexOf(separateur);
    return p < 0 ? texte : texte.left(p);
}

// Setting the text makes the field signal a change. A handler that calls this again then finds the
// length within the limit and gets false, so it does not loop.
bool Coupe_Nom_Saisi(QLineEdit* champ)
{
    if (champ->text().size() <= Largeur_Nom_Saisi)
        return false;
    champ->setText(champ->text().left(Largeur_Nom_Saisi));
    return true;
}

// Rebuilds a path component by component: "/home/doc" starts as "/", grows to "/home/" and
// "/home/doc/", then loses its last "/". One component missing from the disk makes the whole
// result empty, and so does a path without a "/".
QString Chemin_Court(const QString& chemin)
{
    const qsizetype p = chemin.indexOf(u'/');
    if (p < 0)
        return QString();
    // What comes before the first "/" (nothing for an absolute path) and
    // the "/" itself; then each component, found on the disk.
    QString resultat = chemin.left(p + 1);
    qsizetype position = p + 1;
    while (position < chemin.size()) {
        const QString partie = Avant_Separateur(chemin.mid(position), QStringLiteral("/"));
        const QString court = Nom_Court(resultat + partie);
        // An empty component, as between two "/" in a row, has no file name and ends here as well.
        if (court.isEmpty())
            return QString();
        resultat += court + u'/';
        // The 1 steps over the "/" after the component. At the last one it goes past the end,
        // which stops the loop.
        position += partie.size() + 1;
    }
    resultat.chop(1);
    return resultat;
}

// Returns the typed time if it is acceptable, otherwise beeps and returns the previous one, so the
// caller can put the result straight back in the field.
QString Ctrl_Heure_Masque(const QString& valeur, const QString& precedent)
{
    // Four characters are enough, for "9:30". "25:10" fails on the hours and "10:75" on the
    // minutes, while the untouched mask passes, as a blank part reads as 0.
    const bool refuse = valeur.isEmpty() || valeur.size() < 4 ||
                        Nombre_En_Tete(valeur.left(2)) > 23 ||
                        (valeur != QLatin1String("__:__") && Nombre_En_Tete(valeur.right(2)) > 59);
    if (!refuse)
        return valeur;
    plat::beep();
    return precedent;
}

// Works as Ctrl_Heure_Masque does, for a date: the untouched mask is accepted, otherwise the day
// must be 1 to 31 and the month 1 to 12. The year and the length of the month are not looked at.
QString Ctrl_Date_Masque(const QString& valeur, const QString& precedent)
{
    bool refuse = valeur.isEmpty();
    if (!refuse && valeur != QLatin1String("__/__/__")) {
        const int jour = Nombre_En_Tete(valeur.mid(0, 2));
        const int mois = Nombre_En_Tete(valeur.mid(3, 2));
        // A part left blank reads as 0 and is refused, so a date is either filled in or left
        // wholly blank.
        refuse = jour == 0 || jour > 31 || mois == 0 || mois > 12;
    }
    if (!refuse)
        return valeur;
    plat::beep();
    return precedent;
}
