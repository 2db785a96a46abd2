#pragma once

// A bare page embedded in a bare host window, as the object window holds its
// pages: what a page's buttons close is the host. Both are unloaded with
// every other form at the end of a test.

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/Form.h"

struct Page_Hebergee
{
    Page_Hebergee()
    {
        hote = new plat::Form;
        hote->setWindowTitle(QStringLiteral("ACD"));
        auto* onglet = new QWidget(hote);
        (new QVBoxLayout(hote))->addWidget(onglet);
        page = new plat::Form;
        page->Embed(onglet);
        hote->Load();
        page->Load();
        hote->show();
    }

    // The host was closed (or never there).
    bool fermee() const { return !hote || hote->isUnloaded(); }

    QPointer<plat::Form> hote;
    QPointer<plat::Form> page;
};
