// The Orvex 7200 main window connected to the simulated meter on COM1, for end-to-end tests.
#pragma once

#include "comm.h"
#include "mainwindow.h"
#include "modalhelper.h"

#include <QPushButton>
#include <QTest>

// Shows the window, cancels the connection dialog that opens by itself, connects with the
// settings as they are and waits for the meter's model index. False when a step times out.
inline bool connectWindow(MainWindow &window, int expectedModelIndex, int timeoutMs)
{
    {
        ModalAnswerer answerer([](QWidget *modal) {
            if (auto *cancel = modal->findChild<QPushButton *>(QStringLiteral("cancelButton")))
                cancel->click();
        });
        window.show();
        if (!QTest::qWaitFor([&answerer] { return answerer.answered == 1; }, timeoutMs))
            return false;
    }
    window.on_actionConnect_triggered();
    return QTest::qWaitFor(
        [expectedModelIndex] { return portConnected && modelIndex == expectedModelIndex; },
        timeoutMs);
}
