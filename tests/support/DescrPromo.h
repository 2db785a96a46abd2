#pragma once

// Campaign descriptor PROMO, the one the descriptor tests start from: a voice
// prompt (information 3) broadcast twice, three attempts ten seconds apart,
// trunk group 1, a deadline on 5/3/2004 with its time unset, a suspension
// from 12:00 to 14:00, no application, no call list.

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include <QString>

#include "protocol/Campagne.h"
#include "protocol/Texte.h"

// A call-list entry of a descriptor: a standard list, no application, no
// information.
inline Entree_Descr Entree_Liste_Promo(const char* nom)
{
    Entree_Descr e{};
    conv_string_byte(QString::fromLatin1(nom), Largeur_Nom_Campagne, e.Nom_Liste);
    e.Type_Liste = 1;
    e.Appli_Liste = -1;
    e.Info_Liste = -1;
    return e;
}

// Every byte the fields leave (the reserved ones) is `remplissage`; the call
// lists are `listes`, each made by Entree_Liste_Promo.
inline Descr Descr_Promo(std::initializer_list<const char*> listes = {}, uint8_t remplissage = 0)
{
    Descr d;
    std::memset(&d, remplissage, sizeof d);
    d.Ident_Information = 3;
    d.Nature = 0;
    d.Nb_Max_Diffusions = 2;
    d.Duree_Silence = 5;
    d.Nb_Max_Tentatives = 3;
    d.Duree_Max_Sonnerie = 30;
    d.Delai_Entre_Tentatives = 10;
    d.Faisceau = 1;
    d.Appli_Appelee = Appli_Non_Renseignee;
    d.Appli_Entrante = Appli_Non_Renseignee;
    d.Jour_Limite = 5;
    d.Mois_Limite = 3;
    d.Annee_Limite = 2004;
    d.Heure_Limite = Heure_Non_Renseignee;
    d.Minute_Limite = Heure_Non_Renseignee;
    d.Heure_Debut_Suspension = 12;
    d.Minute_Debut_Suspension = 0;
    d.Heure_Fin_Suspension = 14;
    d.Minute_Fin_Suspension = 0;
    conv_string_byte(QStringLiteral("Promotion de printemps"), Largeur_Libelle_Descr,
                     d.Libelle_Desc);
    int k = 0;
    for (const char* nom : listes)
        d.Listes[k++] = Entree_Liste_Promo(nom);
    return d;
}
