// The Orvex5100 utility's shell. On its own: pages picked by model and display mode, the model
// actions, language switching, the manual, the connection dialog on the library object. End to
// end (real library, simulated meter on a pty as COM1): identification of every model digit and
// of a foreign meter, and the display flag swapping the demand page while connected.
#include "patience.h"
#include "rig5100.h"

#include "connectsetting.h"
#include "dialogs.h"
#include "rtulinkbinding.h"
#include "ui_mainwindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QSpinBox>

using namespace rig5100;
using namespace Orvex5100;

namespace {

QSettings appConfig()
{
    return QSettings(appConfigPath(), QSettings::IniFormat);
}

void store(const QString &key, const QVariant &value)
{
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("TestLink/") + key, value);
}

// The five actions the Orvex 5102 does not offer, visible or not as one.
bool modelActionsVisible(const Ui::MainWindow *ui)
{
    const bool visible = ui->actionEnergy->isVisible();
    for (const QAction *action : {ui->actionDemand, ui->actionEventLog,
                                  ui->actionDaylightSTSettings, ui->actionTOUSettings})
        if (action->isVisible() != visible)
            return !visible; // mixed: neither answer fits
    return visible;
}

} // namespace

class TestOrvex5100 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startPage_data();
    void startPage();
    void modelChanges_data();
    void modelChanges();
    void displayChanges_data();
    void displayChanges();
    void languageAndManual();
    void dialogParity_data();
    void dialogParity();
    void dialogInterval_data();
    void dialogInterval();
    void dialogNewAddressResetsCounters();
    void dialogKeepsIdentifiedModel();

    void identification_data();
    void identification();
    void displayFlagWhileConnected_data();
    void displayFlagWhileConnected();

private:
    void openWindow();
    void runDialog(const std::function<void(ConnectSetting *)> &edit);

    Rig rig;
};

void TestOrvex5100::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestOrvex5100::init()
{
    QVERIFY(rig.begin());
}

void TestOrvex5100::cleanup()
{
    if (rtulinkHandle && !rig.window)
        rtulinkApi()->DestroyObject(rtulinkHandle);
    rig.end();
    resetCommState();
}

// A window that is not shown: no library object, no connection.
void TestOrvex5100::openWindow()
{
    rig.window = std::make_unique<MainWindow>();
}

// --- the shell on its own ----------------------------------------------------------------------

void TestOrvex5100::startPage_data()
{
    QTest::addColumn<QVariant>("stored"); // invalid: no DeviceType
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("actions");

    QTest::newRow("nothing stored") << QVariant() << 2 << int(RealTimeMeter02) << false;
    QTest::newRow("Orvex 5104") << QVariant("Orvex 5104") << 4 << int(RealTimeMeter) << true;
    QTest::newRow("unknown text") << QVariant("Orvex 9999") << 0 << int(RealTimeMeter02) << false;
}

void TestOrvex5100::startPage()
{
    QFETCH(QVariant, stored);
    QFETCH(int, model);
    QFETCH(int, kind);
    QFETCH(bool, actions);
    if (stored.isValid())
        store(QStringLiteral("DeviceType"), stored);
    openWindow();
    QCOMPARE(modelIndex, model);
    QCOMPARE(rig.window->shownPageKind(), kind);
    QCOMPARE(modelActionsVisible(rig.window->form()), actions);
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Orvex 5100 Utility Software 1.3"));
    // With no model known the two model-dependent actions do nothing.
    rig.trigger("actionDeviceInformation");
    rig.trigger("actionRealTimeMetering");
    QCOMPARE(rig.window->shownPageKind(), model == 0 ? int(DeviceInformation) : kind);
}

void TestOrvex5100::modelChanges_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("kind");

    QTest::newRow("event log to 5102")
        << "Orvex 5103" << int(EventLog) << "Orvex 5102" << int(RealTimeMeter02);
    QTest::newRow("time of use to 5102")
        << "Orvex 5103" << int(TOUSettings) << "Orvex 5102" << int(RealTimeMeter02);
    QTest::newRow("general settings to 5102")
        << "Orvex 5103" << int(GeneralSettings) << "Orvex 5102" << int(GeneralSettings02);
    QTest::newRow("general settings to 5104")
        << "Orvex 5102" << int(GeneralSettings02) << "Orvex 5104" << int(GeneralSettings);
    QTest::newRow("device page stays")
        << "Orvex 5102" << int(DeviceInformation) << "Orvex 5104" << int(DeviceInformation);
    QTest::newRow("real time to 5103")
        << "Orvex 5102" << int(RealTimeMeter02) << "Orvex 5103" << int(RealTimeMeter);
}

void TestOrvex5100::modelChanges()
{
    QFETCH(QString, from);
    QFETCH(int, shown);
    QFETCH(QString, to);
    QFETCH(int, kind);
    store(QStringLiteral("DeviceType"), from);
    openWindow();
    rig.window->requestPage(shown);
    QCOMPARE(rig.window->shownPageKind(), shown);
    rig.window->applyDeviceModel(to);
    QCOMPARE(rig.window->shownPageKind(), kind);
    QCOMPARE(modelActionsVisible(rig.window->form()), to != QLatin1String("Orvex 5102"));
    QVERIFY(rig.window->pageLabel->text().startsWith(to + QStringLiteral(": ")));
}

void TestOrvex5100::displayChanges_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("kind");

    QTest::newRow("English: Energy") << 0 << int(Energy) << int(EnergyEnglish);
    QTest::newRow("English: Demand") << 0 << int(Demand) << int(DemandEnglish);
    QTest::newRow("Chinese: EnergyEnglish") << 1 << int(EnergyEnglish) << int(Energy);
    QTest::newRow("Chinese: DemandEnglish") << 2 << int(DemandEnglish) << int(Demand);
    QTest::newRow("Chinese: Demand stays") << 1 << int(Demand) << int(Demand);
    QTest::newRow("real time stays") << 0 << int(RealTimeMeter02) << int(RealTimeMeter02);
}

void TestOrvex5100::displayChanges()
{
    QFETCH(int, flag);
    QFETCH(int, shown);
    QFETCH(int, kind);
    store(QStringLiteral("DeviceType"), QStringLiteral("Orvex 5103"));
    openWindow();
    rig.window->requestPage(shown);
    const QWidget *before = rig.window->shownPage();
    rig.window->applyDisplayMode(flag);
    QCOMPARE(displayModeFlag, flag != 0 ? 1 : 0);
    QCOMPARE(rig.window->shownPageKind(), kind);
    if (kind == shown)
        QCOMPARE(rig.window->shownPage(), before); // not built again
    // The actions open the kind that fits the display.
    rig.trigger("actionDemand");
    QCOMPARE(rig.window->shownPageKind(), int(flag != 0 ? Demand : DemandEnglish));
    rig.trigger("actionEnergy");
    QCOMPARE(rig.window->shownPageKind(), int(flag != 0 ? Energy : EnergyEnglish));
}

void TestOrvex5100::languageAndManual()
{
    QVERIFY(
        QFile::copy(qEnvironmentVariable("ORVEX_BIN_DIR") + QStringLiteral("/Orvex5100_zh_CN.qm"),
                    rig.dir->filePath(QStringLiteral("Orvex5100_zh_CN.qm"))));
    store(QStringLiteral("LanguageId"), 31);
    openWindow();
    const Ui::MainWindow *ui = rig.window->form();
    QCOMPARE(rig.window->languageId(), 31);
    rig.window->requestPage(DeviceInformation);
    const QWidget *page = rig.window->shownPage();
    rig.trigger("actionChangeLanguage");
    QCOMPARE(rig.window->languageId(), 25);
    QVERIFY(ui->actionConnect->text() != QStringLiteral("&Connect"));
    QCOMPARE(rig.window->shownPageKind(), int(DeviceInformation));
    QVERIFY(rig.window->shownPage() != page); // built again in the new language
    rig.trigger("actionChangeLanguage");
    QCOMPARE(rig.window->languageId(), 0);
    QCOMPARE(ui->actionConnect->text(), QStringLiteral("&Connect"));
    QCOMPARE(ui->actionEnergy->text(), QStringLiteral("&Energy "));
    QCOMPARE(rig.window->windowTitle(), QStringLiteral("Orvex 5100 Utility Software 1.3"));

    // The manual follows the meter's display, not the interface language.
    rig.window->applyDisplayMode(0);
    QVERIFY(rig.window->manualPath().endsWith(QStringLiteral("/Orvex5100 Manual.pdf")));
    rig.window->applyDisplayMode(1);
    QVERIFY(rig.window->manualPath().endsWith(QStringLiteral("/Orvex5100 Manual (zh_CN).pdf")));
}

// The dialog on the library object: its getters preset the widgets, OK calls its setters.
void TestOrvex5100::runDialog(const std::function<void(ConnectSetting *)> &edit)
{
    ConnectSetting dialog(connectSettingOptions());
    edit(&dialog);
    dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
}

void TestOrvex5100::dialogParity_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stopBits");

    QTest::newRow("Even") << 0 << "Even" << 2 << 0;
    QTest::newRow("Odd") << 1 << "Odd" << 1 << 0;
    QTest::newRow("None 2") << 2 << "None 2" << 0 << 2;
    QTest::newRow("None 1") << 3 << "None 1" << 0 << 0;
}

void TestOrvex5100::dialogParity()
{
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(int, parity);
    QFETCH(int, stopBits);
    const RtulinkApi *api = rtulinkApi();
    rtulinkHandle = api->CreateObject();
    // A new object has no port yet; the dialog asks for one before OK applies anything.
    rtulinkApi()->SetPortNum(rtulinkHandle, 1);
    portConnected = true; // OK then connects nothing
    runDialog([item](ConnectSetting *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("parityComboBox"))->setCurrentIndex(item);
    });
    QCOMPARE(int(api->GetParity(rtulinkHandle)), parity);
    QCOMPARE(int(api->GetStopBits(rtulinkHandle)), stopBits);
    // Read back: the dialog shows the item of the library's codes.
    ConnectSetting dialog(connectSettingOptions());
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("parityComboBox"))->currentText(), text);
}

void TestOrvex5100::dialogInterval_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("interval");

    QTest::newRow("75000") << "75000" << 60000;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("negative") << "-5" << 0;
    QTest::newRow("in range") << "350" << 350;
}

void TestOrvex5100::dialogInterval()
{
    QFETCH(QString, typed);
    QFETCH(int, interval);
    const RtulinkApi *api = rtulinkApi();
    rtulinkHandle = api->CreateObject();
    // A new object has no port yet; the dialog asks for one before OK applies anything.
    rtulinkApi()->SetPortNum(rtulinkHandle, 1);
    portConnected = true;
    runDialog([&typed](ConnectSetting *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("scanIntervalEdit"))->setText(typed);
    });
    QCOMPARE(int(api->GetQueryInterval(rtulinkHandle)), interval);
}

void TestOrvex5100::dialogNewAddressResetsCounters()
{
    rtulinkHandle = rtulinkApi()->CreateObject();
    // A new object has no port yet; the dialog asks for one before OK applies anything.
    rtulinkApi()->SetPortNum(rtulinkHandle, 1);
    portConnected = true;
    txFrameCount = 40;
    responseErrorCount = 3;
    runDialog([](ConnectSetting *) {}); // the same address: the counters go on
    QCOMPARE(txFrameCount, 40);
    runDialog([](ConnectSetting *dialog) {
        dialog->findChild<QSpinBox *>(QStringLiteral("deviceAddressSpinBox"))->setValue(7);
    });
    QCOMPARE(deviceAddress, 7);
    QCOMPARE(txFrameCount, 0);
    QCOMPARE(responseErrorCount, 0);
}

void TestOrvex5100::dialogKeepsIdentifiedModel()
{
    // Connected to an Orvex 5104, which the model list does not hold.
    store(QStringLiteral("DeviceType"), QStringLiteral("Orvex 5104"));
    openWindow();
    rtulinkHandle = rtulinkApi()->CreateObject();
    // A new object has no port yet; the dialog asks for one before OK applies anything.
    rtulinkApi()->SetPortNum(rtulinkHandle, 1);
    portConnected = true;
    deviceModel = QStringLiteral("Orvex 5104");
    runDialog([](ConnectSetting *dialog) {
        QVERIFY(!dialog->findChild<QComboBox *>(QStringLiteral("devicetypeComboBox"))->isEnabled());
    });
    QCOMPARE(deviceModel, QStringLiteral("Orvex 5104"));
    QCOMPARE(modelIndex, 4);
    QCOMPARE(appConfig().value(QStringLiteral("TestLink/DeviceType")).toString(),
             QStringLiteral("Orvex 5104"));
}

// --- end to end ----------------------------------------------------------------------------

void TestOrvex5100::identification_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("stored"); // DeviceType before the start
    QTest::addColumn<QString>("model");  // empty: refused
    QTest::addColumn<int>("kind");

    QTest::newRow("HE?1") << QStringList{"--model", "5101"} << ""
                          << "Orvex 5102" << int(RealTimeMeter02);
    QTest::newRow("HE?2") << QStringList{"--model", "5102"} << "Orvex 5103"
                          << "Orvex 5102" << int(RealTimeMeter02);
    QTest::newRow("HE?3") << QStringList{"--model", "5103"} << ""
                          << "Orvex 5103" << int(RealTimeMeter);
    QTest::newRow("HE?4") << QStringList{"--model", "5104"} << ""
                          << "Orvex 5104" << int(RealTimeMeter);
    // An unknown digit keeps the model known before (and saves it, not an empty text).
    QTest::newRow("HE?5") << QStringList{"--model", "5104", "--set", "hr:0xF001=0x3535"}
                          << "Orvex 5103"
                          << "Orvex 5103" << int(RealTimeMeter);
    QTest::newRow("HD?3") << QStringList{"--model", "7103", "--variant", "D"} << ""
                          << "" << int(RealTimeMeter02);
}

void TestOrvex5100::identification()
{
    QFETCH(QStringList, args);
    QFETCH(QString, stored);
    QFETCH(QString, model);
    QFETCH(int, kind);
    if (!stored.isEmpty())
        store(QStringLiteral("DeviceType"), stored);
    QVERIFY(rig.startMeter(args));
    BoxSeen refusal;
    if (model.isEmpty()) {
        // The dialog's OK connects; then the refusal box comes.
        ModalAnswerer dialog([](QWidget *modal) {
            modal->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        });
        rig.window = std::make_unique<MainWindow>();
        rig.window->show();
        QTRY_COMPARE_WITH_TIMEOUT(dialog.answered, 1, patience::eventMs);
        ModalAnswerer box(recordAndClose(&refusal));
        QTRY_COMPARE_WITH_TIMEOUT(box.answered, 1, patience::eventMs);
        QCOMPARE(refusal.text, QStringLiteral("Unknown device type, can't connect!"));
        QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
        QCOMPARE(deviceModel, QStringLiteral("Orvex 5102"));
        QVERIFY(!appConfig().contains(QStringLiteral("TestLink/LanguageId")));
        return;
    }
    RIG_CHECK(rig.connect());
    RIG_CHECK(rig.waitForModel(model));
    // The display answer (the second read) saves the whole group too.
    QTRY_COMPARE_WITH_TIMEOUT(appConfig().value(QStringLiteral("TestLink/DeviceDisplay")).toInt(),
                              1, patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(rig.window->shownPageKind(), kind, patience::eventMs);
    QCOMPARE(modelActionsVisible(rig.window->form()), kind == int(RealTimeMeter));
    const QSettings saved = appConfig();
    QCOMPARE(saved.value(QStringLiteral("TestLink/DeviceType")).toString(), model);
    QVERIFY(saved.contains(QStringLiteral("TestLink/LanguageId")));
    QCOMPARE(saved.value(QStringLiteral("TestLink/PortNum")).toInt(), 1);
    QVERIFY(!saved.contains(QStringLiteral("TestLink/DeviceTypeName")));
    QVERIFY(rig.window->pageLabel->text().startsWith(model + QStringLiteral(": ")));

    // An answer of eight registers is not an identification.
    const quint16 words[8] = {0x4845, 0x3532};
    rig.window->decodeIdentification(0xF000, words, 8);
    QCOMPARE(deviceModel, model);
}

void TestOrvex5100::displayFlagWhileConnected_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("newRegister"); // the meter's display register afterwards
    QTest::addColumn<int>("newKind");

    QTest::newRow("English, then Chinese") << "0" << int(DemandEnglish) << "2" << int(Demand);
    QTest::newRow("Chinese, then English") << "1" << int(Demand) << "0" << int(DemandEnglish);
}

void TestOrvex5100::displayFlagWhileConnected()
{
    QFETCH(QString, display);
    QFETCH(int, kind);
    QFETCH(QString, newRegister);
    QFETCH(int, newKind);
    QVERIFY(rig.startMeter({"--model", "5103", "--display", display}));
    RIG_CHECK(rig.connect());
    RIG_CHECK(rig.waitForModel(QStringLiteral("Orvex 5103")));
    QTRY_COMPARE_WITH_TIMEOUT(displayModeFlag, display.toInt(), patience::eventMs);
    rig.trigger("actionDemand");
    QTRY_COMPARE_WITH_TIMEOUT(rig.window->shownPageKind(), kind, patience::eventMs);

    // The meter's display changes. The page is built again (a language switch), which reads
    // the identification again: its answer swaps the page for the other kind.
    QCOMPARE(rig.meter->command(QStringLiteral("set hr 0xF200 ") + newRegister),
             QStringLiteral("OK"));
    rig.trigger("actionChangeLanguage");
    QTRY_COMPARE_WITH_TIMEOUT(rig.window->shownPageKind(), newKind, patience::eventMs);
    QCOMPARE(displayModeFlag, newRegister == QLatin1String("0") ? 0 : 1);
    QTRY_COMPARE_WITH_TIMEOUT(appConfig().value(QStringLiteral("TestLink/DeviceDisplay")).toInt(),
                              displayModeFlag, patience::eventMs);
}

QTEST_MAIN(TestOrvex5100)
#include "tst_orvex5100.moc"
