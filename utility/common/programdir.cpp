/*
 * Resolves the program directory, with an override for tests, and the path of each file a program
 * changes. That path is beside the program when the directory accepts a new file, otherwise in the
 * user's configuration folder. directoryWritable creates a temporary file unless a test has
 * installed its own check, and copyFile seeds the user's copy.
 */
#include "programdir.h"

#include "savedfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

QString overriddenDirectory;
std::function<bool(const QString &)> writabilityCheck;

bool copyFile(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    // An empty result from SavedFile::write counts as success.
    return SavedFile::write(to, bytes).isEmpty();
}

} // namespace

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
    return changeableFilePath(programDirectory(), QStringLiteral("Appconfig.user"));
}

bool directoryWritable(const QString &dir)
{
    if (writabilityCheck)
        return writabilityCheck(dir);
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".writable-XXXXXX")));
    // The probe file is removed again when it goes out of scope.
    return probe.open();
}

void setWritabilityCheck(std::function<bool(const QString &)> check)
{
    writabilityCheck = std::move(check);
}

QString userConfigDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Orvex");
}

QString changeableFilePath(const QString &dir, const QString &fileName)
{
    const QString beside = QDir(dir).filePath(fileName);
    if (directoryWritable(dir))
        return beside;
    const QString userDir = userConfigDirectory();
    const QString own = QDir(userDir).filePath(fileName);
    // A folder that cannot be made shows as a failed write where the file is written.
    QDir().mkpath(userDir);
    // An existing user copy is never overwritten, so edits made there persist over the file beside
    // the program.
    if (!QFile::exists(own) && QFile::exists(beside))
        copyFile(beside, own);
    return own;
}
