#pragma once

// The descriptor editor's checked fields, numbered as the editor names them
// (MaskEdBox1 .. MaskEdBox14), and its nature box Combo1: what each one
// accepts when the operator leaves it, what it stores into the descriptor at
// once, and how a descriptor's values are shown in them. Nothing here knows
// the editor's widgets: the editor hands over the texts and applies the
// answer.
//
// How the editor uses them, for each field:
// - it builds the box with Masque_Champ_Desc(n) as its input mask and
//   Longueur_Champ_Desc(n) as its length;
// - it shows a record's value with Met_Texte(box, Texte_Champ_Desc(n, d));
// - on focus it selects the text and remembers box->displayText() (the text
//   as shown: separators, "_" in untyped places) in Texte_Avant_Saisie;
// - Enter acts as Tab;
// - on leaving it calls Quitte_Champ_Desc(n, box->displayText(), remembered,
//   Descr) and applies the answer whatever `accepte` says: Met_Texte(box,
//   texte); the label beside the field takes `libelle` when there is one;
//   the focus goes as `focus` says (Deplace_Focus); and a refusal
//   (`accepte` false) is reported with plat::refuseEntry, so that the press
//   that left the field does not act.
//
// The incoming-call application (MaskEdBox13) keeps the focus once after a
// change: its answer says Reste_MaskEdBox13, the editor gives the focus back
// to MaskEdBox13, whose focus handler remembers its new text as on any entry;
// the next Tab then leaves an unchanged text, which does nothing, and the
// focus moves on.

#include <cstdint>
#include <optional>

#include <QString>

class QLineEdit;
struct Descr;

// The application whose radio-paging sequences a descriptor broadcasts: the
// information labels and the sequence picker ask for its sequences.
constexpr int32_t Appli_Radio_Messagerie = 592;

// MaskEdBox1 .. MaskEdBox14.
constexpr int Nb_Champs_Desc = 14;

// What the rule of a field did on leaving.
struct Issue_Champ_Desc
{
    // False: the typed value was not taken and `texte` is the remembered
    // text. A refusal has beeped; a declined application creation has not.
    // A beep alone is no refusal: the information left empty beeps and is
    // accepted when it was empty already.
    bool accepte = true;
    // What the field shows afterwards, to put back with Met_Texte: an
    // accepted value as it was stored ("1_:__" shows "01:00"), an emptied
    // time or date as its empty mask.
    QString texte;
    // The new caption of the label beside the field (Label35 for
    // MaskEdBox11, Label36 for MaskEdBox12, Label37 for MaskEdBox13), when
    // the rule set one.
    std::optional<QString> libelle;
    enum class Focus
    {
        // Where the operator sent it.
        Suivant,
        // To MaskEdBox13 (after a changed MaskEdBox12).
        Vers_MaskEdBox13,
        // Back to MaskEdBox13 itself (after a changed MaskEdBox13).
        Reste_MaskEdBox13,
    } focus = Focus::Suivant;
};

// The rule of MaskEdBox`numero` on leaving: `texte` as shown, `avant` the
// text remembered when the field got the focus. An unchanged text does
// nothing and sends nothing, except that MaskEdBox11 left empty beeps even
// unchanged (and is accepted so). An accepted value is stored into `d` at
// once; a refused one beeps and leaves `d` as it was. The information label
// of MaskEdBox11 is asked with request 233; the applications of MaskEdBox12
// and 13 are looked up (requests 1 and 5, with the offer to create a
// missing one) and named.
Issue_Champ_Desc Quitte_Champ_Desc(int numero, const QString& texte, const QString& avant,
                                   Descr& d);

// What the nature box did on leaving.
struct Issue_Nature
{
    // False: a typed text that is no item was refused (the rule has beeped);
    // `texte` is then the remembered text.
    bool accepte = true;
    // What Combo1 shows afterwards.
    QString texte;
    // The record's nature afterwards: 0 voice, 2 radio paging.
    int32_t nature = 0;
    // Whether MaskEdBox5 and MaskEdBox6 (broadcasts and silence, voice only)
    // are enabled.
    bool diffusions_actives = true;
    // The new caption of Label35 (the information's label), when fetched.
    std::optional<QString> libelle;
};

// Combo1 on leaving: `index` the chosen item (0 "VOIX", 1 "RADIO
// MESSAGERIE", -1 for a typed text), `texte` its text, `avant` the text
// remembered on focus (Combo1 selects nothing on focus). A changed choice
// stores the nature and fetches the information's label again.
Issue_Nature Quitte_Nature(int index, const QString& texte, const QString& avant, Descr& d);

// The input mask of MaskEdBox`numero`, ready for QLineEdit::setInputMask:
// "99:99;_" for a time, "99/99/99;_" for the date; empty for the numbers
// and the label, which have none.
QString Masque_Champ_Desc(int numero);
// Makes `champ` the box of MaskEdBox`numero`: a time or the date through its
// mask, a number as a number box of the field's digits (a stored value
// longer than them, or below 0, is shown whole), the label at its length.
void Prepare_Champ_Desc(QLineEdit* champ, int numero);
// The number of characters the field holds (5 for a time, 8 for the date,
// the digits of a number, 26 for the label).
int Longueur_Champ_Desc(int numero);

// How the editor shows the record's value in MaskEdBox`numero`: a time as
// hh:mm and the date as dd/mm/yy (the year modulo 100), an unset one as its
// empty mask ("__:__", "__/__/__"); numbers in decimal; an unset application
// empty; the label without its trailing blanks. A value in its field's range,
// shown so and left retyped, is stored again as it was, but for the
// deadline's year, which is then kept as its two digits.
QString Texte_Champ_Desc(int numero, const Descr& d);

// What an application box (MaskEdBox12, MaskEdBox13) shows of the stored
// `application`, looked up on the server into `num_objet` (Num_Objet, 6
// characters): the server's number while it reads as the stored one; empty
// for none (65535); otherwise the stored number whole.
QString Texte_Application_Desc(int32_t application, const QString& num_objet);
