// Where the program keeps the files that live beside it: "Appconfig.user", the .qm
// translations and the manuals. Tests point it at a temporary directory.
#pragma once

#include <QString>

QString programDirectory();
void setProgramDirectory(const QString &path); // empty: back to the executable's directory
QString appConfigPath();                       // programDirectory() + "/Appconfig.user"
