#pragma once

// Readers of the language file and of config.ini.

#include <QLocale>
#include <QString>

// The text of `cle` in `section` of the current language file, or `defaut`.
QString Lit_Texte(const QString& section, const QString& cle, const QString& defaut);

// The value of `cle` in `section` of config.ini, or `defaut`; when the
// default is used and `sans_ecriture` is 0, it is written into the file.
QString Lit_Config(const QString& section, const QString& cle, const QString& defaut,
                   int sans_ecriture = 0);

// The message of a print that could not start (the printer refused the
// document), in the language of the texts.
QString Texte_Impression_Impossible();

// A text the server keeps in its single-byte code page (Windows-1252): true
// when it holds no other character; otherwise a beep and a message under
// `titre` naming those it cannot store. `message` replaces the shared text;
// its "%1" takes the characters.
bool Texte_Enregistrable(const QString& texte, const QString& titre, QString message = {});

// The locale of the language texts: dates written in words follow the
// language of the screens, not the machine's. Language numbers 0 French,
// 1 German, 2 English, 3 Spanish, 4 Italian; any other is English, as the
// built-in texts of languages other than French are.
QLocale Locale_Textes();

// Qt's own dialog texts (file and print dialogs, Yes and No) in the language
// of the texts, when the machine has Qt's catalogue for it.
void Traductions_Qt();
