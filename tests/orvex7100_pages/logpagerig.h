// The log pages' end-to-end rig: a simulated Orvex 7104, the Orvex7100 main window connected
// to it through the real library, one page opened; and a script of answers for the modal boxes
// and dialogs that pop up one after another.
#pragma once

#include "comm.h"
#include "mainwindow.h"
#include "metersimprocess.h"
#include "programdir.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

inline constexpr int longWait = patience::eventMs;

// One box or dialog as seen, then answered.
struct ModalSeen
{
    QString title;
    QString text;
};

// Answers every modal widget that appears, in order, with the next action of the script; a
// modal widget without an action left is closed with its escape answer and recorded too.
class ModalScript
{
public:
    using Action = std::function<void(QWidget *)>;

    ModalScript()
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }

    void push(Action action) { actions.push_back(std::move(action)); }

    QList<ModalSeen> seen;

    static Action button(QMessageBox::StandardButton which)
    {
        return [which](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                if (QAbstractButton *b = box->button(which))
                    b->click();
                else
                    box->done(which);
            }
        };
    }
    static Action saveAs(const QString &path, const QString &filter = QString())
    {
        return [path, filter](QWidget *modal) {
            if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
                if (!filter.isEmpty())
                    dialog->selectNameFilter(filter);
                // The name as typed: the dialog takes the line's text on accept.
                if (auto *line = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    line->setText(path);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        };
    }
    static Action cancel()
    {
        return [](QWidget *modal) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        };
    }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || modal == handled)
            return;
        handled = modal;
        ModalSeen entry{modal->windowTitle(), {}};
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            entry.text = box->text();
        seen << entry;
        if (actions.empty()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        Action action = std::move(actions.front());
        actions.pop_front();
        action(modal);
    }

    QTimer timer;
    QPointer<QWidget> handled;
    std::deque<Action> actions;
};

struct LogPageRig
{
    QTemporaryDir dir;
    MeterSimProcess meter;
    std::unique_ptr<MainWindow> window;

    // Starts the meter, connects at this query interval and opens the page of that kind.
    bool open(int kind, const QStringList &meterArgs = {}, int queryInterval = 20)
    {
        if (!dir.isValid())
            return false;
        setProgramDirectory(dir.path());
        {
            QSettings settings(dir.filePath(QStringLiteral("Appconfig.user")),
                               QSettings::IniFormat);
            settings.setValue(QStringLiteral("TestLink/QueryInterval"), queryInterval);
        }
        if (!meter.start(QStringList{"--model", "7104"} + meterArgs))
            return false;
        qputenv("RTULINK_COM1", meter.ptyPath().toLocal8Bit());
        modelIndex = 0;
        window = std::make_unique<MainWindow>();
        ModalScript connectDialog;
        connectDialog.push([](QWidget *modal) {
            if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton")))
                ok->click();
        });
        window->show();
        if (!QTest::qWaitFor([] { return portConnected && modelIndex == 4; }, patience::eventMs))
            return false;
        window->requestPage(kind);
        return QTest::qWaitFor([this, kind] { return window->shownPageKind() == kind; },
                               patience::eventMs);
    }

    QWidget *page() const { return window ? window->shownPage() : nullptr; }

    ~LogPageRig()
    {
        if (window) {
            window->on_actionDisconnect_triggered();
            (void)QTest::qWaitFor([] { return !portConnected; }, patience::eventMs);
            window->close();
            window.reset();
        }
        meter.stop();
        qunsetenv("RTULINK_COM1");
        setProgramDirectory(QString());
    }
};
