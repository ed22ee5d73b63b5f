/*
 * Lets the dialog tests answer modal message boxes without a user, and puts the communication
 * layer's globals back to their starting values before each test.
 */
#include "dialogtesting.h"

#include "comm.h"
#include "programdir.h"
#include "shellwindow.h"

#include <QApplication>
#include <QPushButton>

BoxAnswerer::BoxAnswerer()
{
    // A 5 ms poll notices a box soon after it opens. The box's exec() runs its own event loop, so
    // this timer keeps firing while the box blocks the test.
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, this, &BoxAnswerer::answer);
    timer.start();
}

QStringList BoxAnswerer::texts() const
{
    QStringList result;
    for (const SeenBox &box : boxes)
        result << box.text;
    return result;
}

void BoxAnswerer::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    boxes.append({box->windowTitle(), box->text(), box->icon()});
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

void resetShellState(const QString &programDir)
{
    setProgramDirectory(programDir);
    resetCommState();
    rtulinkHandle = 1;
    mainWindow = nullptr;
    deviceModel = QStringLiteral("Orvex 7102");
}
