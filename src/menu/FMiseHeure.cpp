/*
 * Shows the server's clock and lets the user set it. Form_Load reads the time and date from a
 * reply header into the widgets, the arrows, month list and day grid edit them, and
 * Ecrit_Horloge_Serveur sends them back. The widgets' texts are themselves the state: Heur and
 * MinSec hold the time being edited, while Update holds a running copy advanced by Timer1. The
 * flag heure_modifiee_ decides which of the two is sent. A date change ends in Ecrit_Cal, which
 * rewrites the date in words.
 */
#include "menu/FMiseHeure.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QTime>
#include <QVBoxLayout>

#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// Pads to two digits: 7 gives "07". Timer1_Timer and A_Envoyer cut the running clock at fixed
// positions and depend on this width.
QString Deux(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// Reads a field back as a number, since the labels are the only place where the edited time and
// the year are kept.
int Valeur(const QLabel* l)
{
    return static_cast<int>(plat::val(l->text()));
}

// An up and a down arrow on top of each other.
QWidget* Fleches(QWidget* parent, const std::function<void(bool)>& action)
{
    // The box is also the context object of the connections, so they end with it. The action is
    // copied into each lambda and outlives the caller's temporary.
    auto* boite = new QWidget(parent);
    auto* l = new QVBoxLayout(boite);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (const bool haut : {true, false}) {
        auto* b = new QToolButton(boite);
        b->setArrowType(haut ? Qt::UpArrow : Qt::DownArrow);
        b->setFixedSize(18, 12);
        // Holding an arrow down repeats the click, so the action runs once for each step.
        b->setAutoRepeat(true);
        QObject::connect(b, &QToolButton::clicked, boite, [action, haut] { action(haut); });
        l->addWidget(b);
    }
    return boite;
}

QLabel* Champ(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("00000")));
    return l;
}

} // namespace

FMiseHeure::FMiseHeure()
{
    setWindowTitle(QStringLiteral("Mise à l'heure du système"));
    Heur = Champ(this);
    MinSec[0] = Champ(this);
    MinSec[1] = Champ(this);
    Anne = Champ(this);
    Label2 = new QLabel(QStringLiteral("Heures"), this);
    Label3 = new QLabel(QStringLiteral("Minutes"), this);
    Label1 = new QLabel(QStringLiteral("Secondes"), this);
    for (int i = 0; i < 2; ++i)
        Picture1[i] = new QLabel(this);
    Update = new QLabel(this);
    QFont grand = Update->font();
    grand.setPointSizeF(grand.pointSizeF() * 2);
    grand.setBold(true);
    Update->setFont(grand);
    Update->setAlignment(Qt::AlignCenter);
    List_Mois = new QComboBox(this);
    // The signal also fires when code changes the index, not just the user. Form_Load blocks it
    // while it fills the list.
    connect(List_Mois, &QComboBox::currentIndexChanged, this, [this] { List_Mois_Click(); });

    jour = new QTableWidget(4, 8, this);
    jour->horizontalHeader()->hide();
    jour->verticalHeader()->hide();
    jour->setEditTriggers(QAbstractItemView::NoEditTriggers);
    jour->setSelectionMode(QAbstractItemView::NoSelection);
    jour->setFocusPolicy(Qt::NoFocus);
    connect(jour, &QTableWidget::cellClicked, this, &FMiseHeure::jour_Click);
    cal = new QLabel(this);
    cal->setAlignment(Qt::AlignCenter);

    plat::createButtons(Bouton, this, this, &FMiseHeure::Bouton_Click);
    plat::markCancel(Bouton[1]);
    // Index 0 applies, 1 cancels and 2 is OK, the order Bouton_Click maps. The layout below shows
    // them as OK, Apply, Cancel.
    const char* textes[3] = {"A&ppliquer", "&Annuler", "&Ok"};
    for (int i = 0; i < 3; ++i)
        Bouton[i]->setText(QString::fromLatin1(textes[i]));
    Timer1.setInterval(1000);
    // The tick passes the second of the local clock, so a late tick can be made up for in
    // Timer1_Timer.
    connect(&Timer1, &QTimer::timeout, this,
            [this] { Timer1_Timer(QTime::currentTime().second()); });

    auto* heure = new QGridLayout;
    heure->addWidget(Picture1[0], 0, 0, 2, 1);
    heure->addWidget(Heur, 0, 1);
    heure->addWidget(Fleches(this, [this](bool h) { Spin1(h); }), 0, 2);
    heure->addWidget(Label2, 1, 1);
    heure->addWidget(MinSec[0], 0, 3);
    heure->addWidget(Fleches(this, [this](bool h) { Spin2(0, h); }), 0, 4);
    heure->addWidget(Label3, 1, 3);
    heure->addWidget(MinSec[1], 0, 5);
    heure->addWidget(Fleches(this, [this](bool h) { Spin2(1, h); }), 0, 6);
    heure->addWidget(Label1, 1, 5);
    heure->setColumnStretch(7, 1);
    heure->addWidget(Update, 0, 7, 2, 1);

    auto* date = new QHBoxLayout;
    date->addWidget(Picture1[1]);
    date->addWidget(List_Mois, 1);
    date->addWidget(Anne);
    date->addWidget(Fleches(this, [this](bool h) { Spin3(h); }));

    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    for (int i : {2, 0, 1})
        boutons->addWidget(Bouton[i]);

    auto* page = new QVBoxLayout(this);
    page->addLayout(heure);
    page->addLayout(date);
    page->addWidget(jour);
    page->addWidget(cal);
    page->addLayout(boutons);
}

void FMiseHeure::Form_Load()
{
    // No tick may run while the fields are being refilled; the timer starts again only at the end
    // of a successful load.
    Timer1.stop();
    loadPrelude();
    Picture1[0]->setPixmap(Image_Ressource(QStringLiteral("clock")));
    Picture1[1]->setPixmap(Image_Ressource(QStringLiteral("calendar")));
    setWindowTitle(Lit_Texte("FMiseHeure", "Form", "Mise à l'heure du système"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Bouton[0]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    Label2->setText(Lit_Texte("Commun", "Heures", "Heures"));
    Label3->setText(Lit_Texte("Commun", "Minutes", "Minutes"));
    Label1->setText(Lit_Texte("Commun", "Secondes", "Secondes"));

    // Day grid: 1 to 31 on four rows of eight.
    for (int c = 0; c < 8; ++c)
        jour->setColumnWidth(c, jour->fontMetrics().horizontalAdvance(QStringLiteral("0000")));
    // Day d goes to row (d - 1) / 8 and column (d - 1) % 8: day 31 lands in row 3, column 6. The
    // 32nd cell gets an empty item. All items must exist before List_Mois_Click, which writes to
    // them without a null check.
    for (int d = 1; d <= 32; ++d) {
        auto* item = new QTableWidgetItem(d <= 31 ? QString::number(d) : QString());
        item->setTextAlignment(Qt::AlignCenter);
        jour->setItem((d - 1) / 8, (d - 1) % 8, item);
    }
    jour->setFixedSize(jour->columnWidth(0) * 8 + 4, jour->rowHeight(0) * 4 + 4);
    {
        // Without the blocker, filling the list would run List_Mois_Click before the year and day
        // have been read.
        const QSignalBlocker bloque(List_Mois);
        Remplit_Mois(List_Mois);
    }

    // The clock travels in the header: Val_Retour 0 reads it.
    Horloge_Serveur h;
    const auto lit = [](const Bloc_Echange& bloc, Horloge_Serveur& horloge) {
        horloge = Lit_Horloge(bloc.Entete);
    };
    // When the clock cannot be read, the form is marked with tagNo and left at once, with the
    // fields unset and the timer stopped.
    if (Lit_Entete(Req_Heure, h, lit) != Issue::Acceptee) {
        Tag = plat::tagNo;
        return;
    }
    // The starting point for the tick differences: the local second at the moment the server's
    // time is shown.
    derniere_seconde_ = static_cast<int16_t>(QTime::currentTime().second());
    // Values out of their range are brought into it: the screen shows a time.
    Heur->setText(Deux(std::clamp(h.heure, 0, 23)));
    MinSec[0]->setText(Deux(std::clamp(h.minute, 0, 59)));
    MinSec[1]->setText(Deux(std::clamp(h.seconde, 0, 59)));
    Update->setText(Heur->text() + u':' + MinSec[0]->text() + u':' + MinSec[1]->text());
    Anne->setText(QString::number(h.annee));
    // The year and the day are set before the month, because List_Mois_Click uses both to limit
    // the day and write the date.
    Jour_Choisi = QString::number(std::clamp(h.jour, 1, 31));
    // A month the list does not have selects none.
    List_Mois->setCurrentIndex(h.mois >= 1 && h.mois <= 12 ? h.mois - 1 : -1);
    // Without a month, the default case applies: the day is limited to 30, and Ecrit_Cal builds
    // month 0, an invalid date, so the date line is empty.
    if (List_Mois->currentIndex() < 0)
        List_Mois_Click();
    heure_modifiee_ = false;
    Tag = plat::tagYes;
    plat::setHourglass(false);
    Timer1.start();
}

void FMiseHeure::List_Mois_Click()
{
    // Only the last row changes with the month: its columns 4, 5 and 6 hold days 29, 30 and 31.
    const auto met = [this](int col, const QString& t) { jour->item(3, col)->setText(t); };
    const int mois = List_Mois->currentIndex();
    // The index counts from 0, so 0, 2, 4, 6, 7, 9 and 11 are the months of 31 days, and 1 is
    // February.
    switch (mois) {
    case 0:
    case 2:
    case 4:
    case 6:
    case 7:
    case 9:
    case 11:
        met(4, QStringLiteral("29"));
        met(5, QStringLiteral("30"));
        met(6, QStringLiteral("31"));
        break;
    case 1:
        met(4, QString());
        met(5, QString());
        met(6, QString());
        Fevrier();
        break;
    default:
        // The chosen day must exist in the new month: 31 becomes 30 on a change from March to
        // April, and stays 30 on the way back.
        if (plat::val(Jour_Choisi) > 30)
            Jour_Choisi = QStringLiteral("30");
        met(4, QStringLiteral("29"));
        met(5, QStringLiteral("30"));
        met(6, QString());
        break;
    }
    Ecrit_Cal();
}

// Settles day 29 and limits the chosen day; the callers write the date line afterwards. Day 31
// becomes 29 in 2024 and 28 in 2023.
void FMiseHeure::Fevrier()
{
    // Division by 4 is enough for the arrows' range of 2000 to 2040, as 2000 is itself a leap
    // year.
    const bool bissextile = Valeur(Anne) % 4 == 0;
    jour->item(3, 4)->setText(bissextile ? QStringLiteral("29") : QString());
    const int limite = bissextile ? 29 : 28;
    if (plat::val(Jour_Choisi) > limite)
        Jour_Choisi = QString::number(limite);
}

void FMiseHeure::Ecrit_Cal()
{
    const QDate date(Valeur(Anne), List_Mois->currentIndex() + 1,
                     static_cast<int>(plat::val(Jour_Choisi)));
    cal->setText(date.isValid() ? Locale_Textes().toString(date, QStringLiteral("dd MMMM yyyy"))
                                : QString());
}

void FMiseHeure::jour_Click(int row, int col)
{
    const QTableWidgetItem* item = jour->item(row, col);
    // A blank cell is a day the month does not have, so a click on it keeps the day already
    // chosen.
    if (!item || item->text().isEmpty())
        return;
    Jour_Choisi = Deux(item->text().toInt());
    Ecrit_Cal();
}

// The hour wraps round, 23 to 00 and 00 to 23, without touching the date.
void FMiseHeure::Spin1(bool haut)
{
    const int v = Valeur(Heur);
    if (haut)
        Heur->setText(v < 23 ? QString::number(v + 1) : QStringLiteral("00"));
    else
        Heur->setText(v != 0 ? QString::number(v - 1) : QStringLiteral("23"));
    // From here on the edited fields are sent instead of the running clock, until the next load
    // clears the flag.
    heure_modifiee_ = true;
}

// Index 0 is the minutes and 1 the seconds. Each wraps between 59 and 00 on its own, with no carry
// to the next field.
void FMiseHeure::Spin2(int index, bool haut)
{
    const int v = Valeur(MinSec[index]);
    if (haut)
        MinSec[index]->setText(v < 59 ? Deux(v + 1) : QStringLiteral("00"));
    else
        MinSec[index]->setText(v != 0 ? Deux(v - 1) : QStringLiteral("59"));
    heure_modifiee_ = true;
}

void FMiseHeure::Spin3(bool haut)
{
    const int v = Valeur(Anne);
    // The year stops at 2040 and 2000 instead of wrapping round.
    if (haut)
        Anne->setText(v < 2040 ? QString::number(v + 1) : QStringLiteral("2040"));
    else
        Anne->setText(v > 2000 ? QString::number(v - 1) : QStringLiteral("2000"));
    // Only February depends on the year: 29 February 2024 becomes 28 on a step to 2025. This must
    // come before Ecrit_Cal, which needs a valid day.
    if (List_Mois->currentIndex() == 1)
        Fevrier();
    Ecrit_Cal();
}

void FMiseHeure::Timer1_Timer(int secondes_poste)
{
    int d = secondes_poste - derniere_seconde_;
    // The local second has passed a minute: from 58 to 1 gives -57, then 3 seconds elapsed.
    if (d < 0)
        d += 60;
    derniere_seconde_ = static_cast<int16_t>(secondes_poste);
    if (d == 0)
        return;
    const QString t = Update->text();
    int heure = t.mid(0, 2).toInt();
    int minute = t.mid(3, 2).toInt();
    int seconde = t.right(2).toInt() + d;
    // One subtraction is enough, as 59 plus at most 59 is 118. With 3 seconds added, 23:59:58
    // carries through all three fields to 00:00:01.
    if (seconde > 59) {
        seconde -= 60;
        ++minute;
    }
    if (minute > 59) {
        minute -= 60;
        ++heure;
    }
    if (heure > 23)
        heure = 0;
    Update->setText(Deux(heure) + u':' + Deux(minute) + u':' + Deux(seconde));
}

// An untouched time is taken from the running clock, so changing only the date does not send back
// the time read at load. An edited time is sent as the fields show it.
Horloge_Serveur FMiseHeure::A_Envoyer() const
{
    Horloge_Serveur h;
    if (heure_modifiee_) {
        h.heure = Valeur(Heur);
        h.minute = Valeur(MinSec[0]);
        h.seconde = Valeur(MinSec[1]);
    } else {
        const QString t = Update->text();
        h.heure = t.mid(0, 2).toInt();
        h.minute = t.mid(3, 2).toInt();
        h.seconde = t.right(2).toInt();
    }
    h.annee = Valeur(Anne);
    h.jour = static_cast<int>(plat::val(Jour_Choisi));
    h.mois = List_Mois->currentIndex() + 1;
    return h;
}

bool FMiseHeure::Ecrit_Horloge_Serveur()
{
    // Val_Retour 1 sets the clock carried in the header.
    const Horloge_Serveur h = A_Envoyer();
    // The same request reads and sets the clock; the lambda fills the header for setting. Only an
    // accepted reply counts as success.
    return Requete_Code(Req_Heure, 0, Refus::Affiche, [&h](Bloc_Entete& e) {
               e.Val_Retour = 1;
               Ecrit_Horloge(h, e);
           }) == Issue::Acceptee;
}

void FMiseHeure::Bouton_Click(int index)
{
    static constexpr Bouton_Fiche boutons[3] = {Bouton_Fiche::Appliquer, Bouton_Fiche::Annuler,
                                                Bouton_Fiche::OK};
    // The role of the button and the write go together to Clic_Bouton_Fiche; the write is passed
    // as a callable and is not run here.
    if (index >= 0 && index < 3)
        Clic_Bouton_Fiche(*this, boutons[index], [this] { return Ecrit_Horloge_Serveur(); });
}

void FMiseHeure::Form_QueryUnload(bool& cancel)
{
    // The running clock stops with the screen, whichever way it closes.
    Timer1.stop();
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
}
