#pragma once

// The per-user settings store (the values the console keeps per user).

#include <QString>

namespace plat {

// Writes one value under the application's name, in a section.
void saveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value);
QString getSetting(const QString& application, const QString& section, const QString& key);

} // namespace plat
