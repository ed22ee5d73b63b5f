// A general settings Update that moves the meter to address 5 and to 19200 Bd "None 2", with a
// fault at one of its writes, end to end: the real library and widgets against the simulated
// meter. Built once per utility (UPDATEFAULTS_UTILITY names its row below) with that utility's
// main window and page table. The faults: the answer lost or damaged, the meter refusing
// (exceptions 2 and 4), the meter stopped (it takes the requests but answers none until the
// update has been told), and the user disconnecting while the write is under way, also while
// the meter is stopped. Afterwards the utility's address and line settings are the meter's, or
// the one box has said where the meter may answer now; and the box lists each write the meter
// did not take, as it went, named by the form's own words. The meter's own "over limit" box is
// read before that box, also by a user who reads them late.
#include "generalsettingspage.h"
#include "mainwindow.h"
#include "modalhelper.h"
#include "pagetable.h"
#include "pressing.h"
#include "programdir.h"
#include "querywatch.h"
#include "requestlog.h"
#include "rtulinkbinding.h"
#include "utilitytest.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

#include <vector>

namespace {

constexpr int longWait = 60000; // many query time-outs on a loaded machine
// The library's time-out for an answer: an unanswered write (and an exception answer, which the
// library judges at the time-out) costs this much; the simulated meter answers in milliseconds.
constexpr int answerTimeoutMs = 1500;

// A write of the update: its registers and what the box calls it (the form's own names).
struct Registers
{
    quint16 start;
    int count;
    const char *name;
};

const char *const oneWithTheCombinations =
    "Meter Baud Rate, Meter Parity, Ep_combi Definition, Eq_Combi1 (Demand) Definition, "
    "Eq_Combi2 (Demand) Definition, Energy Pulse Output, Demand, VAR Calculation Method, "
    "VAR/PF Convention, Non-Standard Seal Options of Seals";

// What differs between the utilities' updates and meters.
struct UtilityRow
{
    std::vector<const char *> models; // metersim --model; the table's rows take them in turn
    quint16 addressRegister;          // where the meter holds its address
    quint16 baudRegister;             // its baud rate; the parity word follows
    std::vector<Registers> writes;    // as they go out: the address, the port settings, ...
    std::vector<int> settingsKinds;   // the page kinds of its general settings pages
};

const UtilityRow utilities[] = {
    {.models = {"7103", "7104"},
     .addressRegister = 0x0200,
     .baudRegister = 0x0203,
     .writes = {{0x0200, 1, "Meter Address"},
                {0x0203, 13, oneWithTheCombinations},
                {0x0213, 10,
                 "Clear Meter Data, Display Scan Parameters, Measurement Side, Wiring Method, "
                 "CT1, CT2, PT1, PT2"},
                {0x0201, 1, "Choice of Line Side"},
                {0x021F, 1, "Seal Component"}},
     .settingsKinds = {4, 5}},
    {.models = {"5104"},
     .addressRegister = 0x0200,
     .baudRegister = 0x0203,
     .writes = {{0x0200, 1, "Meter Address"},
                {0x0203, 13, oneWithTheCombinations},
                {0x0213, 3, "Clear Meter Data, Display Scan Parameters"},
                {0x0201, 1, "Choice of Line Side"}},
     .settingsKinds = {7, 8}},
    {.models = {"7204"},
     .addressRegister = 0x1044,
     .baudRegister = 0x0201,
     .writes = {{0x1044, 1, "Meter Address"},
                {0x0201, 9,
                 "Meter Baud Rate, Meter Parity, Energy Pulse Output, Demand, VAR Calculation "
                 "Method, VAR/PF Convention, Non-Standard Seal Options of Seals"},
                {0x0210, 11,
                 "Measurement Side, Wiring Method, CT1, CT2, CTN, PT1, PT2, Pulse Constant, Pulse "
                 "Width, Number of Energy's Decimal Places"},
                {0x020D, 3, "Clear Meter Data, Display Scan Parameters"},
                {0x021B, 2, "Output Mode of RO, Wiring Check Enabled"}},
     .settingsKinds = {4}},
};

const UtilityRow &utility = utilities[UPDATEFAULTS_UTILITY];
constexpr int settingsKind = UPDATEFAULTS_NAMESPACE::GeneralSettings;

// The line settings before and after the update: the meter's parity word, the library's codes.
struct Framing
{
    int baud;
    int parityWord;
    quint32 parity;
    quint32 stopBits;
    const char *parityText;
};
constexpr Framing oldLine{9600, 0, 2, 0, "Even"};
constexpr Framing newLine{19200, 2, 0, 2, "None 2"};
constexpr int newAddress = 5;

const QString reportHead = QStringLiteral("The meter did not acknowledge these writes:");
const QString overLimit = QStringLiteral("Parameters are over limit.Writing failed!");

// What the box says first, by the table's short names.
QString notice(const QString &told)
{
    const QString notTaken =
        QStringLiteral("The meter did not acknowledge the address. The other parameters were "
                       "not sent!");
    if (told == QLatin1String("address refused"))
        return notTaken;
    if (told == QLatin1String("address lost"))
        return notTaken + QStringLiteral(" It may answer at address 5 now: to reach it there, "
                                         "enter 5 in Connection Settings.");
    if (told == QLatin1String("port lost"))
        return QStringLiteral("The meter did not acknowledge the new port settings (19200 baud, "
                              "None 2) and may use them now: the rest of the update was not "
                              "sent. To reach the meter, choose them in Connection Settings.");
    return {};
}

// "Meter Address (register 0x0200)".
QString writeText(const Registers &write)
{
    const auto hex = [](int value) {
        return QStringLiteral("0x") +
               QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
    };
    const QString registers = write.count == 1
                                  ? QStringLiteral("register ") + hex(write.start)
                                  : QStringLiteral("registers %1-%2")
                                        .arg(hex(write.start), hex(write.start + write.count - 1));
    return QStringLiteral("%1 (%2)").arg(QLatin1String(write.name), registers);
}

// What the box must say of a write, from what the meter heard: nothing when the meter heard it
// and its answer went back unspoiled.
QString fateOf(const Registers &write, const QStringList &requests, const QList<quint16> &spoiled,
               bool refusals)
{
    for (const QString &request : requests) {
        const std::optional<LoggedWrite> logged = parseLoggedWrite(request);
        if (!logged || logged->start != write.start || logged->words.size() != write.count)
            continue;
        if (spoiled.contains(write.start))
            return refusals ? QStringLiteral("refused by the meter")
                            : QStringLiteral("no answer, the meter may have taken it");
        return {};
    }
    return QStringLiteral("not sent");
}

} // namespace

class TestUpdateFaults : public UtilityTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void faultAtOneWrite_data();
    void faultAtOneWrite();
    void boxesReadAfterTheUpdate();
    void writesNamedAsTheFormShows_data();
    void writesNamedAsTheFormShows();

private:
    GeneralSettingsPage *openOnMeter(const QString &model);
    int meterWord(quint16 address);
    // The boxes other than the Update questions, in the order they were answered.
    QStringList toldBoxes() const;

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<BoxAnswers> boxes;
};

void TestUpdateFaults::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestUpdateFaults::init()
{
    QVERIFY(openProgramDirectory());
}

void TestUpdateFaults::cleanup()
{
    if (window) {
        if (portConnected && !disconnectPending)
            window->on_actionDisconnect_triggered();
        QTRY_VERIFY_WITH_TIMEOUT(!portConnected, longWait);
        // Every box answered: none is left open.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), longWait);
        window.reset();
    }
    boxes.reset();
    closeRig();
}

// Connects to a meter of this model at its factory line settings and opens the general
// settings page; it returns once the page's reads are all answered.
GeneralSettingsPage *TestUpdateFaults::openOnMeter(const QString &model)
{
    if (!startMeter({"--model", model}))
        return nullptr;
    {
        QSettings config(appConfigPath(), QSettings::IniFormat);
        config.setValue("TestLink/Baudrate", oldLine.baud);
        config.setValue("TestLink/Parity", oldLine.parity);
        config.setValue("TestLink/StopBits", oldLine.stopBits);
        config.setValue("TestLink/QueryInterval", 40);
    }
    window = std::make_unique<MainWindow>();
    {
        ModalAnswerer answerer([](QWidget *modal) {
            if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton")))
                ok->click();
        });
        window->show(); // makes the library object
        rtulinkApi()->SetQueryTimeout(rtulinkHandle, answerTimeoutMs);
        if (!QTest::qWaitFor([&answerer] { return answerer.answered == 1; }, longWait))
            return nullptr;
    }
    const QString modelText = QStringLiteral("Orvex ") + model;
    // The identification may still replace the shown page: ask until the page stays.
    auto *action = window->findChild<QAction *>(QStringLiteral("actionGeneralSettings"));
    const bool shown = QTest::qWaitFor(
        [&] {
            if (!portConnected || deviceModel != modelText || window->pendingPageKind != 0)
                return false;
            if (window->shownPageKind() == settingsKind)
                return true;
            action->trigger();
            return false;
        },
        longWait);
    auto *page = qobject_cast<GeneralSettingsPage *>(window->shownPage());
    if (!shown || !page)
        return nullptr;
    auto *update = page->findChild<QPushButton *>(QStringLiteral("updateDeviceButton"));
    // Update waits for the page's answers; the callers edit the form, then press it.
    if (!waitUntilEnabled(update))
        return nullptr;
    if (!QTest::qWaitFor([] { return oneShotQueries.isEmpty(); }, longWait))
        return nullptr;
    // Two exchanges more: no late answer of the page's reads sets the form back.
    const int frames = txFrameCount;
    if (!QTest::qWaitFor([frames] { return txFrameCount >= frames + 2; }, longWait))
        return nullptr;
    return page;
}

int TestUpdateFaults::meterWord(quint16 address)
{
    const QStringList answer =
        meter->command(QStringLiteral("get hr 0x%1").arg(address, 4, 16, QLatin1Char('0')))
            .split(QLatin1Char(' '));
    return answer.size() == 2 && answer.at(0) == QLatin1String("VALUE") ? answer.at(1).toInt() : -1;
}

QStringList TestUpdateFaults::toldBoxes() const
{
    QStringList told;
    for (qsizetype i = 0; i < boxes->texts.size(); ++i) {
        if (boxes->titles.at(i) != QLatin1String("Update Device"))
            told << boxes->texts.at(i);
    }
    return told;
}

void TestUpdateFaults::faultAtOneWrite_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("write"); // of utility.writes
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("told"); // what the box says first (notice())
    QTest::addColumn<bool>("moves");   // the update moves the meter's address and line

    struct Case
    {
        const char *name;
        int write;
        const char *fault;
        const char *told;
        bool moves = true;
    };
    const int port = 1;
    const int third = 2;
    const int last = int(utility.writes.size()) - 1;
    const Case cases[] = {
        {"address: no answer", 0, "noanswer", "address lost"},
        {"address: exception 4", 0, "exception:4", "address refused"},
        {"address: meter stopped", 0, "stopped", "address lost"},
        {"address: disconnect", 0, "disconnect", ""},
        {"address: meter stopped, disconnect", 0, "stopped, disconnect", "address lost"},
        {"port settings: bad CRC", port, "badcrc", "port lost"},
        {"port settings: exception 2", port, "exception:2", ""},
        {"port settings: meter stopped", port, "stopped", "port lost"},
        {"port settings: disconnect", port, "disconnect", ""},
        {"port settings: meter stopped, disconnect", port, "stopped, disconnect", "port lost"},
        // The line settings written are those in use: an unanswered write of them is one more
        // write without an answer, and the rest of the update goes out.
        {"port settings kept: meter stopped", port, "stopped", "", false},
        {"port settings kept: no answer", port, "noanswer", "", false},
        {"third: no answer", third, "noanswer", ""},
        {"third: exception 2", third, "exception:2", ""},
        {"third: meter stopped", third, "stopped", ""},
        {"third: disconnect", third, "disconnect", ""},
        {"third: meter stopped, disconnect", third, "stopped, disconnect", ""},
        {"last: bad CRC", last, "badcrc", ""},
        {"last: exception 4", last, "exception:4", ""},
    };
    std::size_t row = 0;
    for (const Case &c : cases) {
        const char *model = utility.models[row++ % utility.models.size()];
        QTest::addRow("%s %s", model, c.name)
            << QString::fromLatin1(model) << c.write << QString::fromLatin1(c.fault)
            << QString::fromLatin1(c.told) << c.moves;
    }
}

void TestUpdateFaults::faultAtOneWrite()
{
    QFETCH(QString, model);
    QFETCH(int, write);
    QFETCH(QString, fault);
    QFETCH(QString, told);
    QFETCH(bool, moves);
    GeneralSettingsPage *page = openOnMeter(model);
    QVERIFY(page);
    auto *baud = page->findChild<QComboBox *>(QStringLiteral("RS485BaudRateComboBox"));
    auto *parity = page->findChild<QComboBox *>(QStringLiteral("RS485ParityComboBox"));
    const Framing &line = moves ? newLine : oldLine;
    if (moves)
        page->findChild<QSpinBox *>(QStringLiteral("addressSpinBox"))->setValue(newAddress);
    baud->setCurrentText(QString::number(line.baud));
    parity->setCurrentText(QLatin1String(line.parityText));
    QCOMPARE(baud->currentText(), QString::number(line.baud));
    QCOMPARE(parity->currentText(), QLatin1String(line.parityText));

    const qsizetype seen = meter->requests().size();
    QList<quint16> spoiled; // the writes whose answer the meter spoiled, by first register
    bool stopped = false;   // from the faulty write on the meter answers nothing
    bool commandFailed = false;
    int writes = 0;
    QueryWatch watch([&](const QString &text) {
        if (text.section(QLatin1Char(','), 1, 1) != QLatin1String("10"))
            return;
        const quint16 start = quint16(
            text.section(QLatin1Char(','), 2, 3).remove(QLatin1Char(',')).toUInt(nullptr, 16));
        if (stopped) {
            spoiled << start;
            return;
        }
        if (writes++ != write)
            return;
        if (fault.endsWith(QLatin1String("disconnect"))) {
            // The user's click comes from the event loop while this write is under way.
            QTimer::singleShot(0, window.get(),
                               [this] { window->on_actionDisconnect_triggered(); });
        }
        if (fault == QLatin1String("disconnect"))
            return;
        stopped = fault.startsWith(QLatin1String("stopped"));
        const QString command =
            stopped ? QStringLiteral("fault noanswer") : QStringLiteral("fault %1 1").arg(fault);
        commandFailed = commandFailed || meter->command(command) != QLatin1String("OK");
        spoiled << start;
    });
    boxes = std::make_unique<BoxAnswers>();
    page->findChild<QPushButton *>(QStringLiteral("updateDeviceButton"))->click();

    const auto reports = [this] { return toldBoxes().filter(reportHead); };
    QTRY_COMPARE_WITH_TIMEOUT(reports().size(), 1, longWait);
    if (stopped) {
        QCOMPARE(meter->command(QStringLiteral("fault none")), QStringLiteral("OK"));
        stopped = false;
    }
    QVERIFY(!commandFailed);
    // To the end of the connection no other box comes, and none is left open.
    if (portConnected && !disconnectPending)
        window->on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, longWait);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), longWait);
    const QString report = reports().value(0);
    QStringList expectedBoxes = {report};
    if (fault == QLatin1String("exception:4"))
        expectedBoxes.prepend(overLimit); // the meter's own refusal first
    QCOMPARE(toldBoxes(), expectedBoxes);

    // The utility reaches the meter where it is, or the box says where that may be.
    const int meterAddress = meterWord(utility.addressRegister);
    const int meterBaud = meterWord(utility.baudRegister);
    const int meterParity = meterWord(quint16(utility.baudRegister + 1));
    if (meterAddress != deviceAddress)
        QVERIFY2(
            report.contains(QStringLiteral("It may answer at address %1 now").arg(meterAddress)),
            qPrintable(report));
    QVERIFY((meterBaud == oldLine.baud && meterParity == oldLine.parityWord) ||
            (meterBaud == newLine.baud && meterParity == newLine.parityWord));
    const Framing &meterLine = meterBaud == newLine.baud ? newLine : oldLine;
    const RtulinkApi *api = rtulinkApi();
    if (api->GetBaudrate(rtulinkHandle) != meterLine.baud ||
        api->GetParity(rtulinkHandle) != meterLine.parity ||
        api->GetStopBits(rtulinkHandle) != meterLine.stopBits)
        QVERIFY2(report.contains(QStringLiteral("(%1 baud, %2)")
                                     .arg(meterLine.baud)
                                     .arg(QLatin1String(meterLine.parityText))),
                 qPrintable(report));

    // No write went where the meter does not listen (another address, another speed).
    const QStringList requests = meter->requests().mid(seen);
    for (const QString &request : requests)
        QVERIFY2(!parseLoggedWrite(request) || !request.endsWith(QLatin1Char(')')),
                 qPrintable(request));
    // Each write the meter did not take, once, as it went.
    QStringList lines;
    for (const Registers &each : utility.writes) {
        const QString fate =
            fateOf(each, requests, spoiled, fault.startsWith(QLatin1String("exception")));
        if (!fate.isEmpty())
            lines << writeText(each) + QStringLiteral(": ") + fate;
    }
    QString expected = reportHead + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    if (!told.isEmpty())
        expected = notice(told) + QStringLiteral("\n\n") + expected;
    QCOMPARE(report, expected);
}

// The meter refuses the port settings with exception 4 and takes the rest of the update. A
// user who reads the boxes once the update is over reads the meter's own message first, then
// the report.
void TestUpdateFaults::boxesReadAfterTheUpdate()
{
    GeneralSettingsPage *page = openOnMeter(QLatin1String(utility.models.front()));
    QVERIFY(page);
    page->findChild<QSpinBox *>(QStringLiteral("addressSpinBox"))->setValue(newAddress);
    const Registers &port = utility.writes.at(1);
    bool commandFailed = false;
    QString previous;  // the text handed out before
    bool over = false; // the exchange after the update's read-back has begun
    QueryWatch watch([&](const QString &text) {
        over =
            over || (isReadQuery(previous) && previous.startsWith(QLatin1String("05,03,02,00,")));
        previous = text;
        if (text.startsWith(QStringLiteral("05,10,%1,").arg(wordToQueryBytes(port.start).mid(1))))
            commandFailed = meter->command(QStringLiteral("fault exception:4 1")) != "OK";
    });
    {
        BoxAnswers confirm;
        page->findChild<QPushButton *>(QStringLiteral("updateDeviceButton"))->click();
    }
    BoxAnswers reader(QMessageBox::Yes, [&over] { return over; });
    QTRY_COMPARE_WITH_TIMEOUT(reader.texts.size(), 2, longWait);
    QVERIFY(!commandFailed);
    QCOMPARE(reader.texts,
             (QStringList{overLimit, reportHead + QLatin1Char('\n') + writeText(port) +
                                         QStringLiteral(": refused by the meter")}));
    window->on_actionDisconnect_triggered();
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, longWait);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), longWait);
    QCOMPARE(reader.texts.size(), 2);
}

void TestUpdateFaults::writesNamedAsTheFormShows_data()
{
    QTest::addColumn<int>("kind");
    for (const int kind : utility.settingsKinds)
        QTest::addRow("page kind %d", kind) << kind;
}

// The box names a write by the labels and group titles of its page's form: each name is a list
// of texts the form shows.
void TestUpdateFaults::writesNamedAsTheFormShows()
{
    QFETCH(int, kind);
    const std::unique_ptr<MeterPage> built(UPDATEFAULTS_NAMESPACE::profile().pages.value(kind)());
    const auto *page = qobject_cast<const GeneralSettingsPage *>(built.get());
    QVERIFY(page);
    QSet<QString> shown;
    for (const QLabel *label : page->findChildren<QLabel *>())
        shown << label->text().trimmed();
    for (const QGroupBox *box : page->findChildren<QGroupBox *>())
        shown << box->title().trimmed();
    for (const QAbstractButton *button : page->findChildren<QAbstractButton *>())
        shown << button->text().trimmed();
    QVERIFY(!page->blockLayout().writes.empty());
    for (const BlockWrite &write : page->blockLayout().writes) {
        QVERIFY(write.name);
        for (const QString &piece : QString::fromLatin1(write.name).split(QStringLiteral(", ")))
            QVERIFY2(shown.contains(piece), write.name);
    }
}

QTEST_MAIN(TestUpdateFaults)
#include "tst_updatefaults.moc"
