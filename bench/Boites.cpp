/*
 * Builds the mailbox answers of the raw server: single records, and pages of the mailbox list. A
 * record is filled by Boite_De_Banc, then wrapped by Reponse_Boite into a block. Pages_Boites
 * calls Page_Boites for each page start in its constructor, and later answers requests from those
 * stored blocks.
 */
#include "bench/Boites.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <QString>

#include "bench/ServeurBrut.h"
#include "protocol/Texte.h"

namespace {

constexpr int Par_Page = 157;

} // namespace

Par_BV Boite_De_Banc(int32_t numero, int16_t type)
{
    Par_BV b;
    // Spaces go in first, so texts are blank; a number not set below would read as 0x20 bytes, not
    // as zero.
    std::memset(&b, 0x20, sizeof b);
    b.Type_BV = type;
    b.Classe_BV = 1;
    b.Langue = 0;
    b.Numero_BV = numero;
    b.Liste_Diffusion = -1;
    b.Application = -1;
    b.Duree_Max_BV = 60;
    b.Duree_Max_Msg = 180;
    b.Nb_Max_Msg = 30;
    b.Nb_Max_Archives = 10;
    for (Annonce_BV& a : b.Annonces)
        a = {Annonce_BV_Vide, -1};
    return b;
}

QByteArray Reponse_Boite(const Bloc_Entete& requete, const Par_BV& boite)
{
    std::array<char, sizeof(Par_BV) + sizeof(Etat_BV)> donnees{};
    std::memcpy(donnees.data(), &boite, sizeof boite);
    return rawAnswer(requete, donnees.data(), static_cast<int>(donnees.size()));
}

QByteArray Page_Boites(const Bloc_Echange& req, int boites)
{
    Bloc_Echange a{};
    a.Entete = req.Entete;
    a.Entete.Marqueur = Valeur_Marqueur;
    const int debut = req.Entete.Index_Debut;
    // With 200 mailboxes, a start of 157 ends at 200 and gives 43 entries.
    const int fin = std::min(boites, debut + Par_Page);
    for (int i = debut; i < fin; ++i) {
        auto* e = reinterpret_cast<Entree_Liste*>(a.Data + (i - debut) * sizeof(Entree_Liste));
        conv_string_t7300(QStringLiteral("%1").arg(400000 + i, 6, 10, QLatin1Char('0')), 6,
                          e->Numero);
        conv_string_t7300(QStringLiteral("Boîte vocale n° %1").arg(i), 30, e->Nom);
        conv_string_t7300(QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), 6,
                          e->Reference);
        conv_string_t7300(QStringLiteral("12/03/2026"), 10, e->Date);
    }
    a.Entete.Statut = 0;
    a.Entete.Val_Retour = debut;
    // A start past the end leaves fin below debut; taking the larger keeps the data length at zero
    // instead of negative.
    a.Entete.Val_Retour2 = std::max(debut, fin);
    a.Entete.Lg_Data = (a.Entete.Val_Retour2 - debut) * static_cast<int32_t>(sizeof(Entree_Liste));
    return QByteArray(reinterpret_cast<const char*>(&a), Taille_Entete + a.Entete.Lg_Data);
}

Pages_Boites::Pages_Boites(int boites) : boites_(boites)
{
    Bloc_Echange req{};
    // The bound is inclusive: 314 mailboxes give starts 0, 157 and 314, the last page empty, and 0
    // mailboxes still give one page.
    for (int debut = 0; debut <= boites; debut += Par_Page) {
        req.Entete.Index_Debut = debut;
        req.Entete.Nb_Max = Par_Page;
        pages_.push_back(Page_Boites(req, boites));
    }
}

QByteArray Pages_Boites::operator()(const Bloc_Echange& req) const
{
    const int i = req.Entete.Index_Debut / Par_Page;
    // A start of 200 is no page boundary, so its page is built on the spot. The remainder test
    // also catches -5, whose quotient is 0.
    if (req.Entete.Index_Debut % Par_Page != 0 || i < 0 || i >= count())
        return Page_Boites(req, boites_);
    return pages_[static_cast<size_t>(i)];
}
