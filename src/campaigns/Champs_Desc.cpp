/*
 * Converts the fields of a campaign descriptor between the text of their boxes and the values of a
 * Descr, in both directions. Quitte_Champ_Desc takes the text on leaving a box and the text
 * remembered from before, picks the handler from the field number (1 to 14), and the handler
 * checks the text, writes the Descr and returns what the box must show, a label if there is one to
 * change, and where the focus goes. Texte_Champ_Desc is the way back, from Descr to text. The
 * field number is the common key: the rules, lengths, masks and handlers must agree on it.
 */
#include "campaigns/Champs_Desc.h"

#include <algorithm>

#include <QLineEdit>

#include "campaigns/Module1.h"
#include "platform/Interaction.h"
#include "protocol/Campagne.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

using Focus = Issue_Champ_Desc::Focus;

// These two must match the masks of Masque_Champ_Desc, separators and blank character included,
// because they are what an empty masked box shows.
const QString Heure_Vide = QStringLiteral("__:__");
const QString Date_Vide = QStringLiteral("__/__/__");

// The numeric fields MaskEdBox5 to MaskEdBox11: where the value goes, how
// many digits the box holds and the range it accepts.
struct Regle_Nombre
{
    int32_t Descr::*valeur;
    int chiffres;
    int32_t minimum;
    int32_t maximum;
};

// The row is found by position, so the table's order is the field order: field 8 is row 3, the
// ringing time, four digits, 10 to 9999. A row inserted in the middle would shift the fields after
// it. The table is static, so the returned pointer stays valid.
const Regle_Nombre* Regle_De(int numero)
{
    static const Regle_Nombre regles[] = {
        {&Descr::Nb_Max_Diffusions, 3, 1, 199},       {&Descr::Duree_Silence, 3, 0, 240},
        {&Descr::Nb_Max_Tentatives, 2, 1, 24},        {&Descr::Duree_Max_Sonnerie, 4, 10, 9999},
        {&Descr::Delai_Entre_Tentatives, 4, 0, 9999}, {&Descr::Faisceau, 1, 1, 4},
        {&Descr::Ident_Information, 5, 0, 99999},
    };
    return numero >= 5 && numero <= 11 ? &regles[numero - 5] : nullptr;
}

// The hour and minute parts of a time field.
struct Parties_Heure
{
    int32_t Descr::*heure;
    int32_t Descr::*minute;
};

std::optional<Parties_Heure> Heure_De(int numero)
{
    switch (numero) {
    case 1:
        return Parties_Heure{&Descr::Heure_Debut_Suspension, &Descr::Minute_Debut_Suspension};
    case 2:
        return Parties_Heure{&Descr::Heure_Fin_Suspension, &Descr::Minute_Fin_Suspension};
    case 4:
        return Parties_Heure{&Descr::Heure_Limite, &Descr::Minute_Limite};
    default:
        return std::nullopt;
    }
}

// A field that holds no digit (only its mask's separators and "_") is empty.
bool Vide(const QString& texte)
{
    // "__:__" is empty but "00:00" is not, which keeps midnight apart from a time not filled in.
    return Chiffres_De(texte).isEmpty();
}

// The value of the digits typed in a part of a field, wherever they stand
// in it ("_5" reads 5); no digit reads as 0.
int Valeur(const QString& partie)
{
    const QString chiffres = Chiffres_De(partie);
    return chiffres.isEmpty() ? 0 : chiffres.toInt();
}

// Two digits, or the placeholders of a part that two digits cannot show.
QString Deux_Chiffres(int32_t valeur)
{
    // 7 gives "07"; -1 or 100 gives "__", which keeps the part two characters wide.
    return valeur >= 0 && valeur <= 99 ? QStringLiteral("%1").arg(valeur, 2, 10, QLatin1Char('0'))
                                       : QStringLiteral("__");
}

QString Texte_Heure(int32_t heure, int32_t minute)
{
    // The hour alone decides; Quitte_Heure sets both parts to the unset value together.
    if (heure == Heure_Non_Renseignee)
        return Heure_Vide;
    return Deux_Chiffres(heure) + u':' + Deux_Chiffres(minute);
}

// Callers use this before they write anything, so the Descr still agrees with the text put back.
Issue_Champ_Desc Refuse(const QString& avant)
{
    plat::beep();
    return {false, avant, std::nullopt, Focus::Suivant};
}

Issue_Champ_Desc Quitte_Heure(const Parties_Heure& parties, const QString& texte,
                              const QString& avant, Descr& d)
{
    if (Vide(texte)) {
        d.*parties.heure = Heure_Non_Renseignee;
        d.*parties.minute = Heure_Non_Renseignee;
        return {true, Heure_Vide, std::nullopt, Focus::Suivant};
    }
    // The check has beeped when it gives back the remembered text.
    if (Ctrl_Heure_Masque(texte, avant) != texte)
        return {false, avant, std::nullopt, Focus::Suivant};
    // The parts are rewritten from their values, so a text accepted as "_8:30" is stored as 8 and
    // 30 and comes back as "08:30".
    d.*parties.heure = Valeur(texte.left(2));
    d.*parties.minute = Valeur(texte.right(2));
    return {true, Texte_Heure(d.*parties.heure, d.*parties.minute), std::nullopt, Focus::Suivant};
}

Issue_Champ_Desc Quitte_Date(const QString& texte, const QString& avant, Descr& d)
{
    if (Vide(texte)) {
        d.Jour_Limite = Heure_Non_Renseignee;
        d.Mois_Limite = Heure_Non_Renseignee;
        d.Annee_Limite = Annee_Non_Renseignee;
        return {true, Date_Vide, std::nullopt, Focus::Suivant};
    }
    if (Ctrl_Date_Masque(texte, avant) != texte)
        return {false, avant, std::nullopt, Focus::Suivant};
    // The parts are cut by position in "dd/mm/yy": "25/12/24" gives 25, 12 and 24.
    d.Jour_Limite = Valeur(texte.mid(0, 2));
    d.Mois_Limite = Valeur(texte.mid(3, 2));
    // The year as its two digits: the server reads a year below 100 as
    // 19xx from 80 on and 20xx below.
    d.Annee_Limite = Valeur(texte.mid(6, 2));
    return {true, Texte_Champ_Desc(3, d), std::nullopt, Focus::Suivant};
}

Issue_Champ_Desc Quitte_Nombre(int numero, const Regle_Nombre& regle, const QString& texte,
                               const QString& avant, Descr& d)
{
    // The digit count is checked before the conversion, which keeps toInt within five digits and
    // clear of overflow. An empty box counts as 0, so it is refused where the minimum is 1 or 10
    // and stored as 0 elsewhere. In field 5, "200" fits the three digits but is refused by the
    // maximum of 199.
    const QString chiffres = Chiffres_De(texte);
    if (chiffres.size() > regle.chiffres)
        return Refuse(avant);
    const int32_t valeur = chiffres.isEmpty() ? 0 : chiffres.toInt();
    if (valeur < regle.minimum || valeur > regle.maximum)
        return Refuse(avant);
    d.*regle.valeur = valeur;
    Issue_Champ_Desc issue{true, QString::number(valeur), std::nullopt, Focus::Suivant};
    if (numero == 11) {
        // The label of the information of the nature shown: 0 a prompt,
        // anything else a radio-paging sequence.
        int32_t nature = d.Nature == 0 ? 0 : 2;
        // The name found is read from the shared Nom_Objet, so it must be taken straight after the
        // call. The nature goes in as a local copy, which leaves d.Nature alone whatever the call
        // does with its argument.
        Lit_Libelle_Information(valeur, nature, Appli_Radio_Messagerie);
        issue.libelle = Module1().Nom_Objet.texte();
    }
    return issue;
}

// MaskEdBox12 and 13: the number is checked by the server (which may offer
// to create a missing application), then named.
Issue_Champ_Desc Quitte_Application(int numero, const QString& texte, const QString& avant,
                                    int32_t& application)
{
    const Focus focus = numero == 12 ? Focus::Vers_MaskEdBox13 : Focus::Reste_MaskEdBox13;
    if (Vide(texte)) {
        application = Appli_Non_Renseignee;
        // The label here is an empty string, not nullopt: the name shown beside the number has to
        // go, whereas nullopt stands for no label to change.
        return {true, QString(), QString(), Focus::Suivant};
    }
    const QString tape = Chiffres_De(texte);
    if (tape.size() > Longueur_Champ_Desc(numero))
        return Refuse(avant);
    const Application_Saisie trouvee = Verifie_Application_Saisie(tape, avant);
    if (trouvee.numero.isEmpty()) {
        // The number put back was empty: the field counts as emptied.
        application = Appli_Non_Renseignee;
        return {false, QString(), QString(), focus};
    }
    // Stored even when the entry was not accepted: the number returned is the one the box will
    // show, and the Descr must hold the same.
    application = trouvee.numero.toInt();
    return {trouvee.accepte, trouvee.numero, trouvee.nom, focus};
}

} // namespace

Issue_Champ_Desc Quitte_Champ_Desc(int numero, const QString& texte, const QString& avant, Descr& d)
{
    // Leaving the information empty always beeps: a descriptor broadcasts
    // something. Emptied, it gets its number back; passed through empty, it
    // keeps what it shows.
    if (numero == 11 && Vide(texte)) {
        if (texte != avant)
            return Refuse(avant);
        plat::beep();
        return {true, texte, std::nullopt, Focus::Suivant};
    }
    // An unchanged text is not checked again: no beep, no request to the server, and the Descr
    // stays as it is.
    if (texte == avant)
        return {true, texte, std::nullopt, Focus::Suivant};
    if (const auto parties = Heure_De(numero))
        return Quitte_Heure(*parties, texte, avant, d);
    if (numero == 3)
        return Quitte_Date(texte, avant, d);
    if (const Regle_Nombre* regle = Regle_De(numero))
        return Quitte_Nombre(numero, *regle, texte, avant, d);
    if (numero == 12)
        return Quitte_Application(numero, texte, avant, d.Appli_Appelee);
    if (numero == 13)
        return Quitte_Application(numero, texte, avant, d.Appli_Entrante);
    if (numero == 14) {
        qsizetype debut = 0;
        while (debut < texte.size() && texte[debut] == u' ')
            ++debut;
        // Only leading spaces are dropped, then the text is cut to the width of the record, so the
        // check below sees exactly what would be stored. "  Rappel" becomes "Rappel".
        const QString libelle = texte.mid(debut).left(Largeur_Libelle_Descr);
        if (!Texte_Enregistrable(
                libelle, Lit_Texte("VEREDesc", "titre", "Gestion des descripteurs de campagne")))
            return {false, avant, std::nullopt, Focus::Suivant};
        conv_string_byte(libelle, Largeur_Libelle_Descr, d.Libelle_Desc);
        return {true, libelle, std::nullopt, Focus::Suivant};
    }
    return {true, texte, std::nullopt, Focus::Suivant};
}

Issue_Nature Quitte_Nature(int index, const QString& texte, const QString& avant, Descr& d)
{
    // Reads d.Nature at the moment of the call, so a refusal reports the nature still in force,
    // with no label to change.
    const auto actuelle = [&d](bool accepte, const QString& montre) {
        return Issue_Nature{accepte, montre, d.Nature, d.Nature == 0, std::nullopt};
    };
    if (texte == avant)
        return actuelle(true, texte);
    if (index != 0 && index != 1) {
        plat::beep();
        return actuelle(false, avant);
    }
    // The list entries 0 and 1 are stored as natures 0 and 2.
    d.Nature = index == 0 ? 0 : 2;
    int32_t nature = d.Nature;
    // The information number stays the same but names another kind of object under the new nature,
    // so its label has to be looked up again.
    Lit_Libelle_Information(d.Ident_Information, nature, Appli_Radio_Messagerie);
    return {true, texte, d.Nature, d.Nature == 0, Module1().Nom_Objet.texte()};
}

QString Masque_Champ_Desc(int numero)
{
    switch (numero) {
    case 1:
    case 2:
    case 4:
        return QStringLiteral("99:99;_");
    case 3:
        return QStringLiteral("99/99/99;_");
    default:
        return QString();
    }
}

void Prepare_Champ_Desc(QLineEdit* champ, int numero)
{
    const QString masque = Masque_Champ_Desc(numero);
    if (!masque.isEmpty())
        champ->setInputMask(masque);
    else if (numero == 14)
        champ->setMaxLength(Largeur_Libelle_Descr);
    else
        Champ_Chiffres(champ, Longueur_Champ_Desc(numero));
}

// Characters for the masked fields and the label, separators included ("hh:mm" is 5, "dd/mm/yy" is
// 8); digits for the others. A number outside 1 to 14 gives 0.
int Longueur_Champ_Desc(int numero)
{
    switch (numero) {
    case 1:
    case 2:
    case 4:
        return 5;
    case 3:
        return 8;
    case 12:
    case 13:
        return 3;
    case 14:
        return Largeur_Libelle_Descr;
    default:
        if (const Regle_Nombre* regle = Regle_De(numero))
            return regle->chiffres;
        return 0;
    }
}

QString Texte_Champ_Desc(int numero, const Descr& d)
{
    if (const auto parties = Heure_De(numero))
        return Texte_Heure(d.*parties->heure, d.*parties->minute);
    if (numero == 3) {
        if (d.Jour_Limite == Heure_Non_Renseignee)
            return Date_Vide;
        // Both 2024 and 24 show as "24". An unset or negative year becomes -1, which Deux_Chiffres
        // turns into "__".
        const int32_t annee = d.Annee_Limite == Annee_Non_Renseignee || d.Annee_Limite < 0
                                  ? -1
                                  : d.Annee_Limite % 100;
        return Deux_Chiffres(d.Jour_Limite) + u'/' + Deux_Chiffres(d.Mois_Limite) + u'/' +
               Deux_Chiffres(annee);
    }
    if (const Regle_Nombre* regle = Regle_De(numero))
        return QString::number(d.*regle->valeur);
    if (numero == 12 || numero == 13) {
        const int32_t application = numero == 12 ? d.Appli_Appelee : d.Appli_Entrante;
        return application == Appli_Non_Renseignee || application < 0
                   ? QString()
                   : QString::number(application);
    }
    if (numero == 14)
        return conv_byte_string(d.Libelle_Desc, Largeur_Libelle_Descr);
    return QString();
}

// Keeps the number as num_objet writes it when it means the same application: for application 7,
// "007" stays "007", while "12" or a text that is not a number gives "7". With no application set,
// num_objet is shown trimmed.
QString Texte_Application_Desc(int32_t application, const QString& num_objet)
{
    if (application == Appli_Non_Renseignee)
        return num_objet.trimmed();
    const QString numero = num_objet.trimmed();
    bool lu = false;
    // Read as 64 bits so that a number too long for 32 bits is compared at its true value.
    const int64_t valeur = numero.toLongLong(&lu);
    return lu && application >= 0 && valeur == application ? numero : QString::number(application);
}
