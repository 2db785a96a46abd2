/*
 * Reads and writes single values in an application's native per-user store, each under
 * "section/key"; a value that was never saved reads back as an empty string.
 */
#include "platform/Settings.h"

#include <QSettings>

namespace plat {

void saveSetting(const QString& application, const QString& section, const QString& key,
                 const QString& value)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, application);
    store.setValue(section + u'/' + key, value);
}

QString getSetting(const QString& application, const QString& section, const QString& key)
{
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, application);
    return store.value(section + u'/' + key).toString();
}

} // namespace plat
