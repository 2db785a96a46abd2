#pragma once

// The mailbox list of a server with `boites` mailboxes, as its pages come
// (request 0 on kind 5, 157 a page): numbers from 400000, references from 1.

#include <vector>

#include <QByteArray>

#include "protocol/Bloc.h"
#include "protocol/EtatBV.h"
#include "protocol/ParBV.h"

// A mailbox record as the benchmarks' servers keep it: blank texts, type
// `type`, class 1, language 0, 60 minutes and 180 seconds, 30 and 10
// messages, no list, no application, no prompt.
Par_BV Boite_De_Banc(int32_t numero, int16_t type);
// The read answer of that mailbox: its record, then empty statistics.
QByteArray Reponse_Boite(const Bloc_Entete& requete, const Par_BV& boite);

// The page that starts at the request's first index.
QByteArray Page_Boites(const Bloc_Echange& req, int boites);

// Every page made before the clock runs: the server only copies them out.
class Pages_Boites
{
public:
    explicit Pages_Boites(int boites);
    QByteArray operator()(const Bloc_Echange& req) const;
    // The pages a whole list takes, the short (or empty) last one included.
    int count() const { return static_cast<int>(pages_.size()); }

private:
    int boites_;
    std::vector<QByteArray> pages_;
};
