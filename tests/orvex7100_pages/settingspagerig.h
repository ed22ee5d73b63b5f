// What the time-of-use and daylight-saving page tests share: a main window connected to a
// simulated Orvex 7103 with one settings page open (the boxes and dialogs are answered with
// modalsequence.h).
#pragma once

#include "comm.h"
#include "mainwindow.h"
#include "metersimprocess.h"
#include "modalsequence.h"
#include "pagetable.h"
#include "programdir.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <deque>

inline constexpr int longWait = patience::eventMs;

// The shell's state as a settings page of an Orvex 7103 at address 1 sees it, connected, with
// the program directory in dir.
inline void prepareShell(const QString &dir)
{
    setProgramDirectory(dir);
    resetCommState();
    deviceAddress = 1;
    deviceModel = QStringLiteral("Orvex 7103");
    portConnected = true; // the pages' own tests act as if connected
    disconnectPending = false;
}

// A simulated Orvex 7103 on COM1 and the main window connected to it, one page open.
struct MeterRig
{
    std::unique_ptr<MeterSimProcess> meter;
    std::unique_ptr<MainWindow> window;

    bool start(const QStringList &setup)
    {
        meter = std::make_unique<MeterSimProcess>();
        if (!meter->start({"--model", "7103"}))
            return false;
        for (const QString &command : setup) {
            if (meter->command(command) != QLatin1String("OK"))
                return false;
        }
        qputenv("RTULINK_COM1", meter->ptyPath().toLocal8Bit());
        // A short query interval: these pages queue a few dozen one-shot queries.
        QSettings config(appConfigPath(), QSettings::IniFormat);
        config.setValue(QStringLiteral("TestLink/QueryInterval"), 40);
        return true;
    }

    // Confirms the connection dialog, waits for the identification, opens the page by its
    // action and waits for its kind.
    void connectAndOpen(const char *action, int kind)
    {
        window = std::make_unique<MainWindow>();
        ModalAnswerer answerer([](QWidget *modal) {
            if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton")))
                ok->click();
        });
        window->show();
        QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
        QTRY_VERIFY_WITH_TIMEOUT(portConnected, patience::eventMs);
        QTRY_VERIFY_WITH_TIMEOUT(deviceModel == QLatin1String("Orvex 7103") &&
                                     window->shownPageKind() == int(Orvex7100::RealTimeMeter) &&
                                     window->pendingPageKind == 0,
                                 patience::eventMs);
        window->findChild<QAction *>(QLatin1String(action))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), kind, patience::eventMs);
    }

    // Requests logged so far that begin with prefix ("01 03 04 02 00 0C").
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &request : meter->requests())
            n += request.startsWith(prefix) ? 1 : 0;
        return n;
    }

    // "get hr ADDR COUNT" as numbers.
    QList<int> registers(int address, int count) const
    {
        const QString answer =
            meter->command(QStringLiteral("get hr %1 %2").arg(address).arg(count));
        QList<int> numbers;
        const QStringList fields = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (qsizetype i = 1; i < fields.size(); ++i)
            numbers.append(fields.at(i).toInt());
        return numbers;
    }

    void stop()
    {
        if (window)
            window->close();
        window.reset();
        meter.reset();
        qunsetenv("RTULINK_COM1");
    }
};
