#pragma once

// The mailbox list of a server with `boites` mailboxes, as its pages come
// (request 0 on kind 5, 157 a page): numbers from 400000, references from 1.

#include <vector>

#include <QByteArray>

#include "protocol/Bloc.h"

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
