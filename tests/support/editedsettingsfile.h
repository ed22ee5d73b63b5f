// A settings file as a user edits it in a text editor between saving and loading it.
#pragma once

#include <QSettings>
#include <QStringList>

// Sets the keys of group in the settings file at path, each edit "Key=value".
inline void editSettingsFile(const QString &path, const QString &group, const QStringList &edits)
{
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(group);
    for (const QString &edit : edits)
        file.setValue(edit.section(QLatin1Char('='), 0, 0), edit.section(QLatin1Char('='), 1));
}
