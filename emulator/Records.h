#pragma once

// Whole records that the server keeps one of (the general parameters, the
// counters...): read by one request code, written by another, seeded through
// their field table. One row per record, built by recordRow():
//
//   recordRow<Par_generaux>("par_generaux", Req_Lect_Par_Generaux,
//                           Req_Ecr_Par_Generaux, Champs_Par_generaux,
//                           blankParameters, parametersRefusal);
//
// The record lives in the store under kind NAME, key "0", as the packed
// bytes of its struct; a store that never held it answers `blank()`.

#include <functional>

#include <QJsonValue>
#include <QString>

#include "emulator/Dispatcher.h"
#include "emulator/Seeder.h"
#include "emulator/Store.h"
#include "protocol/Champs.h"
#include "protocol/Enregistrement.h"
#include "protocol/Requetes.h"

namespace emu {

// No request reads (or writes) the record.
constexpr int No_Request = -1;

struct RecordRow
{
    // The store's kind and the seed's member.
    QString name;
    int readCode = No_Request;
    int writeCode = No_Request;
    Handler read;
    Handler write;
    std::function<bool(Store&, const QJsonValue&, QString&)> seed;
};

// Why the server refuses a record it is sent or seeded with; empty when it
// takes it.
template <typename T> using RecordCheck = QString (*)(const T&);
// A condition on the write's header besides the record (e.g. a first index).
using HeaderCheck = bool (*)(const Bloc_Entete&);
// What the server makes of a record it takes, from the one it holds
// (fields it keeps or derives itself): 0, or the code of a refusal.
template <typename T> using RecordMerge = int (*)(Store&, const T& current, T& sent);

template <typename T> QString anyRecord(const T&)
{
    return {};
}

inline const QString Record_Key = QStringLiteral("0");

template <typename T>
RecordRow recordRow(const char* name, int readCode, int writeCode, Table_Champs fields,
                    T (*blank)(), RecordCheck<T> check, HeaderCheck header = nullptr,
                    RecordMerge<T> merge = nullptr)
{
    Verifie_Enregistrement<T>();
    RecordRow row;
    row.name = QString::fromLatin1(name);
    row.readCode = readCode;
    row.writeCode = writeCode;
    const QString kind = row.name;
    row.read = [kind, blank](Context& ctx) {
        const auto record = ctx.store.recordAs<T>(kind, Record_Key, blank());
        if (!record)
            return answerRefused(ctx.request, Err_Acces_Disque);
        Answer a = answerOk(ctx.request);
        a.dataLength = Wr_Enregistrement(*record, a.bloc);
        return a;
    };
    row.write = [kind, blank, check, header, merge](Context& ctx) {
        // The console sends 512 + the record's length, whose size class
        // carries the data area; a smaller one came without the record.
        const Bloc_Entete& h = ctx.request.Entete;
        if (h.Classe_Taille < Taille_Entete + static_cast<int>(sizeof(T)) || (header && !header(h)))
            return answerRefused(ctx.request, Err_Parametrage);
        T record{};
        Rd_Enregistrement(ctx.request, record);
        if (!check(record).isEmpty())
            return answerRefused(ctx.request, Err_Parametrage);
        if (merge) {
            const auto current = ctx.store.recordAs<T>(kind, Record_Key, blank());
            if (!current)
                return answerRefused(ctx.request, Err_Acces_Disque);
            if (const int refusal = merge(ctx.store, *current, record))
                return answerRefused(ctx.request, refusal);
        }
        if (!ctx.store.setRecord(kind, Record_Key, record))
            return answerRefused(ctx.request, Err_Acces_Disque);
        return answerOk(ctx.request);
    };
    row.seed = [kind, fields, blank, check](Store& store, const QJsonValue& json, QString& error) {
        T record = blank();
        if (!fillRecord(json, fields, record, kind, error))
            return false;
        if (const QString why = check(record); !why.isEmpty()) {
            error = kind + QStringLiteral(": ") + why;
            return false;
        }
        if (!store.setRecord(kind, Record_Key, record)) {
            error = kind + QStringLiteral(": cannot store");
            return false;
        }
        return true;
    };
    return row;
}

} // namespace emu
