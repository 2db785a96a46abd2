/*
 * Converts campaign data between records in memory and their byte forms (the descriptor in a
 * block's data area, call-list files, result files), and turns records into tab-separated grid
 * rows. File readers check the mark and the exact size through Verifie_Entete before they copy a
 * record, and report a refusal as a Refus_Campagne, which Message_Refus_Campagne puts into words.
 * Writers go through Vers_Donnees or Normalise, so that texts come out padded and unused parts
 * zeroed. No state is kept between calls: the functions that take a path open the file themselves.
 */
#include "protocol/Campagne.h"

#include <algorithm>
#include <cstring>

#include <QFile>
#include <QStringList>

#include "protocol/Texte.h"

namespace {

// The marks are four bare bytes without a final zero, so they are compared and copied by length
// and never as C strings.
constexpr char Magique_Liste2[4] = {'L', 'S', 'T', '2'};
constexpr char Magique_Resultats[4] = {'R', 'E', 'S', '1'};
constexpr int Largeur_Nom_Type = 16;

// A text field copied into another: its bytes up to the first zero, cut to
// the new width and padded with blanks.
void Copie_Texte(const char* source, int largeur_source, char* destination, int largeur_destination)
{
    // The result has no final zero: "AB" copied into a field of 5 gives "AB" and three blanks, and
    // a text that fills the field leaves nothing to pad.
    int n = 0;
    while (n < largeur_source && n < largeur_destination && source[n] != 0) {
        destination[n] = source[n];
        ++n;
    }
    std::memset(destination + n, ' ', static_cast<size_t>(largeur_destination - n));
}

// Takes both widths from the array types, so a field whose size changes needs no change at its
// calls.
template <size_t N, size_t M> void Copie_Texte(const char (&source)[N], char (&destination)[M])
{
    Copie_Texte(source, static_cast<int>(N), destination, static_cast<int>(M));
}

// A part of a time or a date in its byte; one it cannot hold is unset.
uint8_t Octet_Heure(int32_t valeur)
{
    return valeur >= 0 && valeur <= 255 ? static_cast<uint8_t>(valeur)
                                        : static_cast<uint8_t>(Heure_Non_Renseignee);
}

uint16_t Annee_16(int32_t valeur)
{
    // 2024 is kept, while -1 or 70000 becomes the unset mark instead of being cut to its low 16
    // bits.
    return valeur >= 0 && valeur <= 0xFFFF ? static_cast<uint16_t>(valeur)
                                           : static_cast<uint16_t>(Annee_Non_Renseignee);
}

// An entry's application or information in 16 bits: -1, 65535 and what 16
// bits cannot hold are none.
uint16_t Reference_16(int32_t valeur)
{
    // The comparison is strict because Aucun_16 is itself the mark for none: the largest reference
    // kept is one below it.
    return valeur >= 0 && valeur < Aucun_16 ? static_cast<uint16_t>(valeur) : Aucun_16;
}

int32_t Reference_32(uint16_t valeur)
{
    // Undoes Reference_16: -1 goes out as Aucun_16 and comes back as -1, and a real reference is
    // only widened.
    return valeur == Aucun_16 ? -1 : valeur;
}

// The fields that both forms of a descriptor name alike, from one to the
// other: `heure` and `annee` turn a part of a time or a date and a year into
// the other form's width, `reference` an entry's application or information.
template <class De, class Vers, class Heure, class Annee, class Reference>
void Copie_Descr(const De& de, Vers& vers, int nb_listes, Heure heure, Annee annee,
                 Reference reference)
{
    vers.Ident_Information = de.Ident_Information;
    vers.Nb_Max_Diffusions = de.Nb_Max_Diffusions;
    vers.Duree_Silence = de.Duree_Silence;
    vers.Nb_Max_Tentatives = de.Nb_Max_Tentatives;
    vers.Duree_Max_Sonnerie = de.Duree_Max_Sonnerie;
    vers.Delai_Entre_Tentatives = de.Delai_Entre_Tentatives;
    vers.Faisceau = de.Faisceau;
    vers.Appli_Appelee = de.Appli_Appelee;
    // The target's size sets the length here and for Impression, so the source array must be at
    // least as long in both directions.
    std::memcpy(vers.Repetition, de.Repetition, sizeof vers.Repetition);
    vers.Marque_Fax = de.Marque_Fax;
    std::memcpy(vers.Impression, de.Impression, sizeof vers.Impression);
    vers.Nature = de.Nature;
    vers.Appli_Entrante = de.Appli_Entrante;
    vers.Jour_Limite = heure(de.Jour_Limite);
    vers.Mois_Limite = heure(de.Mois_Limite);
    vers.Annee_Limite = annee(de.Annee_Limite);
    vers.Heure_Limite = heure(de.Heure_Limite);
    vers.Minute_Limite = heure(de.Minute_Limite);
    vers.Heure_Debut_Suspension = heure(de.Heure_Debut_Suspension);
    vers.Minute_Debut_Suspension = heure(de.Minute_Debut_Suspension);
    vers.Heure_Fin_Suspension = heure(de.Heure_Fin_Suspension);
    vers.Minute_Fin_Suspension = heure(de.Minute_Fin_Suspension);
    Copie_Texte(de.Libelle_Desc, vers.Libelle_Desc);
    // Only the entries in use: what lies past them is not the descriptor's.
    for (int k = 0; k < nb_listes; ++k) {
        Copie_Texte(de.Listes[k].Nom_Liste, vers.Listes[k].Nom_Liste);
        vers.Listes[k].Type_Liste = de.Listes[k].Type_Liste;
        vers.Listes[k].Appli_Liste = reference(de.Listes[k].Appli_Liste);
        vers.Listes[k].Info_Liste = reference(de.Listes[k].Info_Liste);
    }
}

// The form is zeroed first, so list entries past the count, and whatever Copie_Descr does not set,
// go out as zero bytes and not as leftovers of memory.
void Vers_Donnees(const Descr& d, int nb_listes, Descr_Donnees& w)
{
    std::memset(&w, 0, sizeof w);
    // The count is bounded before it is stored and before it drives the copy loop, so the stored
    // number agrees with the entries filled in.
    const int nb = std::clamp(nb_listes, 0, Nb_Listes_Descr);
    w.Nb_Listes = static_cast<uint16_t>(nb);
    Copie_Descr(d, w, nb, Octet_Heure, Annee_16, Reference_16);
}

// The copy loop trusts the count in `w`, so the caller must first have refused one above
// Nb_Listes_Descr, as Lit_Descr does.
void Depuis_Donnees(const Descr_Donnees& w, Descr& d)
{
    d = Descr{};
    // Parts of dates and times are widened without translation: an unset mark keeps the number it
    // has in the narrow form.
    const auto meme = [](auto valeur) { return static_cast<int32_t>(valeur); };
    Copie_Descr(w, d, w.Nb_Listes, meme, meme, Reference_32);
}

// A file's header, read from its first bytes (`debut`, as many as the file
// has up to the header's size), against the file's whole size: its mark,
// then a size of exactly the header and `nombre` records.
Refus_Campagne Verifie_Entete(QByteArrayView debut, qint64 taille, const char (&magique)[4],
                              qint64 taille_entete, qint64 taille_enregistrement, uint32_t& nombre)
{
    // The length is tested first so that memcmp never reads past a tiny file; an empty file is
    // therefore refused for its mark and not for its size.
    if (debut.size() < 4 || std::memcmp(debut.data(), magique, 4) != 0)
        return Refus_Campagne::Magique;
    if (debut.size() < taille_entete)
        return Refus_Campagne::Taille;
    // The count follows the four bytes of the mark. It is stored before the size check, so
    // `nombre` means something only when the result is Aucun.
    std::memcpy(&nombre, debut.data() + 4, sizeof nombre);
    // The product is computed in 64 bits, so a huge count cannot wrap around to the real size. One
    // byte too many is refused just as one too few is.
    if (taille != taille_entete + taille_enregistrement * static_cast<qint64>(nombre))
        return Refus_Campagne::Taille;
    return Refus_Campagne::Aucun;
}

// Opens `chemin` for reading and checks its header; on success `entete`
// holds it.
template <class Entete>
Refus_Campagne Ouvre_Fichier(QFile& fichier, const char (&magique)[4], qint64 taille_enregistrement,
                             Entete& entete, uint32_t& nombre)
{
    // Unbuffered: the header and then one run of records, each read once.
    if (!fichier.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Refus_Campagne::Absent;
    // A file shorter than the header gives a shorter array here, which Verifie_Entete then
    // refuses.
    const QByteArray debut = fichier.read(sizeof(Entete));
    const Refus_Campagne refus = Verifie_Entete(debut, fichier.size(), magique, sizeof(Entete),
                                                taille_enregistrement, nombre);
    // On a refusal `entete` stays as the caller left it, so it must not be used then.
    if (refus == Refus_Campagne::Aucun)
        std::memcpy(&entete, debut.constData(), sizeof entete);
    return refus;
}

// The bytes of a text field that conv_byte_string reads: up to its first
// zero byte, trailing blanks dropped.
qsizetype Longueur_Texte(const char* champ, int largeur)
{
    // A negative width counts as 0, which keeps the range valid. Without a zero byte the search
    // ends at the full width; "AB", two blanks and a zero give first 4, then 2 once the blanks are
    // dropped.
    qsizetype n = std::find(champ, champ + std::max(largeur, 0), '\0') - champ;
    while (n > 0 && champ[n - 1] == ' ')
        --n;
    return n;
}

template <size_t N> bool Texte_Vide(const char (&champ)[N])
{
    return Longueur_Texte(champ, static_cast<int>(N)) == 0;
}

// Appends the text of a field, as conv_byte_string reads it.
template <size_t N> void Ajoute_Texte(QString& ligne, const char (&champ)[N])
{
    Ajoute_Cp1252(ligne, champ, Longueur_Texte(champ, static_cast<int>(N)));
}

// A tab, CR or LF in a text shown in a grid row's cell shows as a blank, so
// that the text keeps to its own cell (its record keeps it as it is): from
// `debut` on.
void Blancs_De_Cellule(QString& ligne, qsizetype debut = 0)
{
    for (qsizetype i = debut; i < ligne.size(); ++i) {
        const QChar c = ligne.at(i);
        if (c == u'\t' || c == u'\r' || c == u'\n')
            ligne[i] = u' ';
    }
}

// Appends the text of a field as one cell of a grid row.
template <size_t N> void Ajoute_Cellule(QString& ligne, const char (&champ)[N])
{
    // The start of the cell is noted before the text is added, so that only this text is cleaned
    // and the tabs between the earlier cells stay.
    const qsizetype debut = ligne.size();
    Ajoute_Texte(ligne, champ);
    Blancs_De_Cellule(ligne, debut);
}

// A record as a list file holds it: texts blank-padded, an empty reference
// as zeros.
Liste2 Normalise(const Liste2& r)
{
    // Starts from zeros, which is what leaves a blank reference as zero bytes: the two tests below
    // skip the copy that would pad it with blanks.
    Liste2 n{};
    Copie_Texte(r.Numero, n.Numero);
    Copie_Texte(r.Libelle, n.Libelle);
    n.Type = r.Type;
    n.Application = r.Application;
    n.Information = r.Information;
    if (!Texte_Vide(r.Reference_1))
        Copie_Texte(r.Reference_1, n.Reference_1);
    if (!Texte_Vide(r.Reference_2))
        Copie_Texte(r.Reference_2, n.Reference_2);
    return n;
}

// The filler for a gap between the end of a list and the place of a write. It must keep passing
// Liste2_Vide, or trailing gaps would no longer be trimmed.
Liste2 Enregistrement_Vide()
{
    Liste2 r{};
    std::memset(r.Numero, ' ', sizeof r.Numero);
    std::memset(r.Libelle, ' ', sizeof r.Libelle);
    r.Type = -1;
    r.Application = -1;
    r.Information = -1;
    return r;
}

Entete_Liste2 Entete_Liste(const QString& libelle, uint32_t nombre)
{
    Entete_Liste2 e{};
    std::memcpy(e.Magique, Magique_Liste2, sizeof e.Magique);
    e.Nb_Enregistrements = nombre;
    conv_string_byte(libelle, Largeur_Libelle_Liste, e.Libelle);
    return e;
}

Desti Normalise(const Desti& d)
{
    Desti n{};
    n.Destinataire = Normalise(d.Destinataire);
    n.Etat = d.Etat;
    // The count is held to the number of call slots, so a reader of the file can use it as a bound
    // on Appels.
    n.Nb_Appels = std::min<uint8_t>(d.Nb_Appels, Nb_Appels_Desti);
    // All slots are copied, also those past Nb_Appels; only their reserved bytes are cleared, so
    // that stray memory does not reach the file.
    for (int j = 0; j < Nb_Appels_Desti; ++j) {
        Appel_Desti& a = n.Appels[j];
        a = d.Appels[j];
        std::memset(a.Reserve, 0, sizeof a.Reserve);
    }
    return n;
}

// Appends the value's memory as it stands, so T must be a plain structure laid out exactly as the
// file wants it, without pointers.
template <class T> void Ajoute_Octets(QByteArray& octets, const T& valeur)
{
    octets.append(reinterpret_cast<const char*>(&valeur), sizeof valeur);
}

// The bytes of a file of `nombre` records.
qsizetype Taille_Fichier(size_t entete, size_t enregistrement, size_t nombre)
{
    // The factors are made signed and wide before they are multiplied, so the product is not
    // computed in a narrower type.
    return static_cast<qsizetype>(entete) +
           static_cast<qsizetype>(enregistrement) * static_cast<qsizetype>(nombre);
}

QString Cellule(const QString& texte)
{
    return Sans_Blancs_Finaux(texte);
}

// A name of a table of 16-character names; a code outside the table is
// named by the first name when `premier_sinon` holds, else empty.
QString Nom_De(std::span<const QString> noms, int32_t code, bool premier_sinon)
{
    // Codes count from 1: code 1 names noms[0], and in a table of 5 names code 5 is the last.
    // Testing the range before subtracting keeps 0 and negative codes from becoming an index.
    if (code >= 1 && code <= static_cast<int32_t>(noms.size()))
        return Cellule(noms[static_cast<size_t>(code - 1)].left(Largeur_Nom_Type));
    if (premier_sinon && !noms.empty())
        return Cellule(noms.front().left(Largeur_Nom_Type));
    return {};
}

QString Nom_Type(std::span<const QString> types, int32_t code)
{
    // `first` requires a count within the span, hence the minimum: a longer table is cut to
    // Nb_Types_Liste and a shorter one is used whole. An unknown type shows the first name.
    return Nom_De(types.first(std::min<size_t>(types.size(), Nb_Types_Liste)), code, true);
}

// "number name" of an application the caller looked up.
QString Cellule_Application(const QString& numero, const QString& nom)
{
    const QString n = Sans_Blancs_Finaux(numero);
    const QString libelle = Sans_Blancs_Finaux(nom);
    // Number "12" and name "Accueil" give "12 Accueil"; a blank name gives "12" alone, without a
    // trailing blank.
    return libelle.isEmpty() ? n : n + u' ' + libelle;
}

QString Entier(int32_t valeur)
{
    return QString::number(valeur);
}

} // namespace

// `champ` must have room for `largeur` bytes. All of them are written, blanks after the text, and
// no final zero is added.
void conv_string_byte(const QString& texte, int largeur, void* champ)
{
    if (largeur <= 0)
        return;
    const int n = Ecrit_Cp1252(texte, largeur, champ);
    std::memset(static_cast<char*>(champ) + n, ' ', static_cast<size_t>(largeur - n));
}

QString conv_byte_string(const void* champ, int largeur)
{
    if (largeur <= 0)
        return {};
    const auto* octets = static_cast<const char*>(champ);
    // The length is settled before decoding, so a field filled to its last byte needs no final
    // zero.
    return Decode_Cp1252(octets, Longueur_Texte(octets, largeur));
}

QString Message_Refus_Campagne(Refus_Campagne refus, const QString& nom)
{
    switch (refus) {
    case Refus_Campagne::Aucun:
        // Success has no message: it leaves the switch and gives the empty text at the end.
        break;
    case Refus_Campagne::Absent:
        return QStringLiteral("Le fichier %1 est introuvable.").arg(nom);
    case Refus_Campagne::Lecture:
        return QStringLiteral("Le fichier %1 n'a pas pu être lu ou écrit.").arg(nom);
    case Refus_Campagne::Magique:
        return QStringLiteral("Le fichier %1 n'est pas dans le format attendu.").arg(nom);
    case Refus_Campagne::Taille:
        return QStringLiteral("Le fichier %1 est incomplet ou trop long.").arg(nom);
    case Refus_Campagne::Nombre:
        return QStringLiteral("Le descripteur %1 annonce plus de %2 listes d'appel.")
            .arg(nom)
            .arg(Nb_Listes_Descr);
    case Refus_Campagne::Parametres:
        return QStringLiteral("Le fichier de résultats %1 n'est pas de la version attendue.")
            .arg(nom);
    case Refus_Campagne::Index:
        return QStringLiteral("Le fichier de résultats %1 ne contient pas ce destinataire.")
            .arg(nom);
    }
    return {};
}

// ---------------------------------------------------------------------------
// Descriptor

QByteArray Ecrit_Descr(const Descr& descr, int nb_listes)
{
    // `w` may start uninitialized because Vers_Donnees clears all of it before filling it in.
    Descr_Donnees w;
    Vers_Donnees(descr, nb_listes, w);
    return QByteArray(reinterpret_cast<const char*>(&w), sizeof w);
}

Refus_Campagne Lit_Descr(QByteArrayView octets, Descr& descr, int& nb_listes)
{
    // The size must match exactly; a caller with a larger buffer passes only the descriptor's
    // slice, as AAPrd_Descr does.
    if (octets.size() != Taille_Donnees_Descr)
        return Refus_Campagne::Taille;
    Descr_Donnees w;
    std::memcpy(&w, octets.data(), sizeof w);
    // This must come before the conversion, whose loop runs up to this count over a fixed array.
    // On a refusal neither `descr` nor `nb_listes` has been touched.
    if (w.Nb_Listes > Nb_Listes_Descr)
        return Refus_Campagne::Nombre;
    Depuis_Donnees(w, descr);
    nb_listes = w.Nb_Listes;
    return Refus_Campagne::Aucun;
}

Refus_Campagne AAPrd_Descr(const Bloc_Echange& bloc, Descr& descr, int* nb_listes)
{
    // An answer may hold more than the descriptor: only its first Taille_Donnees_Descr bytes are
    // read, and a shorter answer is refused. `nb_listes` may be null, and is written on success
    // only.
    if (bloc.Entete.Lg_Data < Taille_Donnees_Descr)
        return Refus_Campagne::Taille;
    int nb = 0;
    const Refus_Campagne refus =
        Lit_Descr(QByteArrayView(bloc.Data, Taille_Donnees_Descr), descr, nb);
    if (refus == Refus_Campagne::Aucun && nb_listes != nullptr)
        *nb_listes = nb;
    return refus;
}

// The number of lists is taken from the header's Index_Debut, so the caller must set that before
// the call and must not clear the header in between. The returned length is not written into the
// header here.
int AAPwr_Descr(const Descr& descr, Bloc_Echange& bloc)
{
    Descr_Donnees w;
    Vers_Donnees(descr, bloc.Entete.Index_Debut, w);
    std::memcpy(bloc.Data, &w, sizeof w);
    return Taille_Donnees_Descr;
}

// ---------------------------------------------------------------------------
// Call lists

bool Liste2_Vide(const Liste2& r)
{
    // The three numbers are compared first, which settles most filled records without scanning a
    // text. Blanks and zero bytes both count as an empty text, so a padded record and a zeroed one
    // are judged alike.
    return r.Type == -1 && r.Application == -1 && r.Information == -1 && Texte_Vide(r.Numero) &&
           Texte_Vide(r.Libelle) && Texte_Vide(r.Reference_1) && Texte_Vide(r.Reference_2);
}

QByteArray Ecrit_Fichier_Liste2(const QString& libelle, std::span<const Liste2> enregistrements)
{
    QByteArray octets;
    // The exact size is reserved, so the appends below do not move the bytes again.
    octets.reserve(Taille_Fichier(sizeof(Entete_Liste2), sizeof(Liste2), enregistrements.size()));
    Ajoute_Octets(octets, Entete_Liste(libelle, static_cast<uint32_t>(enregistrements.size())));
    for (const Liste2& r : enregistrements)
        Ajoute_Octets(octets, Normalise(r));
    return octets;
}

Refus_Campagne Lit_Fichier_Liste2(QByteArrayView octets, Fichier_Liste2& fichier)
{
    uint32_t nombre = 0;
    // Only the header's share of the bytes goes in as `debut`, with the whole length beside it, so
    // the same check serves bytes in memory and files on disk.
    const Refus_Campagne refus = Verifie_Entete(
        octets.first(std::min<qsizetype>(octets.size(), sizeof(Entete_Liste2))), octets.size(),
        Magique_Liste2, sizeof(Entete_Liste2), sizeof(Liste2), nombre);
    if (refus != Refus_Campagne::Aucun)
        return refus;
    Entete_Liste2 entete;
    std::memcpy(&entete, octets.data(), sizeof entete);
    fichier.Libelle = conv_byte_string(entete.Libelle, Largeur_Libelle_Liste);
    // The count has already been matched against the bytes present, so it can neither ask for more
    // memory than the file accounts for nor make the copy run past the end.
    fichier.Enregistrements.resize(nombre);
    if (nombre > 0)
        std::memcpy(fichier.Enregistrements.data(), octets.data() + sizeof entete,
                    sizeof(Liste2) * nombre);
    return Refus_Campagne::Aucun;
}

Refus_Campagne Lit_Entete_Liste2(const QString& chemin, Entete_Liste2& entete)
{
    QFile fichier(chemin);
    uint32_t nombre = 0;
    return Ouvre_Fichier(fichier, Magique_Liste2, sizeof(Liste2), entete, nombre);
}

// Returns the number of records read into `tab`, which must have room for `nb`. An index at or
// past the end gives 0 with Aucun, so the caller needs `refus` to tell an empty range from a
// failure.
int AAPrd_Liste2(const QString& chemin, Liste2* tab, int nb, int index, Refus_Campagne* refus)
{
    QFile fichier(chemin);
    Entete_Liste2 entete;
    uint32_t nombre = 0;
    Refus_Campagne r = Ouvre_Fichier(fichier, Magique_Liste2, sizeof(Liste2), entete, nombre);
    int lus = 0;
    if (r == Refus_Campagne::Aucun && nb > 0 && index >= 0 && index < static_cast<qint64>(nombre)) {
        // The request is cut to what the file holds: with 100 records, index 95 and nb 20 read 5.
        lus = static_cast<int>(std::min<qint64>(nb, nombre - static_cast<qint64>(index)));
        const qint64 octets = static_cast<qint64>(sizeof(Liste2)) * lus;
        // The read counts whole or not at all: after a short read 0 is returned, although `tab`
        // may already have been written to.
        if (!fichier.seek(static_cast<qint64>(sizeof entete) +
                          static_cast<qint64>(sizeof(Liste2)) * index) ||
            fichier.read(reinterpret_cast<char*>(tab), octets) != octets) {
            r = Refus_Campagne::Lecture;
            lus = 0;
        }
    }
    if (refus != nullptr)
        *refus = r;
    return lus;
}

// Replaces the end of the list from `index` on: records before it are kept, those of `tab` follow,
// and older ones after them are dropped. A file of 10 records written with index 5 and nb 3 ends
// with 8. A missing or foreign file counts as holding no records.
Refus_Campagne AAPwr_Liste2(const QString& chemin, const Liste2* tab, int nb, int index,
                            const QString& libelle)
{
    nb = std::max(nb, 0);
    index = std::max(index, 0);
    // What the file holds already, when it is a list file.
    uint32_t existants = 0;
    {
        // The inner scope closes this handle before the file is opened again for writing. The
        // count is reset on a refusal because Verifie_Entete may have stored one before it found
        // the size wrong.
        QFile ancien(chemin);
        Entete_Liste2 entete;
        if (Ouvre_Fichier(ancien, Magique_Liste2, sizeof(Liste2), entete, existants) !=
            Refus_Campagne::Aucun)
            existants = 0;
    }
    QFile fichier(chemin);
    // ReadWrite creates a missing file but does not empty an existing one, which matters because
    // the records to keep stay in place and may be read back below.
    if (!fichier.open(QIODevice::ReadWrite))
        return Refus_Campagne::Absent;
    // The records that stay untouched on disk. With 3 records in the file and index 5, 3 are kept
    // and records 3 and 4 become empty filler.
    const qint64 gardes = std::min<qint64>(index, existants);
    const auto position = [](qint64 k) {
        return static_cast<qint64>(sizeof(Entete_Liste2)) + static_cast<qint64>(sizeof(Liste2)) * k;
    };
    // The record k as the file will hold it.
    const Liste2 vide = Enregistrement_Vide();
    // A record comes from one of three places: `tab` from `index` on, the empty filler from
    // `gardes` up to `index`, and the file below that.
    const auto enregistrement = [&](qint64 k, Liste2& r) {
        if (k >= index) {
            r = tab[k - index];
            return true;
        }
        if (k >= gardes) {
            r = vide;
            return true;
        }
        // Only the trimming loop gets here, when everything above the kept records was empty; the
        // writing loop starts at `gardes` and never reads the file.
        return fichier.seek(position(k)) &&
               fichier.read(reinterpret_cast<char*>(&r), sizeof r) == sizeof r;
    };
    // The file ends with its last record that is not empty: the empty entry
    // row of a grid saved whole does not become a destination.
    qint64 fin = static_cast<qint64>(index) + nb;
    // Goes backwards and stops at the first filled record: four rows written at index 0, the last
    // one blank, give 3. It may pass below `index`, so empty records already at the end of the
    // file go too.
    for (Liste2 r{}; fin > 0; --fin) {
        if (!enregistrement(fin - 1, r))
            return Refus_Campagne::Lecture;
        if (!Liste2_Vide(r))
            break;
    }
    // The header can be built only now, since it carries the trimmed count, which later readers
    // match against the file's size.
    const Entete_Liste2 entete = Entete_Liste(libelle, static_cast<uint32_t>(fin));
    bool ecrit = fichier.seek(0) && fichier.write(reinterpret_cast<const char*>(&entete),
                                                  sizeof entete) == sizeof entete;
    // The records from the first one changed to the end, in one write.
    QByteArray suite;
    // Trimming may have taken `fin` below `gardes`; the difference is then negative and nothing is
    // reserved.
    suite.reserve(static_cast<qsizetype>(sizeof(Liste2)) * std::max<qint64>(fin - gardes, 0));
    for (qint64 k = gardes; ecrit && k < fin; ++k) {
        Liste2 r{};
        ecrit = enregistrement(k, r);
        Ajoute_Octets(suite, Normalise(r));
    }
    // When nothing is left to write, `suite` is empty and a write of 0 bytes still matches its
    // size, so the cut below takes place.
    ecrit = ecrit && fichier.seek(position(gardes)) && fichier.write(suite) == suite.size();
    // Cuts off what an earlier, longer list left behind. Without it the size would no longer agree
    // with the header's count and the file would be refused at its next opening.
    ecrit = ecrit && fichier.resize(position(fin));
    return ecrit ? Refus_Campagne::Aucun : Refus_Campagne::Lecture;
}

// ---------------------------------------------------------------------------
// Results per destination

QByteArray Ecrit_Fichier_Resultats(std::span<const Desti> destinataires)
{
    Entete_Resultats entete{};
    std::memcpy(entete.Magique, Magique_Resultats, sizeof entete.Magique);
    entete.Nb_Destinataires = static_cast<uint32_t>(destinataires.size());
    // The version and the number of calls per destination go into the header because readers
    // refuse a file whose values differ from theirs.
    entete.Version = Version_Resultats;
    entete.Appels_Par_Desti = Nb_Appels_Desti;
    QByteArray octets;
    octets.reserve(Taille_Fichier(sizeof entete, sizeof(Desti), destinataires.size()));
    Ajoute_Octets(octets, entete);
    for (const Desti& d : destinataires)
        Ajoute_Octets(octets, Normalise(d));
    return octets;
}

namespace {

Refus_Campagne Verifie_Version(const Entete_Resultats& entete)
{
    // The number of calls matters as much as the version: it sets the length of the call array
    // inside a Desti, and so where the next record starts.
    return entete.Version == Version_Resultats && entete.Appels_Par_Desti == Nb_Appels_Desti
               ? Refus_Campagne::Aucun
               : Refus_Campagne::Parametres;
}

// A count read from a file bounds the access to Appels, so it is lowered to the number of slots
// before anyone uses it.
void Borne_Appels(Desti& d)
{
    d.Nb_Appels = std::min<uint8_t>(d.Nb_Appels, Nb_Appels_Desti);
}

} // namespace

Refus_Campagne Lit_Fichier_Resultats(QByteArrayView octets, std::vector<Desti>& destinataires)
{
    uint32_t nombre = 0;
    Refus_Campagne refus = Verifie_Entete(
        octets.first(std::min<qsizetype>(octets.size(), sizeof(Entete_Resultats))), octets.size(),
        Magique_Resultats, sizeof(Entete_Resultats), sizeof(Desti), nombre);
    if (refus != Refus_Campagne::Aucun)
        return refus;
    Entete_Resultats entete;
    std::memcpy(&entete, octets.data(), sizeof entete);
    // `destinataires` is resized only after both checks, so a refused file leaves the caller's
    // list as it was.
    refus = Verifie_Version(entete);
    if (refus != Refus_Campagne::Aucun)
        return refus;
    destinataires.resize(nombre);
    if (nombre > 0)
        std::memcpy(destinataires.data(), octets.data() + sizeof entete, sizeof(Desti) * nombre);
    for (Desti& d : destinataires)
        Borne_Appels(d);
    return Refus_Campagne::Aucun;
}

Refus_Campagne AAPlec_Desti(const QString& chemin, Desti& desti, uint8_t version, int index,
                            uint8_t appels)
{
    // Cleared at once, so that after a refusal the caller sees an empty record and not the
    // previous destination.
    desti = Desti{};
    QFile fichier(chemin);
    Entete_Resultats entete;
    uint32_t nombre = 0;
    Refus_Campagne refus = Ouvre_Fichier(fichier, Magique_Resultats, sizeof(Desti), entete, nombre);
    if (refus != Refus_Campagne::Aucun)
        return refus;
    refus = Verifie_Version(entete);
    // Two separate checks: the file must match the layout compiled here, then the caller's own
    // `version` and `appels` must match the file.
    if (refus == Refus_Campagne::Aucun &&
        (version != entete.Version || appels != entete.Appels_Par_Desti))
        refus = Refus_Campagne::Parametres;
    if (refus != Refus_Campagne::Aucun)
        return refus;
    // Unlike AAPrd_Liste2, an index outside the file is a refusal here, with its own message.
    if (index < 0 || index >= static_cast<qint64>(nombre))
        return Refus_Campagne::Index;
    // Read into a local first, so that a short read never leaves half a record in `desti`.
    Desti lu;
    if (!fichier.seek(static_cast<qint64>(sizeof entete) +
                      static_cast<qint64>(sizeof(Desti)) * index) ||
        fichier.read(reinterpret_cast<char*>(&lu), sizeof lu) != sizeof lu)
        return Refus_Campagne::Lecture;
    Borne_Appels(lu);
    desti = lu;
    return Refus_Campagne::Aucun;
}

// ---------------------------------------------------------------------------
// Grid rows

QString AAPconv_Desc_List(const Entree_Descr& entree, const QString& Lib_Liste,
                          const QString& Num_Objet, const QString& Nom_Objet,
                          std::span<const QString> Types_Liste)
{
    // Both marks count as none: -1 from a widened reference, and Appli_Non_Renseignee.
    const auto aucun = [](int32_t v) { return v == -1 || v == Appli_Non_Renseignee; };
    QStringList cellules = {
        conv_byte_string(entree.Nom_Liste, Largeur_Nom_Campagne),
        Cellule(Lib_Liste),
        Nom_Type(Types_Liste, entree.Type_Liste),
        aucun(entree.Appli_Liste) ? QString() : Cellule_Application(Num_Objet, Nom_Objet),
        aucun(entree.Info_Liste) ? QString() : Entier(entree.Info_Liste),
    };
    // Cleaned before they are joined, so the only tabs in the row are the four that separate its
    // five cells.
    for (QString& c : cellules)
        Blancs_De_Cellule(c);
    return cellules.join(u'\t');
}

QString AAPconv_Liste_List2(const Liste2& r, const QString& Num_Objet, const QString& Nom_Objet,
                            std::span<const QString> Types_Liste)
{
    // Built in place: a long list makes one row a destination.
    const bool type = r.Type != -1;
    // A type of -1 leaves the cell empty and must be caught here, because Nom_Type would answer it
    // with the first name.
    const QString nom_type = type ? Nom_Type(Types_Liste, r.Type) : QString();
    const QString application =
        r.Application == -1 ? QString() : Cellule_Application(Num_Objet, Nom_Objet);
    const QString information = r.Information == -1 ? QString() : Entier(r.Information);
    const QString code = type ? Entier(r.Type) : QString();
    // The row keeps its size for as long as the grid shows it.
    QString ligne;
    // Code page 1252 has one byte per character, so byte lengths serve as character counts. The 7
    // is for the tabs between the eight cells.
    ligne.reserve(Longueur_Texte(r.Numero, Largeur_Numero_Liste2) +
                  Longueur_Texte(r.Libelle, Largeur_Libelle_Liste2) +
                  Longueur_Texte(r.Reference_1, Largeur_Reference_Liste2) +
                  Longueur_Texte(r.Reference_2, Largeur_Reference_Liste2) + nom_type.size() +
                  application.size() + information.size() + code.size() + 7);
    Ajoute_Cellule(ligne, r.Numero);
    ligne += u'\t';
    Ajoute_Cellule(ligne, r.Libelle);
    ligne += u'\t';
    ligne += nom_type;
    ligne += u'\t';
    ligne += application;
    ligne += u'\t';
    ligne += information;
    ligne += u'\t';
    Ajoute_Cellule(ligne, r.Reference_1);
    ligne += u'\t';
    Ajoute_Cellule(ligne, r.Reference_2);
    ligne += u'\t';
    // The last cell repeats the type as its number, since the name shown earlier does not tell an
    // unknown code from the first type.
    ligne += code;
    return ligne;
}

QString AAPconv_Desti_rg2(const Desti& desti, int appel, std::span<const QString> Noms_Types,
                          std::span<const QString> Noms_Etats_Destinataire,
                          std::span<const QString> Noms_Resultats_Appel)
{
    // Bounded again because the record may not come from one of the readers above, which already
    // limit the count.
    const int faits = std::min<int>(desti.Nb_Appels, Nb_Appels_Desti);
    const bool ligne_destinataire = appel == Ligne_Destinataire;
    // The destination's row shows its last call.
    const int j = ligne_destinataire ? faits - 1 : appel;
    // With 3 calls made, the destination's row takes index 2. With none it takes -1, `a` is null,
    // and the row shows the blank time and empty cells; so does a call index at or past the number
    // made.
    const Appel_Desti* a = j >= 0 && j < faits ? &desti.Appels[j] : nullptr;
    const QString rang = a != nullptr ? Entier(a->Rang) : QString();
    const QString heure = a != nullptr
                              ? QString::asprintf("%02u:%02u:%02u", a->Heure, a->Minute, a->Seconde)
                              : QStringLiteral("__:__:__");
    // The last argument is false, so a result code outside the table gives an empty cell and not
    // the first name.
    const QString resultat = a != nullptr
                                 ? Nom_De(Noms_Resultats_Appel.first(std::min<size_t>(
                                              Noms_Resultats_Appel.size(), Nb_Resultats_Appel)),
                                          a->Resultat, false)
                                 : QString();
    if (!ligne_destinataire) {
        // A call's row has the same ten cells as a destination's row, so its rank, time and result
        // fall under the same columns; the others stay empty.
        const QStringList cellules = {
            QStringLiteral(" "), {}, {}, {}, {}, rang, heure, resultat, {}, {}};
        return cellules.join(u'\t');
    }
    const Liste2& r = desti.Destinataire;
    // The first cell is "+" from two calls on, when there are more to show than the last one, and
    // "=" for one call or none.
    const QStringList cellules = {
        faits >= 2 ? QStringLiteral("+") : QStringLiteral("="),
        conv_byte_string(r.Numero, Largeur_Numero_Liste2),
        conv_byte_string(r.Libelle, Largeur_Libelle_Liste2),
        r.Type == -1 ? QString() : Nom_Type(Noms_Types, r.Type),
        Nom_De(Noms_Etats_Destinataire.first(
                   std::min<size_t>(Noms_Etats_Destinataire.size(), Nb_Etats_Destinataire)),
               desti.Etat, false),
        rang,
        heure,
        resultat,
        conv_byte_string(r.Reference_1, Largeur_Reference_Liste2),
        conv_byte_string(r.Reference_2, Largeur_Reference_Liste2),
    };
    return cellules.join(u'\t');
}

// ---------------------------------------------------------------------------
// Supervision answers

std::array<Etat_Faisceau, Nb_Faisceaux_Campagne> Lit_Etat_Faisceaux(const Bloc_Echange& bloc)
{
    std::array<Etat_Faisceau, Nb_Faisceaux_Campagne> faisceaux;
    for (int i = 0; i < Nb_Faisceaux_Campagne; ++i) {
        // Entries lie one after another, Taille_Etat_Faisceau bytes apart: entry 0 starts the data
        // area and entry 2 starts at twice that size.
        const uint8_t* entree = bloc.Data + static_cast<ptrdiff_t>(i) * Taille_Etat_Faisceau;
        // The label opens the entry, and the byte at offset 36 fills the second member. Status and
        // length of the answer are not looked at here.
        faisceaux[static_cast<size_t>(i)] = {conv_byte_string(entree, Largeur_Libelle_Campagne),
                                             entree[36]};
    }
    return faisceaux;
}

QString Chemin_Res_Desti(const Reponse_Res_Desti& reponse)
{
    // The width is passed along, so a path that fills its field without a final zero is still read
    // within bounds.
    QString chemin = conv_byte_string(reponse.Chemin, sizeof reponse.Chemin);
    while (chemin.endsWith(u' '))
        chemin.chop(1);
    return chemin;
}
