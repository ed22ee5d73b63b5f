// What the time-of-use and daylight-saving page tests share: answering a row of modal boxes
// and file dialogs in turn, and a main window connected to a simulated Orvex 7103 with one
// settings page open.
#pragma once

#include "comm.h"
#include "mainwindow.h"
#include "metersimprocess.h"
#include "modalhelper.h"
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

inline constexpr int longWait = 20000; // a few query time-outs of 3 s

// Answers each new modal widget with the next action, in order.
class ModalSequence
{
public:
    using Action = std::function<void(QWidget *)>;
    explicit ModalSequence(std::deque<Action> acts) : actions(std::move(acts))
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == handled || actions.empty())
                return;
            handled = modal;
            Action act = std::move(actions.front());
            actions.pop_front();
            ++answered;
            act(modal);
        });
        timer.start(20);
    }

    int answered = 0;

private:
    std::deque<Action> actions;
    QTimer timer;
    QPointer<QWidget> handled;
};

// Records a message box and presses button (an absent button closes it with that code).
inline ModalSequence::Action press(QMessageBox::StandardButton button, BoxSeen *seen = nullptr)
{
    return [button, seen](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (seen) {
            seen->className = QString::fromLatin1(modal->metaObject()->className());
            seen->title = modal->windowTitle();
            seen->text = box ? box->text() : QString();
        }
        if (!box) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        if (QAbstractButton *chosen = box->button(button))
            chosen->click();
        else
            box->done(button);
    };
}

// Types path into a file dialog and accepts it; the proposed file name goes to *proposed.
inline ModalSequence::Action chooseFile(const QString &path, QString *proposed = nullptr)
{
    return [path, proposed](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name) {
            dialog->reject();
            return;
        }
        if (proposed)
            *proposed = name->text();
        // Typed as a user types it: the folder chosen, the file name in the name field.
        const QFileInfo chosen(path);
        dialog->setDirectory(chosen.absolutePath());
        name->setText(chosen.fileName());
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, reached through QDialog
    };
}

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

// The named widgets in the order the focus chain meets them, from the first name on.
inline QStringList focusOrder(const QWidget *page, const QStringList &names)
{
    QStringList met;
    QWidget *w = page->findChild<QWidget *>(names.value(0));
    for (int steps = 0; w && steps < 2000 && met.size() < names.size(); ++steps) {
        if (names.contains(w->objectName()) && !met.contains(w->objectName()))
            met << w->objectName();
        w = w->nextInFocusChain();
    }
    return met;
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
        QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, longWait);
        QTRY_VERIFY_WITH_TIMEOUT(portConnected, longWait);
        QTRY_VERIFY_WITH_TIMEOUT(deviceModel == QLatin1String("Orvex 7103") &&
                                     window->shownPageKind() == int(Orvex7100::RealTimeMeter) &&
                                     window->pendingPageKind == 0,
                                 longWait);
        window->findChild<QAction *>(QLatin1String(action))->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), kind, longWait);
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
