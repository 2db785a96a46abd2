#pragma once

// The unattended ACD restart of the statistics mode ("/RSET:"): stop the
// ACD, wait until it reports stopped, reload its factory configuration when
// asked, start it and wait until it reports running. It has no window: a
// failure is written to the error output and the exit status says it.

#include <chrono>

struct Rythme_Relance
{
    // The pause between two state queries.
    std::chrono::milliseconds pause{2000};
    // The state queries of one wait before the run gives up: a server that
    // never reaches the state must not keep the run alive for ever.
    int requetes_max = 60;
};

// The rhythm of the run; tests shorten it.
Rythme_Relance& Rythme_Relance_DAA();

// The run: 0 once the ACD reports running again; 1, with the reason on the
// error output, when a command or a state query was refused or a wait ran
// out of queries (nothing more is then sent), or when the link failed
// (reported as every link failure is).
int Relance_DAA(bool rechargement);

// Registers the run for start-up, under "Relance_DAA": its argument is the
// character after "/RSET:", "1" reloading the factory configuration.
void Enregistre_Relance_DAA();
