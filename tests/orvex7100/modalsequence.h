// Answering a row of modal boxes and file dialogs in turn, for the settings-page tests of
// every utility.
#pragma once

#include "modalhelper.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>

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
