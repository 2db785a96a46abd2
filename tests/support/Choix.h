#pragma once

// Answering an object picker that the code under test opens and waits on.

#include <gtest/gtest.h>

#include <cstdint>

#include "session/FrmListe.h"
#include "support/SessionFixture.h"

// Picks, in the picker P once it shows, the object whose reference is `ref`
// (the five last characters of a row's second column); a reference the
// picker does not list fails the test and cancels the picker.
template <class P> void choisitReference(int32_t ref)
{
    whenVisible(forme<P>(), [ref] {
        P& p = plat::formInstance<P>()();
        for (int r = 0; r < p.Objets->lignes(); ++r) {
            if (p.Objets->texte(r, 1).right(5).toInt() == ref) {
                p.Liste[0]->setCurrentRow(r);
                p.Bouton_Click(0);
                return;
            }
        }
        ADD_FAILURE() << "no object of reference " << ref;
        p.Bouton_Click(1);
    });
}
