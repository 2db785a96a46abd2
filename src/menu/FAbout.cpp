/*
 * Shows the server's description, its versions and its T2 boards in one window that can also be
 * printed. The constructor lays out widgets for four boards and hides them; Form_Load fills and
 * shows those the session describes. Session() must therefore hold the server's data before the
 * form loads, as nothing here refreshes the labels later. Nom_Protocole and Nom_Ressource turn the
 * boards' raw codes into readable names.
 */
#include "menu/FAbout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPrinter>
#include <QVBoxLayout>

#include "platform/Impression.h"
#include "platform/Interaction.h"
#include "protocol/Texte.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"

// Each value is matched whole, not tested bit by bit: 4 gives "ETSI", but a sum such as 6 gives an
// empty name, as does 0.
QString Nom_Protocole(int32_t protocoles)
{
    switch (protocoles) {
    case 1:
        return QStringLiteral("VN3");
    case 2:
        return QStringLiteral("VN4");
    case 4:
        return QStringLiteral("ETSI");
    case 8:
        return QStringLiteral("QSIG");
    case 16:
        return QStringLiteral("VN6-France");
    case 32:
        return QStringLiteral("VN6-Europe");
    default:
        return QString();
    }
}

QString Nom_Ressource(const QString& code)
{
    qsizetype debut = 0;
    while (debut < code.size() && code.at(debut) == u' ')
        ++debut;
    // Four characters decide, after the leading blanks: "  0.02 A" is cut to "0.02" and reads as
    // ADPCM32.
    const QString cle = code.mid(debut, 4);
    if (cle == QLatin1String("0.01"))
        return QStringLiteral("PCM");
    if (cle == QLatin1String("0.02"))
        return QStringLiteral("ADPCM32");
    if (cle == QLatin1String("0.03"))
        return QStringLiteral("ADPCM16");
    if (cle == QLatin1String("1.01"))
        return QStringLiteral("DTMF");
    if (cle == QLatin1String("2.01"))
        return QStringLiteral("FAX");
    // An unknown code is shown as its own first four characters, so "3.015" appears as "3.01"; an
    // empty one stays empty.
    return cle.trimmed();
}

FAbout::FAbout()
{
    setWindowTitle(QStringLiteral("A propos"));

    Panneau_Systeme = new QGroupBox(QStringLiteral(" SYSTEM"), this);
    auto* systeme = new QGridLayout(Panneau_Systeme);
    for (int i = 0; i < 2; ++i) {
        Label0[i] = new QLabel(Panneau_Systeme);
        Version0[i] = new QLabel(Panneau_Systeme);
        QFont gras = Version0[i]->font();
        gras.setBold(true);
        Version0[i]->setFont(gras);
        systeme->addWidget(Label0[i], i, 0);
        systeme->addWidget(Version0[i], i, 1);
    }
    systeme->setColumnStretch(1, 1);
    Text1 = new QPlainTextEdit(Panneau_Systeme);
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Room for the eight lines of 64 characters the server may send.
    Text1->setMinimumSize(Text1->fontMetrics().averageCharWidth() * 60,
                          Text1->fontMetrics().lineSpacing() * 8 + 12);
    systeme->addWidget(Text1, 2, 0, 1, 2);
    systeme->setRowStretch(2, 1);

    Panneau_T2 = new QGroupBox(QStringLiteral(" T2 / CVN"), this);
    auto* t2 = new QGridLayout(Panneau_T2);
    const QString entetes[4] = {QStringLiteral("N°"), QStringLiteral("µLog"),
                                QStringLiteral("Type"), QStringLiteral("Network")};
    for (int c = 0; c < 4; ++c) {
        Label4[c] = new QLabel(entetes[c], Panneau_T2);
        QFont gras = Label4[c]->font();
        gras.setBold(true);
        Label4[c]->setFont(gras);
        t2->addWidget(Label4[c], 0, c);
    }
    // One band a board: its number, a line, its header row and three
    // resource rows (the left label under µLog, the right one wide).
    for (int i = 0; i < 4; ++i) {
        // Five grid rows a board, after the headings in row 0: board index 2 has its line in row
        // 11, its header in row 12 and its resources in rows 13 to 15.
        const int ligne = 1 + 5 * i;
        Line1[i] = new QFrame(Panneau_T2);
        Line1[i]->setFrameShape(QFrame::HLine);
        Line1[i]->setFrameShadow(QFrame::Sunken);
        t2->addWidget(Line1[i], ligne, 0, 1, 4);
        Label5[i] = new QLabel(QString::number(i + 1), Panneau_T2);
        t2->addWidget(Label5[i], ligne + 1, 0);
        for (int c = 0; c < 3; ++c) {
            // Label2 is one flat array with three labels a board, so board index 1 owns 3 to 5.
            // Form_Load uses the same arithmetic and must change with it.
            Label2[3 * i + c] = new QLabel(Panneau_T2);
            t2->addWidget(Label2[3 * i + c], ligne + 1, 1 + c);
        }
        for (int r = 0; r < 3; ++r) {
            // Lcvn holds six labels a board, in left and right pairs: board index 1, resource row
            // 2 uses 10 and 11.
            Lcvn[6 * i + 2 * r] = new QLabel(Panneau_T2);
            Lcvn[6 * i + 2 * r + 1] = new QLabel(Panneau_T2);
            t2->addWidget(Lcvn[6 * i + 2 * r], ligne + 2 + r, 1);
            t2->addWidget(Lcvn[6 * i + 2 * r + 1], ligne + 2 + r, 2, 1, 2);
        }
        // A board's widgets stay hidden until Form_Load finds data for it, so that unused bands
        // take no room in the window.
        for (QWidget* w :
             {static_cast<QWidget*>(Label5[i]), static_cast<QWidget*>(Line1[i]),
              static_cast<QWidget*>(Label2[3 * i]), static_cast<QWidget*>(Label2[3 * i + 1]),
              static_cast<QWidget*>(Label2[3 * i + 2])})
            w->hide();
        for (int k = 0; k < 6; ++k)
            Lcvn[6 * i + k]->hide();
    }
    t2->setColumnMinimumWidth(1, 90);
    t2->setColumnMinimumWidth(2, 60);
    t2->setColumnMinimumWidth(3, 110);

    SSCommand1 = new QPushButton(QStringLiteral("&Ok"), this);
    SSCommand1->setDefault(true);
    SSCommand2 = new QToolButton(this);
    SSCommand2->setIcon(Icone_Ressource(QStringLiteral("imprimer")));
    SSCommand2->setText(QStringLiteral("Imprimer"));
    SSCommand2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(SSCommand1, &QPushButton::clicked, this, &FAbout::SSCommand1_Click);
    connect(SSCommand2, &QToolButton::clicked, this, &FAbout::SSCommand2_Click);

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(SSCommand2);
    boutons->addStretch(1);
    boutons->addWidget(SSCommand1);
    auto* panneaux = new QHBoxLayout;
    panneaux->addWidget(Panneau_Systeme, 1);
    panneaux->addWidget(Panneau_T2);
    auto* page = new QVBoxLayout(this);
    page->addLayout(panneaux);
    page->addLayout(boutons);
    // The window keeps to its layout's size hint: it grows when boards are shown, and the operator
    // cannot resize it.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void FAbout::Form_Load()
{
    const Etat_Session& s = Session();
    // Centred at the end, once the boards it shows have sized it.
    loadPrelude(Chore::Icon);

    QString lignes;
    for (const QString& info : s.Info_Serveur) {
        // Trailing blanks are cut before the test, so a line made of blanks alone is dropped
        // instead of leaving a gap in the text.
        const QString ligne = Sans_Blancs_Finaux(info);
        if (!ligne.isEmpty())
            lignes += ligne + QStringLiteral("\r\n");
    }
    Text1->setPlainText(lignes);
    Label0[0]->setText(Lit_Texte("Version", "L5", "executable"));
    Label0[1]->setText(Lit_Texte("Version", "L6", "traitements"));
    Version0[0]->setText(Sans_Blancs_Finaux(s.Version_Serveur));
    Version0[1]->setText(Sans_Blancs_Finaux(s.Version_Traitements));

    // Only a T2 server has boards; no more than four are ever described.
    Panneau_T2->setVisible(s.Type_Ligne == 1);
    // The clamp keeps the index inside the four bands built by the constructor: a count of 6 gives
    // 4, a negative one gives 0. Any other line type gives 0 whatever the count.
    const int cartes = s.Type_Ligne == 1 ? std::clamp<int>(s.Nb_Cartes, 0, 4) : 0;
    for (int i = 0; i < cartes; ++i) {
        const Carte_Serveur& c = s.Cartes_Serveur[i];
        const QString logiciel = Sans_Blancs_Finaux(c.Colonnes[0]);
        Label2[3 * i]->setText(logiciel);
        // Without a software version the access type is left unset, since Type_Acces 0 would
        // otherwise show "TE" for a board that reports nothing.
        if (!logiciel.isEmpty())
            Label2[3 * i + 1]->setText(c.Type_Acces == 0   ? QStringLiteral("TE")
                                       : c.Type_Acces == 1 ? QStringLiteral("NT")
                                                           : QStringLiteral("?"));
        Label2[3 * i + 2]->setText(Nom_Protocole(c.Protocoles));
        for (int r = 0; r < 3; ++r) {
            // After column 0 the columns go in pairs, resource code first, but the code is shown
            // on the right: row 1 puts column 4 on the left and the name for column 3 on the
            // right.
            Lcvn[6 * i + 2 * r]->setText(Sans_Blancs_Finaux(c.Colonnes[2 + 2 * r]));
            Lcvn[6 * i + 2 * r + 1]->setText(
                Nom_Ressource(Sans_Blancs_Finaux(c.Colonnes[1 + 2 * r])));
        }
        Label5[i]->show();
        Line1[i]->show();
        for (int k = 0; k < 3; ++k)
            Label2[3 * i + k]->show();
        for (int k = 0; k < 6; ++k)
            Lcvn[6 * i + k]->show();
    }
    // This has to follow the show() calls above, because they change the window's size and a
    // position worked out earlier would be off centre.
    Centre_Form(this);
    plat::setHourglass(false);
}

void FAbout::SSCommand1_Click()
{
    Hide();
}

// Prints the window itself, with the boards it currently shows. Cancelling the printer dialog ends
// quietly; only a print that fails brings up a message, under this window's own title.
void FAbout::SSCommand2_Click()
{
    QPrinter imprimante(QPrinter::HighResolution);
    // Printed only when the operator confirms the printer dialog.
    if (!plat::printerDialog(imprimante, this))
        return;
    if (!plat::printWidget(imprimante, this))
        plat::messageBox(Texte_Impression_Impossible(), plat::Icon::Exclamation, plat::Buttons::Ok,
                         windowTitle());
}
