#include "voicemail/FMVParent_BV.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "session/Ecrans.h"
#include "session/FCreate.h"
#include "session/Fenetres.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "voicemail/Messagerie.h"

FMVParent_BV::FMVParent_BV()
{
    Label1[5] = new QLabel(this);
    Choix_NBV = new QLineEdit(this);
    // "### ": three digits.
    Champ_Chiffres(Choix_NBV, 3);
    Choix_NBV->installEventFilter(this);
    Choix_Libelle = new QLabel(this);
    Choix_Libelle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Choix_Libelle->setTextFormat(Qt::PlainText);
    Choix_Libelle->setMinimumWidth(Choix_Libelle->fontMetrics().averageCharWidth() * 20);
    plat::createButtons(Bouton, this, this, &FMVParent_BV::Bouton_Click);
    Bouton[0]->setAutoDefault(false);
    Bouton[0]->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    TabStrip2 = new QTabWidget(this);
    TabStrip2->addTab(new QWidget, QString());

    auto* entete = new QHBoxLayout;
    entete->addWidget(Label1[5]);
    entete->addWidget(Choix_NBV);
    entete->addWidget(Bouton[0]);
    entete->addWidget(Choix_Libelle);
    entete->addStretch(1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(entete);
    page->addWidget(TabStrip2, 1);
}

void FMVParent_BV::Form_Load()
{
    loadPrelude();
    Messagerie().Choix_NBV = Choix_NBV;
    Bouton[0]->setText(Lit_Texte("Bouton", "Liste", "&Liste"));
    Label1[5]->setText(Lit_Texte("FrmParent_BV", "Numero", "Numéro :"));
    // This version has the application mode only; the menu opens no other.
    setWindowTitle(Lit_Texte("FMenuGeneral", "Label1(0)", "Applications"));
    TabStrip2->setTabText(0, Lit_Texte("FrmParent_BV", "Label1", "Paramètres"));
    if (plat::Form* appli = Charge_Ecran(QStringLiteral("FAppli"))) {
        appli_ = appli;
        appli->Embed(TabStrip2->widget(0));
        appli->Show(false);
    }
    setTabOrder(Choix_NBV, Bouton[0]);
    plat::setHourglass(false);
}

Page_Application* FMVParent_BV::page_application() const
{
    return dynamic_cast<Page_Application*>(appli_.data());
}

void FMVParent_BV::Form_QueryUnload(bool& cancel)
{
    plat::formInstance<FrmListApp>().Unload();
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
}

void FMVParent_BV::Form_Unload()
{
    // The page goes with the window.
    if (appli_)
        appli_->Unload();
    Messagerie().Choix_NBV = nullptr;
}

void FMVParent_BV::Affiche_Application(int32_t reference)
{
    Page_Application* page = page_application();
    if (!page)
        return;
    lue_ = page->Lit_Par_Appli(reference);
    Choix_Libelle->setText(page->Libelle_Affiche());
    // A refused read leaves the number as typed, and leaving the box with
    // it asks again.
    if (lue_)
        Choix_NBV->setText(page->Numero_Affiche());
    Session().Texte_Avant_Saisie = lue_ ? Choix_NBV->text() : QString();
}

void FMVParent_BV::Choix_NBV_GotFocus()
{
    Selectionne_Texte(Choix_NBV);
    // A number whose read was refused names no application on the page.
    Session().Texte_Avant_Saisie = lue_ ? Choix_NBV->text() : QString();
}

void FMVParent_BV::Choix_NBV_LostFocus()
{
    Etat_Session& s = Session();
    if (Choix_NBV->text().isEmpty())
        Choix_NBV->setText(s.Texte_Avant_Saisie);
    if (Choix_NBV->text() == s.Texte_Avant_Saisie)
        return;
    int32_t numero = static_cast<int32_t>(plat::val(Choix_NBV->text()));
    int16_t type = Mode_Application;
    s.Ref_Objet = Existe_Objet(numero, type);
    if (s.Ref_Objet != -1) {
        Affiche_Application(s.Ref_Objet);
        return;
    }
    s.Type_Objet_Courant = Mode_Application;
    FCreate& creation = plat::formInstance<FCreate>()();
    creation.Tag = QString::number(numero);
    creation.Show(true);
    const bool cree = plat::formInstance<FCreate>().loaded() && creation.Tag == QLatin1String("0");
    plat::formInstance<FCreate>().Unload();
    if (!cree) {
        Choix_Libelle->clear();
        Choix_NBV->clear();
        s.Texte_Avant_Saisie.clear();
        return;
    }
    Affiche_Application(s.Ref_Objet);
    // The list is fetched again with the new application.
    plat::formInstance<FrmListApp>().Unload();
}

void FMVParent_BV::Choix_NBV_KeyPress(int touche)
{
    if (touche != Qt::Key_Return && touche != Qt::Key_Enter)
        return;
    if (Choix_NBV->text().isEmpty())
        Choix_NBV->setText(Session().Texte_Avant_Saisie);
    else
        Bouton[0]->setFocus(Qt::TabFocusReason);
}

void FMVParent_BV::Bouton_Click(int index)
{
    if (index != 0)
        return;
    const auto choix = Choisit_Objet(FrmListe::Membre::Application);
    if (!choix)
        return;
    Affiche_Application(choix->reference);
}

bool FMVParent_BV::eventFilter(QObject* objet, QEvent* e)
{
    if (objet != Choix_NBV)
        return plat::Form::eventFilter(objet, e);
    switch (e->type()) {
    case QEvent::FocusIn:
        // Also when the window opens with the focus in the box: the text to
        // compare with is the box's, not what another screen left.
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
            Choix_NBV_GotFocus();
        break;
    case QEvent::FocusOut:
        if (Evenement_De_Champ(Choix_NBV, e) == Evenement_Champ::Sortie)
            Choix_NBV_LostFocus();
        break;
    case QEvent::KeyPress: {
        const int touche = static_cast<QKeyEvent*>(e)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            Choix_NBV_KeyPress(touche);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return plat::Form::eventFilter(objet, e);
}
