/*
 * Drives the password entry and password change dialogs with real key clicks and button presses,
 * then checks what they leave behind. The checks cover the shared enteredPassword value, the
 * oneShotQueries list of queued writes, the message boxes a BoxAnswerer records, and which field
 * ends up cleared and focused. Before every case, init hands the fixture's temporary directory to
 * resetShellState, so values set by one case do not carry into the next. Each data-driven case
 * pairs a _data table with a body that fetches its columns. A row with an empty expected message
 * or query means the dialog should accept.
 */
#include "dialogtesting.h"
#include "patience.h"

#include "changepassword.h"
#include "comm.h"
#include "dialogs.h"
#include "inputpassword.h"

#include <QIntValidator>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ui_changepassword.h"
#include "ui_inputpassword.h"

namespace {

// Looks a line edit up by object name among all descendants of the dialog. A missing name stops
// the whole run through qFatal instead of returning null, so callers use the result directly.
QLineEdit *edit(QWidget &dialog, const char *name)
{
    auto *widget = dialog.findChild<QLineEdit *>(QLatin1String(name));
    if (!widget)
        qFatal("no line edit %s", name);
    return widget;
}

// Same lookup for push buttons, with the same fatal stop when the name is missing.
QPushButton *button(QWidget &dialog, const char *name)
{
    auto *widget = dialog.findChild<QPushButton *>(QLatin1String(name));
    if (!widget)
        qFatal("no button %s", name);
    return widget;
}

// Types as the user does, so the validator has its say.
void type(QLineEdit *field, const QString &text)
{
    // Clearing first leaves the field holding exactly text afterwards; without it, keyClicks would
    // append to whatever an earlier step typed.
    field->clear();
    QTest::keyClicks(field, text);
}

// The dialogs' message texts, compared verbatim, so any change of wording in the dialogs has to be
// made here too.
const QString fourDigits = QStringLiteral("Please enter four-digit password!");
const QString correctPassword = QStringLiteral("Please enter correct password!");
const QString inconsistent = QStringLiteral("The new password entered twice is inconsistent!");

} // namespace

class TestPasswordDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void inputPasswordForm();
    void inputPasswordEntry_data();
    void inputPasswordEntry();
    void inputPasswordCancelKeepsPassword_data();
    void inputPasswordCancelKeepsPassword();
    void permissionRequestForgetsPassword();
    void changePasswordForm();
    void changePasswordOk_data();
    void changePasswordOk();
    void changePasswordFieldChecks_data();
    void changePasswordFieldChecks();
    void returnInShortFieldAsksOnce();
    void changePasswordCancelQueuesNothing();

private:
    // One temporary directory for the whole class; init passes its path to resetShellState before
    // each test function.
    QTemporaryDir dir;
};

void TestPasswordDialogs::init()
{
    resetShellState(dir.path());
}

void TestPasswordDialogs::inputPasswordForm()
{
    // Checks the static form: the title, no help button, a fixed size, a masked field with an
    // integer validator from 0 to 9999, and a tab order that goes from the field straight to OK.
    InputPassword dialog(setUpForm<Ui::InputPassword, QDialog>);
    QCOMPARE(dialog.windowTitle(), QString("Inputpassword"));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    QLineEdit *field = edit(dialog, "inputPasswordEdit");
    QCOMPARE(field->echoMode(), QLineEdit::Password);
    QCOMPARE(field->toolTip(), QString("Range: 0000~9999"));
    auto *validator = qobject_cast<const QIntValidator *>(field->validator());
    QVERIFY(validator && validator->bottom() == 0 && validator->top() == 9999);
    QCOMPARE(field->nextInFocusChain(), button(dialog, "okButton"));
}

void TestPasswordDialogs::inputPasswordEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("password");
    // A refused row expects the sentinel 77 that the body sets, which proves a refusal leaves
    // enteredPassword alone. "12345" is accepted as 1234 because the typing passes through the
    // validator, which rejects the fifth key. "0042" and "0000" show that four digits count, not
    // the size of the number, and "+123" is four characters yet still refused.
    QTest::newRow("four digits") << "1234" << true << 1234;
    QTest::newRow("leading zeros") << "0042" << true << 42;
    QTest::newRow("all zeros") << "0000" << true << 0;
    QTest::newRow("fifth digit is not taken") << "12345" << true << 1234;
    QTest::newRow("three digits") << "123" << false << 77;
    QTest::newRow("empty") << "" << false << 77;
    QTest::newRow("sign is not a digit") << "+123" << false << 77;
}

void TestPasswordDialogs::inputPasswordEntry()
{
    // Sentinel value: any row the dialog refuses must leave it untouched.
    enteredPassword = 77;
    InputPassword dialog(setUpForm<Ui::InputPassword, QDialog>);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, patience::eventMs));
    QFETCH(QString, typed);
    type(edit(dialog, "inputPasswordEdit"), typed);
    // Set up just before OK is pressed, so it can answer the refusal box that would otherwise hold
    // the click inside its modal loop.
    BoxAnswerer boxes;
    button(dialog, "okButton")->click();

    QFETCH(bool, accepted);
    QTEST(enteredPassword, "password");
    // result() is 1 for accept and 0 for reject. A refused entry keeps the dialog open, empties
    // the field and gives it focus for another try.
    QCOMPARE(dialog.result(), accepted ? 1 : 0);
    QCOMPARE(dialog.isVisible(), !accepted);
    if (accepted) {
        QVERIFY(boxes.seen().isEmpty());
    } else {
        QCOMPARE(boxes.seen().size(), 1);
        QCOMPARE(boxes.seen()[0].title, QString("Error"));
        QCOMPARE(boxes.seen()[0].text, fourDigits);
        QCOMPARE(boxes.seen()[0].icon, QMessageBox::Information);
        QVERIFY(edit(dialog, "inputPasswordEdit")->text().isEmpty());
        QCOMPARE(dialog.focusWidget(), edit(dialog, "inputPasswordEdit"));
    }
    QVERIFY(oneShotQueries.isEmpty()); // the entry itself sends nothing
}

void TestPasswordDialogs::inputPasswordCancelKeepsPassword_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

void TestPasswordDialogs::inputPasswordCancelKeepsPassword()
{
    // Both Cancel and Escape must reject without writing the typed 1111 over the stored 4321.
    enteredPassword = 4321;
    InputPassword dialog(setUpForm<Ui::InputPassword, QDialog>);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, patience::eventMs));
    type(edit(dialog, "inputPasswordEdit"), "1111");
    QFETCH(bool, escape);
    if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        button(dialog, "cancelButton")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(enteredPassword, 4321);
}

void TestPasswordDialogs::permissionRequestForgetsPassword()
{
    // Queuing a permission request uses up the entered password. The query starts with the address
    // 1F and ends with 1234 as the two bytes 04,D2, and enteredPassword is zero afterwards.
    deviceAddress = 0x1F;
    enteredPassword = 1234;
    queuePermissionRequest(Orvex7100::permissionRegister);
    QCOMPARE(oneShotQueries, QStringList{"1F,10,02,10,00,02,04,00,02,04,D2"});
    QCOMPARE(enteredPassword, 0);
}

void TestPasswordDialogs::changePasswordForm()
{
    // The change dialog is given the register it will write. All three fields must share one
    // validator object, and only the new-password field carries the range tooltip.
    ChangePassword dialog(setUpForm<Ui::ChangePassword, QDialog>, Orvex7100::passwordRegister);
    QCOMPARE(dialog.windowTitle(), QString("Change Password"));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    const QValidator *shared = edit(dialog, "currentPasswordEdit")->validator();
    QVERIFY(qobject_cast<const QIntValidator *>(shared));
    for (const char *name : {"currentPasswordEdit", "newPasswordEdit", "confirmPasswordEdit"}) {
        QCOMPARE(edit(dialog, name)->echoMode(), QLineEdit::Password);
        QCOMPARE(edit(dialog, name)->validator(), shared);
    }
    QCOMPARE(edit(dialog, "newPasswordEdit")->toolTip(), QString("Range: 0000~9999"));
    QVERIFY(edit(dialog, "currentPasswordEdit")->toolTip().isEmpty());
}

void TestPasswordDialogs::changePasswordOk_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("refusal"); // empty: accepted
    QTest::addColumn<QString>("clearedField");
    QTest::addColumn<QString>("query");

    // After the address, each accepted query ends with the current and the new password as two hex
    // bytes each: 1234 is 04,D2, 0007 is 00,07 and 9999 is 27,0F. A refused row names its message
    // and the one field that gets cleared and focused, and then no query is queued.
    QTest::newRow("accepted") << 1 << "1234"
                              << "0007"
                              << "0007"
                              << ""
                              << ""
                              << "01,10,02,11,00,02,04,04,D2,00,07";
    QTest::newRow("extremes, address 0x1F") << 0x1F << "0000"
                                            << "9999"
                                            << "9999"
                                            << ""
                                            << ""
                                            << "1F,10,02,11,00,02,04,00,00,27,0F";
    // Empty fields would all convert to 0; the row checks that the length check on the current
    // password stops a write of 0000.
    QTest::newRow("all empty would write 0000") << 1 << ""
                                                << ""
                                                << "" << correctPassword << "currentPasswordEdit"
                                                << "";
    QTest::newRow("short current") << 1 << "123"
                                   << "0007"
                                   << "0007" << correctPassword << "currentPasswordEdit"
                                   << "";
    QTest::newRow("empty new") << 1 << "1234"
                               << ""
                               << "" << fourDigits << "newPasswordEdit"
                               << "";
    QTest::newRow("short new") << 1 << "1234"
                               << "7"
                               << "7" << fourDigits << "newPasswordEdit"
                               << "";
    // The confirmation is compared by its number: an empty one is 0.
    QTest::newRow("empty confirmation") << 1 << "1234"
                                        << "0007"
                                        << "" << inconsistent << "confirmPasswordEdit"
                                        << "";
    // The confirmation is compared as a number, so 123 matches 0123. The write still uses the new
    // field's value, 0123, which is 00,7B.
    QTest::newRow("confirmation 123 for 0123") << 1 << "1234"
                                               << "0123"
                                               << "123"
                                               << ""
                                               << ""
                                               << "01,10,02,11,00,02,04,04,D2,00,7B";
    QTest::newRow("confirmation without leading zeros") << 1 << "1234"
                                                        << "0007"
                                                        << "7"
                                                        << ""
                                                        << ""
                                                        << "01,10,02,11,00,02,04,04,D2,00,07";
    QTest::newRow("confirmation differs") << 1 << "1234"
                                          << "0007"
                                          << "0008" << inconsistent << "confirmPasswordEdit"
                                          << "";
}

void TestPasswordDialogs::changePasswordOk()
{
    QFETCH(int, address);
    QFETCH(QString, current);
    QFETCH(QString, next);
    QFETCH(QString, confirm);
    QFETCH(QString, refusal);
    QFETCH(QString, clearedField);
    QFETCH(QString, query);

    deviceAddress = 0x55; // the address in force at OK counts, not the one at opening
    ChangePassword dialog(setUpForm<Ui::ChangePassword, QDialog>, Orvex7100::passwordRegister);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, patience::eventMs));
    deviceAddress = address;
    type(edit(dialog, "currentPasswordEdit"), current);
    type(edit(dialog, "newPasswordEdit"), next);
    type(edit(dialog, "confirmPasswordEdit"), confirm);
    BoxAnswerer boxes;
    button(dialog, "okButton")->click();

    if (refusal.isEmpty()) {
        QVERIFY(boxes.seen().isEmpty());
        QCOMPARE(oneShotQueries, QStringList{query});
        QCOMPARE(dialog.result(), 1);
        QVERIFY(!dialog.isVisible());
        // The passwords do not outlive their queued write.
        for (const char *name : {"currentPasswordEdit", "newPasswordEdit", "confirmPasswordEdit"})
            QVERIFY(edit(dialog, name)->text().isEmpty());
        return;
    }
    // Exactly one text is expected, so the dialog stops at the first check that fails. The
    // mismatch message is a warning, while the length messages are information.
    QCOMPARE(boxes.texts(), QStringList{refusal});
    QCOMPARE(boxes.seen()[0].title, QString("Error"));
    QCOMPARE(boxes.seen()[0].icon,
             refusal == inconsistent ? QMessageBox::Warning : QMessageBox::Information);
    QVERIFY(oneShotQueries.isEmpty());
    QVERIFY(dialog.isVisible());
    QLineEdit *cleared = edit(dialog, qPrintable(clearedField));
    QVERIFY(cleared->text().isEmpty());
    QCOMPARE(dialog.focusWidget(), cleared);
}

void TestPasswordDialogs::changePasswordFieldChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // empty: none
    // Focus-out checks: a partly filled current or new field is refused with its own message and
    // emptied. Four digits or an empty field pass without a box, and the confirmation field is not
    // checked on focus-out at all.
    QTest::newRow("short current") << "currentPasswordEdit"
                                   << "12" << correctPassword;
    QTest::newRow("short new") << "newPasswordEdit"
                               << "123" << fourDigits;
    QTest::newRow("four-digit current") << "currentPasswordEdit"
                                        << "0012"
                                        << "";
    QTest::newRow("four-digit new") << "newPasswordEdit"
                                    << "9999"
                                    << "";
    QTest::newRow("empty current") << "currentPasswordEdit"
                                   << ""
                                   << "";
    QTest::newRow("empty new") << "newPasswordEdit"
                               << ""
                               << "";
    QTest::newRow("confirmation is checked at OK only") << "confirmPasswordEdit"
                                                        << "1"
                                                        << "";
}

void TestPasswordDialogs::changePasswordFieldChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    ChangePassword dialog(setUpForm<Ui::ChangePassword, QDialog>, Orvex7100::passwordRegister);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, patience::eventMs));
    QLineEdit *checked = edit(dialog, qPrintable(field));
    type(checked, typed);
    BoxAnswerer boxes;
    // A focus-out event is delivered straight to the field, so its check runs without moving real
    // focus to another widget.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(checked, &focusOut);

    QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The field ends empty either because the check cleared it or because nothing was typed into
    // it.
    QCOMPARE(checked->text().isEmpty(), !message.isEmpty() || typed.isEmpty());
    QVERIFY(dialog.isVisible());
}

void TestPasswordDialogs::returnInShortFieldAsksOnce()
{
    // Return finishes the field and clicks OK: the user hears of the short field once.
    ChangePassword dialog(setUpForm<Ui::ChangePassword, QDialog>, Orvex7100::passwordRegister);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, patience::eventMs));
    QLineEdit *current = edit(dialog, "currentPasswordEdit");
    type(current, "12");
    BoxAnswerer boxes;
    QTest::keyClick(current, Qt::Key_Return);
    QCOMPARE(boxes.texts(), QStringList{correctPassword});
    QVERIFY(dialog.isVisible());
    // The refused field keeps OK from queuing the write.
    QVERIFY(oneShotQueries.isEmpty());
}

void TestPasswordDialogs::changePasswordCancelQueuesNothing()
{
    ChangePassword dialog(setUpForm<Ui::ChangePassword, QDialog>, Orvex7100::passwordRegister);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, patience::eventMs));
    type(edit(dialog, "currentPasswordEdit"), "1234");
    type(edit(dialog, "newPasswordEdit"), "5678");
    type(edit(dialog, "confirmPasswordEdit"), "5678");
    // Cancel must queue nothing, even with all three fields holding valid, matching passwords.
    button(dialog, "cancelButton")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    QVERIFY(oneShotQueries.isEmpty());
}

int runPasswordDialogTests(int argc, char **argv)
{
    // Runs every slot of the class through qExec with the given arguments and returns its result,
    // which is zero when all cases pass.
    TestPasswordDialogs test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_passworddialogs.moc"
