#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// What Startdeck reads from "Appconfig.ini" and how it turns entries into files and processes.
// Kept free of widgets so the rules can be checked on their own.
namespace launchconfig {

inline constexpr auto fileName = "Appconfig.ini";

QString filePath(const QString &programDir);

// Shown in place of the buttons when the file is missing.
QString helpText();

// A value as text. QSettings splits an unquoted value at its commas; the parts are joined back
// with the given separator so a label or a command line with a comma is not lost.
QString text(const QSettings &settings, const QString &key, const QString &separator);

// Columns per row; a value below 1 would divide by zero, so it counts as 1.
int columns(const QSettings &settings);

// More entries than any real launcher offers: a damaged file with a huge count still opens at
// once, with its first entries.
inline constexpr int maxEntries = 256;

// AppCount, bounded by the highest entry number the file has a key for, so a wrong count does
// not build thousands of empty buttons, and by maxEntries.
int entryCount(const QSettings &settings);

// An image path: a drive-letter path (C:/...), a resource (:/...) or an absolute path as it
// is; anything else is taken relative to the program directory.
QString iconPath(const QString &programDir, const QString &value);

struct Command
{
    QString program; // absolute path, empty when the command cannot be started
    QStringList arguments;
    QString problem; // why it cannot be started, for the user; empty when it can
};

// Splits a command line without a shell and checks that the program names an executable file.
// A program with a '/' is taken from the program directory when relative; a bare name is looked
// up beside the launcher first, then on PATH.
Command resolveCommand(const QString &programDir, const QString &commandLine);

} // namespace launchconfig
