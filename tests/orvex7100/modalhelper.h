// Answers modal boxes and dialogs in tests: a timer looks for QApplication::activeModalWidget()
// and hands it to the test's action, which reads it and closes it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class ModalAnswerer
{
public:
    // Runs act on the next modal widget; the answerer keeps looking until one appears.
    explicit ModalAnswerer(std::function<void(QWidget *)> act) : action(std::move(act))
    {
        timer = std::make_unique<QTimer>();
        timer->setInterval(20);
        QObject::connect(timer.get(), &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == handled)
                return;
            handled = modal;
            timer->stop();
            ++answered;
            action(modal);
        });
        timer->start();
    }

    int answered = 0;

private:
    std::function<void(QWidget *)> action;
    std::unique_ptr<QTimer> timer;
    QPointer<QWidget> handled;
};

// Text and title of a message box, then closes it; a dialog of any other kind is rejected.
struct BoxSeen
{
    QString title;
    QString text;
    QString className;
};

inline std::function<void(QWidget *)> recordAndClose(BoxSeen *seen)
{
    return [seen](QWidget *modal) {
        seen->className = QString::fromLatin1(modal->metaObject()->className());
        seen->title = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen->text = box->text();
            box->done(QMessageBox::Ok);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject();
        }
    };
}

// Answers every message box that comes up: the question with Yes (or No), any other box with
// OK; records titles and texts. With `ready`, a box waits until it holds, as for a user who
// reads the boxes later: the one on top first.
class BoxAnswers
{
public:
    explicit BoxAnswers(QMessageBox::StandardButton questionAnswer = QMessageBox::Yes,
                        std::function<bool()> ready = {})
        : answer(questionAnswer)
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this, ready = std::move(ready)] {
            if (ready && !ready())
                return;
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box == last)
                return;
            last = box;
            titles << box->windowTitle();
            texts << box->text();
            if (box->button(QMessageBox::Yes))
                box->button(answer)->click();
            else
                box->button(QMessageBox::Ok)->click();
        });
        timer.start();
    }

    QStringList titles;
    QStringList texts;

private:
    QMessageBox::StandardButton answer;
    QTimer timer;
    QPointer<QMessageBox> last;
};
