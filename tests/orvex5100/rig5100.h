// What the Orvex 5100 tests share: a temporary program directory, the simulated meter on a pty
// of the test's own as COM1, and the utility's window connected to it through its dialog.
#pragma once

#include "comm.h"
#include "mainwindow.h"
#include "metersimprocess.h"
#include "modalhelper.h"
#include "programdir.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace rig5100 {

inline constexpr int longWait = patience::eventMs;

// Register words of a float, the high half first.
inline QList<quint16> floatWords(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return {quint16(bits >> 16), quint16(bits & 0xFFFF)};
}

// Position of the first request from index from on that begins with prefix (the simulator logs
// the check bytes too), -1 when there is none.
inline qsizetype requestIndex(const QStringList &requests, const QString &prefix,
                              qsizetype from = 0)
{
    for (qsizetype i = qMax<qsizetype>(from, 0); i < requests.size(); ++i) {
        if (requests.at(i).startsWith(prefix))
            return i;
    }
    return -1;
}

struct Rig
{
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MeterSimProcess> meter;
    std::unique_ptr<MainWindow> window;

    // A fresh program directory and the communication layer as at program start.
    bool begin()
    {
        dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid())
            return false;
        setProgramDirectory(dir->path());
        resetCommState();
        return true;
    }

    void end()
    {
        if (window)
            window->close();
        window.reset();
        meter.reset();
        qunsetenv("RTULINK_COM1");
        setProgramDirectory(QString());
        dir.reset();
    }

    bool startMeter(const QStringList &args)
    {
        meter = std::make_unique<MeterSimProcess>();
        if (!meter->start(args))
            return false;
        // A link of the test's own, so the port never follows a pty number another test reuses.
        const QString port = meter->linkPty(dir->path());
        if (port.isEmpty())
            return false;
        qputenv("RTULINK_COM1", QFile::encodeName(port));
        return true;
    }

    // Shows the window; its connection dialog opens by itself and OK connects. Verifies.
    void connect(ShellProfile profile = Orvex5100::profile())
    {
        window = std::make_unique<MainWindow>(std::move(profile));
        ModalAnswerer answerer([](QWidget *modal) {
            if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton")))
                ok->click();
        });
        window->show();
        QVERIFY(rtulinkHandle != 0);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
        QTRY_VERIFY_WITH_TIMEOUT(portConnected, patience::eventMs);
    }

    // Waits until the meter's model is known and no page change is pending.
    void waitForModel(const QString &model)
    {
        QTRY_VERIFY_WITH_TIMEOUT(deviceModel == model && window->pendingPageKind == 0,
                                 patience::eventMs);
    }

    void trigger(const char *action)
    {
        window->findChild<QAction *>(QLatin1String(action))->trigger();
    }
};

} // namespace rig5100

// The helpers verify; a failure in one ends the test that called it.
#define RIG_CHECK(call)                                                                            \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)
