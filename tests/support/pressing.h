// Pressing a button whose state follows the meter's answers (Update, Restore to Defaults, the
// preset buttons, Read): a page enables it only once the answers it needs are in, which on a
// busy machine can be long after the requests were sent. A click on a disabled button does
// nothing, so the test waits until the button is enabled and fails at once, naming the button,
// when it stays disabled: QVERIFY(waitUntilEnabled(button)) before the test edits the form (a
// late answer would undo the edits), PRESS_WHEN_ENABLED(button) where nothing is edited first.
#pragma once

#include "patience.h"

#include <QAbstractButton>
#include <QTest>

// The failure text of a button that stayed disabled.
inline QByteArray stayedDisabled(const QWidget *widget)
{
    return widget ? widget->objectName().toUtf8() + " stayed disabled"
                  : QByteArray("the button is missing");
}

// True once the widget is enabled (at once, without running the event loop, when it already
// is); false when the deadline passes, with a warning that names the widget.
[[nodiscard]] inline bool waitUntilEnabled(const QWidget *widget, int timeoutMs = patience::eventMs)
{
    if (widget && QTest::qWaitFor([widget] { return widget->isEnabled(); }, timeoutMs))
        return true;
    qWarning("%s", stayedDisabled(widget).constData());
    return false;
}

// Waits until the button is enabled and clicks it; fails the test function at once otherwise.
#define PRESS_WHEN_ENABLED(button)                                                                 \
    do {                                                                                           \
        QAbstractButton *const pressed_ = (button);                                                \
        QVERIFY2(waitUntilEnabled(pressed_), stayedDisabled(pressed_).constData());                \
        pressed_->click();                                                                         \
    } while (false)
