/*
 * Tests the connection settings dialog against a fake library table whose getters and setters read
 * and write one global record, with each setter logging its own name. Before each test, init
 * deletes the config file in a temporary directory, resets the shell globals and the fake record,
 * and binds the fake table; cleanup unbinds it. A test builds the dialog from a set of options,
 * drives its widgets and clicks OK or Cancel. It then compares what reached the library, the shell
 * globals, a recording window and the INI file. The last test repeats the parity cases with the
 * real library loaded.
 */
#include "dialogtesting.h"
#include "patience.h"

#include "comm.h"
#include "connectsetting.h"
#include "dialogs.h"
#include "programdir.h"
#include "rtulinkbinding.h"
#include "shellwindow.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "ui_connectsettingnodisplay.h"
#include "ui_connectsettingothernames.h"

namespace {

// The library object as the dialog sees it through its getters and setters.
struct FakeLink
{
    // Values the fake getters report. Tests overwrite fields before building the dialog, because
    // the dialog shows these values as soon as it is constructed.
    quint32 port = 1;
    qint32 baud = 19200;
    quint32 parity = 0;
    quint32 stopBits = 0;
    qint32 interval = 200;
    // Names of the setters called, in call order, so a test can tell what OK handed to the library
    // and what it left alone.
    QStringList calls;
    int openPortCalls = 0;
};
// The lambdas in fakeApi capture nothing, so they share state through this global. init replaces
// it with a fresh record before each test.
FakeLink fakeLink;

RtulinkApi fakeApi()
{
    RtulinkApi api;
    api.GetPortNum = [](RtuHandle) -> uint32_t { return fakeLink.port; };
    api.GetBaudrate = [](RtuHandle) -> int32_t { return fakeLink.baud; };
    api.GetParity = [](RtuHandle) -> uint32_t { return fakeLink.parity; };
    api.GetStopBits = [](RtuHandle) -> uint32_t { return fakeLink.stopBits; };
    api.GetQueryInterval = [](RtuHandle) -> int32_t { return fakeLink.interval; };
    api.SetPortNum = [](RtuHandle, uint32_t v) {
        // Each setter stores the value and then logs its own name; the comma operator keeps both
        // in one statement.
        fakeLink.port = v, fakeLink.calls << "SetPortNum";
    };
    api.SetBaudrate = [](RtuHandle, int32_t v) {
        fakeLink.baud = v, fakeLink.calls << "SetBaudrate";
    };
    api.SetParity = [](RtuHandle, uint32_t v) {
        fakeLink.parity = v, fakeLink.calls << "SetParity";
    };
    api.SetStopBits = [](RtuHandle, uint32_t v) {
        fakeLink.stopBits = v, fakeLink.calls << "SetStopBits";
    };
    api.SetQueryInterval = [](RtuHandle, int32_t v) {
        fakeLink.interval = v, fakeLink.calls << "SetQueryInterval";
    };
    // Counts the call and returns 0, so each open looks failed to the dialog; the connecting test
    // answers the resulting box with a BoxAnswerer.
    api.OpenPort = [](RtuHandle) -> RtuBool { return ++fakeLink.openPortCalls, 0; };
    return api;
}

// Stands in for a utility's main window: records what the dialog applies.
class RecordingWindow : public ShellWindow
{
public:
    // Built from a default profile with no parent. The apply overrides only record what the dialog
    // passes, and the dialog-running overrides do nothing.
    RecordingWindow() : ShellWindow(ShellProfile(), nullptr) {}
    void applyDeviceModel(const QString &modelText) override { appliedModels << modelText; }
    void applyDisplayMode(int flag) override { appliedDisplays << flag; }
    QStringList appliedModels;
    QList<int> appliedDisplays;

protected:
    void retranslateForm() override {}
    void runConnectionDialog() override {}
    void runAboutDialog() override {}
};

// A missing widget stops the run with qFatal, so no test goes on to dereference null.
template <typename T> T *child(QWidget &dialog, const char *name)
{
    T *widget = dialog.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// A form without the display row, as the Orvex 7200 has.
ConnectSettingOptions orvex7200Like()
{
    ConnectSettingOptions options;
    // Swaps in the form generated from another .ui file and a list of three models, leaving the
    // other options at their defaults.
    options.form = setUpForm<Ui::ConnectSettingNoDisplay, QDialog>;
    options.models = {"Orvex 7202", "Orvex 7203", "Orvex 7204"};
    return options;
}

// A form whose help button and display box carry other names, as the Orvex 5100's do.
ConnectSettingOptions orvex5100Like()
{
    // Starts from the standard options and only renames the display box and the help button, so
    // what is tested is binding by the configured names.
    ConnectSettingOptions options = Orvex7100::connectSettingOptions();
    options.form = setUpForm<Ui::ConnectSettingOtherNames, QDialog>;
    options.displayComboBox = "deviceDisplayComboBox";
    options.helpButton = "comHelpButton";
    return options;
}

} // namespace

// Lets the options struct travel through QTest data columns.
Q_DECLARE_METATYPE(ConnectSettingOptions)

class TestConnectSetting : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void form();
    void formsBindCompletely_data();
    void formsBindCompletely();
    void otherNamesBound();
    void lockedWhileConnected_data();
    void lockedWhileConnected();
    void fillsFromLibrary_data();
    void fillsFromLibrary();
    void parityShownFromLibrary_data();
    void parityShownFromLibrary();
    void parityToLibrary_data();
    void parityToLibrary();
    void scanIntervalToLibrary_data();
    void scanIntervalToLibrary();
    void countersResetOnNewAddress_data();
    void countersResetOnNewAddress();
    void storedModelAndDisplay_data();
    void storedModelAndDisplay();
    void okStoresModelAndDisplayOnly();
    void okAppliesAndConnectsOnlyWhenNotConnected_data();
    void okAppliesAndConnectsOnlyWhenNotConnected();
    void cancelAndEscapeChangeNothing_data();
    void cancelAndEscapeChangeNothing();
    void withoutLibrary();
    void utilityWithoutDisplayRow();
    void helpBoxAndTooltip();
    void parityThroughRealLibrary_data();
    void parityThroughRealLibrary();

private:
    QTemporaryDir dir;
    QString configPath() const { return dir.filePath("Appconfig.user"); }
    void writeConfig(const QString &model, const QVariant &display);
};

void TestConnectSetting::init()
{
    // The temporary directory is made once for the test object. Each test deletes the config file,
    // so none inherits another's stored settings.
    QVERIFY(dir.isValid());
    QFile::remove(configPath());
    resetShellState(dir.path());
    // Fresh record: port 1, baud 19200, parity 0, stop bits 0, interval 200, no calls logged.
    fakeLink = FakeLink();
    bindRtulink(fakeApi());
}

void TestConnectSetting::cleanup()
{
    unbindRtulink();
    // Tests point mainWindow at windows on their own stack. Clearing it here keeps a test that
    // stopped early from leaving a dangling pointer for the next one.
    mainWindow = nullptr;
}

void TestConnectSetting::writeConfig(const QString &model, const QVariant &display)
{
    // Writes under the TestLink group, the keys the dialog reads the model and display from and
    // writes them back to.
    QSettings settings(configPath(), QSettings::IniFormat);
    settings.setValue("TestLink/DeviceType", model);
    settings.setValue("TestLink/DeviceDisplay", display);
}

void TestConnectSetting::formsBindCompletely_data()
{
    QTest::addColumn<ConnectSettingOptions>("options");
    QTest::newRow("Orvex 7100") << Orvex7100::connectSettingOptions();
    QTest::newRow("without display row") << orvex7200Like();
    QTest::newRow("other names") << orvex5100Like();
}

void TestConnectSetting::formsBindCompletely()
{
    QFETCH(ConnectSettingOptions, options);
    ConnectSetting dialog(options);
    QCOMPARE(dialog.windowTitle(), QString("Connection Settings"));
    // An empty list means every widget name the options expect was found in the form.
    QCOMPARE(dialog.missingWidgets(), QStringList());
}

void TestConnectSetting::otherNamesBound()
{
    writeConfig("Orvex 7103", 1);
    RecordingWindow window;
    mainWindow = &window;
    // With the port marked connected, OK applies the model and display to the window without
    // trying to open the port.
    portConnected = true; // OK applies without connecting
    ConnectSetting dialog(orvex5100Like());
    auto *display = child<QComboBox>(dialog, "deviceDisplayComboBox");
    // Index 1 comes from the stored config, read through the renamed display box.
    QCOMPARE(display->currentIndex(), 1);
    display->setCurrentIndex(0);
    child<QPushButton>(dialog, "okButton")->click();
    QCOMPARE(window.appliedDisplays, QList<int>{0});
    // OK both passes the new display to the window and stores it in the global flag.
    QCOMPARE(displayModeFlag, 0);

    // Created before the click: the help box is modal, and the answerer's timer must already be
    // running to close it.
    BoxAnswerer boxes;
    child<QPushButton>(dialog, "comHelpButton")->click();
    QCOMPARE(boxes.seen().size(), 1);
    QCOMPARE(boxes.seen().first().title, QString("Help - Com Port"));
    mainWindow = nullptr;
}

void TestConnectSetting::form()
{
    ConnectSetting dialog(Orvex7100::connectSettingOptions());
    QCOMPARE(dialog.windowTitle(), QString("Connection Settings"));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    QVERIFY(!dialog.isSizeGripEnabled());
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);

    auto *ports = child<QComboBox>(dialog, "comPortComboBox");
    // The port list holds COM1 through COM128, so index i stands for port i + 1.
    QCOMPARE(ports->count(), 128);
    QCOMPARE(ports->itemText(0), QString("COM1"));
    QCOMPARE(ports->itemText(127), QString("COM128"));
    auto itemsOf = [&](const char *name) {
        QStringList items;
        auto *box = child<QComboBox>(dialog, name);
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    };
    QCOMPARE(itemsOf("baudRateComboBox"),
             QStringList({"1200", "2400", "4800", "9600", "19200", "38400"}));
    QCOMPARE(itemsOf("parityComboBox"), QStringList({"Even", "Odd", "None 2", "None 1"}));
    QCOMPARE(itemsOf("devicetypeComboBox"), QStringList({"Orvex 7102", "Orvex 7103"}));
    // The model box and the display box differ in the case of their object names; the names are
    // used exactly as the form has them.
    QCOMPARE(itemsOf("DeviceDisplayComboBox"), QStringList({"English", "Chinese"}));

    auto *address = child<QSpinBox>(dialog, "deviceAddressSpinBox");
    QCOMPARE(address->minimum(), 1);
    QCOMPARE(address->maximum(), 247);
    QCOMPARE(address->toolTip(), QString("Range: 1~247"));
    auto *interval = child<QLineEdit>(dialog, "scanIntervalEdit");
    auto *validator = qobject_cast<const QIntValidator *>(interval->validator());
    QVERIFY(validator);
    // The validator limits typed input to 0 through 60000 ms.
    QCOMPARE(validator->bottom(), 0);
    QCOMPARE(validator->top(), 60000);
    QCOMPARE(interval->maximumWidth(), 76);
    QCOMPARE(interval->toolTip(), QString("Range: 0~60000 (Recommended: 200)"));
    QCOMPARE(child<QLabel>(dialog, "label_5")->text(), QString("ms"));

    auto *help = child<QPushButton>(dialog, "comPortHelpButton");
    QVERIFY(help->text().isEmpty());
    QVERIFY(!help->icon().isNull());
    QVERIFY(help->maximumWidth() <= 16 && help->maximumHeight() <= 16);
    // Return confirms the dialog rather than opening the help box.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, patience::eventMs));
    // Default-button state is checked only after show, once the dialog has been exposed.
    QVERIFY(child<QPushButton>(dialog, "okButton")->isDefault());
    QVERIFY(!help->isDefault());

    // Tab order of the form: port, baud rate, parity, address, model.
    QWidget *next = ports;
    // Walks the focus chain from the port box, skipping widgets that take no focus or have no
    // name, and expects each listed widget in turn.
    for (const char *name : {"baudRateComboBox", "parityComboBox", "deviceAddressSpinBox"}) {
        next = next->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus || next->objectName().isEmpty())
            next = next->nextInFocusChain();
        QCOMPARE(next->objectName(), QString(name));
    }
}

void TestConnectSetting::lockedWhileConnected_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("not connected") << false;
    QTest::newRow("connected") << true;
}

void TestConnectSetting::lockedWhileConnected()
{
    QFETCH(bool, connected);
    portConnected = connected;
    ConnectSetting dialog(Orvex7100::connectSettingOptions());
    for (const char *name : {"comPortComboBox", "devicetypeComboBox", "DeviceDisplayComboBox"})
        QCOMPARE(child<QWidget>(dialog, name)->isEnabled(), !connected);
    for (const char *name :
         {"baudRateComboBox", "parityComboBox", "deviceAddressSpinBox", "scanIntervalEdit"})
        QVERIFY(child<QWidget>(dialog, name)->isEnabled());
}

void TestConnectSetting::fillsFromLibrary_data()
{
    QTest::addColumn<quint32>("port");
    QTest::addColumn<qint32>("baud");
    QTest::addColumn<int>("shownPort"); // index, -1 = no selection
    QTest::addColumn<QString>("shownBaud");
    QTest::addColumn<quint32>("portSet"); // what OK hands back
    QTest::addColumn<qint32>("baudSet");
    // Columns: library port and baud, then the shown port index and baud text, then what the
    // library holds after OK. For example, COM5 is shown at index 4.
    QTest::newRow("COM5 19200") << 5u << 19200 << 4 << "19200" << 5u << 19200;
    QTest::newRow("COM128 38400") << 128u << 38400 << 127 << "38400" << 128u << 38400;
    // No port selected: OK asks for one and applies nothing (portSet 0: untouched).
    QTest::newRow("port 0") << 0u << 9600 << -1 << "9600" << 0u << 9600;
    QTest::newRow("port 129") << 129u << 1200 << -1 << "1200" << 129u << 1200;
    // An unlisted baud shows the first entry, 1200, and OK then writes 1200 back to the library.
    QTest::newRow("baud not listed") << 2u << 115200 << 1 << "1200" << 2u << 1200;
}

void TestConnectSetting::fillsFromLibrary()
{
    QFETCH(quint32, port);
    QFETCH(qint32, baud);
    fakeLink.port = port;
    fakeLink.baud = baud;
    fakeLink.interval = 350;
    // The address is a shell global, not a library value, and the dialog shows it in the spin box.
    deviceAddress = 17;
    ConnectSetting dialog(Orvex7100::connectSettingOptions());
    QFETCH(int, shownPort);
    QFETCH(QString, shownBaud);
    QCOMPARE(child<QComboBox>(dialog, "comPortComboBox")->currentIndex(), shownPort);
    QCOMPARE(child<QComboBox>(dialog, "baudRateComboBox")->currentText(), shownBaud);
    // The interval is shown as the library reports it, in milliseconds.
    QCOMPARE(child<QLineEdit>(dialog, "scanIntervalEdit")->text(), QString("350"));
    QCOMPARE(child<QSpinBox>(dialog, "deviceAddressSpinBox")->value(), 17);

    BoxAnswerer boxes;
    // Cleared so that only the calls made by OK are seen.
    fakeLink.calls.clear();
    child<QPushButton>(dialog, "okButton")->click();
    QFETCH(quint32, portSet);
    QFETCH(qint32, baudSet);
    QCOMPARE(fakeLink.port, portSet);
    QCOMPARE(fakeLink.baud, baudSet);
    QCOMPARE(fakeLink.interval, 350);
    if (shownPort < 0) {
        QCOMPARE(boxes.texts(), QStringList{"Please select a Com Port!"});
        // With no port, OK shows the warning and calls no setter. The dialog stays open, and its
        // result is still Rejected, the value of a dialog not yet accepted.
        QVERIFY(fakeLink.calls.isEmpty()); // nothing handed to the library
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // The user picks a port; OK then goes through.
        child<QComboBox>(dialog, "comPortComboBox")->setCurrentIndex(2);
        child<QPushButton>(dialog, "okButton")->click();
        QCOMPARE(fakeLink.port, 3u);
    } else {
        QVERIFY(boxes.seen().isEmpty());
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void TestConnectSetting::parityShownFromLibrary_data()
{
    QTest::addColumn<quint32>("parity");
    QTest::addColumn<quint32>("stopBits");
    QTest::addColumn<QString>("shown");
    // The dialog maps a library pair of parity and stop bits to one of four entries. Pairs with no
    // entry, such as odd with two stop bits or unknown codes, show Even.
    QTest::newRow("even, one stop bit") << 2u << 0u << "Even";
    QTest::newRow("odd, one stop bit") << 1u << 0u << "Odd";
    QTest::newRow("none, two stop bits") << 0u << 2u << "None 2";
    QTest::newRow("none, one stop bit") << 0u << 0u << "None 1";
    QTest::newRow("even, two stop bits: not a choice") << 2u << 2u << "Even";
    QTest::newRow("odd, two stop bits: not a choice") << 1u << 2u << "Even";
    QTest::newRow("unknown codes") << 7u << 1u << "Even";
}

void TestConnectSetting::parityShownFromLibrary()
{
    QFETCH(quint32, parity);
    QFETCH(quint32, stopBits);
    fakeLink.parity = parity;
    fakeLink.stopBits = stopBits;
    ConnectSetting dialog(Orvex7100::connectSettingOptions());
    // QTEST compares against the row's column named shown.
    QTEST(child<QComboBox>(dialog, "parityComboBox")->currentText(), "shown");
}

void TestConnectSetting::parityToLibrary_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<quint32>("parity");
    QTest::addColumn<quint32>("stopBits");
    const QStringList both{"SetParity", "SetStopBits"};
    QTest::newRow("Even") << 0 << both << 2u << 0u;
    QTest::newRow("Odd") << 1 << both << 1u << 0u;
    QTest::newRow("None 2") << 2 << both << 0u << 2u;
    QTest::newRow("None 1") << 3 << both << 0u << 0u;
    // Index -1 clears the box. OK then calls neither setter, so the 9 values set before building
    // the dialog stay.
    QTest::newRow("no selection: neither is set") << -1 << QStringList() << 9u << 9u;
}

void TestConnectSetting::parityToLibrary()
{
    // 9 is no entry's code, so a changed value proves that OK set it.
    fakeLink.parity = 9;
    fakeLink.stopBits = 9;
    ConnectSetting dialog(Orvex7100::connectSettingOptions());
    QFETCH(int, index);
    child<QComboBox>(dialog, "parityComboBox")->setCurrentIndex(index);
    child<QPushButton>(dialog, "okButton")->click();

    // Collects the parity and stop-bit calls, parity first, leaving out the other setters OK
    // calls.
    QStringList parityCalls =
        fakeLink.calls.filter("SetParity") + fakeLink.calls.filter("SetStopBits");
    QTEST(parityCalls, "calls");
    QTEST(fakeLink.parity, "parity");
    QTEST(fakeLink.stopBits, "stopBits");
}

void TestConnectSetting::scanIntervalToLibrary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("interval");
    QTest::newRow("recommended") << "200" << 200;
    // An empty edit hands 0 to the library.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("largest") << "60000" << 60000;
    // The edit keeps 70000 as typed, yet OK hands the library 60000, the top of the range.
    QTest::newRow("past the range") << "70000" << 60000;
}

void TestConnectSetting::scanIntervalToLibrary()
{
    ConnectSetting dialog(Orvex7100::connectSettingOptions());
    auto *edit = child<QLineEdit>(dialog, "scanIntervalEdit");
    edit->clear();
    QFETCH(QString, text);
    // keyClicks goes through the validator as typing would, whereas setText would bypass it.
    QTest::keyClicks(edit, text); // through the validator, as typed
    QCOMPARE(edit->text(), text);
    child<QPushButton>(dialog, "okButton")->click();
    QTEST(fakeLink.interval, "interval");
}

void TestConnectSetting::countersResetOnNewAddress_data()
{
    QTest::addColumn<int>("newAddress");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("errors");
    QTest::newRow("same address keeps counting") << 5 << 120 << 3;
    // A changed address clears the frame and error counters; keeping the same address leaves them.
    QTest::newRow("new address starts at 0") << 6 << 0 << 0;
}

void TestConnectSetting::countersResetOnNewAddress()
{
    // The counters start nonzero so that a reset to 0 can be seen.
    deviceAddress = 5;
    txFrameCount = 120;
    responseErrorCount = 3;
    ConnectSetting dialog(Orvex7100::connectSettingOptions());
    QFETCH(int, newAddress);
    child<QSpinBox>(dialog, "deviceAddressSpinBox")->setValue(newAddress);
    child<QPushButton>(dialog, "okButton")->click();
    QCOMPARE(deviceAddress, newAddress);
    QTEST(txFrameCount, "frames");
    QTEST(responseErrorCount, "errors");
}

void TestConnectSetting::storedModelAndDisplay_data()
{
    QTest::addColumn<QString>("storedModel"); // empty: no file
    QTest::addColumn<QVariant>("storedDisplay");
    QTest::addColumn<QString>("shownModel");
    QTest::addColumn<int>("shownDisplay");
    // An empty model means no file is written; the first model and display 0 are then shown.
    QTest::newRow("no file") << "" << QVariant() << "Orvex 7102" << 0;
    QTest::newRow("7103, Chinese") << "Orvex 7103" << QVariant(1) << "Orvex 7103" << 1;
    QTest::newRow("7102, English") << "Orvex 7102" << QVariant(0) << "Orvex 7102" << 0;
    // A stored model missing from the list falls back to the first entry, while the stored display
    // is still taken.
    QTest::newRow("7104 is not in the list") << "Orvex 7104" << QVariant(1) << "Orvex 7102" << 1;
    // A display value beyond the list leaves no selection, index -1. A value that is not a number
    // reads as 0.
    QTest::newRow("unknown display value") << "Orvex 7103" << QVariant(5) << "Orvex 7103" << -1;
    QTest::newRow("display not a number") << "Orvex 7103" << QVariant("x") << "Orvex 7103" << 0;
}

void TestConnectSetting::storedModelAndDisplay()
{
    QFETCH(QString, storedModel);
    QFETCH(QVariant, storedDisplay);
    if (!storedModel.isEmpty())
        writeConfig(storedModel, storedDisplay);
    ConnectSetting dialog(Orvex7100::connectSettingOptions());
    QFETCH(QString, shownModel);
    QFETCH(int, shownDisplay);
    QCOMPARE(child<QComboBox>(dialog, "devicetypeComboBox")->currentText(), shownModel);
    QCOMPARE(child<QComboBox>(dialog, "DeviceDisplayComboBox")->currentIndex(), shownDisplay);

    // OK passes on what is shown, an unknown display as -1 included.
    child<QPushButton>(dialog, "okButton")->click();
    QCOMPARE(deviceModel, shownModel);
    // OK hands the shown model and display to the shell globals as well as to the file.
    QCOMPARE(displayModeFlag, shownDisplay);
    const QSettings settings(configPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("TestLink/DeviceType").toString(), shownModel);
    // The file gets back exactly what is shown, so -1 is stored for an unknown display.
    QCOMPARE(settings.value("TestLink/DeviceDisplay").toInt(), shownDisplay);
}

void TestConnectSetting::okStoresModelAndDisplayOnly()
{
    ConnectSetting dialog(Orvex7100::connectSettingOptions());
    child<QComboBox>(dialog, "devicetypeComboBox")->setCurrentIndex(1);
    child<QComboBox>(dialog, "DeviceDisplayComboBox")->setCurrentIndex(1);
    child<QComboBox>(dialog, "comPortComboBox")->setCurrentIndex(6);
    child<QSpinBox>(dialog, "deviceAddressSpinBox")->setValue(9);
    child<QPushButton>(dialog, "okButton")->click();

    QCOMPARE(deviceModel, QString("Orvex 7103"));
    QCOMPARE(displayModeFlag, 1);
    // Index 6 is COM7, so OK also passed the port to the library.
    QCOMPARE(fakeLink.port, 7u);
    // Port settings and address reach the file with the next identification, not here.
    const QSettings settings(configPath(), QSettings::IniFormat);
    // Exactly these two keys reach the file; nothing else is written.
    QCOMPARE(settings.allKeys(), QStringList({"TestLink/DeviceDisplay", "TestLink/DeviceType"}));
    QCOMPARE(settings.value("TestLink/DeviceType").toString(), QString("Orvex 7103"));
    QCOMPARE(settings.value("TestLink/DeviceDisplay").toInt(), 1);
}

void TestConnectSetting::okAppliesAndConnectsOnlyWhenNotConnected_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("openPortCalls");
    QTest::newRow("not connected: connects") << false << 1;
    QTest::newRow("connected: no second connect") << true << 0;
}

void TestConnectSetting::okAppliesAndConnectsOnlyWhenNotConnected()
{
    QFETCH(bool, connected);
    RecordingWindow window;
    mainWindow = &window;
    portConnected = connected;
    writeConfig("Orvex 7103", 1);
    BoxAnswerer boxes; // a failed open reports itself in a box
    {
        ConnectSetting dialog(Orvex7100::connectSettingOptions());
        child<QPushButton>(dialog, "okButton")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    QCOMPARE(window.appliedModels, QStringList{"Orvex 7103"});
    QCOMPARE(window.appliedDisplays, QList<int>{1});
    // An open is tried only when not connected. When connected, OK still applies the model and
    // display to the window.
    QTEST(fakeLink.openPortCalls, "openPortCalls");
    // While connected the locked port box still takes part.
    QVERIFY(fakeLink.calls.contains("SetPortNum"));
    mainWindow = nullptr;
}

void TestConnectSetting::cancelAndEscapeChangeNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

void TestConnectSetting::cancelAndEscapeChangeNothing()
{
    txFrameCount = 40;
    responseErrorCount = 2;
    ConnectSetting dialog(Orvex7100::connectSettingOptions());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, patience::eventMs));
    // Address and model are changed so that any change carried through would show in the checks
    // below.
    child<QSpinBox>(dialog, "deviceAddressSpinBox")->setValue(33);
    child<QComboBox>(dialog, "devicetypeComboBox")->setCurrentIndex(1);
    QFETCH(bool, escape);
    if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        child<QPushButton>(dialog, "cancelButton")->click();

    // The dialog is hidden and rejected, and no setter, counter, model or file was touched.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(fakeLink.calls.isEmpty());
    // The address stays 1, its value after the reset in init.
    QCOMPARE(deviceAddress, 1);
    QCOMPARE(txFrameCount, 40);
    QCOMPARE(responseErrorCount, 2);
    QCOMPARE(deviceModel, QString("Orvex 7102"));
    QVERIFY(!QFile::exists(configPath()));
}

void TestConnectSetting::withoutLibrary()
{
    // With the table unbound, the dialog shows an empty interval, address 1 and the first port.
    unbindRtulink();
    RecordingWindow window;
    mainWindow = &window;
    deviceModel = "Orvex 7103";
    ConnectSetting dialog(Orvex7100::connectSettingOptions());
    QCOMPARE(child<QLineEdit>(dialog, "scanIntervalEdit")->text(), QString());
    QCOMPARE(child<QSpinBox>(dialog, "deviceAddressSpinBox")->value(), 1);
    QCOMPARE(child<QComboBox>(dialog, "comPortComboBox")->currentIndex(), 0);

    // The model box is changed, yet OK applies the model held before and writes no file.
    child<QComboBox>(dialog, "devicetypeComboBox")->setCurrentIndex(0);
    child<QPushButton>(dialog, "okButton")->click();
    // Nothing is taken from the dialog; the model as it was is applied again.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(window.appliedModels, QStringList{"Orvex 7103"});
    QVERIFY(!QFile::exists(configPath()));
    mainWindow = nullptr;
}

void TestConnectSetting::utilityWithoutDisplayRow()
{
    // The stored model is in this form's three-model list, so it is selected on opening.
    writeConfig("Orvex 7204", 1);
    RecordingWindow window;
    mainWindow = &window;
    ConnectSetting dialog(orvex7200Like());
    QCOMPARE(dialog.missingWidgets(), QStringList());
    QVERIFY(!dialog.findChild<QComboBox *>("DeviceDisplayComboBox"));
    auto *models = child<QComboBox>(dialog, "devicetypeComboBox");
    QCOMPARE(models->count(), 3);
    QCOMPARE(models->currentText(), QString("Orvex 7204"));

    // The file is deleted so that the check below sees only what OK writes.
    QFile::remove(configPath());
    models->setCurrentIndex(1);
    child<QPushButton>(dialog, "okButton")->click();
    QCOMPARE(deviceModel, QString("Orvex 7203"));
    QCOMPARE(window.appliedModels, QStringList{"Orvex 7203"});
    // Without a display row, OK applies no display to the window and stores only the model key.
    QVERIFY(window.appliedDisplays.isEmpty());
    const QSettings settings(configPath(), QSettings::IniFormat);
    QCOMPARE(settings.allKeys(), QStringList{"TestLink/DeviceType"});
    mainWindow = nullptr;
}

void TestConnectSetting::helpBoxAndTooltip()
{
    // Both help texts end with this same line, which starts with a control character.
    const QString lastLine = QString(QChar(0x7f)) + "Please select corresponding Comm. Port here.";
    ConnectSetting dialog(Orvex7100::connectSettingOptions());
    auto *help = child<QPushButton>(dialog, "comPortHelpButton");
    const QStringList tip = help->toolTip().split('\n');
    QCOMPARE(tip.size(), 6);
    QCOMPARE(tip[1], QString("Right click on \"Computer\", then click \"Properties\" menu."));
    QCOMPARE(tip[5], lastLine);

    BoxAnswerer boxes;
    help->click();
    QCOMPARE(boxes.seen().size(), 1);
    const SeenBox box = boxes.seen().first();
    QCOMPARE(box.title, QString("Help - Com Port"));
    QCOMPARE(box.icon, QMessageBox::Information);
    const QStringList lines = box.text.split('\n');
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QString("How to find communication port (comm. port):"));
    QCOMPARE(lines[1], QString("Right click on \"Computer\",then click \"Properties\" menu."));
    QCOMPARE(lines[3], QString("In the Device Manager window, double click one \"Ports (COM & "
                               "LPT)\"from the dropdown list."));
    QCOMPARE(lines[5], lastLine);
    QCOMPARE(tip[0], lines[0]);
    QCOMPARE(tip[2], lines[2]);
    QCOMPARE(tip[3], lines[3]);
    QCOMPARE(tip[4], lines[4]);
}

void TestConnectSetting::parityThroughRealLibrary_data()
{
    // Reuses the parity rows so the real library is checked against the same codes.
    parityToLibrary_data();
}

// The same codes, now with the library object itself on the other side.
void TestConnectSetting::parityThroughRealLibrary()
{
    QVERIFY(loadRtulink());
    const RtulinkApi *api = rtulinkApi();
    rtulinkHandle = api->CreateObject();
    // A handle of 0 means the library gave no object.
    QVERIFY(rtulinkHandle != 0);
    api->SetPortNum(rtulinkHandle, 3); // a new object has no port of the list
    // Parity 1 with stop bits 0 is the pair the dialog shows as Odd, which is checked first below.
    api->SetParity(rtulinkHandle, 1);
    api->SetStopBits(rtulinkHandle, 0);
    QFETCH(int, index);
    QFETCH(QStringList, calls);
    {
        ConnectSetting dialog(Orvex7100::connectSettingOptions());
        QCOMPARE(child<QComboBox>(dialog, "parityComboBox")->currentText(), QString("Odd"));
        child<QComboBox>(dialog, "parityComboBox")->setCurrentIndex(index);
        child<QPushButton>(dialog, "okButton")->click();
    }
    const quint32 parity = api->GetParity(rtulinkHandle);
    const quint32 stopBits = api->GetStopBits(rtulinkHandle);
    // A second dialog reads the pair back, showing that the values map back to the same entry.
    ConnectSetting reopened(Orvex7100::connectSettingOptions());
    const int shown = child<QComboBox>(reopened, "parityComboBox")->currentIndex();
    // The object is destroyed and the handle cleared before any comparison can end the test, so
    // nothing is left for the next row.
    api->DestroyObject(rtulinkHandle);
    rtulinkHandle = 0;
    // The no-selection row's 9 values apply only to the fake; here the library must keep the odd
    // pair set above.
    if (calls.isEmpty()) {
        QCOMPARE(parity, 1u); // no selection leaves the library as it was
        QCOMPARE(stopBits, 0u);
        QCOMPARE(shown, 1);
        return;
    }
    QTEST(parity, "parity");
    QTEST(stopBits, "stopBits");
    QCOMPARE(shown, index);
}

int runConnectSettingTests(int argc, char **argv)
{
    TestConnectSetting test;
    // qExec returns nonzero when any test function failed, and main adds up these results.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_connectsetting.moc"
