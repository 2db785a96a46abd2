#include "voicemail/FMV_BV20.h"

#include <QFontDatabase>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "session/Fenetres.h"
#include "session/Textes.h"
#include "voicemail/Listes.h"

FMV_BV20::FMV_BV20()
{
    Cadre1 = new QGroupBox(this);
    Titre = new QLabel(Cadre1);
    Titre->setTextFormat(Qt::PlainText);
    QFont gras = Titre->font();
    gras.setBold(true);
    Titre->setFont(gras);
    Contenu_ListDif = new QListWidget(Cadre1);
    // Number, three blanks and name line up in a fixed-pitch font.
    Contenu_ListDif->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Contenu_ListDif->setMinimumWidth(
        Contenu_ListDif->fontMetrics().horizontalAdvance(QString(30, u'0')));
    Contenu_ListDif->setMinimumHeight(Contenu_ListDif->fontMetrics().height() * 12);

    auto* cadre = new QVBoxLayout(Cadre1);
    cadre->addWidget(Titre);
    cadre->addWidget(Contenu_ListDif, 1);
    auto* page = new QVBoxLayout(this);
    page->addWidget(Cadre1, 1);
}

void FMV_BV20::Form_Load()
{
    loadPrelude(Chore::Hourglass);
    Etat_Messagerie& m = Messagerie();
    m.Onglet_Charge[Onglet_Liste] = 1;
    m.Pages[Onglet_Liste] = this;
    setWindowIcon(Icone_Ressource(QStringLiteral("listdif")));
    setWindowTitle(Lit_Texte("FMVListDiffusion", "Form", "Liste de diffusion"));
    plat::setHourglass(false);
}

void FMV_BV20::Form_Activate()
{
    if (!isEmbedded() && firstActivation())
        Activate();
}

void FMV_BV20::Form_Unload()
{
    Etat_Messagerie& m = Messagerie();
    m.Onglet_Charge[Onglet_Liste] = 0;
    if (m.Pages[Onglet_Liste] == this)
        m.Pages[Onglet_Liste] = nullptr;
}

void FMV_BV20::Affiche_BV()
{
    Activate();
}

void FMV_BV20::Activate()
{
    // An activation that comes while the page waits for the server (the
    // event loop runs) finds the read under way.
    if (en_lecture_)
        return;
    const QScopedValueRollback<bool> lecture(en_lecture_, true);
    plat::setHourglass(true);
    Contenu_ListDif->clear();
    // A mailbox without a list shows none, and nothing is asked.
    if (Messagerie().Par_BV.Liste_Diffusion == -1) {
        Titre->clear();
        plat::setHourglass(false);
        return;
    }
    // References 32768 to 65535 are held negative in the 16-bit field.
    int32_t reference = Messagerie().Par_BV.Liste_Diffusion;
    if (reference < 0)
        reference += 65536;
    List_Diffusion liste{};
    const Issue issue = Lit_Liste(reference, liste);
    if (issue == Issue::Lien_Perdu)
        return;
    if (issue != Issue::Acceptee) {
        // Nothing of another list stays on the page.
        Titre->clear();
        plat::setHourglass(false);
        return;
    }
    Titre->setText(Lib_dif_Affiche() + QStringLiteral("   ") + Date_Liste(liste));
    if (Ajoute_Membres(liste, Contenu_ListDif))
        plat::setHourglass(false);
}
