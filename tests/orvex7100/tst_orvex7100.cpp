// The Orvex7100 utility end to end: the real library, the simulated meter on a pty as COM1,
// a temporary program directory. Connect through the connection dialog, identification of
// every model and display, the status-bar lines, errors, deferred page changes, disconnect
// during the one-second wait, open failure, a meter that vanishes, window close.
#include "comm.h"
#include "mainwindow.h"
#include "metersimprocess.h"
#include "modalhelper.h"
#include "programdir.h"
#include "rtulinkbinding.h"
#include "ui_mainwindow.h"
#include "utilitytest.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Orvex7100;

namespace {
constexpr int longWait = patience::eventMs;

// The utility's tables with every page one that reads nothing (a bare MeterPage overrides no
// hook): the shell's own traffic only.
ShellProfile quietProfile()
{
    ShellProfile profile = Orvex7100::profile();
    for (auto it = profile.pages.begin(); it != profile.pages.end(); ++it) {
        const int kind = it.key();
        it.value() = [kind] {
            auto *page = new MeterPage;
            page->setAccessibleDescription(QStringLiteral("Page %1").arg(kind));
            return page;
        };
    }
    return profile;
}
} // namespace

class TestOrvex7100 : public UtilityTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void identification_data();
    void identification();
    void dialogShowsLibrarySettings();
    void dialogWhileConnected_data();
    void dialogWhileConnected();
    void frameAndStatisticsLines();
    void errorsCountedWhenAnswersFail_data();
    void errorsCountedWhenAnswersFail();
    void pageChangeDeferredWhilePolling();
    void disconnectDuringWait();
    void openFailure_data();
    void openFailure();
    void meterVanishes();
    void closeDestroysObject();

private:
    void openWindow(ShellProfile profile = quietProfile());
    void connectThroughDialog();
    void waitForIdentification(const QString &model);

    std::unique_ptr<MainWindow> window;
};

void TestOrvex7100::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestOrvex7100::init()
{
    QVERIFY(openProgramDirectory());
}

void TestOrvex7100::cleanup()
{
    if (window)
        window->close();
    window.reset();
    closeRig();
}

void TestOrvex7100::openWindow(ShellProfile profile)
{
    window = std::make_unique<MainWindow>(std::move(profile));
}

// Shows the window; the connection dialog opens by itself and its OK connects.
void TestOrvex7100::connectThroughDialog()
{
    QString dialogClass;
    ModalAnswerer answerer([&dialogClass](QWidget *modal) {
        dialogClass = QString::fromLatin1(modal->metaObject()->className());
        if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton")))
            ok->click();
    });
    window->show();
    QVERIFY(rtulinkHandle != 0);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QCOMPARE(dialogClass, QStringLiteral("ConnectSetting"));
    QTRY_VERIFY_WITH_TIMEOUT(portConnected, patience::eventMs);
}

void TestOrvex7100::waitForIdentification(const QString &model)
{
    QTRY_COMPARE_WITH_TIMEOUT(deviceModel, model, patience::eventMs);
    // The identification answer has been saved (the display answer may still be on its way).
    QTRY_VERIFY_WITH_TIMEOUT(QSettings(appConfigPath(), QSettings::IniFormat)
                                 .contains(QStringLiteral("TestLink/LanguageId")),
                             patience::eventMs);
}

void TestOrvex7100::identification_data()
{
    QTest::addColumn<QString>("simModel");
    QTest::addColumn<int>("display");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("full");
    QTest::addColumn<bool>("dataLog");
    for (int display : {0, 1}) {
        const QByteArray suffix = display ? " Chinese display" : " English display";
        QTest::newRow("7101" + suffix)
            << "7101" << display << "Orvex 7102" << 2 << int(RealTimeMeter02) << false << false;
        QTest::newRow("7102" + suffix)
            << "7102" << display << "Orvex 7102" << 2 << int(RealTimeMeter02) << false << false;
        QTest::newRow("7103" + suffix)
            << "7103" << display << "Orvex 7103" << 3 << int(RealTimeMeter) << true << false;
        QTest::newRow("7104" + suffix)
            << "7104" << display << "Orvex 7104" << 4 << int(RealTimeMeter) << true << true;
    }
}

void TestOrvex7100::identification()
{
    QFETCH(QString, simModel);
    QFETCH(int, display);
    QFETCH(QString, model);
    QFETCH(int, index);
    QFETCH(int, kind);
    QFETCH(bool, full);
    QFETCH(bool, dataLog);
    QVERIFY(startMeter({"--model", simModel, "--variant", "D", "--display",
                        QString::number(display), "--version", "2.01"}));
    openWindow(Orvex7100::profile()); // the program's own pages
    connectThroughDialog();
    waitForIdentification(model);
    QTRY_COMPARE_WITH_TIMEOUT(displayModeFlag, display, patience::eventMs);
    QCOMPARE(modelIndex, index);
    QCOMPARE(meterVariant, QStringLiteral("HD"));
    QCOMPARE(firmwareVersion, QStringLiteral("2.01"));
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), kind, patience::eventMs);
    Ui::MainWindow *ui = window->form();
    for (QAction *action : {ui->actionEnergy, ui->actionDemand, ui->actionEventLog,
                            ui->actionDaylightSTSettings, ui->actionTOUSettings})
        QCOMPARE(action->isVisible(), full);
    QCOMPARE(ui->actionDataLog->isVisible(), dataLog);
    QCOMPARE(ui->actionDataLogSettings->isVisible(), dataLog);
    QVERIFY(ui->actionDeviceInformation->isVisible());
    QVERIFY(window->pageLabel->text().startsWith(model + QStringLiteral(": ")));

    // The whole group is written again with the display answer, which also carries the
    // variant that the identification answer brought.
    QTRY_COMPARE_WITH_TIMEOUT(QSettings(appConfigPath(), QSettings::IniFormat)
                                  .value("TestLink/DeviceTypeName")
                                  .toString(),
                              QStringLiteral("HD"), patience::eventMs);
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("TestLink"));
    QCOMPARE(settings.childKeys().size(), 10);
    QCOMPARE(settings.value("PortNum").toInt(), 1);
    QCOMPARE(settings.value("Baudrate").toInt(), 19200);
    QCOMPARE(settings.value("Parity").toInt(), 0);
    QCOMPARE(settings.value("StopBits").toInt(), 0);
    QCOMPARE(settings.value("QueryInterval").toInt(), 200);
    QCOMPARE(settings.value("DevAddr").toInt(), 1);
    QCOMPARE(settings.value("DeviceType").toString(), model);
    QCOMPARE(settings.value("DeviceTypeName").toString(), QStringLiteral("HD"));
    QCOMPARE(settings.value("DeviceDisplay").toInt(), display);
    QCOMPARE(settings.value("LanguageId").toInt(), window->languageId());
}

void TestOrvex7100::dialogShowsLibrarySettings()
{
    {
        QSettings settings(appConfigPath(), QSettings::IniFormat);
        settings.setValue("TestLink/Baudrate", 9600);
        settings.setValue("TestLink/Parity", 0);
        settings.setValue("TestLink/StopBits", 2);
        settings.setValue("TestLink/QueryInterval", 300);
        settings.setValue("TestLink/DevAddr", 5);
    }
    QVERIFY(startMeter({"--model", "7103"}));
    openWindow();
    QStringList shown;
    ModalAnswerer answerer([&shown](QWidget *modal) {
        for (const char *name : {"comPortComboBox", "baudRateComboBox", "parityComboBox"})
            shown << modal->findChild<QComboBox *>(QLatin1String(name))->currentText();
        shown << modal->findChild<QLineEdit *>(QStringLiteral("scanIntervalEdit"))->text();
        auto *address = modal->findChild<QSpinBox *>(QStringLiteral("deviceAddressSpinBox"));
        shown << QString::number(address->value());
        address->setValue(1); // the simulated meter answers address 1
        modal->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QCOMPARE(shown, (QStringList{"COM1", "9600", "None 2", "300", "5"}));
    QCOMPARE(deviceAddress, 1);
    QTRY_VERIFY_WITH_TIMEOUT(portConnected, patience::eventMs);
    waitForIdentification(QStringLiteral("Orvex 7103"));
    QCOMPARE(QSettings(appConfigPath(), QSettings::IniFormat).value("TestLink/DevAddr").toInt(), 1);
}

void TestOrvex7100::dialogWhileConnected_data()
{
    QTest::addColumn<QString>("parityItem");
    QTest::addColumn<quint32>("parity");
    QTest::addColumn<quint32>("stopBits");
    QTest::newRow("Even") << "Even" << 2u << 0u;
    QTest::newRow("Odd") << "Odd" << 1u << 0u;
    QTest::newRow("None 2") << "None 2" << 0u << 2u;
    QTest::newRow("None 1") << "None 1" << 0u << 0u;
}

// OK while connected: serial settings reach the open port, a new address restarts the
// counters and the next queries carry it; no second connect.
void TestOrvex7100::dialogWhileConnected()
{
    QFETCH(QString, parityItem);
    QFETCH(quint32, parity);
    QFETCH(quint32, stopBits);
    QVERIFY(startMeter({"--model", "7104"}));
    openWindow();
    connectThroughDialog();
    waitForIdentification(QStringLiteral("Orvex 7104"));
    QVERIFY(txFrameCount > 0);
    // The identification asked again for the page the model brings is over too (nothing queued,
    // the last frame's exchange shown): the pages read nothing, so no frame goes out and counts
    // while the dialog restarts the counters.
    QTRY_VERIFY_WITH_TIMEOUT(
        oneShotQueries.isEmpty() &&
            window->statisticsLabel->text().startsWith(
                QStringLiteral("Error:  %1/%2 ").arg(responseErrorCount).arg(txFrameCount)),
        patience::eventMs);

    bool portLocked = false;
    ModalAnswerer answerer([&](QWidget *modal) {
        portLocked = !modal->findChild<QComboBox *>(QStringLiteral("comPortComboBox"))->isEnabled();
        auto *parityBox = modal->findChild<QComboBox *>(QStringLiteral("parityComboBox"));
        parityBox->setCurrentIndex(parityBox->findText(parityItem));
        modal->findChild<QSpinBox *>(QStringLiteral("deviceAddressSpinBox"))->setValue(2);
        modal->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    window->form()->actionConnectionSettings->trigger();
    QCOMPARE(answerer.answered, 1);
    QVERIFY(portLocked);
    QCOMPARE(rtulinkApi()->GetParity(rtulinkHandle), parity);
    QCOMPARE(rtulinkApi()->GetStopBits(rtulinkHandle), stopBits);
    QVERIFY(rtulinkApi()->GetPortOpen(rtulinkHandle));
    QCOMPARE(deviceAddress, 2);
    QCOMPARE(txFrameCount, 0);
    QCOMPARE(responseErrorCount, 0);

    window->form()->actionDeviceInformation->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window->txdLabel->text().startsWith(QStringLiteral("TXD:  02 03 F0")),
                             patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(responseErrorCount >= 1, patience::eventMs); // no meter at address 2
    QVERIFY(portConnected);
}

void TestOrvex7100::frameAndStatisticsLines()
{
    QVERIFY(startMeter({"--model", "7104"}));
    openWindow();
    connectThroughDialog();
    waitForIdentification(QStringLiteral("Orvex 7104"));
    // The identification request went out as an 8-byte frame and was answered with 23 bytes.
    QTRY_VERIFY_WITH_TIMEOUT(
        meter->requests()
                .filter(QRegularExpression("^01 03 F0 00 00 09 [0-9A-F]{2} [0-9A-F]{2}$"))
                .size() >= 1,
        patience::eventMs);
    const QRegularExpression txd(
        QStringLiteral("^TXD:  01 03 F[02] 00 00 0[19]( [0-9A-F]{2}){2}$"));
    QTRY_VERIFY_WITH_TIMEOUT(txd.match(window->txdLabel->text()).hasMatch(), patience::eventMs);
    const QRegularExpression rxd(
        QStringLiteral("^RXD:  01 03 (02|12)( [0-9A-F]{2}){2,5}( \\.\\.\\.)?$"));
    QTRY_VERIFY2_WITH_TIMEOUT(rxd.match(window->rxdLabel->text()).hasMatch(),
                              qPrintable(window->rxdLabel->text()), patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(txFrameCount >= 2, patience::eventMs);
    // Against the frames sent by then, not a count taken once: the identification asked again
    // for the page the model brings may still be under way, and the line of a count taken
    // meanwhile shows only until the next answer.
    QTRY_COMPARE_WITH_TIMEOUT(window->statisticsLabel->text(),
                              QStringLiteral("Error:  0/%1  (0.00%)").arg(txFrameCount),
                              patience::eventMs);
}

void TestOrvex7100::errorsCountedWhenAnswersFail_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("no answer") << "noanswer";
    QTest::newRow("bad checksum") << "badcrc";
}

void TestOrvex7100::errorsCountedWhenAnswersFail()
{
    QFETCH(QString, fault);
    QVERIFY(startMeter({"--model", "7103"}));
    openWindow();
    connectThroughDialog();
    waitForIdentification(QStringLiteral("Orvex 7103"));
    QCOMPARE(meter->command(QStringLiteral("fault %1 2").arg(fault)), QStringLiteral("OK"));
    window->form()->actionEventLog->trigger(); // queues the identification reads again
    QTRY_COMPARE_WITH_TIMEOUT(responseErrorCount, 2, patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(window->statisticsLabel->text().startsWith(
                                 QStringLiteral("Error:  2/%1  (").arg(txFrameCount)),
                             patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(EventLog), patience::eventMs);
    QVERIFY(portConnected); // polling goes on
}

void TestOrvex7100::pageChangeDeferredWhilePolling()
{
    QVERIFY(startMeter({"--model", "7104"}));
    ShellProfile profile = quietProfile();
    int eventLogBuilt = 0;
    auto eventLog = profile.pages.value(EventLog);
    profile.pages[EventLog] = [&eventLogBuilt, eventLog] {
        ++eventLogBuilt;
        return eventLog();
    };
    openWindow(profile);
    connectThroughDialog();
    waitForIdentification(QStringLiteral("Orvex 7104"));
    QTRY_VERIFY_WITH_TIMEOUT(rtulinkApi()->GetQueryPort(rtulinkHandle), patience::eventMs);
    const int before = window->shownPageKind();
    window->form()->actionEventLog->trigger();
    window->form()->actionDeviceInformation->trigger();
    QCOMPARE(window->shownPageKind(), before); // waits for the end of the exchange
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(DeviceInformation), patience::eventMs);
    QCOMPARE(eventLogBuilt, 0);
    QCOMPARE(window->pendingPageKind, 0);
    QCOMPARE(window->pageLabel->text(), QStringLiteral("Orvex 7104: Page 3"));
}

void TestOrvex7100::disconnectDuringWait()
{
    QVERIFY(startMeter({"--model", "7104"}));
    openWindow();
    BoxSeen dialog;
    ModalAnswerer answerer(recordAndClose(&dialog)); // cancel the connection dialog
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QTimer::singleShot(300, window.get(), [this] {
        QVERIFY(portConnected);
        window->form()->actionDisconnect->trigger();
    });
    window->form()->actionConnect->trigger();
    QVERIFY(!portConnected);
    QVERIFY(!disconnectPending);
    QVERIFY(!rtulinkApi()->GetQueryPort(rtulinkHandle));
    QVERIFY(!rtulinkApi()->GetPortOpen(rtulinkHandle));
    QVERIFY(window->form()->actionConnect->isEnabled());
    QVERIFY(!window->form()->actionDisconnect->isEnabled());
}

void TestOrvex7100::openFailure_data()
{
    QTest::addColumn<QString>("device"); // missing, plain, busy, forbidden
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing device")
        << "missing"
        << "The device does not exist: check the adapter and the port number.";
    QTest::newRow("not a terminal") << "plain"
                                    << "The device is not a serial port.";
    QTest::newRow("busy") << "busy"
                          << "The device is in use by another program.";
    QTest::newRow("no permission")
        << "forbidden"
        << "You have no permission to use the device. On Debian, add your user to the group "
           "dialout (sudo adduser $USER dialout) and log in again.";
}

// The box names the port, the device tried for it and why it did not open.
void TestOrvex7100::openFailure()
{
    QFETCH(QString, device);
    QFETCH(QString, reason);
    QString path = dir->filePath(QStringLiteral("no-such-tty"));
    const RtulinkApi *api = rtulinkApi();
    RtuHandle holder = 0; // another user of the port
    std::function<void()> restore = [] {};
    // Whatever way the test ends, the identity comes back and the other user lets go.
    const auto tidy = qScopeGuard([&] {
        restore();
        if (holder) {
            api->ClosePort(holder);
            api->DestroyObject(holder);
        }
    });
    if (device == QLatin1String("plain")) {
        path = dir->filePath(QStringLiteral("plain-file"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (device != QLatin1String("missing")) {
        QVERIFY(startMeter({"--model", "7104"}));
        path = QFile::decodeName(qgetenv("RTULINK_COM1"));
    }
    qputenv("RTULINK_COM1", QFile::encodeName(path));
    if (device == QLatin1String("busy")) {
        holder = api->CreateObject();
        api->SetPortNum(holder, 1);
        QVERIFY(api->OpenPort(holder));
    }
    openWindow();
    BoxSeen seen;
    ModalAnswerer first(recordAndClose(&seen));
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(first.answered, 1, longWait); // the connection dialog
    if (device == QLatin1String("forbidden")) {
        // The terminal as a user outside its group finds it: no access for others (as a serial
        // port outside the dialout group). Root would pass by: its file-system identity is
        // lowered for the connect and the box.
        QVERIFY(QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ExeOther));
        const QString terminal = QFile::symLinkTarget(path);
        QVERIFY(::chmod(QFile::encodeName(terminal).constData(), 0) == 0);
        const bool root = ::geteuid() == 0;
        if (root)
            ::setfsuid(65534);
        restore = [root] {
            if (root)
                ::setfsuid(0);
        };
        const int fd = ::open(QFile::encodeName(terminal).constData(), O_RDWR | O_NOCTTY);
        if (fd >= 0) {
            ::close(fd);
            QSKIP("the terminal stays open to this user");
        }
    }
    BoxSeen failure;
    ModalAnswerer second(recordAndClose(&failure));
    window->form()->actionConnect->trigger();
    QVERIFY(!portConnected);
    QTRY_COMPARE_WITH_TIMEOUT(second.answered, 1, longWait);
    restore();
    restore = [] {};
    QCOMPARE(failure.title, QStringLiteral("Error"));
    QCOMPARE(failure.text, QStringLiteral("Cannot open the serial port 'COM1'.\n"
                                          "Device tried: %1 (named by RTULINK_COM1)\n%2")
                               .arg(path, reason));
    QVERIFY(window->form()->actionConnect->isEnabled());
}

// The meter's terminal closes while the utility polls: it disconnects at once, says so naming
// the port and its device, and the statistics count every query; once a meter is back,
// Connect works again.
void TestOrvex7100::meterVanishes()
{
    QVERIFY(startMeter({"--model", "7104"}));
    openWindow(Orvex7100::profile()); // the real-time page polls
    connectThroughDialog();
    waitForIdentification(QStringLiteral("Orvex 7104"));
    QTRY_VERIFY_WITH_TIMEOUT(txFrameCount >= 4, longWait);
    const QString link = QFile::decodeName(qgetenv("RTULINK_COM1"));
    BoxSeen lost;
    ModalAnswerer answerer(recordAndClose(&lost));
    // Far longer than the waits below: the loss is noticed by the port, not by a time-out.
    rtulinkApi()->SetQueryTimeout(rtulinkHandle, 10 * longWait);
    meter->stop(); // its pty closes
    // The system may give that pty's number to another test's meter at once: the port's own
    // link goes with the meter, as a USB adapter's node goes when it is pulled.
    QVERIFY(QFile::remove(link));
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, longWait);
    rtulinkApi()->SetQueryTimeout(rtulinkHandle, 3000);
    QVERIFY(!rtulinkApi()->GetPortOpen(rtulinkHandle));
    QVERIFY(window->form()->actionConnect->isEnabled());
    QVERIFY(!window->form()->actionDisconnect->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, longWait);
    QCOMPARE(lost.title, QStringLiteral("Error"));
    QCOMPARE(lost.text, QStringLiteral("The serial port 'COM1' went away: the connection is "
                                       "closed.\nDevice: %1\nConnect again once the device is "
                                       "back.")
                            .arg(link));
    // Every query counted: sent or failed, errors never outnumber frames.
    QVERIFY(responseErrorCount <= txFrameCount);
    QVERIFY2(window->statisticsLabel->text().startsWith(
                 QStringLiteral("Error:  %1/%2 ").arg(responseErrorCount).arg(txFrameCount)),
             qPrintable(window->statisticsLabel->text()));

    // Connecting again before it is back finds no device and says so.
    BoxSeen failure;
    ModalAnswerer second(recordAndClose(&failure));
    window->form()->actionConnect->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(second.answered, 1, longWait);
    QVERIFY2(failure.text.endsWith(QStringLiteral(
                 "The device does not exist: check the adapter and the port number.")),
             qPrintable(failure.text));
    QVERIFY(!portConnected);

    // A meter on the port again (another terminal): Connect works.
    QVERIFY(startMeter({"--model", "7103"}));
    window->form()->actionConnect->trigger();
    QVERIFY(portConnected);
    QTRY_COMPARE_WITH_TIMEOUT(deviceModel, QStringLiteral("Orvex 7103"), longWait);
    QTRY_VERIFY_WITH_TIMEOUT(meter->requests().size() >= 4, longWait); // the page polls
    QVERIFY(portConnected);

    window->close();
    QCOMPARE(rtulinkHandle, RtuHandle(0));
}

void TestOrvex7100::closeDestroysObject()
{
    QVERIFY(startMeter({"--model", "7102"}));
    openWindow();
    connectThroughDialog();
    waitForIdentification(QStringLiteral("Orvex 7102"));
    const RtuHandle handle = rtulinkHandle;
    window->close();
    QCOMPARE(rtulinkHandle, RtuHandle(0));
    QVERIFY(!rtulinkApi()->GetPortOpen(handle)); // the old handle is gone
    window.reset();
    QTest::qWait(500); // no callback may arrive for the destroyed object
}

QTEST_MAIN(TestOrvex7100)
#include "tst_orvex7100.moc"
