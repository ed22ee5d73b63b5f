#include "programdir.h"

#include <QCoreApplication>

namespace {
QString overriddenDirectory;
}

QString programDirectory()
{
    if (!overriddenDirectory.isEmpty())
        return overriddenDirectory;
    return QCoreApplication::applicationDirPath();
}

void setProgramDirectory(const QString &path)
{
    overriddenDirectory = path;
}

QString appConfigPath()
{
    return programDirectory() + QStringLiteral("/Appconfig.user");
}
