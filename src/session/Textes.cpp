/*
 * Gives the screens their translated texts and settings, read from the files the session names,
 * with the caller's default when an entry is missing or empty. It also refuses text that
 * Hors_Cp1252 finds characters in, and picks the locale with which Qt's own texts are loaded.
 */
#include "session/Textes.h"

#include <utility>

#include "platform/Interaction.h"
#include "platform/Profile.h"
#include "protocol/Texte.h"
#include "session/Session.h"

namespace {

// Sections that screens read under a second name: each is one section of the
// language file, under its first name. scripts/gen-lang holds the same table.
QString Section_Du_Fichier(const QString& section)
{
    static const std::pair<QLatin1StringView, QLatin1StringView> alias[] = {
        {QLatin1StringView("FAAPlist"), QLatin1StringView("VEREList")},
        {QLatin1StringView("FAAPlanc"), QLatin1StringView("VERELanc")},
    };
    for (const auto& [nom, lue] : alias) {
        // The comparison ignores case; a section without an alias is used as given.
        if (section.compare(nom, Qt::CaseInsensitive) == 0)
            return lue;
    }
    return section;
}

} // namespace

QString Lit_Texte(const QString& section, const QString& cle, const QString& defaut)
{
    const QString texte =
        profile::readString(Session().Fich_Langue, Section_Du_Fichier(section), cle, defaut, 400);
    return texte.isEmpty() ? defaut : texte;
}

QString Lit_Config(const QString& section, const QString& cle, const QString& defaut,
                   int sans_ecriture)
{
    // Read with an empty default, so that a missing key can be told from a stored value.
    const QString texte = profile::readString(Session().Fich_Config, section, cle, QString(), 200);
    if (!texte.isEmpty())
        return texte;
    // Unless told not to, stores the default, so the key then appears in the file for editing.
    if (sans_ecriture == 0)
        profile::writeString(Session().Fich_Config, section, cle, defaut);
    return defaut;
}

QString Texte_Impression_Impossible()
{
    return Lit_Texte("Impression", "impossible", "L'impression n'a pas pu démarrer.");
}

bool Texte_Enregistrable(const QString& texte, const QString& titre, QString message)
{
    const QString hors_page = Hors_Cp1252(texte);
    if (hors_page.isEmpty())
        return true;
    // A caller's own message needs a %1, where the offending characters go.
    if (message.isEmpty())
        message = Lit_Texte("Textes", "hors_page",
                            "Ce texte contient des caractères que le serveur ne peut pas "
                            "enregistrer : %1");
    plat::beep();
    plat::messageBox(message.arg(hors_page), plat::Icon::Exclamation, plat::Buttons::Ok, titre);
    return false;
}

QLocale Locale_Textes()
{
    // English, and any number not listed, takes the default branch.
    switch (Session().Langue) {
    case 0:
        return QLocale(QLocale::French, QLocale::France);
    case 1:
        return QLocale(QLocale::German, QLocale::Germany);
    case 3:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    case 4:
        return QLocale(QLocale::Italian, QLocale::Italy);
    default:
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    }
}

// A missing catalogue is only logged; the program goes on.
void Traductions_Qt()
{
    if (!plat::loadQtTranslations(Locale_Textes()))
        qInfo("texts: no Qt catalogue for %s, its dialogs stay in English",
              qPrintable(Locale_Textes().name()));
}
