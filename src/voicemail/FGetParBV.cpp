#include "voicemail/FGetParBV.h"

#include <algorithm>

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "session/Enregistrement.h"
#include "session/Erreurs.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// The kind of the mailboxes in the object requests.
constexpr int16_t Type_BV = 5;

// A number as the answer writes it: a blank before one that is not
// negative.
QString Nombre_Reponse(int n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

} // namespace

FGetParBV::FGetParBV()
{
    setWindowTitle(QStringLiteral("Purge des messages"));
    // The three lists show one reading of the server's list: an index names
    // the same mailbox in each.
    modele_ = new plat::ModeleListe(this);
    List = new plat::VueListe(modele_, 0, this);
    for (QComboBox*& l : List2) {
        l = new QComboBox(this);
        l->setModel(modele_);
    }
    for (QLabel*& l : Label1)
        l = new QLabel(this);
    Label1[0]->setBuddy(List2[0]);
    Label1[1]->setBuddy(List2[1]);
    Label1[2]->setBuddy(List);

    Cadre1 = new QGroupBox(this);
    for (QRadioButton*& o : Option1)
        o = new QRadioButton(Cadre1);
    plat::connectButtons(Option1, this, &FGetParBV::Option1_Click);

    plat::createButtons(Bouton, this, this, &FGetParBV::Bouton_Click);
    plat::markCancel(Bouton[1]);
    Bouton[0]->setText(QStringLiteral("&OK"));
    Bouton[0]->setDefault(true);

    auto* cadre = new QGridLayout(Cadre1);
    cadre->addWidget(Option1[0], 0, 0, 1, 2);
    cadre->addWidget(Option1[1], 1, 0, 1, 2);
    cadre->addWidget(Option1[2], 2, 0, 1, 2);
    cadre->addWidget(Label1[0], 3, 0);
    cadre->addWidget(List2[0], 3, 1);
    cadre->addWidget(Label1[1], 4, 0);
    cadre->addWidget(List2[1], 4, 1);
    cadre->setColumnStretch(1, 1);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    for (QPushButton* b : Bouton)
        boutons->addWidget(b);

    auto* page = new QVBoxLayout(this);
    page->addWidget(Label1[2]);
    page->addWidget(List, 1);
    page->addWidget(Cadre1);
    page->addLayout(boutons);
    // The items are columns laid with blanks: a fixed-pitch font keeps them
    // aligned.
    const QFont fixe = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    List->setFont(fixe);
    for (QComboBox* l : List2)
        l->setFont(fixe);
    // Wide enough for a mailbox's number and name.
    List->setMinimumWidth(List->fontMetrics().horizontalAdvance(QString(30, u'0')));
    List->setMinimumHeight(List->fontMetrics().height() * 8);
}

void FGetParBV::Form_Load()
{
    loadPrelude(Chore::Centre);
    setWindowTitle(Lit_Texte("FGetParBV", "Form", "Purge des messages"));
    Cadre1->setTitle(Lit_Texte("FGetParBV", "Cadre1", "Boîtes vocales"));
    Label1[2]->setText(Cadre1->title());
    Label1[0]->setText(Lit_Texte("Commun", "De", "&De :"));
    Label1[1]->setText(Lit_Texte("Commun", "A", "&A :"));
    Option1[0]->setText(Lit_Texte("FGetParBV", "Option1(0)", "&Toutes"));
    Option1[1]->setText(Lit_Texte("FGetParBV", "Option1(1)", "&Boîte vocale sélectionnée"));
    Option1[2]->setText(Lit_Texte("FGetParBV", "Option1(2)", "Boîtes Vocales"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    // One reading of the server's list, whole, for the three lists; the
    // loader leaves the hourglass to the screen that loads this one.
    Charge_Combo_BV(plat::ListeControle(modele_, 0), &references_);
}

int32_t FGetParBV::Reference(int index) const
{
    if (index < 0 || index >= static_cast<int>(references_.size()))
        return -1;
    return references_[static_cast<size_t>(index)];
}

void FGetParBV::showEvent(QShowEvent* e)
{
    // Each showing starts on the mailbox its caller selected.
    Option1_Click(1);
    plat::Form::showEvent(e);
}

void FGetParBV::Form_QueryUnload(bool& cancel)
{
    // The close box cancels: nothing purged. The dialog stays loaded for the
    // next use.
    cancel = true;
    Bouton_Click(1);
}

void FGetParBV::Option1_Click(int index)
{
    if (index < 0 || index > 2)
        return;
    Option1[index]->setChecked(true);
    const bool plage = index == 2;
    for (QComboBox* l : List2)
        l->setEnabled(plage);
    if (index == 0) {
        List2[0]->setCurrentIndex(List2[0]->count() > 0 ? 0 : -1);
        List2[1]->setCurrentIndex(List2[1]->count() - 1);
    } else {
        for (QComboBox* l : List2)
            l->setCurrentIndex(List->currentRow() < l->count() ? List->currentRow() : -1);
    }
}

FGetParBV::Plage FGetParBV::Purgees() const
{
    return purgees_;
}

void FGetParBV::Bouton_Click(int index)
{
    if (index == 0 || index == 1)
        purgees_ = {};
    if (index == 1) {
        plat::setHourglass(true);
        Tag = QStringLiteral(" 1");
        Hide();
        plat::setHourglass(false);
        return;
    }
    if (index != 0)
        return;
    plat::setHourglass(true);
    QString reponse = QStringLiteral(" 0,");
    int premiere = 0;
    int derniere = 0;
    if (Option1[0]->isChecked()) {
        derniere = List->count() - 1;
        reponse += QStringLiteral("0,0,") + Nombre_Reponse(derniere);
    } else if (Option1[1]->isChecked()) {
        premiere = derniere = List->currentRow();
        reponse += QStringLiteral("1,") + Nombre_Reponse(premiere);
    } else {
        const int a = List2[0]->currentIndex();
        const int b = List2[1]->currentIndex();
        premiere = std::min(a, b);
        derniere = std::max(a, b);
        reponse += QStringLiteral("2,") + Nombre_Reponse(premiere) + QLatin1Char(',') +
                   Nombre_Reponse(derniere);
    }
    Tag = Purge(premiere, derniere) ? reponse : QString(plat::tagNo);
    Hide();
    plat::setHourglass(false);
}

bool FGetParBV::Purge(int premiere, int derniere)
{
    // Only mailboxes that List holds: no entry means nothing to send.
    premiere = std::max(premiere, 0);
    derniere = std::min(derniere, List->count() - 1);
    purgees_ = {premiere, premiere - 1};
    for (int i = premiere; i <= derniere; ++i) {
        auto numero = static_cast<int32_t>(plat::val(List->text(i).left(6)));
        int16_t type = Type_BV;
        const int32_t reference = Existe_Objet(numero, type);
        if (reference == -1) {
            // Deleted since the lists were read: a purge of reference -1
            // would purge nothing the operator chose.
            plat::beep();
            plat::messageBox(Lit_Texte("FGetParBV", "Introuvable",
                                       "La boîte vocale %1 n'existe plus sur le serveur : "
                                       "la purge s'arrête.")
                                 .arg(numero, 6, 10, QLatin1Char('0')),
                             plat::Icon::Exclamation, plat::Buttons::Ok, windowTitle());
            return false;
        }
        const Issue issue =
            Requete_Code(Req_Purge_BV, 0, Refus::Silencieux,
                         [reference](Bloc_Entete& e) { e.Ident_Objet = reference; });
        if (issue == Issue::Lien_Perdu)
            return false;
        if (issue != Issue::Acceptee) {
            // One message: the server's refusal, and where the run stopped
            // (the mailboxes before it are purged).
            plat::beep();
            plat::messageBox(Texte_Erreur(Session().Bloc.Entete.code_err) + QStringLiteral("\n\n") +
                                 Lit_Texte("FGetParBV", "Arret", "Purge arrêtée à la boîte %1.")
                                     .arg(numero, 6, 10, QLatin1Char('0')),
                             plat::Icon::Exclamation, plat::Buttons::Ok,
                             Lit_Texte("error", "ERROR02", "ERROR"));
            return false;
        }
        purgees_.derniere = i;
    }
    return true;
}
