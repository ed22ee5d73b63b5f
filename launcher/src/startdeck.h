#pragma once

#include <QLocale>
#include <QString>
#include <QWidget>

class QSettings;

// The launcher window: one button per entry of "Appconfig.ini" in the program directory, or a
// help text when that file is missing. Clicking a button starts the entry's program, records
// the choice and closes the window; a program that cannot be started is reported instead.
class Startdeck : public QWidget
{
    Q_OBJECT

public:
    // programDir is where "Appconfig.ini" lives and what relative paths in it are taken from;
    // language picks the window title (Chinese reads WindowTitle.zh_CN).
    Startdeck(const QString &programDir, QLocale::Language language, QWidget *parent = nullptr);

public slots:
    void open();

private:
    void buildButtons(const QSettings &settings);
    void buildHelp();
    // Where the choice is recorded: beside the program, or in the user's configuration folder
    // when the program directory cannot be written.
    QString choiceFilePath() const;
    QString lastSelectedEntry(const QSettings &settings) const;
    void reportStartFailure(const QString &n, const QString &label, const QString &problem);

    QString programDir_;
    QLocale::Language language_;
};
