// The object requests: list (0), existence (1), creation (2), label (5) and
// deletion (6) of the generic objects, the PABX interaction types (206) and
// the PABX directory (312).

#include <algorithm>
#include <cstring>

#include "emulator/Dispatcher.h"
#include "emulator/Objects.h"
#include "emulator/Pages.h"
#include "emulator/Store.h"
#include "emulator/Subsystems.h"
#include "emulator/VoiceRecords.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

namespace emu {
namespace {

// Six characters of number plus 30 of name, the two pieces label() writes into the data area; the
// three figures must change together.
constexpr int Label_Length = 36;

// Six is a minimum width: 42 gives "000042", while a number of seven digits comes out whole, so
// any cut to the field is left to the conversion that follows.
QString sixDigits(int n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Writes straight into the answer through `at`, which must have room for a whole Entree_Liste.
// Each conversion is given the size of its own field as its limit.
void putEntry(uint8_t* at, const QString& number, const QString& name, const QString& reference,
              const QString& date)
{
    auto* e = reinterpret_cast<Entree_Liste*>(at);
    conv_string_t7300(number, sizeof e->Numero, e->Numero);
    conv_string_t7300(name, sizeof e->Nom, e->Nom);
    conv_string_t7300(reference, sizeof e->Reference, e->Reference);
    conv_string_t7300(date, sizeof e->Date, e->Date);
}

// The -1 that create() and remove() use for kinds without a language fails this test, so callers
// apply it to announcements only.
bool validLanguage(int language)
{
    return language >= 0 && language < Nb_Languages;
}

Answer listObjects(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    const int kind = h.Type_Objet;
    if (!Objects::isListed(kind))
        return answerRefused(ctx.request, Err_Parametrage);
    // Announcements are listed in the language asked for (a cleared header
    // asks for the first), and the answer says which.
    if (kind == Kind_Announcement && !validLanguage(h.Langue_Objet))
        return answerRefused(ctx.request, Err_Parametrage);
    // The page callback below holds this by reference, so it has to stay alive until page()
    // returns.
    const Objects objects(ctx.store);
    return page<Entree_Liste>(
        ctx.request, Nb_Entrees_Liste,
        [&](int first, int size) { return objects.page(kind, h.Langue_Objet, first, size); },
        [](const ServerObject& o, uint8_t* at) {
            putEntry(at, sixDigits(o.number), o.name, sixDigits(o.reference), o.date);
        });
}

Answer exists(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    const int kind = h.Type_Objet;
    if (!Objects::isListed(kind) && kind != Kind_MailboxPrompt)
        return answerRefused(ctx.request, Err_Parametrage);
    // Ident_Objet is a number here, whereas label() reads it as a reference. The reference found
    // goes back in Val_Retour, which is how a console gets from one to the other.
    const auto o = Objects(ctx.store).byNumber(kind, h.Ident_Objet);
    if (!o)
        return answerRefused(ctx.request, Err_Introuvable);
    // The answer names the object too, blank-padded.
    Answer a = answerOk(ctx.request);
    a.bloc.Entete.Val_Retour = o->reference;
    constexpr int width = sizeof a.bloc.Entete.Nom_Requete;
    // The name is padded or cut to exactly the field's width before conversion, so no byte of the
    // request's own Nom_Requete should show through behind a short name.
    conv_string_t7300(o->name.leftJustified(width, u' ', true), width, a.bloc.Entete.Nom_Requete);
    return a;
}

// Every check on the header comes before the store is touched, and the voice file is made only
// once the object exists, so a refused creation leaves no voice file behind.
Answer create(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    const int kind = h.Type_Objet;
    const int number = h.Ident_Objet;
    const int language = kind == Kind_Announcement ? h.Langue_Objet : -1;
    // The order matters: maxNumber() and mayChange() are asked only about a kind known to be
    // creatable. A bad kind, number or language and a profile without the right all get the same
    // refusal.
    if (!Objects::isCreatable(kind) || number < 0 || number > Objects::maxNumber(kind) ||
        (kind == Kind_Announcement && !validLanguage(language)) ||
        !Objects::mayChange(ctx.peer.profil, kind, number))
        return answerRefused(ctx.request, Err_Parametrage);
    // The name arrives in a fixed field of 30 characters; its trailing blanks are dropped so that
    // the padding is not stored as part of the name.
    const QString name = Sans_Blancs_Finaux(conv_t7300_string(h.Nom_Requete, 30));
    int reference = 0;
    const auto created =
        Objects(ctx.store).create(kind, number, language, h.Ref_Cible, name, reference);
    if (created != Objects::Created::Ok)
        return answerRefused(ctx.request, Objects::refusalFor(created));
    // A new announcement has a voice file without a recording, which the
    // prompt editor opens.
    if (kind == Kind_Announcement)
        clearVoiceFile(ctx.store, number, language, Normal_Coding);
    Answer a = answerOk(ctx.request);
    a.bloc.Entete.Val_Retour = reference;
    return a;
}

// The data area holds the number (6 characters) and the name (30).
Answer label(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    const int kind = h.Type_Objet;
    if (!Objects::isListed(kind) && kind != Kind_MailboxPrompt)
        return answerRefused(ctx.request, Err_Parametrage);
    // Ident_Objet is a reference here, not a number. The language is passed for every kind,
    // without the check that listObjects() makes.
    const auto o =
        Objects(ctx.store).byReference(kind, Objects::referenceFrom(h.Ident_Objet), h.Langue_Objet);
    if (!o)
        return answerRefused(ctx.request, Err_Introuvable);
    Answer a = answerOk(ctx.request);
    conv_string_t7300(sixDigits(o->number), 6, a.bloc.Data);
    conv_string_t7300(o->name, 30, a.bloc.Data + 6);
    a.dataLength = Label_Length;
    return a;
}

// The object is looked up before it is deleted because the profile's right depends on its number,
// which a request by reference does not carry.
Answer remove(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    const int kind = h.Type_Objet;
    const int language = kind == Kind_Announcement ? h.Langue_Objet : -1;
    if (!Objects::isCreatable(kind) || (kind == Kind_Announcement && !validLanguage(language)))
        return answerRefused(ctx.request, Err_Parametrage);
    Objects objects(ctx.store);
    // An announcement goes by the number the operator typed; other objects
    // by the reference that request 1 gave.
    const int reference =
        kind == Kind_Announcement ? h.Ident_Objet : Objects::referenceFrom(h.Ident_Objet);
    // For an announcement `reference` really holds its number, which needs the language beside it
    // to pick one object. The call to remove() below takes the same pair, so both must keep this
    // double meaning.
    const auto o = kind == Kind_Announcement ? objects.announcement(reference, language)
                                             : objects.byReference(kind, reference);
    if (!o)
        return answerRefused(ctx.request, Err_Introuvable);
    if (!Objects::mayChange(ctx.peer.profil, kind, o->number))
        return answerRefused(ctx.request, Err_Parametrage);
    // The voice file goes only after the object is gone: when the store refuses, the announcement
    // keeps its recording.
    if (!objects.remove(kind, reference, language))
        return answerRefused(ctx.request, Err_Acces_Disque);
    if (kind == Kind_Announcement)
        removeVoiceFile(ctx.store, o->number, language);
    return answerOk(ctx.request);
}

// Entries with the type's name and its code in the reference field.
Answer pabxTypes(Context& ctx)
{
    const auto types = Objects(ctx.store).pabxTypes();
    return page<Entree_Liste>(
        ctx.request, Nb_Entrees_Liste,
        [&](int first, int size) {
            // Both ends are clamped to the list. With 10 types, first 8 and size 5 give the last
            // 2; a first past the end gives an empty page.
            const auto from = types.begin() + std::min<qsizetype>(first, std::ssize(types));
            return std::vector<PabxType>(from,
                                         from + std::min<qsizetype>(size, types.end() - from));
        },
        [](const PabxType& t, uint8_t* at) {
            putEntry(at, sixDigits(t.code), t.name, sixDigits(t.code), QString());
        });
}

// The whole directory as one text: number, "\", name, ";" for each station.
Answer pabxDirectory(Context& ctx)
{
    QByteArray text;
    for (const Station& s : Objects(ctx.store).directory()) {
        // Encoded before it is measured, so the limit counts bytes as sent: station 201 named
        // Accueil makes "201\Accueil;", 12 bytes.
        const QByteArray pair = Encode_Cp1252(s.number + u'\\' + s.name + u';');
        // Whole pairs only: the console reads no further than the data area.
        if (text.size() + pair.size() > Taille_Data)
            break;
        // The loop stops at the first pair that does not fit, even if a shorter one follows, so
        // the answer is an unbroken run from the start of the directory.
        text += pair;
    }
    Answer a = answerOk(ctx.request);
    // The loop above keeps the text within Taille_Data, which this copy relies on. An empty
    // directory answers OK with a data length of 0.
    std::memcpy(a.bloc.Data, text.constData(), static_cast<size_t>(text.size()));
    a.dataLength = static_cast<int>(text.size());
    return a;
}

} // namespace

void addObjectHandlers(Dispatcher& d)
{
    d.add(Req_Liste_Objets, listObjects);
    d.add(Req_Existe, exists);
    d.add(Req_Cree, create);
    d.add(Req_Libelle, label);
    d.add(Req_Supprime_Objet, remove);
    d.add(Req_Liste_Autocom, pabxTypes);
    d.add(Req_Annuaire_Pbx, pabxDirectory);
}

bool seedObjects(Store& store, const QJsonObject& members, QString& error)
{
    return Objects(store).seed(members, error);
}

} // namespace emu
