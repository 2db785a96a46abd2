#include "session/Textes.h"

#include "platform/Interaction.h"
#include "platform/Profile.h"
#include "session/Session.h"

QString Lit_Texte(const QString& section, const QString& cle, const QString& defaut)
{
    const QString texte = profile::readString(Session().Fich_Langue, section, cle, defaut, 400);
    return texte.isEmpty() ? defaut : texte;
}

QString Lit_Config(const QString& section, const QString& cle, const QString& defaut,
                   int sans_ecriture)
{
    const QString texte = profile::readString(Session().Fich_Config, section, cle, QString(), 200);
    if (!texte.isEmpty())
        return texte;
    if (sans_ecriture == 0)
        profile::writeString(Session().Fich_Config, section, cle, defaut);
    return defaut;
}

QLocale Locale_Textes()
{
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

void Traductions_Qt()
{
    if (!plat::loadQtTranslations(Locale_Textes()))
        qInfo("texts: no Qt catalogue for %s, its dialogs stay in English",
              qPrintable(Locale_Textes().name()));
}
