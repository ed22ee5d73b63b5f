// The Orvex7200 utility end to end: the real library, simulated Orvex 7200 meters on a pty as
// COM1, a temporary program directory. Identification against stored models, the window's
// fixed parts, and the real-time, device-information and demand pages reading the meter.
#include "aboutdlg.h"
#include "comm.h"
#include "dialogs.h"
#include "mainwindow.h"
#include "metersimprocess.h"
#include "modalhelper.h"
#include "pressing.h"
#include "programdir.h"
#include "rtulinkbinding.h"
#include "ui_mainwindow.h"
#include "utilitytest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

using namespace Orvex7200;

namespace {
constexpr int longWait = patience::eventMs;

// Returns the text of the QLabel child with this object name, or an empty QString when the page is
// null or has no such label, so the QTRY loops below can poll a page that is not built yet without
// dereferencing null.
QString labelText(const QWidget *page, const char *name)
{
    const auto *label = page ? page->findChild<QLabel *>(QLatin1String(name)) : nullptr;
    return label ? label->text() : QString();
}

// True only when the page has a child widget of that name that is not explicitly hidden; it asks
// isHidden rather than isVisible, so the answer does not depend on the window being on screen, and
// a missing page or widget counts as not shown.
bool shown(const QWidget *page, const char *name)
{
    const auto *widget = page ? page->findChild<QWidget *>(QLatin1String(name)) : nullptr;
    return widget && !widget->isHidden();
}
} // namespace

// Each row gets a fresh program directory from init and builds its own MainWindow; cleanup closes
// the window and the rig, so a meter started for one row never answers the next. The library is
// loaded once for the whole run.
class TestOrvex7200 : public UtilityTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstStart();
    void storedModel_data();
    void storedModel();
    void identification_data();
    void identification();
    void realTimeFromMeter_data();
    void realTimeFromMeter();
    void deviceClockAndRelay_data();
    void deviceClockAndRelay();
    void demandFromMeter();
    void connectionDialog_data();
    void connectionDialog();
    void passwordChange_data();
    void passwordChange();
    void aboutBox();

private:
    void storeModel(const QString &model);
    // Shows the window, cancels the connection dialog that opens by itself (its OK would set
    // the model) and connects.
    void connectKeepingModel();
    void waitForRealTimeValues();

    // Owned here and reset in cleanup, so each row's window is destroyed before closeRig runs.
    std::unique_ptr<MainWindow> window;
};

void TestOrvex7200::initTestCase()
{
    // Every test needs the real library; failing here stops the run at once instead of failing
    // each test on its own.
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestOrvex7200::init()
{
    // Runs before every row, so settings written by storeModel or connectionDialog land in a new
    // directory and cannot reach later rows.
    QVERIFY(openProgramDirectory());
}

void TestOrvex7200::cleanup()
{
    // The window is closed and destroyed first, while the rig it talks to still exists, and only
    // then is the rig closed.
    if (window)
        window->close();
    window.reset();
    closeRig();
}

void TestOrvex7200::storeModel(const QString &model)
{
    // The QSettings object is destroyed when the function returns, which writes the value to disk
    // before the caller constructs the window that reads it.
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    settings.setValue("TestLink/DeviceType", model);
}

void TestOrvex7200::connectKeepingModel()
{
    // Installed before show() because the connection dialog opens on its own when the window
    // appears; clicking cancelButton keeps the dialog from replacing the stored model.
    ModalAnswerer answerer([](QWidget *modal) {
        if (auto *cancel = modal->findChild<QPushButton *>(QStringLiteral("cancelButton")))
            cancel->click();
    });
    window->show();
    // A zero handle means the library is not loaded, so nothing below could reach the meter.
    QVERIFY(rtulinkHandle != 0);
    // Exactly one auto-opened dialog must be answered before connecting, so the explicit connect
    // below does not overlap the dialog.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    // Calls the slot directly; portConnected only says the port opened, and the refused rows of
    // identification see it drop afterwards, once the meter has been identified.
    window->on_actionConnect_triggered();
    QVERIFY(portConnected);
}

// The identification read goes out before the page's first polled block.
void TestOrvex7200::waitForRealTimeValues()
{
    // Any text counts here; the callers check the values themselves.
    QTRY_VERIFY_WITH_TIMEOUT(!labelText(window->shownPage(), "I1Label").isEmpty(),
                             patience::eventMs);
}

void TestOrvex7200::firstStart()
{
    // Built with nothing stored and no meter, so every value checked here is a default.
    window = std::make_unique<MainWindow>();
    QCOMPARE(window->windowTitle(), QStringLiteral("Orvex 7200 Utility Software 2.2"));
    QCOMPARE(window->shownPageKind(), int(RealTimeMeter));
    // With nothing stored, the model index is 2, matching the "Orvex 7202" in the page label.
    QCOMPARE(modelIndex, 2);
    QCOMPARE(window->pageLabel->text(), QStringLiteral("Orvex 7202: Real-Time Metering"));
    Ui::MainWindow *ui = window->form();
    // The data log actions are visible only at index 5, as storedModel shows, so they are hidden
    // at the default.
    QVERIFY(!ui->actionDataLog->isVisible());
    QVERIFY(!ui->actionDataLogSettings->isVisible());
    QVERIFY(ui->actionConnect->isEnabled());
    QVERIFY(!ui->actionDisconnect->isEnabled());
    // No language switch and no display mode in this utility.
    QVERIFY(!window->findChild<QAction *>(QStringLiteral("actionChangeLanguage")));
    // Only direct children of the window whose names start with "action" are counted; actions
    // owned by menus or pages are not, so 19 is the window's own set.
    const auto actions = window->findChildren<QAction *>(
        QRegularExpression(QStringLiteral("^action")), Qt::FindDirectChildrenOnly);
    QCOMPARE(actions.size(), 19);
    // The manual is looked for inside the temporary program directory that openProgramDirectory
    // created.
    QCOMPARE(window->manualPath(), dir->path() + QStringLiteral("/Orvex7200 Manual.pdf"));
}

void TestOrvex7200::storedModel_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("index");
    // Each row maps a stored string to the index it yields; "Orvex 7201", which names no model
    // here, gives 0 rather than the default 2 of firstStart.
    QTest::newRow("7205") << "Orvex 7205" << 5;
    QTest::newRow("7204") << "Orvex 7204" << 4;
    QTest::newRow("7201: not a model") << "Orvex 7201" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestOrvex7200::storedModel()
{
    QFETCH(QString, stored);
    QFETCH(int, index);
    storeModel(stored);
    // The window reads the stored model while it is constructed; it is never shown, so no
    // connection dialog opens.
    window = std::make_unique<MainWindow>();
    QCOMPARE(modelIndex, index);
    // Only index 5 shows the data log actions; 4 and 0 hide them.
    QCOMPARE(window->form()->actionDataLog->isVisible(), index == 5);
    QCOMPARE(window->form()->actionDataLogSettings->isVisible(), index == 5);
    // The stored model sets the index only; the label keeps the first model text.
    QVERIFY(window->pageLabel->text().startsWith(QStringLiteral("Orvex 7202: ")));
}

void TestOrvex7200::identification_data()
{
    QTest::addColumn<QString>("stored"); // empty: no Appconfig.user
    QTest::addColumn<QStringList>("meterArgs");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("labelModel");
    QTest::addColumn<QString>("storedAfter"); // empty: not written

    // The argument lists start the simulated meter with different models and variants; hd7 also
    // presets a holding register, and the rows show it is treated differently from hf2 although
    // both give model 7202.
    const QStringList hf2{"--model", "7202"};
    const QStringList hd3{"--model", "7203", "--variant", "D"};
    const QStringList hf4{"--model", "7204"};
    const QStringList hd7{"--model", "7202", "--variant", "D", "--set", "hr:0xF001=0x3737"};
    const QStringList hf5{"--model", "7205"};
    const QStringList ha{"--model", "7204", "--variant", "A"};
    // With nothing stored, an accepted meter sets the index and label and writes its model; hd7 is
    // accepted but leaves index 2 and writes nothing; ha is refused.
    QTest::newRow("none, HF?2") << "" << hf2 << true << 2 << "Orvex 7202"
                                << "Orvex 7202";
    QTest::newRow("none, HD?3") << "" << hd3 << true << 3 << "Orvex 7203"
                                << "Orvex 7203";
    QTest::newRow("none, HF?4") << "" << hf4 << true << 4 << "Orvex 7204"
                                << "Orvex 7204";
    QTest::newRow("none, HD?7") << "" << hd7 << true << 2 << "Orvex 7202"
                                << "";
    QTest::newRow("none, HA") << "" << ha << false << 2 << "Orvex 7202"
                              << "";
    // With a model stored, hf4 and hf2 replace it, while hd7 and hf5 keep index 5 and the stored
    // "Orvex 7205" but label the page "Orvex 7202".
    QTest::newRow("7202, HF?4") << "Orvex 7202" << hf4 << true << 4 << "Orvex 7204"
                                << "Orvex 7204";
    QTest::newRow("7205, HF?2") << "Orvex 7205" << hf2 << true << 2 << "Orvex 7202"
                                << "Orvex 7202";
    QTest::newRow("7205, HD?7") << "Orvex 7205" << hd7 << true << 5 << "Orvex 7202"
                                << "Orvex 7205";
    QTest::newRow("7205, HF?5") << "Orvex 7205" << hf5 << true << 5 << "Orvex 7202"
                                << "Orvex 7205";
    QTest::newRow("7205, HA") << "Orvex 7205" << ha << false << 5 << "Orvex 7202"
                              << "Orvex 7205";
}

void TestOrvex7200::identification()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, meterArgs);
    QFETCH(bool, accepted);
    QFETCH(int, index);
    QFETCH(QString, labelModel);
    QFETCH(QString, storedAfter);
    // An empty column writes no settings at all, so the window starts from its defaults.
    if (!stored.isEmpty())
        storeModel(stored);
    // The meter must be running before the window exists, so that the connect in
    // connectKeepingModel reaches it.
    QVERIFY(startMeter(meterArgs));
    window = std::make_unique<MainWindow>();
    connectKeepingModel();
    // For accepted rows the link must still be up after values arrive, so identification kept the
    // connection.
    if (accepted) {
        waitForRealTimeValues();
        QVERIFY(portConnected);
    } else {
        // The error box appears only after the meter's reply is rejected and the port closes, so
        // this answerer is installed after connecting and both conditions are polled.
        BoxSeen seen;
        ModalAnswerer answerer(recordAndClose(&seen));
        QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
        QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
        QCOMPARE(seen.title, QStringLiteral("Error"));
        QCOMPARE(seen.text, QStringLiteral("Unknown device type, can't connect!"));
        // After a refusal Connect is enabled again, so the user can try once more.
        QVERIFY(window->form()->actionConnect->isEnabled());
    }
    QCOMPARE(modelIndex, index);
    // deviceModel follows the label, not the stored setting: in "7205, HF?5" it is "Orvex 7202"
    // while the index stays 5.
    QCOMPARE(deviceModel, labelModel);
    QCOMPARE(window->form()->actionDataLog->isVisible(), index == 5);
    QCOMPARE(window->form()->actionDataLogSettings->isVisible(), index == 5);
    QCOMPARE(window->pageLabel->text(), labelModel + QStringLiteral(": Real-Time Metering"));
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("TestLink"));
    // When storedAfter is empty, the value must be unchanged from the row's input.
    QCOMPARE(settings.value("DeviceType").toString(), storedAfter.isEmpty() ? stored : storedAfter);
    // The group is checked in full only when the model actually changed; rows whose storedAfter
    // equals stored wrote nothing, as the else branch proves.
    if (!storedAfter.isEmpty() && storedAfter != stored) {
        // The whole group, this utility's seven keys only.
        QCOMPARE(settings.childKeys().size(), 7);
        QCOMPARE(settings.value("PortNum").toInt(), 1);
        QCOMPARE(settings.value("Baudrate").toInt(), 19200);
        QCOMPARE(settings.value("QueryInterval").toInt(), 200);
        QCOMPARE(settings.value("DevAddr").toInt(), 1);
    } else {
        // PortNum is absent, so the utility wrote nothing beyond what storeModel put there.
        QVERIFY(!settings.contains("PortNum")); // nothing written
    }
}

void TestOrvex7200::realTimeFromMeter_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("wiring");
    QTest::addColumn<bool>("phaseC");
    QTest::addColumn<bool>("rmsIr");
    // wiring 0 shows phase C on both models, 1 and 2 hide it; rmsIrLabel shows for 7204 with
    // wiring 0 or 2 and hides for 7203 and for 7204 with 1.
    QTest::newRow("7204, 3LN") << "7204" << 0 << true << true;
    QTest::newRow("7203, 3LN") << "7203" << 0 << true << false;
    QTest::newRow("7204, 1LL") << "7204" << 2 << false << true;
    QTest::newRow("7204, 2LL") << "7204" << 1 << false << false;
}

void TestOrvex7200::realTimeFromMeter()
{
    QFETCH(QString, model);
    QFETCH(int, wiring);
    QFETCH(bool, phaseC);
    QFETCH(bool, rmsIr);
    // The wiring value is formatted in decimal, so wiring 2 gives "hr:0x0211=2".
    QVERIFY(startMeter({"--model", model, "--set", QStringLiteral("hr:0x0211=%1").arg(wiring)}));
    window = std::make_unique<MainWindow>();
    connectKeepingModel();
    waitForRealTimeValues();
    const QWidget *page = window->shownPage();
    // Expected texts are the simulator's default values as the page formats them: three decimals
    // for current, power and power factor, one for volts, two for frequency.
    QCOMPARE(labelText(page, "I1Label"), QStringLiteral("5.123 A"));
    QCOMPARE(labelText(page, "Volts1NLabel"), QStringLiteral("230.1 V"));
    QCOMPARE(labelText(page, "frequencyLabel"), QStringLiteral("50.00 Hz"));
    QCOMPARE(labelText(page, "WattTotalLabel"), QStringLiteral("3.266 kW"));
    QCOMPARE(labelText(page, "VAR3Label"), QStringLiteral("-0.118 kvar"));
    QCOMPARE(labelText(page, "PwrF3Label"), QStringLiteral("-0.975"));
    // loadTypeLabel and phase C visibility are filled by later reads than I1Label, so they are
    // polled instead of compared once.
    QTRY_COMPARE_WITH_TIMEOUT(labelText(page, "loadTypeLabel"), QStringLiteral("L"),
                              patience::eventMs);
    QCOMPARE(labelText(page, "dmdWattTLabel"), QStringLiteral("3.150 kW"));
    QTRY_COMPARE_WITH_TIMEOUT(shown(page, "Volts3NLabel"), phaseC, patience::eventMs);
    QCOMPARE(shown(page, "rmsIrLabel"), rmsIr);
    // The request log is joined with spaces and searched for this exact frame, which shows the
    // meter was asked and the visibility did not come from a default.
    QVERIFY(meter->requests().join(' ').contains(QStringLiteral("01 03 02 11 00 01")));
}

void TestOrvex7200::deviceClockAndRelay_data()
{
    // The seal value goes into the register set by the --set argument; 10 must read back as
    // "Sealed", 0 as "Open".
    QTest::addColumn<int>("seal");
    QTest::newRow("open") << 0;
    QTest::newRow("sealed") << 10;
}

void TestOrvex7200::deviceClockAndRelay()
{
    QFETCH(int, seal);
    // Model 7203 matches the device type text expected below.
    QVERIFY(startMeter({"--model", "7203", "--set", QStringLiteral("hr:0x0101=%1").arg(seal)}));
    window = std::make_unique<MainWindow>();
    connectKeepingModel();
    // The page switch is not immediate, so the page kind is polled before shownPage is taken.
    window->form()->actionDeviceInformation->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(DeviceInformation), patience::eventMs);
    QWidget *page = window->shownPage();
    // These labels are filled by the page's own reads after it appears, so each is polled.
    QTRY_COMPARE_WITH_TIMEOUT(labelText(page, "deviseTypeLabel"),
                              QStringLiteral("HF73 (Orvex 7203)"), patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(labelText(page, "sealsStatusLabel"),
                              seal == 10 ? QStringLiteral("Sealed") : QStringLiteral("Open"),
                              patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(labelText(page, "runTimeLabel") == QStringLiteral("1234.56h"),
                             patience::eventMs);
    QCOMPARE(labelText(page, "serialNumberLabel"), QStringLiteral("OX7203-20160301-0042"));
    QCOMPARE(labelText(page, "resultsofWiringLabel"), QStringLiteral("Normal"));

    // The clock from the edits, once the page offers the command.
    auto *ok = page->findChild<QPushButton *>("okButton");
    // The OK button stays disabled until the page can send the clock command; a click before that
    // would do nothing.
    QVERIFY(waitUntilEnabled(ok));
    // One click toggles the box; the dateLabel check for 2031-05-06 below shows the edits, not the
    // PC clock, were used.
    page->findChild<QCheckBox *>("usePCTimeCheckBox")->click();
    // 6 May 2031 is a Tuesday, which the weekLabel check expects.
    page->findChild<QDateEdit *>("dateEdit")->setDate(QDate(2031, 5, 6));
    page->findChild<QTimeEdit *>("timeEdit")->setTime(QTime(12, 30, 0));
    BoxSeen refusal;
    {
        // Scoped in its own block, so it is destroyed before the next answerer is installed, one
        // answerer per expected box.
        ModalAnswerer yes([](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                box->button(QMessageBox::Yes)->click();
        });
        ok->click();
        // A plain QCOMPARE: the one confirmation is asked and answered inside click().
        QCOMPARE(yes.answered, 1);
    }
    // When sealed, a Prompt box refuses the clock; when open, the new date is read back instead.
    if (seal == 10) {
        ModalAnswerer answerer(recordAndClose(&refusal));
        QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
        QCOMPARE(refusal.title, QStringLiteral("Prompt"));
        QCOMPARE(refusal.text, QStringLiteral("Device Clock can't be set under seal status!"));
    } else {
        // Only hours and minutes are fixed, since seconds may have passed before the read back.
        QTRY_VERIFY_WITH_TIMEOUT(labelText(page, "dateLabel").startsWith("2031-05-06 12:30:"),
                                 patience::eventMs);
        QCOMPARE(labelText(page, "weekLabel"), QStringLiteral("Tuesday"));
    }

    // The relay, switched off and read back.
    auto *relay = page->findChild<QPushButton *>("relayStatusButton");
    QVERIFY(waitUntilEnabled(relay));
    // Index 1 is the state whose coil value must read back as 0 below.
    page->findChild<QComboBox *>("relayStatusComboBox")->setCurrentIndex(1);
    {
        ModalAnswerer yes([](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                box->button(QMessageBox::Yes)->click();
        });
        relay->click();
        QCOMPARE(yes.answered, 1);
    }
    // Reads the coil from the simulator's command channel, so the check does not depend on the
    // page's own read back.
    QTRY_VERIFY_WITH_TIMEOUT(meter->command("get coil 0") == QStringLiteral("VALUE 0"),
                             patience::eventMs);
    // The combo still shows index 1 after the write, so the page's read back agrees with the
    // meter.
    QCOMPARE(page->findChild<QComboBox *>("relayStatusComboBox")->currentIndex(), 1);
}

void TestOrvex7200::demandFromMeter()
{
    // Wiring 2 is the layout that hides phase C in realTimeFromMeter; here it hides the third
    // current maximum.
    QVERIFY(startMeter({"--model", "7202", "--set", "hr:0x0211=2"}));
    window = std::make_unique<MainWindow>();
    connectKeepingModel();
    window->form()->actionDemand->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(DemandEnglish), patience::eventMs);
    QWidget *page = window->shownPage();
    QCOMPARE(window->pageLabel->text(), QStringLiteral("Orvex 7202: Demand"));
    QTRY_COMPARE_WITH_TIMEOUT(labelText(page, "Ep_impT1MaxLabel"), QStringLiteral("21.075 kW"),
                              patience::eventMs);
    // Timestamps span two lines, with the time indented by two spaces; the Eq_expT2 row shows a
    // date of 0001-01-01 is displayed as it is, not blanked.
    QCOMPARE(labelText(page, "Ep_impT1TSLabel"), QStringLiteral("2026-01-02\n  09:30:00"));
    QCOMPARE(labelText(page, "Eq_expT2TSLabel"), QStringLiteral("0001-01-01\n  22:05:00"));
    QCOMPARE(labelText(page, "Eq_expTMaxLabel"), QStringLiteral("-3.250 kvar"));
    QCOMPARE(labelText(page, "currnet1MaxLabel"), QStringLiteral("58.375 A"));
    // Visibility follows the wiring read, so it is polled; the second current maximum stays shown.
    QTRY_VERIFY_WITH_TIMEOUT(!shown(page, "currnet3MaxLabel"), patience::eventMs); // 1LL
    QVERIFY(shown(page, "currnet2MaxLabel"));
}

void TestOrvex7200::connectionDialog_data()
{
    QTest::addColumn<QString>("storedModel");
    QTest::addColumn<int>("storedPort");
    QTest::addColumn<QString>("shownModel");
    QTest::addColumn<QString>("shownPort");
    QTest::addColumn<int>("index"); // after OK

    QTest::newRow("7204 on COM1") << "Orvex 7204" << 1 << "Orvex 7204"
                                  << "COM1" << 4;
    // 7205 is not among the dialog's models, so the dialog shows "Orvex 7202" and OK sets index 2.
    QTest::newRow("7205: not offered") << "Orvex 7205" << 1 << "Orvex 7202"
                                       << "COM1" << 2;
    // A port outside the list selects none (OK would ask for one): the user picks COM3.
    QTest::newRow("port 200: none selected") << "Orvex 7203" << 200 << "Orvex 7203"
                                             << "" << 3;
}

void TestOrvex7200::connectionDialog()
{
    QFETCH(QString, storedModel);
    QFETCH(int, storedPort);
    QFETCH(QString, shownModel);
    QFETCH(QString, shownPort);
    QFETCH(int, index);
    // Written and synced before the window exists, so the dialog that opens on show sees these
    // values.
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    settings.setValue("TestLink/DeviceType", storedModel);
    settings.setValue("TestLink/PortNum", storedPort);
    settings.sync();
    // Ports that reach nothing, so OK's connect fails whatever the machine has.
    const QString usedPort = shownPort.isEmpty() ? QStringLiteral("COM3") : shownPort;
    // COM1 and the chosen port both get an RTULINK_ variable naming a path in the temporary
    // directory that does not exist; the failure text below quotes that path.
    for (const QString &name : {QStringLiteral("COM1"), usedPort})
        qputenv(("RTULINK_" + name).toLatin1().constData(),
                QFile::encodeName(dir->filePath(QStringLiteral("no-such-tty"))));
    window = std::make_unique<MainWindow>();
    // Starts non-empty, so finding it empty later proves the handler ran and read the dialog.
    QStringList missing{"not looked at"};
    QStringList models;
    QString model, port;
    bool display = true;
    // Acts only on the ConnectSetting dialog and ignores any other modal.
    ModalAnswerer answerer([&](QWidget *modal) {
        auto *dialog = qobject_cast<ConnectSetting *>(modal);
        if (!dialog)
            return;
        missing = dialog->missingWidgets();
        auto *type = dialog->findChild<QComboBox *>(QStringLiteral("devicetypeComboBox"));
        for (int i = 0; i < type->count(); ++i)
            models << type->itemText(i);
        model = type->currentText();
        auto *ports = dialog->findChild<QComboBox *>(QStringLiteral("comPortComboBox"));
        port = ports->currentText();
        // With no port selected, index 2 is chosen; the "port 200" row expects that to be COM3,
        // the port the failure text names.
        if (ports->currentIndex() < 0)
            ports->setCurrentIndex(2);
        // Records whether a display combo exists; the test expects none.
        display = dialog->findChild<QComboBox *>(QStringLiteral("DeviceDisplayComboBox"));
        // OK without a meter: the port does not open, the model is applied all the same.
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    BoxSeen failure;
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    // The open failure box follows the dialog's OK, so its answerer is installed only after the
    // dialog has been answered.
    ModalAnswerer openFailure(recordAndClose(&failure));
    QTRY_COMPARE_WITH_TIMEOUT(openFailure.answered, 1, patience::eventMs);
    QCOMPARE(missing, QStringList());
    QCOMPARE(models, (QStringList{"Orvex 7202", "Orvex 7203", "Orvex 7204"}));
    QVERIFY(!display);
    QCOMPARE(model, shownModel);
    QCOMPARE(port, shownPort);
    QCOMPARE(modelIndex, index);
    QCOMPARE(deviceModel, shownModel);
    QCOMPARE(failure.text,
             QStringLiteral("Cannot open the serial port '%1'.\nDevice tried: %2 (named by "
                            "RTULINK_%1)\nThe device does not exist: check the adapter and the "
                            "port number.")
                 .arg(usedPort, dir->filePath(QStringLiteral("no-such-tty"))));
    // The model chosen in the dialog is stored even though the port did not open.
    QCOMPARE(QSettings(appConfigPath(), QSettings::IniFormat).value("TestLink/DeviceType"),
             QVariant(shownModel));
    qunsetenv(("RTULINK_" + usedPort).toLatin1().constData());
}

void TestOrvex7200::passwordChange_data()
{
    QTest::addColumn<QStringList>("fields"); // current, new, confirmation
    QTest::addColumn<QString>("queued");     // empty: nothing
    QTest::addColumn<QString>("box");

    // Each row either queues exactly one write frame or shows a box and queues nothing.
    QTest::newRow("0000 to 1234") << QStringList{"0000", "1234", "1234"}
                                  << "01,10,02,0B,00,02,04,00,00,04,D2"
                                  << "";
    // The messages show the order of checks: current password first, then whether a new one was
    // entered, then whether the two entries match.
    QTest::newRow("all empty") << QStringList{"", "", ""} << ""
                               << "Please enter correct password!";
    QTest::newRow("new empty") << QStringList{"0000", "", ""} << ""
                               << "Please enter four-digit password!";
    // "123" is accepted as confirming "0123", so the match is not a plain comparison of the two
    // edit texts.
    QTest::newRow("confirmation 123 for 0123")
        << QStringList{"0000", "0123", "123"} << "01,10,02,0B,00,02,04,00,00,00,7B"
        << "";
    QTest::newRow("confirmation differs") << QStringList{"0000", "1234", "1243"} << ""
                                          << "The new password entered twice is inconsistent!";
}

void TestOrvex7200::passwordChange()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, queued);
    QFETCH(QString, box);
    // Built on its own, without a window or meter; OK only queues frames on oneShotQueries.
    const auto dialog = makeChangePassword();
    QCOMPARE(dialog->missingWidgets(), QStringList());
    const char *const names[] = {"currentPasswordEdit", "newPasswordEdit", "confirmPasswordEdit"};
    for (int i = 0; i < 3; ++i)
        dialog->findChild<QLineEdit *>(QLatin1String(names[i]))->setText(fields[i]);
    BoxSeen seen;
    ModalAnswerer answerer(recordAndClose(&seen));
    dialog->on_okButton_clicked();
    if (queued.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
        QCOMPARE(seen.text, box);
        // A rejected entry must queue nothing.
        QVERIFY(oneShotQueries.isEmpty());
        return;
    }
    QCOMPARE(oneShotQueries.texts(), QStringList{queued});
    // The TXD line shows the two password words as "**".
    QueuedQuery query = oneShotQueries.takeFirst();
    // Removing the commas and hex-decoding turns the queued text back into bytes, e.g. "01,10"
    // becomes 0x01 0x10.
    const QByteArray frame = QByteArray::fromHex(query.text.remove(',').toLatin1());
    // Given the query's secretFields, the line keeps the first seven bytes, prints "**" where the
    // password words start and ends with "...", so the password never reaches the log text.
    QCOMPARE(frameLineText(QStringLiteral("TXD: "), reinterpret_cast<const uint8_t *>(frame.data()),
                           int(frame.size()), query.secretFields),
             QStringLiteral("TXD:  01 10 02 0B 00 02 04 ** ..."));
}

// No third-party site passed off as the maker's; the legal line shows.
void TestOrvex7200::aboutBox()
{
    // Built directly from aboutInfo, with no window or meter needed.
    AboutDlg box(Orvex7200::aboutInfo(), 0);
    // The link label must be hidden outright, not merely left empty.
    QVERIFY(box.findChild<QLabel *>(QStringLiteral("linkLabel"))->isHidden());
    const auto *legal = box.findChild<QLabel *>(QStringLiteral("copyrightLabel"));
    QVERIFY(!legal->isHidden());
    QCOMPARE(legal->text(), QStringLiteral("Copyright (C) 2016 Orvex. All rights reserved."));
}

QTEST_MAIN(TestOrvex7200)
#include "tst_orvex7200.moc"
