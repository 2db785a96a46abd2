// The three frames of the groups page: opening hours and closing days,
// waiting options, call handling. Each fills itself from the record when
// it opens and stores into it only by its own Ok or Apply.

#include <algorithm>
#include <optional>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "acd/FParGrDAA.h"
#include "platform/ChampNombre.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Texte.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

constexpr int16_t Heure_Vide = 255;
constexpr int16_t Jour_Vide = 255;
constexpr uint16_t Toutes_Annees = 65535;
// The years a closing day may name; any other is every year.
constexpr int Premiere_Annee = 2000;
constexpr int Derniere_Annee = 2999;
// From this major version on, the escape has the three options.
constexpr int Version_Echappement = 200;

template <class T, size_t N>
bool Position_Dans(const std::array<T*, N>& controles, const QObject* o)
{
    return std::find(controles.begin(), controles.end(), o) != controles.end();
}

QString Deux_Chiffres(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
}

QLineEdit* Champ_Nombre(QWidget* parent, int chiffres)
{
    auto* champ = new QLineEdit(parent);
    Champ_Chiffres(champ, chiffres);
    champ->setAlignment(Qt::AlignCenter);
    return champ;
}

QLabel* Titre_Cadre(QWidget* parent)
{
    auto* titre = new QLabel(parent);
    QFont gras = titre->font();
    gras.setBold(true);
    titre->setFont(gras);
    return titre;
}

QHBoxLayout* Rangee_Boutons(const std::array<QPushButton*, 3>& boutons)
{
    auto* rangee = new QHBoxLayout;
    rangee->addStretch(1);
    for (QPushButton* b : boutons) {
        b->setAutoDefault(false);
        rangee->addWidget(b);
    }
    return rangee;
}

QString Sans_Blancs_Debut(const QString& texte)
{
    qsizetype debut = 0;
    while (debut < texte.size() && texte.at(debut) == u' ')
        ++debut;
    return texte.mid(debut);
}

// Writes `texte` into a fixed text field, cut or padded with blanks to its
// width, unless the field already shows that text: a field the operator did
// not change keeps its bytes.
void Ecrit_Texte(const QString& texte, int largeur, char* champ)
{
    const QString nouveau = texte.left(largeur).leftJustified(largeur);
    if (Texte_Affiche(champ, largeur) != nouveau)
        conv_string_t7300(nouveau, largeur, champ);
}

// The value of a box, or nothing when it is empty: the value as read while
// the box shows it, whole.
std::optional<int64_t> Valeur(const QLineEdit* champ)
{
    return plat::numberIn(champ);
}

int Option_Choisie(const std::array<QRadioButton*, 3>& options)
{
    if (options[2]->isChecked())
        return 2;
    return options[1]->isChecked() ? 1 : 0;
}

// A mode with no option of its own is corrected to 0 in the record.
void Corrige_Mode(int16_t& mode, int16_t maximum)
{
    if (mode < 0 || mode > maximum)
        mode = 0;
}

// A tick stored as 1 or 0, unless the box shows the field as read (any
// value but 0 shows ticked): a box the operator did not change keeps it.
void Ecrit_Coche(const QCheckBox* coche, int16_t& champ)
{
    if (coche->isChecked() != (champ != 0))
        champ = coche->isChecked() ? 1 : 0;
}

// What a transfer-number box shows of its field: the first six characters.
QString Numero_Affiche(const char* numero, int largeur)
{
    return Sans_Blancs_Finaux(conv_t7300_string(numero, largeur).left(Chiffres_Transfert_DAA));
}

// Writes the number of a box as six characters and the zero byte that ends
// it, unless the box shows the field's number: a number the operator did
// not change keeps its bytes, those past the six shown included.
void Ecrit_Transfert(const QLineEdit* champ, char* numero, int largeur)
{
    if (champ->text() == Numero_Affiche(numero, largeur))
        return;
    const QString texte =
        champ->text().trimmed().left(Chiffres_Transfert_DAA).leftJustified(Chiffres_Transfert_DAA);
    conv_string_t7300(texte, Octets_Transfert_DAA, numero);
}

// What the boxes of a closing day show of its day or month, and of its
// year: none shows empty.
QString Texte_Jour(int16_t v)
{
    return v == Jour_Vide ? QString() : Deux_Chiffres(v);
}

QString Texte_Annee(int16_t v)
{
    const auto annee = static_cast<uint16_t>(v);
    return annee == Toutes_Annees ? QString() : QStringLiteral("%1").arg(annee, 4, 10, QChar(u'0'));
}

// Stores a closing day's box: its value when it lies in [minimum, maximum],
// else `aucun`. A box that shows the field as read keeps it, even out of
// range: only what the operator changed is put into range.
void Ecrit_Jour(const QLineEdit* champ, const QString& montre, int64_t minimum, int64_t maximum,
                int16_t aucun, int16_t& valeur)
{
    if (champ->text() == montre)
        return;
    const std::optional<int64_t> v = Valeur(champ);
    valeur = v && *v >= minimum && *v <= maximum ? static_cast<int16_t>(*v) : aucun;
}

} // namespace

// ---- Opening hours and closing days -------------------------------------

void FParGrDAA::Construit_Ouverture()
{
    SSPanel2 = new QFrame(this);
    Label5 = Titre_Cadre(SSPanel2);
    Label3 = new QLabel(SSPanel2);
    Label4 = new QLabel(SSPanel2);

    auto* heures = new QGridLayout;
    heures->setVerticalSpacing(2);
    heures->addWidget(Label3, 0, 0, 1, 7);
    for (int d = 0; d < Nb_Plages_DAA; ++d) {
        const auto ud = static_cast<size_t>(d);
        THjour[ud] = new QLabel(SSPanel2);
        heures->addWidget(THjour[ud], 1 + d, 0);
        for (int p = 0; p < 2; ++p) {
            // Monday's "1 :" and "2 :" are 0 and 1; the other days' are
            // 2 to 7 and 8 to 13.
            const size_t l = d == 0 ? static_cast<size_t>(p) : static_cast<size_t>(1 + d + 6 * p);
            Labelth[l] =
                new QLabel(p == 0 ? QStringLiteral("1 :") : QStringLiteral("2 :"), SSPanel2);
            heures->addWidget(Labelth[l], 1 + d, 1 + 3 * p);
            for (int s = 0; s < 2; ++s) {
                const int k = 4 * d + 2 * p + s;
                QLineEdit*& champ = THeure[static_cast<size_t>(k)];
                champ = Cree_Champ_Heure(SSPanel2);
                champ->installEventFilter(this);
                heures->addWidget(champ, 1 + d, 2 + 3 * p + s);
            }
        }
    }
    heures->setRowStretch(1 + Nb_Plages_DAA, 1);

    auto* jours = new QGridLayout;
    jours->setVerticalSpacing(2);
    jours->addWidget(Label4, 0, 0, 1, 5);
    Label6 = new QLabel(SSPanel2);
    Label7 = new QLabel(SSPanel2);
    Label8 = new QLabel(SSPanel2);
    jours->addWidget(Label6, 1, 1, Qt::AlignHCenter);
    jours->addWidget(Label7, 1, 2, Qt::AlignHCenter);
    jours->addWidget(Label8, 1, 3, Qt::AlignHCenter);
    for (int i = 0; i < Nb_Jours_Montres; ++i) {
        const auto ui = static_cast<size_t>(i);
        Labelth[14 + ui] = new QLabel(QStringLiteral("%1 :").arg(i + 1), SSPanel2);
        JFjj[ui] = Champ_Nombre(SSPanel2, 2);
        JFmm[ui] = Champ_Nombre(SSPanel2, 2);
        JFaa[ui] = Champ_Nombre(SSPanel2, 4);
        JFlib[ui] = new QLineEdit(SSPanel2);
        JFlib[ui]->setMaxLength(Largeur_Libelle_Jour_DAA);
        JFlib[ui]->setMinimumWidth(JFlib[ui]->fontMetrics().averageCharWidth() * 17);
        const int ligne = 2 + i;
        jours->addWidget(Labelth[14 + ui], ligne, 0, Qt::AlignRight);
        jours->addWidget(JFjj[ui], ligne, 1);
        jours->addWidget(JFmm[ui], ligne, 2);
        jours->addWidget(JFaa[ui], ligne, 3);
        jours->addWidget(JFlib[ui], ligne, 4);
        for (QLineEdit* champ : {JFjj[ui], JFmm[ui], JFaa[ui], JFlib[ui]})
            champ->installEventFilter(this);
    }

    plat::createButtons(BoutonCO, SSPanel2, this, &FParGrDAA::BoutonCO_Click);
    plat::markCancel(BoutonCO[1]);
    auto* cotes = new QHBoxLayout;
    cotes->addLayout(heures);
    cotes->addSpacing(16);
    cotes->addLayout(jours);
    auto* cadre = new QVBoxLayout(SSPanel2);
    cadre->setSpacing(4);
    cadre->addWidget(Label5);
    cadre->addLayout(cotes);
    cadre->addStretch(1);
    cadre->addLayout(Rangee_Boutons(BoutonCO));
}

void FParGrDAA::Textes_Ouverture()
{
    Label3->setText(Lit_Texte("FParGenDAA_2", "L25", "Tranches horaires d'ouverture"));
    Label4->setText(
        Lit_Texte("FParGenDAA_2", "L26", "Jours exceptionnels de fermeture (année facultative)"));
    // The day names are shared with the buttons of other screens, whose
    // mnemonics a label does not show.
    const std::array<QString, Nb_Plages_DAA> jours = {
        Lit_Texte("Commun", "Jour(0)", "Lundi"),    Lit_Texte("Commun", "Jour(1)", "Mardi"),
        Lit_Texte("Commun", "Jour(2)", "Mercredi"), Lit_Texte("Commun", "Jour(3)", "Jeudi"),
        Lit_Texte("Commun", "Jour(4)", "Vendredi"), Lit_Texte("Commun", "Jour(5)", "Samedi"),
        Lit_Texte("Commun", "Jour(6)", "Dimanche")};
    for (size_t d = 0; d < THjour.size(); ++d)
        THjour[d]->setText(QString(jours[d]).remove(u'&'));
    Label6->setText(Lit_Texte("FParGenDAA_2", "LJJ", "JJ"));
    Label7->setText(Lit_Texte("FParGenDAA_2", "LMM", "MM"));
    Label8->setText(Lit_Texte("FParGenDAA_2", "LAAAA", "AAAA"));
}

void FParGrDAA::Affiche_ouverture(int16_t groupe)
{
    Groupe_Courant = groupe;
    Montre_Cadre(SSPanel2);
    Label5->setText(Lit_Texte("FParGenDAA_2", "L23", "Critères d'ouverture du groupe n° ") +
                    QString::number(groupe + 1));
    const Groupe_DAA& g = Groupe(groupe);
    for (int k = 0; k < Nb_Heures; ++k) {
        const Plage_DAA& jour = g.Plage_Ouverture[k / Nb_Creneaux_DAA];
        const int s = k % Nb_Creneaux_DAA;
        QLineEdit* champ = THeure[static_cast<size_t>(k)];
        Montre_Heure_Lue(champ, jour.Heures[s], jour.Minutes[s]);
        // What the slot shows as read: a slot left so keeps the record's
        // hour and minute.
        Heure_Affichee[static_cast<size_t>(k)] = champ->text();
    }
    for (size_t i = 0; i < Nb_Jours_Montres; ++i) {
        const Jour_Ferme_DAA& j = g.Jour_Ferme[i];
        JFlib[i]->setText(
            Sans_Blancs_Finaux(Texte_Affiche(j.Libelle_Jour, Largeur_Libelle_Jour_DAA)));
        JFjj[i]->setText(Texte_Jour(j.Jour));
        JFmm[i]->setText(Texte_Jour(j.Mois));
        JFaa[i]->setText(Texte_Annee(j.Annee));
    }
    Rafraichit_Ancien_Texte();
    THeure[0]->setFocus(Qt::OtherFocusReason);
    Rafraichit_Ancien_Texte(THeure[0]);
}

void FParGrDAA::Quitte_Ouverture(QLineEdit* ligne)
{
    if (Position_Dans(THeure, ligne)) {
        const QString chiffres = Chiffres_De(ligne->text());
        // An emptied slot stays empty; a time typed in part is refused as
        // one out of range is.
        if (!chiffres.isEmpty() && Ctrl_Heure(chiffres, Chiffres_De(Ancien_Texte)) != chiffres)
            Refuse_Saisie(ligne, Ancien_Texte);
        return;
    }
    const std::optional<int64_t> v = Valeur(ligne);
    if (!v)
        return;
    // A day, month or year out of range gets its text back, without a word.
    if (Position_Dans(JFjj, ligne)) {
        if (*v == 0 || *v > 31)
            Refuse_Saisie(ligne, Ancien_Texte);
    } else if (Position_Dans(JFmm, ligne)) {
        if (*v == 0 || *v > 12)
            Refuse_Saisie(ligne, Ancien_Texte);
    } else if (Position_Dans(JFaa, ligne)) {
        // A year of two digits is one of this century.
        int64_t annee = *v;
        if (annee < 100) {
            annee += 2000;
            ligne->setText(QString::number(annee));
        }
        if (annee < Premiere_Annee || annee > Derniere_Annee)
            Refuse_Saisie(ligne, Ancien_Texte);
    }
}

void FParGrDAA::Ecriture_ouverture()
{
    Groupe_DAA& g = Groupe(Groupe_Courant);
    for (int k = 0; k < Nb_Heures; ++k) {
        Plage_DAA& jour = g.Plage_Ouverture[k / Nb_Creneaux_DAA];
        const int s = k % Nb_Creneaux_DAA;
        const QString texte = THeure[static_cast<size_t>(k)]->text();
        if (texte == Heure_Affichee[static_cast<size_t>(k)])
            continue;
        const QString chiffres = Chiffres_De(texte);
        const bool entiere = chiffres.size() == 4;
        jour.Heures[s] = entiere ? static_cast<int16_t>(chiffres.left(2).toInt()) : Heure_Vide;
        jour.Minutes[s] = entiere ? static_cast<int16_t>(chiffres.right(2).toInt()) : Heure_Vide;
    }
    for (size_t i = 0; i < Nb_Jours_Montres; ++i) {
        Jour_Ferme_DAA& j = g.Jour_Ferme[i];
        Ecrit_Texte(Sans_Blancs_Debut(JFlib[i]->text()), Largeur_Libelle_Jour_DAA, j.Libelle_Jour);
        Ecrit_Jour(JFjj[i], Texte_Jour(j.Jour), 1, 31, Jour_Vide, j.Jour);
        Ecrit_Jour(JFmm[i], Texte_Jour(j.Mois), 1, 12, Jour_Vide, j.Mois);
        // A year out of those a closing day names is every year.
        Ecrit_Jour(JFaa[i], Texte_Annee(j.Annee), Premiere_Annee, Derniere_Annee,
                   static_cast<int16_t>(Toutes_Annees), j.Annee);
    }
}

void FParGrDAA::BoutonCO_Click(int index)
{
    if (index != 1)
        Ecriture_ouverture();
    if (index != 2)
        Montre_Cadre(nullptr);
}

// ---- Waiting options ---------------------------------------------------------

void FParGrDAA::Construit_Attente()
{
    QFrame*& cadre = SSPanel3[0];
    cadre = new QFrame(this);
    Label12 = Titre_Cadre(cadre);
    Label2[21] = new QLabel(cadre);
    diran = new QCheckBox(cadre);
    Ditpa = new QCheckBox(cadre);
    Chran = new QCheckBox(cadre);
    Label2[20] = new QLabel(cadre);
    dumoy = Champ_Nombre(cadre, 4);
    dumoy->installEventFilter(this);
    Label2[18] = new QLabel(cadre);
    connect(diran, &QCheckBox::clicked, this, &FParGrDAA::diran_Click);
    connect(Ditpa, &QCheckBox::clicked, this, &FParGrDAA::Ditpa_Click);
    plat::createButtons(BoutonOA, cadre, this, &FParGrDAA::BoutonOA_Click);
    plat::markCancel(BoutonOA[1]);

    auto* duree = new QHBoxLayout;
    duree->addWidget(Label2[20]);
    duree->addWidget(dumoy);
    duree->addWidget(Label2[18]);
    duree->addStretch(1);
    auto* v = new QVBoxLayout(cadre);
    v->addWidget(Label12);
    v->addSpacing(8);
    v->addWidget(Label2[21]);
    for (QCheckBox* c : {diran, Ditpa, Chran}) {
        auto* retrait = new QHBoxLayout;
        retrait->addSpacing(20);
        retrait->addWidget(c);
        v->addLayout(retrait);
    }
    v->addSpacing(8);
    v->addLayout(duree);
    v->addStretch(1);
    v->addLayout(Rangee_Boutons(BoutonOA));
}

void FParGrDAA::Affiche_attente(int16_t groupe)
{
    Groupe_Courant = groupe;
    Montre_Cadre(SSPanel3[0]);
    Label12->setText(Lit_Texte("FParGenDAA_2", "L24", "Options d'attente du groupe n° ") +
                     QString::number(groupe + 1));
    const Groupe_DAA& g = Groupe(groupe);
    diran->setChecked(g.Rang_File != 0);
    Ditpa->setChecked(g.Temps_Attente_Probable != 0);
    Chran->setChecked(g.Info_Avancement != 0);
    diran_Click();
    Ditpa_Click();
    dumoy->setText(QString::number(g.Duree_Moyenne));
    Rafraichit_Ancien_Texte();
    diran->setFocus(Qt::OtherFocusReason);
    Rafraichit_Ancien_Texte();
}

void FParGrDAA::diran_Click()
{
    Chran->setEnabled(diran->isChecked());
}

void FParGrDAA::Ditpa_Click()
{
    dumoy->setEnabled(Ditpa->isChecked());
}

void FParGrDAA::Ecriture_attente()
{
    Groupe_DAA& g = Groupe(Groupe_Courant);
    // A disabled box is stored with the tick it shows.
    Ecrit_Coche(diran, g.Rang_File);
    Ecrit_Coche(Ditpa, g.Temps_Attente_Probable);
    Ecrit_Coche(Chran, g.Info_Avancement);
    g.Duree_Moyenne = static_cast<int16_t>(Valeur(dumoy).value_or(0));
}

void FParGrDAA::BoutonOA_Click(int index)
{
    if (index != 1)
        Ecriture_attente();
    if (index != 2)
        Montre_Cadre(nullptr);
}

// ---- Call handling ---------------------------------------------------------

namespace {

// One way of handling calls: its three options in their own box, the
// transfer number beside option 2 and the group's mailbox beside option 1.
QFrame* Cadre_Options(QWidget* parent, std::array<QRadioButton*, 3>& options, QLineEdit*& numero,
                      QLineEdit*& boite)
{
    auto* cadre = new QFrame(parent);
    cadre->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    for (QRadioButton*& o : options)
        o = new QRadioButton(cadre);
    numero = Champ_Nombre(cadre, Chiffres_Transfert_DAA);
    boite = new QLineEdit(cadre);
    auto* g = new QGridLayout(cadre);
    g->setVerticalSpacing(2);
    g->addWidget(options[0], 0, 0);
    g->addWidget(options[1], 1, 0);
    g->addWidget(boite, 1, 1);
    g->addWidget(options[2], 2, 0);
    g->addWidget(numero, 2, 1);
    g->setColumnStretch(0, 1);
    return cadre;
}

} // namespace

void FParGrDAA::Construit_Gestion()
{
    QFrame*& cadre = SSPanel3[1];
    cadre = new QFrame(this);
    Label9 = Titre_Cadre(cadre);
    for (QLabel*& l : LabelGA)
        l = new QLabel(cadre);
    Frame1 = Cadre_Options(cadre, OptDissuasion, MBDissuasion[0], MBDissuasion[1]);
    Frame2 = Cadre_Options(cadre, OptFermeture, MBfermeture[0], MBfermeture[1]);
    Frame3 = Cadre_Options(cadre, OptEchap, MBEchap[0], MBEchap[1]);
    CkEchapement = new QCheckBox(cadre);
    MBEchap[2] = new QLineEdit(cadre);
    plat::createButtons(BoutonGA, cadre, this, &FParGrDAA::BoutonGA_Click);
    plat::markCancel(BoutonGA[1]);

    // The group's mailbox comes from the server: it is shown, never written.
    for (QLineEdit* boite : {MBDissuasion[1], MBfermeture[1], MBEchap[1], MBEchap[2]}) {
        boite->setReadOnly(true);
        boite->setMinimumWidth(boite->fontMetrics().averageCharWidth() *
                               (Largeur_Num_BV_Groupe + 2));
    }
    for (QLineEdit* champ : {MBDissuasion[0], MBDissuasion[1], MBfermeture[0], MBfermeture[1],
                             MBEchap[0], MBEchap[1], MBEchap[2]})
        champ->installEventFilter(this);
    const std::array<std::pair<QLineEdit*, QRadioButton*>, 3> numeros = {
        {{MBDissuasion[0], OptDissuasion[2]},
         {MBfermeture[0], OptFermeture[2]},
         {MBEchap[0], OptEchap[2]}}};
    for (const auto& paire : numeros) {
        QRadioButton* option = paire.second;
        connect(paire.first, &QLineEdit::textChanged, option,
                [option](const QString& texte) { option->setEnabled(!texte.isEmpty()); });
    }

    auto* echappement = new QHBoxLayout;
    echappement->addWidget(CkEchapement, 1);
    echappement->addWidget(MBEchap[2]);
    auto* v = new QVBoxLayout(cadre);
    v->setSpacing(3);
    v->addWidget(Label9);
    v->addWidget(LabelGA[1]);
    v->addWidget(LabelGA[0]);
    v->addWidget(Frame1);
    v->addWidget(LabelGA[2]);
    v->addWidget(Frame2);
    v->addWidget(LabelGA[3]);
    v->addWidget(Frame3);
    v->addLayout(echappement);
    v->addStretch(1);
    v->addLayout(Rangee_Boutons(BoutonGA));
    Frame3->hide();
    CkEchapement->hide();
    MBEchap[2]->hide();
}

void FParGrDAA::Textes_Gestion()
{
    LabelGA[0]->setText(Lit_Texte("FParGenDAA_7", "L02", "Dissuasion"));
    LabelGA[1]->setText(Lit_Texte("FParGenDAA_7", "L03", "Appel ACD"));
    LabelGA[2]->setText(Lit_Texte("FParGenDAA_7", "L04", "Fermeture"));
    LabelGA[3]->setText(
        Lit_Texte("FParGenDAA_7", "L05", "Sortie de la file d'attente par la touche étoile"));
    OptDissuasion[0]->setText(
        Lit_Texte("FParGenDAA_7", "L06", "Diffusion de l'annonce de dissuasion"));
    OptDissuasion[1]->setText(
        Lit_Texte("FParGenDAA_7", "L07", "Dépôt dans la boîte vocale du groupe"));
    OptDissuasion[2]->setText(Lit_Texte("FParGenDAA_7", "L08", "Transfert vers un numéro"));
    OptFermeture[0]->setText(
        Lit_Texte("FParGenDAA_7", "L09", "Diffusion de l'annonce de fermeture"));
    OptEchap[0]->setText(Lit_Texte("FParGenDAA_7", "L10", "Ne pas interpréter"));
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{CkEchapement, OptEchap[1], OptFermeture[1]})
        b->setText(OptDissuasion[1]->text());
    for (QRadioButton* o : {OptEchap[2], OptFermeture[2]})
        o->setText(OptDissuasion[2]->text());
}

void FParGrDAA::Affiche_gestion_appel(int16_t groupe)
{
    Groupe_Courant = groupe;
    Montre_Cadre(SSPanel3[1]);
    Label9->setText(Lit_Texte("FParGenDAA_7", "L01", "Gestion des appels ACD du groupe n°") + u' ' +
                    QString::number(groupe + 1));
    Groupe_DAA& g = Groupe(groupe);
    // The modes that have no option are corrected in the record itself.
    const auto montre = [](int16_t mode, const std::array<QRadioButton*, 3>& options,
                           QLineEdit* numero, const char* champ, int largeur) {
        options[static_cast<size_t>(mode)]->setChecked(true);
        numero->setText(Numero_Affiche(champ, largeur));
        options[2]->setEnabled(!numero->text().trimmed().isEmpty());
    };
    Corrige_Mode(g.Mode_Dissuasion, 2);
    montre(g.Mode_Dissuasion, OptDissuasion, MBDissuasion[0], g.Num_Dissuasion,
           sizeof g.Num_Dissuasion);

    const bool options_echappement = Version_Majeure() >= Version_Echappement;
    Corrige_Mode(g.Mode_Echappement, options_echappement ? 2 : 1);
    Frame3->setVisible(options_echappement);
    CkEchapement->setVisible(!options_echappement);
    MBEchap[2]->setVisible(!options_echappement);
    CkEchapement->setChecked(g.Mode_Echappement == 1);
    montre(g.Mode_Echappement, OptEchap, MBEchap[0], g.Num_Echappement, sizeof g.Num_Echappement);

    Corrige_Mode(g.Mode_Fermeture, 2);
    montre(g.Mode_Fermeture, OptFermeture, MBfermeture[0], g.Num_Fermeture, sizeof g.Num_Fermeture);

    const QString boite =
        Sans_Blancs_Finaux(conv_t7300_string(g.Num_BV_Groupe, Largeur_Num_BV_Groupe));
    for (QLineEdit* b : {MBDissuasion[1], MBfermeture[1], MBEchap[1], MBEchap[2]})
        b->setText(boite);
    const bool a_boite = !boite.trimmed().isEmpty();
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             OptDissuasion[1], OptFermeture[1], OptEchap[1], CkEchapement})
        b->setEnabled(a_boite);
    Rafraichit_Ancien_Texte();
}

void FParGrDAA::Quitte_Numero(QLineEdit* numero, const std::array<QRadioButton*, 3>& options)
{
    // Whatever is not a digit ends the number, with a beep for each
    // character dropped: the digits typed are kept.
    const QString texte = numero->text();
    qsizetype fin = 0;
    while (fin < texte.size() && texte.at(fin) >= u'0' && texte.at(fin) <= u'9')
        ++fin;
    bool corrige = fin < texte.size();
    if (corrige) {
        for (qsizetype k = fin; k < texte.size(); ++k)
            plat::beep();
        numero->setText(texte.left(fin));
    }
    if (!numero->text().trimmed().isEmpty()) {
        options[2]->setEnabled(true);
    } else {
        // No number, no transfer: the call falls back to option 0.
        numero->clear();
        if (options[2]->isChecked()) {
            options[0]->setChecked(true);
            corrige = true;
        }
        options[2]->setEnabled(false);
    }
    // A number or a handling put right is not what was left: the press that
    // left the box waits for the operator to see it.
    if (corrige)
        plat::refuseEntry();
}

void FParGrDAA::Ecriture_gestion_appel()
{
    Groupe_DAA& g = Groupe(Groupe_Courant);
    g.Mode_Dissuasion = static_cast<int16_t>(Option_Choisie(OptDissuasion));
    Ecrit_Transfert(MBDissuasion[0], g.Num_Dissuasion, sizeof g.Num_Dissuasion);
    if (Version_Majeure() >= Version_Echappement)
        g.Mode_Echappement = static_cast<int16_t>(Option_Choisie(OptEchap));
    else
        g.Mode_Echappement = CkEchapement->isChecked() ? 1 : 0;
    Ecrit_Transfert(MBEchap[0], g.Num_Echappement, sizeof g.Num_Echappement);
    g.Mode_Fermeture = static_cast<int16_t>(Option_Choisie(OptFermeture));
    Ecrit_Transfert(MBfermeture[0], g.Num_Fermeture, sizeof g.Num_Fermeture);
}

void FParGrDAA::BoutonGA_Click(int index)
{
    if (index != 1)
        Ecriture_gestion_appel();
    if (index != 2)
        Montre_Cadre(nullptr);
}
