/*
 * Turns Appconfig.ini into launcher decisions: its path, the help shown without it, values as
 * text, column and entry counts, image paths and runnable commands. Each function reads a
 * QSettings opened by the caller or works on strings alone, and none writes the file.
 * resolveCommand alone checks the file system; it reports each failure as translated text in
 * Command.problem and leaves program empty.
 */
#include "launchconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace launchconfig {

QString filePath(const QString &programDir)
{
    return programDir + QLatin1Char('/') + QLatin1String(fileName);
}

QString helpText()
{
    return QStringLiteral("Cann't found the file 'Appconfig.ini'!\n\n"
                          "--------------------------------------\n\n"
                          "For example, Appconfig.ini:\n\n[App]\n"
                          "AppCount=2\nColumns=2\nColumnWidth=140\nImageSize=48\n\n"
                          "[App.Params]\nLabel1=Orvex7100\nImage1=image/Utility.png\n"
                          "Open1=bin/Orvex7100.exe\nToolTip1=\"Orvex7103\"\n"
                          "Label2=Orvex7100\nImage2=Utility.png\nOpen2=notepad.exe untitle\n"
                          "ToolTip2=\n\n"
                          "[App.Resources]\nWindowTitle=Orvex7100\nWindowTitle.zh_CN=Orvex7100\n");
}

QString text(const QSettings &settings, const QString &key, const QString &separator)
{
    const QVariant value = settings.value(key);
    // Example: Label1=Foo,Bar reads back as the list Foo and Bar, and the separator ", " makes
    // that "Foo, Bar".
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(separator);
    return value.toString();
}

int columns(const QSettings &settings)
{
    // A missing key gives 1; text that is not a number converts to 0 and, like any negative value,
    // is raised to 1.
    return std::max(1, settings.value(QStringLiteral("App/Columns"), 1).toInt());
}

int entryCount(const QSettings &settings)
{
    // Entry numbers start at 1 with no leading zero and have at most nine digits, so
    // captured(1).toInt() always fits an int.
    static const QRegularExpression entryKey(
        QStringLiteral("^App\\.Params/(?:Label|ToolTip|Image|Open)([1-9][0-9]{0,8})$"));
    int highest = 0;
    for (const QString &key : settings.allKeys()) {
        const QRegularExpressionMatch match = entryKey.match(key);
        if (match.hasMatch())
            highest = std::max(highest, match.captured(1).toInt());
    }
    // Example: AppCount=10 with keys up to Label3 gives 3, AppCount=-5 gives 0, and AppCount=1000
    // with keys up to Open400 gives 256; a file with no entry key gives 0.
    return std::clamp(settings.value(QStringLiteral("App/AppCount"), 0).toInt(), 0,
                      std::min(highest, maxEntries));
}

QString iconPath(const QString &programDir, const QString &value)
{
    // Only the second character is tested, so any value such as "x:name" is also kept as it is.
    const bool driveLetter = value.size() >= 2 && value.at(1) == QLatin1Char(':');
    const bool resource = value.startsWith(QLatin1Char(':'));
    const bool absolute = value.startsWith(QLatin1Char('/'));
    if (driveLetter || resource || absolute)
        return value;
    return programDir + QLatin1Char('/') + value;
}

Command resolveCommand(const QString &programDir, const QString &commandLine)
{
    Command command;
    // Double quotes group words, so a quoted program path with spaces stays one word.
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty()) {
        command.problem = QCoreApplication::translate("Startdeck", "no program is set for it.");
        return command;
    }
    const QString word = words.takeFirst();
    QString program = QDir(programDir).absoluteFilePath(word);
    if (!word.contains(QLatin1Char('/'))) {
        const QFileInfo beside(program);
        if (!beside.isFile() || !beside.isExecutable()) {
            // What the system would find; a file beside the launcher that cannot run is
            // reported when PATH has nothing either.
            const QString onPath = QStandardPaths::findExecutable(word);
            if (!onPath.isEmpty())
                program = onPath;
            else if (!beside.exists()) {
                command.problem = QCoreApplication::translate(
                                      "Startdeck", "the program \"%1\" was found neither beside "
                                                   "Startdeck nor on PATH.")
                                      .arg(word);
                return command;
            }
        }
    }
    // A program that reaches this point is a word with a '/', a runnable file beside the launcher,
    // a PATH match, or a file beside the launcher that exists but cannot run, which the next check
    // reports.
    const QFileInfo info(program);
    if (!info.exists()) {
        command.problem =
            QCoreApplication::translate("Startdeck", "the program \"%1\" does not exist.")
                .arg(QDir::toNativeSeparators(program));
        return command;
    }
    if (!info.isFile() || !info.isExecutable()) {
        command.problem =
            QCoreApplication::translate("Startdeck", "\"%1\" is not an executable file.")
                .arg(QDir::toNativeSeparators(program));
        return command;
    }
    command.program = QDir::cleanPath(program);
    command.arguments = words;
    return command;
}

} // namespace launchconfig
