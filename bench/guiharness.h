// What the in-process benchmarks of a utility's window share: the event loop run until a
// condition holds and the connection dialog answered with OK.
#pragma once

#include "measure.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace bench {

// Runs the event loop until done() holds, looking every 5 ms (no busy wait: the CPU figures
// are the program's own).
inline bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() > timeoutMs)
            loop.quit();
    });
    check.start(5);
    if (!done())
        loop.exec();
    return done();
}

// Clicks OK in the connection dialog the window opens after it is shown.
class DialogAnswer
{
public:
    DialogAnswer()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton"))) {
                    timer.stop();
                    ok->click();
                }
            }
        });
        timer.start(20);
    }

private:
    QTimer timer;
};

} // namespace bench
