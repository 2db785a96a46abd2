/*
 * Fills a modal picker with the stations the server returns, and leaves the chosen row index in
 * the form's Tag. Loading sends the directory request through the session's shared exchange block,
 * and Lignes_Annuaire turns the reply into list rows. OK, Annuler, Exporter and the close box all
 * end in Bouton_Click, which hides the form and sets Tag; exporting therefore counts as choosing
 * nothing.
 */
#include "session/FrmListPbx.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Erreurs.h"
#include "session/ExportCSV.h"
#include "session/Fenetres.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"

// Walks the text from one backslash to the next: `s` is the end of the previous pair, `p` the
// backslash of the current one. With "201\Durand;202\Martin;", p = 3 gives "201", the semicolon at
// 10 gives "Durand", and the next number starts at 11. Text without a backslash yields the blank
// line alone.
QStringList Lignes_Annuaire(const QString& texte)
{
    // This blank entry takes row 0, so the first station is row 1 and an answer of "0" means no
    // station.
    QStringList lignes{QStringLiteral("  ")};
    // Pairs of number "\" name ";", positions from 0 here.
    qsizetype s = -1;
    qsizetype p = texte.indexOf(u'\\');
    while (p >= 0) {
        const QString numero = texte.mid(s + 1, p - s - 1);
        const qsizetype fin = texte.indexOf(u';', p);
        // Without a closing semicolon the name is cut at 29 characters, and the search resumes 30
        // places after the backslash.
        s = fin >= 0 ? fin : p + 30;
        const QString nom = texte.mid(p + 1, s - p - 1);
        lignes << QStringLiteral("  ") + numero + QStringLiteral("  -  ") + nom;
        // The bound check matters after that cut, when `s` can lie beyond the text.
        p = s < texte.size() ? texte.indexOf(u'\\', s) : -1;
    }
    return lignes;
}

FrmListPbx::FrmListPbx()
{
    setWindowTitle(QStringLiteral(" "));
    Label1 = new QLabel(QStringLiteral("Annuaire du PABX"), this);
    QFont gras = Label1->font();
    gras.setBold(true);
    Label1->setFont(gras);
    Label1->setAlignment(Qt::AlignCenter);
    List_Pbx = new QListWidget(this);
    List_Pbx->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    List_Pbx->setMinimumSize(420, 320);
    // Clearing the list can report row -1, which must not enable OK.
    connect(List_Pbx, &QListWidget::currentRowChanged, this, [this](int ligne) {
        if (ligne >= 0)
            Bouton[0]->setEnabled(true);
    });
    connect(List_Pbx, &QListWidget::itemDoubleClicked, this, [this] {
        if (List_Pbx->currentRow() >= 0)
            Bouton_Click(0);
    });
    auto* boutons = new QHBoxLayout;
    const char* textes[3] = {"&OK", "&Annuler", "E&xporter"};
    for (int i = 0; i < 3; ++i) {
        Bouton[i] = new QPushButton(QString::fromLatin1(textes[i]), this);
        connect(Bouton[i], &QPushButton::clicked, this, [this, i] { Bouton_Click(i); });
        boutons->addWidget(Bouton[i]);
    }
    Bouton[0]->setEnabled(false);
    Bouton[0]->setDefault(true);
    plat::markCancel(Bouton[1]);
    auto* page = new QVBoxLayout(this);
    page->addWidget(Label1);
    page->addWidget(List_Pbx, 1);
    page->addLayout(boutons);
}

void FrmListPbx::Form_Load()
{
    loadPrelude(Chore::Hourglass | Chore::Centre);
    Charge_List_Pbx(List_Pbx);
    Label1->setText(Lit_Texte("FParagDAA", "Liste", "Annuaire des postes du PABX"));
    // The window is named as the list it shows.
    setWindowTitle(Label1->text());
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Bouton[2]->setText(Lit_Texte("Bouton", "exporter", "E&xporter"));
    plat::setHourglass(false);
}

// Empties the list before asking, so a refused request leaves no rows, not even the blank one. The
// session's block is reused, hence its header is cleared before the request code is set.
void FrmListPbx::Charge_List_Pbx(QListWidget* liste)
{
    plat::setHourglass(true);
    liste->clear();
    Bloc_Echange& bloc = Session().Bloc;
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Annuaire_Pbx;
    if (Requete(bloc) != Issue::Acceptee)
        return;
    liste->addItems(Lignes_Annuaire(conv_t7300_string(bloc.Data, Taille_Data)));
    plat::setHourglass(false);
}

void FrmListPbx::Bouton_Click(int index)
{
    switch (index) {
    case 0:
        // OK is the default button and double-clicks land here too, so the row is checked again
        // before the form hides.
        if (List_Pbx->currentRow() < 0)
            return;
        Hide();
        Tag = QString::number(List_Pbx->currentRow());
        break;
    case 1:
        Hide();
        Tag = plat::tagNone;
        break;
    case 2:
        Hide();
        Tag = plat::tagNone;
        Exporte();
        break;
    default:
        break;
    }
}

// The first line of the file is the list's title as displayed. Rows start at 1 to skip the blank
// entry, and lose their indent: "  201  -  Durand" is written as "201  -  Durand".
void FrmListPbx::Exporte()
{
    Exporte_CSV(this, Lit_Texte("FrmListeBV", "Exportlst", "Exporter la liste au format CSV"),
                Lit_Texte("FrmListeBV", "Ficcsv", "Liste pour tableur au format CSV (*.CSV)"),
                QStringLiteral("ANNUAIRE.CSV"), [this] {
                    QStringList lignes{Label1->text()};
                    for (int i = 1; i < List_Pbx->count(); ++i) {
                        QString ligne = List_Pbx->item(i)->text();
                        while (ligne.startsWith(u' '))
                            ligne.remove(0, 1);
                        lignes << ligne;
                    }
                    return lignes;
                });
}

void FrmListPbx::Form_QueryUnload(bool& cancel)
{
    // Refusing the unload keeps the form and its Tag alive for the caller, which then reads the
    // same answer as after Annuler.
    cancel = true;
    Bouton_Click(1);
}
