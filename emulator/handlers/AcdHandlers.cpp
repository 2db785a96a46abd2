// The ACD requests: its parameter record, read (205) and written (204) in two
// parts, and its commands (311): state query, stop, start, factory reload,
// supervisor password erase.
//
// The record is kept whole, as its packed bytes, under kind "par_gen_daa";
// the seeded record is also kept as the factory image that a reload
// restores. The ACD runs at start; a stop or a start takes effect
// `acd_delay` ms after it was accepted (the --acd-delay option).

#include <cstring>
#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QStringList>

#include "emulator/Dispatcher.h"
#include "emulator/Seeder.h"
#include "emulator/Store.h"
#include "emulator/Subsystems.h"
#include "protocol/ParGenDAA.h"
#include "protocol/Requetes.h"

namespace emu {
namespace {

const QString Kind_Acd = QStringLiteral("par_gen_daa");
const QString Kind_Usine = QStringLiteral("par_gen_daa_usine");
const QString Key_Acd = QStringLiteral("0");

// The settings of the ACD's state: where it stands, where it goes and when.
const QString Etat = QStringLiteral("acd_etat");
const QString Cible = QStringLiteral("acd_cible");
const QString Echeance = QStringLiteral("acd_echeance");

constexpr int Commande_Etat = 0;
constexpr int Commande_Arret = 1;
constexpr int Commande_Demarrage = 2;
constexpr int Commande_Usine = 3;
constexpr int Commande_Mot_Passe = 4;

// Sections of a write: 1 groups, 2 agents, 3 general.
constexpr int Section_Min = 1;
constexpr int Section_Max = 3;

constexpr int Acd_Arretee = 0;
constexpr int Acd_En_Marche = 1;

// Each part: where it starts in the record and its length.
struct Partie
{
    int debut;
    int longueur;
};
std::optional<Partie> partie(int index)
{
    if (index == 1)
        return Partie{0, Taille_Par_gen_DAA_1};
    if (index == 2)
        return Partie{Taille_Par_gen_DAA_1, Taille_Par_gen_DAA_2};
    return std::nullopt;
}

// The whole record; zeros when the store never held one, nothing when the
// one it holds is damaged.
std::optional<QByteArray> record(const Store& store, const QString& kind)
{
    const auto bytes = store.record(kind, Key_Acd);
    if (!bytes)
        return QByteArray(Taille_Par_gen_DAA, '\0');
    if (bytes->size() != Taille_Par_gen_DAA)
        return std::nullopt;
    return bytes;
}

Answer readPart(Context& ctx)
{
    const auto p = partie(ctx.request.Entete.Index_Debut);
    if (!p || ctx.request.Entete.Nb_Max != 0)
        return answerRefused(ctx.request, Err_Parametrage);
    const auto bytes = record(ctx.store, Kind_Acd);
    if (!bytes)
        return answerRefused(ctx.request, Err_Acces_Disque);
    Answer a = answerOk(ctx.request);
    std::memcpy(a.bloc.Data, bytes->constData() + p->debut, static_cast<size_t>(p->longueur));
    a.dataLength = p->longueur;
    return a;
}

// A part replaces its bytes of the record the server holds; the section
// (1 groups, 2 agents, 3 general) must name a screen.
Answer writePart(Context& ctx)
{
    const Bloc_Entete& h = ctx.request.Entete;
    const auto p = partie(h.Index_Debut);
    if (!p || h.Nb_Max < Section_Min || h.Nb_Max > Section_Max ||
        h.Classe_Taille < Taille_Entete + p->longueur)
        return answerRefused(ctx.request, Err_Parametrage);
    auto bytes = record(ctx.store, Kind_Acd);
    if (!bytes)
        return answerRefused(ctx.request, Err_Acces_Disque);
    std::memcpy(bytes->data() + p->debut, ctx.request.Data, static_cast<size_t>(p->longueur));
    if (!ctx.store.setRecord(Kind_Acd, Key_Acd, *bytes))
        return answerRefused(ctx.request, Err_Acces_Disque);
    return answerOk(ctx.request);
}

int setting(const Store& store, const QString& name, qint64 fallback)
{
    bool ok = false;
    const qint64 v = store.setting(name).toLongLong(&ok);
    return static_cast<int>(ok ? v : fallback);
}

// The state as it stands now: a pending stop or start that is due has
// taken effect.
int etat(Store& store)
{
    const QString echeance = store.setting(Echeance);
    const int courant = setting(store, Etat, Acd_En_Marche);
    if (echeance.isEmpty() || QDateTime::currentMSecsSinceEpoch() < echeance.toLongLong())
        return courant;
    const int cible = setting(store, Cible, courant);
    store.setSetting(Etat, QString::number(cible));
    store.setSetting(Echeance, QString());
    return cible;
}

bool vers(Store& store, int cible)
{
    const int courant = etat(store);
    const qint64 delai = store.setting(QStringLiteral("acd_delay")).toLongLong();
    return store.setSetting(Etat, QString::number(courant)) &&
           store.setSetting(Cible, QString::number(cible)) &&
           store.setSetting(Echeance, QString::number(QDateTime::currentMSecsSinceEpoch() + delai));
}

Answer command(Context& ctx)
{
    Answer a = answerOk(ctx.request);
    int valeur = 0;
    switch (ctx.request.Entete.Type_Objet) {
    case Commande_Etat:
        valeur = etat(ctx.store);
        break;
    case Commande_Arret:
        if (!vers(ctx.store, Acd_Arretee))
            return answerRefused(ctx.request, Err_Acces_Disque);
        break;
    case Commande_Demarrage:
        if (!vers(ctx.store, Acd_En_Marche))
            return answerRefused(ctx.request, Err_Acces_Disque);
        break;
    case Commande_Usine: {
        // The factory configuration is reloaded only while the ACD is
        // stopped; otherwise nothing changes.
        if (etat(ctx.store) != Acd_Arretee) {
            valeur = 1;
            break;
        }
        const auto usine = record(ctx.store, Kind_Usine);
        if (!usine || !ctx.store.setRecord(Kind_Acd, Key_Acd, *usine))
            return answerRefused(ctx.request, Err_Acces_Disque);
        break;
    }
    case Commande_Mot_Passe:
        break;
    default:
        return answerRefused(ctx.request, Err_Parametrage);
    }
    a.bloc.Entete.Val_Retour = valeur;
    return a;
}

} // namespace

void addAcdHandlers(Dispatcher& d)
{
    d.add(Req_Lect_Par_Gen_DAA, readPart);
    d.add(Req_Ecr_Par_Gen_DAA, writePart);
    d.add(Req_Commande_DAA, command);
}

QStringList acdSeedMembers()
{
    return {Kind_Acd};
}

bool seedAcd(Store& store, const QJsonObject& members, QString& error)
{
    if (!members.contains(Kind_Acd))
        return true;
    QByteArray bytes(Taille_Par_gen_DAA, '\0');
    if (!fillRecord(members.value(Kind_Acd), Champs_Par_gen_DAA, bytes.data(), Taille_Par_gen_DAA,
                    Kind_Acd, error))
        return false;
    if (!store.setRecord(Kind_Acd, Key_Acd, bytes) ||
        !store.setRecord(Kind_Usine, Key_Acd, bytes)) {
        error = Kind_Acd + QStringLiteral(": cannot store");
        return false;
    }
    return true;
}

} // namespace emu
