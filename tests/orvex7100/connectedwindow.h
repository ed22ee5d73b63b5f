// The Orvex7100 main window connected to a simulated meter on COM1, with a program directory
// of its own; the destructor disconnects and takes everything down in reverse order.
#pragma once

#include "comm.h"
#include "mainwindow.h"
#include "metersimprocess.h"
#include "modalhelper.h"
#include "programdir.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class ConnectedWindow
{
public:
    // Starts the meter with these arguments and the window, and confirms the connection
    // dialog; false when any step fails or the port is not connected in time.
    bool start(const QStringList &meterArgs, int timeoutMs)
    {
        if (!dir.isValid() || !meter.start(meterArgs))
            return false;
        setProgramDirectory(dir.path());
        qputenv("RTULINK_COM1", meter.ptyPath().toLocal8Bit());
        modelIndex = 0;
        window = std::make_unique<MainWindow>();
        ModalAnswerer connect([](QWidget *modal) {
            if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton")))
                ok->click();
        });
        window->show();
        return QTest::qWaitFor([] { return portConnected; }, timeoutMs);
    }

    ~ConnectedWindow()
    {
        if (window) {
            window->on_actionDisconnect_triggered();
            (void)QTest::qWaitFor([] { return !portConnected; }, patience::eventMs);
        }
        window.reset();
        meter.stop();
        qunsetenv("RTULINK_COM1");
        setProgramDirectory(QString());
    }

    MeterSimProcess meter;
    std::unique_ptr<MainWindow> window;

private:
    QTemporaryDir dir;
};
