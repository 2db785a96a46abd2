#pragma once

// Fault injection for tests: each fault applies to one request code or, with
// no code, to every request (the login included unless said otherwise).
//
//   delay:MS[,REQ]        answer MS milliseconds late
//   silent[:REQ]          never answer
//   drop-before[:REQ]     close the link instead of answering
//   drop-inside[:REQ]     send half the answer (half its data, or half its header), then close
//   split:N               write every block in pieces of N bytes
//   double[:REQ]          send the answer twice, back to back
//   short[:REQ]           announce 100 more data bytes than are sent
//   cut[:REQ]             answer with only the first half of the data, announced so
//   refuse:REQ,CODE[,N]   refuse the request (Statut 1, code_err CODE) without
//                         running it: the store stays as it was. With N, only
//                         the Nth request of that code since vsemu started.
//   notice:CODE[,MS]      send the session notice CODE (-1 to -6) MS ms after a login
//   hangup:MS             close the link MS ms after the first login
//   no-greeting           accept the connection but never greet
//   ftp-refuse            the FTP service refuses every login
//   ftp-stall[:NAME[,N]]  a download of NAME (a pattern; any file without it)
//                         sends its first bytes and then nothing
//   ftp-missing:NAME[,N]  the FTP service reports NAME (a pattern) missing
//   ftp-refuse-put:NAME[,N]  the FTP service refuses an upload of NAME (a
//                         pattern)
//                         With N, the three FTP faults aim only at the Nth
//                         download (upload) of NAME since vsemu started.

#include <map>
#include <optional>
#include <vector>

#include <QString>

#include "emulator/Options.h"

namespace emu {

struct FaultRule
{
    QString kind;
    std::optional<int> request; // none: every request
    int value = 0;
    int value2 = 0;
    // refuse and the FTP faults: the rank of the only request (transfer)
    // it aims at; 0 aims at them all.
    int nth = 0;
    QString name;
};

class Faults
{
public:
    // Returns false and sets error for an unknown or malformed fault.
    bool parse(const std::vector<Fault>& faults, QString& error);

    // The first rule of this kind that applies to the request, if any.
    const FaultRule* find(const QString& kind, int request) const;
    const FaultRule* find(const QString& kind) const;
    std::vector<FaultRule> all(const QString& kind) const;

    // Counts one more request of this code; the refusal code when a refuse
    // rule aims at it.
    std::optional<int> refusal(int request);

private:
    std::vector<FaultRule> rules_;
    std::map<int, int> seen_;
};

} // namespace emu
