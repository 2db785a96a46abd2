/*
 * Builds, checks, reads and writes mailbox records, each held as one packed StoredMailbox in the
 * object's own record. Reads and writes start from storedMailbox(), which supplies a fresh mailbox
 * when none is stored and nothing when the bytes don't unpack, answered as a disk error. A write
 * lays the request's record over the stored one, so the counters survive, then validates it,
 * refreshes the mirrored statistics and hands record, name and date to Objects in one call.
 * mirrorStatistics() has to run after the last change to the record and before packing or
 * answering.
 */
#include "emulator/Mailboxes.h"

#include <algorithm>
#include <cstring>

#include "emulator/Admin.h"
#include "emulator/VoiceRecords.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

namespace emu {
namespace {

// The value a link field holds when it points at no object.
constexpr int16_t None = -1;

// Fills the whole array with spaces and leaves no terminating zero; N comes from the array type,
// so a pointer won't compile here.
template <size_t N> void blank(char (&field)[N])
{
    std::memset(field, ' ', N);
}

void stampMailbox(Par_BV& record, const QDate& date)
{
    record.Jour_Maj = static_cast<int16_t>(date.day());
    record.Mois_Maj = static_cast<int16_t>(date.month());
    record.Annee_Maj = static_cast<int16_t>(date.year());
}

// The identity is what a copy may not inherit from its model: label, number and date. Everything
// else in the record is left as it was.
void setIdentity(Par_BV& record, const ServerObject& mailbox, const QDate& date)
{
    putLabel(record.Libelle, mailbox.name);
    record.Numero_BV = mailbox.number;
    stampMailbox(record, date);
}

// The server's object a 16-bit link names; a reference above 32767 comes
// stored negative.
bool names(const Objects& objects, int kind, int32_t link)
{
    // For example, reference 40000 is stored as -25536 and comes back as -25536 + 65536 = 40000,
    // while -1 stays -1 and passes as no link.
    const int reference = Objects::referenceFrom(link);
    return reference == None || objects.byReference(kind, reference).has_value();
}

// An empty slot passes whatever its Reference holds. The two other known types are looked up by
// number, which for these kinds is also the reference, and an unknown type is refused.
bool slotNames(const Objects& objects, const Annonce_BV& slot)
{
    const int number = Objects::referenceFrom(slot.Reference);
    switch (slot.Type) {
    case Annonce_BV_Vide:
        return true;
    case Annonce_BV_Message:
        return objects.byNumber(Kind_Announcement, number).has_value();
    case Annonce_BV_Objet:
        return objects.byNumber(Kind_MailboxPrompt, number).has_value();
    default:
        return false;
    }
}

} // namespace

StoredMailbox newMailbox(const ServerObject& mailbox, const QDate& date)
{
    // Value initialisation zeroes the counters and every field not set below.
    StoredMailbox m{};
    Par_BV& r = m.record;
    blank(r.Libelle_Abrege);
    r.Appli_Non_Standard = None;
    blank(r.Code_Acces);
    // Copies the three digits without their terminator; the rest of the field keeps the blanks
    // written just before.
    std::memcpy(r.Code_Acces, Default_Key, std::strlen(Default_Key));
    r.Duree_Max_BV = Duree_Max_BV_Vide;
    r.Duree_Max_Msg = Duree_Max_Msg_Vide;
    for (Renvoi_BV& f : r.Renvois) {
        f.BV_Cible = None;
        std::fill(std::begin(f.Heures), std::end(f.Heures), Heure_Vide_BV);
    }
    for (Rappel_BV& c : r.Rappels) {
        blank(c.Numero);
        std::fill(std::begin(c.Heures), std::end(c.Heures), Heure_Vide_BV);
    }
    for (Annonce_BV& s : r.Annonces)
        s = {Annonce_BV_Vide, None};
    r.Seuil_Nouveaux = Seuil_BV_Aucun;
    r.Seuil_Archives = Seuil_BV_Aucun;
    r.Liste_Diffusion = None;
    r.Application = None;
    blank(r.Email);
    setIdentity(r, mailbox, date);
    // Comes last because it copies the date and the maximum durations set above.
    mirrorStatistics(m);
    return m;
}

QByteArray newMailboxRecord(const ServerObject& mailbox, const QDate& date,
                            const std::optional<QByteArray>& model)
{
    // A missing model and one whose bytes don't unpack both end up as nothing here, and so give a
    // new mailbox.
    const auto from = model ? unpacked<StoredMailbox>(*model) : std::nullopt;
    if (!from)
        return packed(newMailbox(mailbox, date));
    // Only the record is taken from the model. The statistics start from zero, so the model's
    // counters don't follow.
    StoredMailbox m{};
    m.record = from->record;
    setIdentity(m.record, mailbox, date);
    mirrorStatistics(m);
    return packed(m);
}

void mirrorStatistics(StoredMailbox& mailbox)
{
    const Par_BV& r = mailbox.record;
    Etat_BV& s = mailbox.statistics;
    s.Jour_Maj = r.Jour_Maj;
    s.Mois_Maj = r.Mois_Maj;
    s.Annee_Maj = r.Annee_Maj;
    s.Type_Boite = r.Type_BV;
    s.Classe_Boite = r.Classe_BV;
    s.Duree_Max_Boite = r.Duree_Max_BV;
    s.Duree_Max_Msg = r.Duree_Max_Msg;
    s.Nb_Max_Msg = r.Nb_Max_Msg;
    s.Nb_Max_Archives = r.Nb_Max_Archives;
}

QString mailboxName(const Par_BV& record)
{
    return Sans_Blancs_Finaux(Texte_Affiche(record.Libelle, Largeur_Libelle_BV));
}

int mailboxRefusal(const Par_BV& record, const Objects& objects, const ServerObject& self,
                   QString& why)
{
    // The range is tested first, so the lookup below gets a number that can be a key.
    if (record.Numero_BV < 0 || record.Numero_BV > Objects::maxNumber(Kind_Mailbox)) {
        why = QStringLiteral("numero: a mailbox number from 0 to 999999");
        return Err_Parametrage;
    }
    // A mailbox that keeps its own number would otherwise find itself and be refused as a
    // duplicate.
    if (record.Numero_BV != self.number &&
        objects.byNumber(Kind_Mailbox, record.Numero_BV).has_value()) {
        why = QStringLiteral("numero: mailbox %1 exists already").arg(record.Numero_BV);
        return Err_Existe_Deja;
    }
    // Compared as it stands, without the conversion names() does: -1 means none, and another
    // negative value finds no object.
    const int32_t application = record.Appli_Non_Standard;
    // Sets the reason and returns the code together, so each failed check below is a single
    // return.
    const auto link = [&](const char* field) {
        why = QStringLiteral("%1: names no object of the server").arg(QLatin1String(field));
        return Err_Destination_Introuvable;
    };
    if (application != None && !objects.byReference(Kind_Application, application))
        return link("appli_non_standard");
    for (const Renvoi_BV& f : record.Renvois) {
        if (!names(objects, Kind_Mailbox, f.BV_Cible))
            return link("renvois: bv_cible");
    }
    if (!std::all_of(std::begin(record.Annonces), std::end(record.Annonces),
                     [&](const Annonce_BV& s) { return slotNames(objects, s); }))
        return link("annonces");
    if (!names(objects, Kind_DistributionList, record.Liste_Diffusion))
        return link("liste_diffusion");
    if (!names(objects, Kind_Application, record.Application))
        return link("application");
    return 0;
}

namespace {

// The mailbox as stored, a new one when it has no record; nothing when the
// stored bytes are damaged.
std::optional<StoredMailbox> storedMailbox(const Objects& objects, const ServerObject& mailbox)
{
    const auto bytes = objects.ownRecord(mailbox);
    if (!bytes)
        return newMailbox(mailbox, objectDate(mailbox));
    return unpacked<StoredMailbox>(*bytes);
}

} // namespace

Answer readMailbox(Context& ctx, Objects& objects, const ServerObject& mailbox)
{
    // A mailbox without a record is answered with defaults, but nothing is stored by reading it.
    auto m = storedMailbox(objects, mailbox);
    if (!m)
        return answerRefused(ctx.request, Err_Acces_Disque);
    mirrorStatistics(*m);
    Answer a = answerOk(ctx.request);
    a.dataLength = Wr_Par_BV(m->record, a.bloc) + Wr_Etat_BV(m->statistics, a.bloc);
    return a;
}

// Stored byte for byte beside the mailbox's counters; the mailbox's name,
// date and number follow the record's.
Answer writeMailbox(Context& ctx, Objects& objects, const ServerObject& mailbox)
{
    // The request must hold its header and a complete mailbox record before the record is read
    // from it.
    if (ctx.request.Entete.Classe_Taille < Taille_Entete + Taille_Par_BV)
        return answerRefused(ctx.request, Err_Parametrage);
    auto m = storedMailbox(objects, mailbox);
    if (!m)
        return answerRefused(ctx.request, Err_Acces_Disque);
    // Replaces the record part alone; the statistics loaded above stay in place.
    Rd_Par_BV(ctx.request, m->record);
    QString why;
    if (const int refusal = mailboxRefusal(m->record, objects, mailbox, why))
        return answerRefused(ctx.request, refusal);
    mirrorStatistics(*m);
    // Keeps the old number on purpose: renumber() needs it to find the keys to remove.
    ServerObject named = mailbox;
    const QDate date = recordDate(m->record.Jour_Maj, m->record.Mois_Maj, m->record.Annee_Maj);
    // The object's header needs a real date, so the server's clock stands in when the record's
    // date names no day. The record itself keeps the date it came with.
    named.date = headerDate(date.isValid() ? date : Admin(ctx.store).clock().date());
    // With an unchanged number the entry is rewritten in place. Otherwise it moves to the new
    // number's key and keeps its reference, so links to it still hold.
    const bool stored =
        m->record.Numero_BV == mailbox.number
            ? objects.setOwnRecord(named, packed(*m), mailboxName(m->record))
            : objects.renumber(named, m->record.Numero_BV, packed(*m), mailboxName(m->record));
    if (!stored)
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

Answer purgeMailbox(Context& ctx)
{
    Objects objects(ctx.store);
    const auto mailbox =
        objects.byReference(Kind_Mailbox, Objects::referenceFrom(ctx.request.Entete.Ident_Objet));
    if (!mailbox)
        return answerRefused(ctx.request, Err_Introuvable);
    auto m = storedMailbox(objects, *mailbox);
    if (!m)
        return answerRefused(ctx.request, Err_Acces_Disque);
    // Other statistics fields, and the mailbox's settings, are written back as they were read.
    Etat_BV& s = m->statistics;
    s.Nb_Msg_Lus = 0;
    s.Nb_Msg_Non_Lus = 0;
    s.Duree_Moy_H = 0;
    s.Duree_Moy_M = 0;
    s.Duree_Moy_S = 0;
    s.Taux_Occupation = 0;
    // This overload leaves the header alone, so a purge changes neither the name nor the date in
    // the object lists.
    if (!objects.setOwnRecord(*mailbox, packed(*m)))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

} // namespace emu
