#pragma once

// The request codes the console sends (Code_Requete of the header).

#include <cstdint>

constexpr int32_t Req_Liste_Objets = 0;
constexpr int32_t Req_Existe = 1;
constexpr int32_t Req_Cree = 2;
constexpr int32_t Req_Ecrit = 3;
constexpr int32_t Req_Lect_Objet = 4;
constexpr int32_t Req_Libelle = 5;
constexpr int32_t Req_Supprime_Objet = 6;
constexpr int32_t Req_Efface_Annonce = 7;
constexpr int32_t Req_Duplique = 8;
constexpr int32_t Req_Purge_BV = 9;
constexpr int32_t Req_Ecr_Par_Voie = 100;
constexpr int32_t Req_Lect_Par_Voie = 101;
constexpr int32_t Req_Ecr_Table_CSTA = 102;
constexpr int32_t Req_Lect_Table_CSTA = 103;
constexpr int32_t Req_Ecr_Par_Generaux = 200;
constexpr int32_t Req_Lect_Par_Generaux = 201;
constexpr int32_t Req_Ecr_Par_Gen_BV = 202;
constexpr int32_t Req_Lect_Par_Gen_BV = 203;
constexpr int32_t Req_Ecr_Par_Gen_DAA = 204;
constexpr int32_t Req_Lect_Par_Gen_DAA = 205;
constexpr int32_t Req_Liste_Autocom = 206;
constexpr int32_t Req_Ecr_Compteur = 208;
constexpr int32_t Req_Lect_Compteur = 209;
constexpr int32_t Req_Etat_Faisceaux = 210;
constexpr int32_t Req_Res_Glob = 211;
constexpr int32_t Req_Cde_Campagne = 213;
constexpr int32_t Req_Res_Desti = 214;
constexpr int32_t Req_Liste_Desc = 220;
constexpr int32_t Req_Lect_Desc = 221;
constexpr int32_t Req_Ecr_Desc = 222;
constexpr int32_t Req_Liste_Listes = 230;
constexpr int32_t Req_Info_Diffusion = 233;
constexpr int32_t Req_Lect_Liste = 234;
constexpr int32_t Req_Liste_Camp = 240;
constexpr int32_t Req_Lance_Campagne = 241;
constexpr int32_t Req_Liste_Camp_R = 242;
constexpr int32_t Req_Langues_Dispo = 243;
constexpr int32_t Req_Supprime = 244;
constexpr int32_t Req_Indice_Campagne = 245;
constexpr int32_t Req_Nouvelle_Arbo = 304;
constexpr int32_t Req_Maintien_Session = 309;
constexpr int32_t Req_Commande_DAA = 311;
constexpr int32_t Req_Annuaire_Pbx = 312;
constexpr int32_t Req_Heure = 313;
constexpr int32_t Req_Login = 512;

// Refusal codes (code_err with a Statut other than 0 and 2), carried as
// unsigned 16-bit values in the 32-bit field.
constexpr int32_t Err_Requete_Non_Geree = 1;
constexpr int32_t Err_Introuvable = 0xFFFF;
constexpr int32_t Err_Parametrage = 0xFFFE;
constexpr int32_t Err_Acces_Disque = 0xFFFD;
constexpr int32_t Err_Destination_Introuvable = 0xFFFC;
constexpr int32_t Err_Existe_Deja = 0xFFFB;
constexpr int32_t Err_Plus_De_Ressource = 0xFFFA;
constexpr int32_t Err_Numero_BV_Plan = 0xFFF9;
constexpr int32_t Err_Format_BV_1 = 0xFFF8;
constexpr int32_t Err_Format_BV_2 = 0xFFF7;

// Fatal session codes (code_err with Statut 2) and the start-up's own -7.
constexpr int32_t Fatal_Deja_Lance_Ailleurs = -1;
constexpr int32_t Fatal_Session_Interrompue = -2;
constexpr int32_t Fatal_Arret_Serveur = -3;
constexpr int32_t Fatal_Deja_Lance = -4;
constexpr int32_t Fatal_Mot_De_Passe = -5;
constexpr int32_t Fatal_Application_Inconnue = -6;
constexpr int32_t Fatal_Acces_FTP = -7;

// The list requests: read page by page from Index_Debut, each answer giving
// in Val_Retour the first index of the page it carries.
constexpr bool Est_Requete_Liste(int32_t code)
{
    return code == Req_Liste_Objets || code == Req_Liste_Autocom || code == Req_Liste_Desc ||
           code == Req_Liste_Listes || code == Req_Liste_Camp || code == Req_Liste_Camp_R;
}
