// The Orvex 7100 device information page. On its own: decoding, visibility, reads and the two
// commands' query texts. End to end (real library, simulated meter on a pty as COM1): identity
// shown, the clock set from the edits and from the PC's clock (also when a one-shot query
// waits), the sealed meter's refusal, the relay switched and read back, and no command while
// not connected.
#include "comm.h"
#include "deviceinformation.h"
#include "mainwindow.h"
#include "metersimprocess.h"
#include "modalhelper.h"
#include "pressing.h"
#include "programdir.h"
#include "registerdecoder.h"
#include "rtulinkbinding.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>

namespace {

constexpr int longWait = patience::eventMs;

using Words = QList<quint16>;

// Register words holding text, two characters each, the high byte first.
Words textWords(const QByteArray &text, int count)
{
    // Zero-filled first, so text shorter than two characters per word leaves the remaining bytes
    // 0, which the serial rows use as the terminator, and text longer than that is cut. For
    // example, "AB" with count 1 gives 0x4142: 'A' (0x41) is shifted into the high byte and 'B'
    // stays in the low one.
    Words words(count, 0);
    for (int i = 0; i < text.size() && i < 2 * count; ++i)
        words[i / 2] |= quint16(quint8(text.at(i)) << (i % 2 == 0 ? 8 : 0));
    return words;
}

// Nine zero words, the size the summary poll "01,03,01,00,00,09" reads, with only the given word
// set. Each summaryDecoding row therefore tests one word of the block while all others read 0.
Words summaryWith(int word, quint16 value)
{
    Words words(9, 0);
    words[word] = value;
    return words;
}

// Records a message box and answers it with button.
std::function<void(QWidget *)> answerBox(QMessageBox::StandardButton button, BoxSeen *seen)
{
    // Captures button by value and seen by pointer, so seen must outlive every modal the answerer
    // meets. Title and class name are recorded for any modal, but the text only for a QMessageBox.
    // For other dialogs seen->text keeps whatever it held before.
    return [button, seen](QWidget *modal) {
        seen->className = QString::fromLatin1(modal->metaObject()->className());
        seen->title = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            seen->text = box->text();
            // A box without that standard button is still closed, through done() with the enum
            // value as its result. The click that opened it can then return instead of blocking.
            if (QAbstractButton *chosen = box->button(button))
                chosen->click();
            else
                box->done(button);
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            // Any other dialog is rejected, the same as cancelling it.
            dialog->reject();
        }
    };
}

// "VALUE a b c" of a control command as numbers.
QList<int> values(const QString &answer)
{
    QList<int> numbers;
    const QStringList fields = answer.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Starts at 1 to skip the leading word of the reply. For example, "VALUE 2026 12 12" gives
    // {2026, 12, 12}. A field that is not a number becomes 0 through toInt.
    for (qsizetype i = 1; i < fields.size(); ++i)
        numbers.append(fields.at(i).toInt());
    return numbers;
}

QDateTime clockOf(const QList<int> &words)
{
    // Fewer than six numbers, as when the reply was not a VALUE line, give an invalid QDateTime
    // instead of reading past the list. Only the first six are used; a seventh, the weekday, is
    // ignored.
    if (words.size() < 6)
        return {};
    return QDateTime(QDate(words[0], words[1], words[2]), QTime(words[3], words[4], words[5]));
}

} // namespace

// The helpers verify; a failure in one ends the test that called it.
#define OPEN_PAGE(model)                                                                           \
    do {                                                                                           \
        connectAndOpenPage(model);                                                                 \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)
// A QVERIFY or QCOMPARE inside confirm or connectAndOpenPage returns only from that helper. These
// wrappers check the failure flag afterwards and return from the calling test too, so it never
// goes on with a null page or an unanswered question. The do-while(false) makes each wrapper a
// single statement that takes a semicolon.
#define CONFIRM(...)                                                                               \
    do {                                                                                           \
        confirm(__VA_ARGS__);                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Qt Test runs each private slot as a test, calling init before and cleanup after every one, and
// runs a test once per row its _data slot adds. The standalone tests build ownPage directly and
// drive it through globals such as portConnected, oneShotQueries and pollingQuery. The end-to-end
// ones start a simulated meter, show a MainWindow and point page at the page the window shows.
class TestDeviceInformation : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The page on its own.
    void everyRowFindsItsWidget();
    void initialReads();
    void pollingRotation_data();
    void pollingRotation();
    void summaryDecoding_data();
    void summaryDecoding();
    void blockDecoding_data();
    void blockDecoding();
    void visibility_data();
    void visibility();
    void relayReadBack_data();
    void relayReadBack();
    void refusalBoxOnlyForCode2_data();
    void refusalBoxOnlyForCode2();
    void clockWriteText_data();
    void clockWriteText();
    void clockCommandQueues();
    void pcTimeWriteTakesItsTurn();
    void pcTimeCheckBoxSwitchesEdits();
    void relayCommandQueues_data();
    void relayCommandQueues();
    void commandsOnlyWhileConnected();

    // End to end.
    void identityShown_data();
    void identityShown();
    void clockFromEdits();
    void clockFromPC();
    void clockFromPCWhileOneShotWaits();
    void sealedRefusal();
    void relaySwitched_data();
    void relaySwitched();
    void relayNotOfferedWhileDisconnected();

private:
    QString labelText(const char *name) const;
    void feed(quint16 start, const Words &words);

    bool startMeter(const QStringList &args);
    void connectAndOpenPage(const QString &model);
    void confirm(QPushButton *button, QMessageBox::StandardButton answer = QMessageBox::Yes);
    QList<int> meterClock();
    int requestCount(const QString &prefix) const;

    // Fresh for each test. It holds the program directory and the pty link, so both go away with
    // it in cleanup.
    std::unique_ptr<QTemporaryDir> dir;
    // The simulator process; its requests() log and command() replies are what the end-to-end
    // tests check against.
    std::unique_ptr<MeterSimProcess> meter;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<DeviceInformation> ownPage;
    // Not owning: it points at ownPage or at the page the window shows. It is set to null in init
    // and cleanup so labelText can report a missing page.
    DeviceInformation *page = nullptr;
};

void TestDeviceInformation::initTestCase()
{
    // Done once for all tests; without the library none of them can run.
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestDeviceInformation::init()
{
    // A fresh temporary directory becomes the program directory for every test, so whatever one
    // test leaves there is gone before the next.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    setProgramDirectory(dir->path());
    resetCommState();
    // These globals are the defaults the standalone tests expect unless a row overrides them.
    // Model 3 is the one whose polling alternates summary and clock reads, and variant HF with
    // firmware 2.01 is a combination the visibility table shows with the cover row.
    modelIndex = 3;
    displayModeFlag = 1;
    meterVariant = QStringLiteral("HF");
    firmwareVersion = QStringLiteral("2.01");
    page = nullptr;
}

void TestDeviceInformation::cleanup()
{
    // The standalone page goes first. The window is closed and destroyed before the meter process
    // ends. RTULINK_COM1 and the program directory are cleared before the directory itself is
    // removed.
    ownPage.reset();
    if (window)
        window->close();
    window.reset();
    meter.reset();
    page = nullptr;
    // Globals shared by the page and the window; tests set them by hand, so they are put back here
    // for the next test.
    portConnected = false;
    disconnectPending = false;
    qunsetenv("RTULINK_COM1");
    setProgramDirectory(QString());
    dir.reset();
}

QString TestDeviceInformation::labelText(const char *name) const
{
    // Returns a marker instead of dereferencing null when there is no page or no label of that
    // name, so a QCOMPARE on it fails with a readable value.
    if (!page)
        return QStringLiteral("<no page>");
    auto *label = page->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

void TestDeviceInformation::feed(quint16 start, const Words &words)
{
    // Hands the words to the page as the reply to a register read starting at start. The count is
    // the list size, which several rows vary on purpose to check length handling.
    page->handleF03Response(start, words.constData(), quint16(words.size()));
}

// --- the page on its own -------------------------------------------------------------------

void TestDeviceInformation::everyRowFindsItsWidget()
{
    ownPage = std::make_unique<DeviceInformation>();
    // Names of form widgets the page could not find, joined into the failure message so a renamed
    // widget shows up by name.
    const QStringList missing = ownPage->missingWidgets();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    QCOMPARE(ownPage->accessibleDescription(), QStringLiteral("Device Information"));
}

void TestDeviceInformation::initialReads()
{
    ownPage = std::make_unique<DeviceInformation>();
    ownPage->sendInitialQuery();
    // sendInitialQuery appends to the global oneShotQueries in this order: one word at 0x0217,
    // nine at 0xF000, sixteen at 0xF040, one at 0xF204 and coil 0. These are the same starts the
    // decoding and visibility tests feed.
    QCOMPARE(oneShotQueries,
             (QStringList{"01,03,02,17,00,01", "01,03,F0,00,00,09", "01,03,F0,40,00,10",
                          "01,03,F2,04,00,01", "01,01,00,00,00,01"}));
}

void TestDeviceInformation::pollingRotation_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("firstStep");
    QTest::addColumn<QStringList>("queries");
    QTest::addColumn<int>("lastStep");
    const QString summary = QStringLiteral("01,03,01,00,00,09");
    const QString clock = QStringLiteral("01,03,03,00,00,07");
    // Each row gives the model, the step left by the previous page, the queries expected from
    // successive setPollingQuery calls, and the step after them. With model 3 from 0, the summary
    // and clock reads alternate and the step ends at 1. A step of 5 gives the same result as 0.
    // Model 2 repeats the summary while the step climbs to 3. With model 0 no query is set, yet
    // the step still moves from 0 to 2.
    QTest::newRow("full model alternates") << 3 << 0 << QStringList{summary, clock, summary} << 1;
    QTest::newRow("step of another page is reset")
        << 4 << 5 << QStringList{summary, clock, summary} << 1;
    QTest::newRow("basic model reads the summary only")
        << 2 << 0 << QStringList{summary, summary, summary} << 3;
    QTest::newRow("no model yet") << 0 << 0 << QStringList{QString(), QString()} << 2;
}

void TestDeviceInformation::pollingRotation()
{
    QFETCH(int, model);
    QFETCH(int, firstStep);
    QFETCH(QStringList, queries);
    QFETCH(int, lastStep);
    modelIndex = model;
    pollingStep = firstStep;
    ownPage = std::make_unique<DeviceInformation>();
    for (const QString &expected : std::as_const(queries)) {
        // Cleared before each call, so an empty expected value proves setPollingQuery set nothing
        // rather than leaving the previous query.
        pollingQuery.clear();
        ownPage->setPollingQuery();
        QCOMPARE(pollingQuery, expected);
    }
    QCOMPARE(pollingStep, lastStep);
}

void TestDeviceInformation::summaryDecoding_data()
{
    QTest::addColumn<Words>("words");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour"); // invalid: the form's colour stays

    // The two colours the page uses for the programming and seal rows; rows with an invalid QColor
    // check only the text.
    const QColor blue(0, 70, 213);
    const QColor red(Qt::red);
    // One word lights several labels. 0x0030 reads as negative total reactive and active power and
    // as sliding demand. 0x0020, which differs only in bit 0x0010, makes the active direction
    // positive, and 0x0002 reads as interval demand.
    QTest::newRow("total reactive negative") << summaryWith(0, 0x0030) << "VARDirectionLabel"
                                             << "Negative" << QColor();
    QTest::newRow("total active negative") << summaryWith(0, 0x0030) << "WattDirectionLabel"
                                           << "Negative" << QColor();
    QTest::newRow("total active positive") << summaryWith(0, 0x0020) << "WattDirectionLabel"
                                           << "Positive" << QColor();
    QTest::newRow("sliding demand") << summaryWith(0, 0x0030) << "dmdComputeModeLabel"
                                    << "Sliding" << QColor();
    QTest::newRow("interval demand") << summaryWith(0, 0x0002) << "dmdComputeModeLabel"
                                     << "Interval" << QColor();
    // In word 1, 0x0001 makes phase A active negative while phase B stays positive; 0x0004, 0x0010
    // and 0x0040 reach the rows the names give.
    QTest::newRow("phase A active negative") << summaryWith(1, 0x0001) << "Watt1DirectionLabel"
                                             << "Negative" << QColor();
    QTest::newRow("phase B active positive") << summaryWith(1, 0x0001) << "Watt2DirectionLabel"
                                             << "Positive" << QColor();
    QTest::newRow("phase C active negative") << summaryWith(1, 0x0004) << "Watt3DirectionLabel"
                                             << "Negative" << QColor();
    QTest::newRow("phase A reactive negative") << summaryWith(1, 0x0010) << "VAR1DirectionLabel"
                                               << "Negative" << QColor();
    QTest::newRow("phase C reactive negative") << summaryWith(1, 0x0040) << "VAR3DirectionLabel"
                                               << "Negative" << QColor();
    // Word 2 drives two labels at once. 0x0010 shows the relay Off and programming Disabled;
    // 0x0008 shows the relay On and programming Enabled.
    QTest::newRow("relay off") << summaryWith(2, 0x0010) << "relayStatusLabel"
                               << "Off" << QColor();
    QTest::newRow("relay on") << summaryWith(2, 0x0008) << "relayStatusLabel"
                              << "On" << QColor();
    QTest::newRow("programming disabled in red")
        << summaryWith(2, 0x0010) << "IfProgrammeAllowLabel"
        << "Disabled" << red;
    QTest::newRow("programming enabled in blue")
        << summaryWith(2, 0x0008) << "IfProgrammeAllowLabel"
        << "Enabled" << blue;
    // For the seals in word 7, 10 reads Sealed and 11 reads Open. For the cover in word 8, 10
    // reads Closed and 0 reads Open.
    QTest::newRow("sealed in red") << summaryWith(7, 10) << "sealsStatusLabel"
                                   << "Sealed" << red;
    QTest::newRow("open in blue") << summaryWith(7, 11) << "sealsStatusLabel"
                                  << "Open" << blue;
    QTest::newRow("cover closed") << summaryWith(8, 10) << "meterCoverStatusLabel"
                                  << "Closed" << QColor();
    QTest::newRow("cover open") << summaryWith(8, 0) << "meterCoverStatusLabel"
                                << "Open" << QColor();
    // Only a nine-word reply at 0x0100 is decoded. Eight words of 0xFFFF leave the relay label at
    // its empty initial text.
    QTest::newRow("eight registers are not the block") << Words(8, 0xFFFF) << "relayStatusLabel"
                                                       << "" << QColor();
}

void TestDeviceInformation::summaryDecoding()
{
    QFETCH(Words, words);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    ownPage = std::make_unique<DeviceInformation>();
    page = ownPage.get();
    feed(0x0100, words);
    auto *shown = page->findChild<QLabel *>(label);
    QVERIFY(shown);
    QCOMPARE(shown->text(), text);
    if (colour.isValid()) {
        // Checked in all three palette groups so the colour holds whether or not the window is
        // active.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(shown->palette().color(group, QPalette::WindowText), colour);
    }
}

void TestDeviceInformation::blockDecoding_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<Words>("words");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text"); // "stale": the label keeps its text

    // Seven words at 0x0300: year, month, day, hour, minute, second and weekday. They show as
    // "2026-12-05 09:07:03" with two-digit padding. Weekday 6 reads Saturday; 7 blanks the weekday
    // label rather than leaving it stale.
    const Words clock = {2026, 12, 5, 9, 7, 3, 6};
    QTest::newRow("clock") << 0x0300 << clock << "dateLabel"
                           << "2026-12-05 09:07:03";
    QTest::newRow("weekday") << 0x0300 << clock << "weekLabel"
                             << "Saturday";
    QTest::newRow("no such weekday") << 0x0300 << Words{2026, 12, 5, 9, 7, 3, 7} << "weekLabel"
                                     << "";
    // The values are shown as they arrive, without any calendar check, so month 13 and hour 25
    // still appear.
    QTest::newRow("clock as it comes") << 0x0300 << Words{2026, 13, 40, 25, 7, 3, 0} << "dateLabel"
                                       << "2026-13-40 25:07:03";

    // Eighteen characters fill nine words. Traced: "HF73" is the type, "1.00" the hardware and
    // "2.01" the software version, and "160301" becomes 2016-03-01. The next rows give "(Unknown)"
    // three ways: digit 5, a first letter other than H, and the variant letter E.
    const Words identity = textWords("HF731.002.01160301", 9);
    QTest::newRow("type of a 7103") << 0xF000 << identity << "deviseTypeLabel"
                                    << "HF73 (Orvex 7103)";
    QTest::newRow("hardware version") << 0xF000 << identity << "hardwareVersionLabel"
                                      << "1.00";
    QTest::newRow("software version") << 0xF000 << identity << "softWareVersionLabel"
                                      << "2.01";
    QTest::newRow("release date") << 0xF000 << identity << "releaseDataLabel"
                                  << "2016-03-01";
    QTest::newRow("model digit 5")
        << 0xF000 << textWords("HD751.002.01160301", 9) << "deviseTypeLabel"
        << "HD75 (Unknown)";
    QTest::newRow("not an H") << 0xF000 << textWords("XF731.002.01160301", 9) << "deviseTypeLabel"
                              << "XF73 (Unknown)";
    QTest::newRow("unknown variant")
        << 0xF000 << textWords("HE711.002.01160301", 9) << "deviseTypeLabel"
        << "HE71 (Unknown)";
    // An identification reply one word short is ignored, so the label keeps the "stale" text the
    // test put there.
    QTest::newRow("identification of 8 registers")
        << 0xF000 << textWords("HF731.002.01160301", 8) << "deviseTypeLabel"
        << "stale";

    const QByteArray full = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    // Thirty-two characters fill all sixteen words, so the serial runs to the end of the block
    // with no zero byte to stop it.
    QTest::newRow("serial without a zero byte")
        << 0xF040 << textWords(full, 16) << "serialNumberLabel" << QString::fromLatin1(full);
    QTest::newRow("serial ends at the zero byte")
        << 0xF040 << textWords("OX7103-0042", 16) << "serialNumberLabel"
        << "OX7103-0042";
    // A zero first byte ends the serial at once, and the label is set to empty text rather than
    // left stale.
    QTest::newRow("serial starting with a zero byte")
        << 0xF040 << textWords(QByteArray("\0AB", 3), 16) << "serialNumberLabel"
        << "";

    // Codes 0 and 1 both show 10(80) A; code 2 leaves the label as it was.
    QTest::newRow("rating code 0") << 0xF204 << Words{0} << "CTTypeLabel"
                                   << "10(80) A";
    QTest::newRow("rating code 1") << 0xF204 << Words{1} << "CTTypeLabel"
                                   << "10(80) A";
    QTest::newRow("rating code 2") << 0xF204 << Words{2} << "CTTypeLabel"
                                   << "stale";
}

void TestDeviceInformation::blockDecoding()
{
    QFETCH(int, start);
    QFETCH(Words, words);
    QFETCH(QString, label);
    QFETCH(QString, text);
    ownPage = std::make_unique<DeviceInformation>();
    page = ownPage.get();
    auto *shown = page->findChild<QLabel *>(label);
    QVERIFY(shown);
    // Set first so that rows expecting "stale" prove the reply was ignored rather than decoded to
    // some text.
    shown->setText(QStringLiteral("stale"));
    feed(quint16(start), words);
    QCOMPARE(shown->text(), text);
}

void TestDeviceInformation::visibility_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("wiring");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("clock");         // clock group, clock, weekday, demand mode, total Q
    QTest::addColumn<bool>("phaseActive");   // Watt1..3
    QTest::addColumn<bool>("phaseReactive"); // VAR1..3
    QTest::addColumn<bool>("cover");

    // The 7102 rows (model 2) hide the clock group in both wirings. Wiring 3 hides both phase
    // groups, and wiring 1 on model 4 hides them too. In the last row "10.0" hides the cover row
    // although 2.01 and 2.10 show it: compared as text, "10.0" sorts first because '1' precedes
    // '2'.
    QTest::newRow("7103 four-wire") << 3 << 0 << "HF"
                                    << "2.01" << true << true << true << true;
    QTest::newRow("7104 three-wire") << 4 << 1 << "HF"
                                     << "2.10" << true << false << false << true;
    QTest::newRow("7102 four-wire") << 2 << 0 << "HF"
                                    << "2.00" << false << true << false << false;
    QTest::newRow("7102 three-wire") << 2 << 3 << "HD"
                                     << "2.01" << false << false << false << false;
    QTest::newRow("HD has no cover row") << 4 << 0 << "HD"
                                         << "2.01" << true << true << true << false;
    QTest::newRow("versions compare as text") << 4 << 0 << "HF"
                                              << "10.0" << true << true << true << false;
}

void TestDeviceInformation::visibility()
{
    QFETCH(int, model);
    QFETCH(int, wiring);
    QFETCH(QString, variant);
    QFETCH(QString, version);
    QFETCH(bool, clock);
    QFETCH(bool, phaseActive);
    QFETCH(bool, phaseReactive);
    QFETCH(bool, cover);
    modelIndex = model;
    meterVariant = variant;
    firmwareVersion = version;
    ownPage = std::make_unique<DeviceInformation>();
    page = ownPage.get();
    // The wiring arrives as the one-word read at 0x0217. The page keeps it, and the groups change
    // only when updateFieldVisibility is called.
    feed(0x0217, Words{quint16(wiring)});
    page->updateFieldVisibility(); // as the main window does at the next identification
    QCOMPARE(page->lastWiringMethod(), wiring);

    // Uses isHidden rather than isVisible. ownPage is never shown, so isVisible would be false for
    // every widget; isHidden reports only what the page itself hid.
    const auto shown = [this](const char *name) {
        auto *widget = page->findChild<QWidget *>(QLatin1String(name));
        return widget && !widget->isHidden();
    };
    for (const char *name : {"groupBox", "deviceClockLabel", "dateLabel", "weekLabel",
                             "dmdComputeMode", "dmdComputeModeLabel", "VARDirection"})
        QVERIFY2(shown(name) == clock, name);
    for (const char *name : {"Watt1Direction", "Watt2DirectionLabel", "Watt3Direction"})
        QVERIFY2(shown(name) == phaseActive, name);
    for (const char *name : {"VAR1Direction", "VAR2DirectionLabel", "VAR3Direction"})
        QVERIFY2(shown(name) == phaseReactive, name);
    QCOMPARE(shown("meterCoverStatus"), cover);
    QCOMPARE(shown("meterCoverStatusLabel"), cover);
    // The rating rows stay hidden in every row, although blockDecoding shows their label is still
    // filled from 0xF204.
    QVERIFY(!shown("CTType"));
    QVERIFY(!shown("CTTypeLabel"));
    for (const char *name :
         {"deviseTypeLabel", "sealsStatusLabel", "relayStatusLabel", "groupBox_3"})
        QVERIFY2(shown(name), name);
}

void TestDeviceInformation::relayReadBack_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QByteArray>("coils");
    QTest::addColumn<int>("index");
    // One coil byte of 1 selects index 0 (ON), and 0 selects index 1 (OFF). A two-byte reply or a
    // start other than 0 leaves the -1 set below, proving the combo was not touched.
    QTest::newRow("relay on") << 0 << QByteArray("\x01", 1) << 0;
    QTest::newRow("relay off") << 0 << QByteArray("\x00", 1) << 1;
    QTest::newRow("two coils are not the relay") << 0 << QByteArray("\x00\x00", 2) << -1;
    QTest::newRow("another coil") << 1 << QByteArray("\x00", 1) << -1;
}

void TestDeviceInformation::relayReadBack()
{
    QFETCH(int, start);
    QFETCH(QByteArray, coils);
    QFETCH(int, index);
    ownPage = std::make_unique<DeviceInformation>();
    auto *combo = ownPage->findChild<QComboBox *>(QStringLiteral("relayStatusComboBox"));
    combo->setCurrentIndex(-1);
    ownPage->handleF01Response(quint16(start), reinterpret_cast<const quint8 *>(coils.constData()),
                               quint16(coils.size()));
    QCOMPARE(combo->currentIndex(), index);
    // The item order is fixed, and relayCommandQueues relies on it: index 0 writes FF,00 and index
    // 1 writes 00,00.
    QCOMPARE(combo->itemText(0), QStringLiteral("ON"));
    QCOMPARE(combo->itemText(1), QStringLiteral("OFF"));
}

void TestDeviceInformation::refusalBoxOnlyForCode2_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("box");
    QTest::newRow("refused under seal") << 2 << true;
    QTest::newRow("illegal data value") << 3 << false;
    QTest::newRow("device failure") << 4 << false;
}

void TestDeviceInformation::refusalBoxOnlyForCode2()
{
    QFETCH(int, code);
    QFETCH(bool, box);
    ownPage = std::make_unique<DeviceInformation>();
    BoxSeen seen;
    ModalAnswerer answerer(answerBox(QMessageBox::Ok, &seen));
    // Passes rtulinkHandle as the link the error came from, with 1 and the row's code. The box for
    // code 2 must be deferred, not opened during this call.
    ownPage->handleExceptionResponse(rtulinkHandle, 1, code);
    QVERIFY(QApplication::activeModalWidget() == nullptr); // never inside the callback
    // Timers fire in the order they fall due: once this one has, the page's would have too.
    bool later = false;
    // Once this marker has fired, rows 3 and 4 can assert that no box came, without waiting out a
    // timeout for something that must not happen.
    QTimer::singleShot(100, [&later] { later = true; });
    QTRY_VERIFY_WITH_TIMEOUT(later, patience::eventMs);
    if (box)
        QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QCOMPARE(answerer.answered, box ? 1 : 0);
    if (box) {
        QCOMPARE(seen.title, QStringLiteral("Prompt"));
        QCOMPARE(seen.text, QStringLiteral("Device Clock can't be set under seal status!"));
    }
}

void TestDeviceInformation::clockWriteText_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("text");
    // Worked for the first row: address 01, a 0x10 write at 0x0300 of 7 registers, then 0x0E = 14
    // data bytes. The values follow as 2026 = 07,EA, 12 = 00,0C, 12 = 00,0C, 9 = 00,09, 30 =
    // 00,1E, 0 = 00,00 and weekday 6 for Saturday. A Sunday gets 0, and 2099-12-31 gives year
    // 08,33 and weekday 4.
    QTest::newRow("a Saturday") << QDateTime(QDate(2026, 12, 12), QTime(9, 30, 0)) << 1
                                << "01,10,03,00,00,07,0E,07,EA,00,0C,00,0C,00,09,00,1E,00,00,00,06";
    QTest::newRow("a Sunday") << QDateTime(QDate(2016, 3, 6), QTime(14, 5, 9)) << 1
                              << "01,10,03,00,00,07,0E,07,E0,00,03,00,06,00,0E,00,05,00,09,00,00";
    QTest::newRow("address 247")
        << QDateTime(QDate(2099, 12, 31), QTime(23, 59, 59)) << 247
        << "F7,10,03,00,00,07,0E,08,33,00,0C,00,1F,00,17,00,3B,00,3B,00,04";
}

void TestDeviceInformation::clockWriteText()
{
    QFETCH(QDateTime, time);
    QFETCH(int, address);
    QFETCH(QString, text);
    // The global address read by clockWriteQuery; 247 shows as F7 in the first field.
    deviceAddress = address;
    QCOMPARE(DeviceCommandPage::clockWriteQuery(time.date(), time.time()), text);
}

void TestDeviceInformation::confirm(QPushButton *button, QMessageBox::StandardButton answer)
{
    QVERIFY(button);
    // OK and the relay button follow the connection; a disabled one would ignore the click.
    QVERIFY(waitUntilEnabled(button));
    // The answerer must be in place before the click, because the question is modal and the click
    // blocks until it closes.
    BoxSeen seen;
    ModalAnswerer answerer(answerBox(answer, &seen));
    button->click(); // returns when the question has been answered
    // Exactly one modal, and a QMessageBox; a second modal or another dialog class would mean the
    // button asked something else.
    QCOMPARE(answerer.answered, 1);
    QCOMPARE(seen.className, QStringLiteral("QMessageBox"));
}

void TestDeviceInformation::clockCommandQueues()
{
    portConnected = true;
    ownPage = std::make_unique<DeviceInformation>();
    ownPage->findChild<QDateEdit *>(QStringLiteral("dateEdit"))->setDate(QDate(2026, 12, 12));
    ownPage->findChild<QTimeEdit *>(QStringLiteral("timeEdit"))->setTime(QTime(9, 30, 0));
    auto *ok = ownPage->findChild<QPushButton *>(QStringLiteral("okButton"));

    BoxSeen seen;
    {
        // Answered No inside its own scope, so this answerer is gone before CONFIRM installs the
        // next.
        ModalAnswerer answerer(answerBox(QMessageBox::No, &seen));
        ok->click();
    }
    QCOMPARE(seen.title, QStringLiteral("Set Device Clock"));
    QCOMPARE(seen.text, QStringLiteral("Are you sure you want to set device clock?"));
    // A No leaves nothing queued and no PC-time write armed.
    QVERIFY(oneShotQueries.isEmpty());
    QVERIFY(!ownPage->isPcTimeWritePending());

    CONFIRM(ok);
    QCOMPARE(oneShotQueries,
             QStringList{"01,10,03,00,00,07,0E,07,EA,00,0C,00,0C,00,09,00,1E,00,00,00,06"});
}

void TestDeviceInformation::pcTimeWriteTakesItsTurn()
{
    portConnected = true;
    pollingStep = 1;
    ownPage = std::make_unique<DeviceInformation>();
    // With the box ticked, OK arms a write of the PC's time instead of queuing the edits' values;
    // the write is built only when its turn comes.
    ownPage->findChild<QCheckBox *>(QStringLiteral("usePCTimeCheckBox"))->click();
    auto *ok = ownPage->findChild<QPushButton *>(QStringLiteral("okButton"));
    const QRegularExpression write(QStringLiteral("^01,10,03,00,00,07,0E(,[0-9A-F]{2}){14}$"));

    // Nothing waits: the write is this turn's polling query; the rotation stands still.
    CONFIRM(ok);
    QVERIFY(ownPage->isPcTimeWritePending());
    QVERIFY(oneShotQueries.isEmpty());
    // Taken just before the write is built. Only the first 24 characters are compared: the header
    // up to the year's high byte. The seconds may tick between the two.
    const QDateTime before = QDateTime::currentDateTime();
    ownPage->setPollingQuery();
    QVERIFY2(write.match(pollingQuery).hasMatch(), qPrintable(pollingQuery));
    QCOMPARE(pollingQuery.left(24),
             DeviceCommandPage::clockWriteQuery(before.date(), before.time()).left(24));
    // The step stays at 1, so the clock read this turn would have made comes next, as the
    // following call shows.
    QCOMPARE(pollingStep, 1);
    QVERIFY(!ownPage->isPcTimeWritePending());
    pollingQuery.clear();
    ownPage->setPollingQuery();
    QCOMPARE(pollingQuery, QStringLiteral("01,03,03,00,00,07"));

    // A one-shot query waits and would win the turn: the write goes ahead of it.
    CONFIRM(ok);
    // Two one-shot reads wait as the scheduler would find them. The write is put in front of them,
    // and the two keep their order behind it.
    oneShotQueries = QStringList{"01,03,F0,00,00,09", "01,01,00,00,00,01"};
    pollingQuery.clear();
    ownPage->setPollingQuery();
    QCOMPARE(oneShotQueries.size(), 3);
    QVERIFY2(write.match(oneShotQueries.first()).hasMatch(), qPrintable(oneShotQueries.first()));
    QCOMPARE(oneShotQueries.texts().mid(1),
             (QStringList{"01,03,F0,00,00,09", "01,01,00,00,00,01"}));
    QVERIFY(!ownPage->isPcTimeWritePending());
}

void TestDeviceInformation::pcTimeCheckBoxSwitchesEdits()
{
    ownPage = std::make_unique<DeviceInformation>();
    auto *box = ownPage->findChild<QCheckBox *>(QStringLiteral("usePCTimeCheckBox"));
    auto *date = ownPage->findChild<QDateEdit *>(QStringLiteral("dateEdit"));
    auto *time = ownPage->findChild<QTimeEdit *>(QStringLiteral("timeEdit"));
    QVERIFY(!box->isChecked());
    QVERIFY(date->isEnabled() && time->isEnabled());
    QVERIFY(date->calendarPopup());
    // The edits start enabled at 2000-01-01 with a calendar popup. Ticking the box disables them,
    // and unticking it enables them again.
    QCOMPARE(date->date(), QDate(2000, 1, 1));
    box->click();
    QVERIFY(!date->isEnabled() && !time->isEnabled());
    box->click();
    QVERIFY(date->isEnabled() && time->isEnabled());
}

void TestDeviceInformation::relayCommandQueues_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("write");
    // Index 0 writes FF,00 to coil 0 and index 1 writes 00,00. In both rows the write is queued
    // together with a read of coil 0.
    QTest::newRow("on") << 0 << "01,05,00,00,FF,00";
    QTest::newRow("off") << 1 << "01,05,00,00,00,00";
}

void TestDeviceInformation::relayCommandQueues()
{
    QFETCH(int, index);
    QFETCH(QString, write);
    portConnected = true;
    ownPage = std::make_unique<DeviceInformation>();
    auto *combo = ownPage->findChild<QComboBox *>(QStringLiteral("relayStatusComboBox"));
    combo->setCurrentIndex(index);
    auto *button = ownPage->findChild<QPushButton *>(QStringLiteral("relayStatusButton"));

    BoxSeen seen;
    {
        ModalAnswerer answerer(answerBox(QMessageBox::No, &seen));
        button->click();
    }
    QCOMPARE(seen.title, QStringLiteral("Update Device"));
    QCOMPARE(seen.text, QStringLiteral("Are you sure you want to change relay's status?"));
    QVERIFY(oneShotQueries.isEmpty());

    CONFIRM(button);
    QCOMPARE(oneShotQueries, (QStringList{write, "01,01,00,00,00,01"}));
    QCOMPARE(combo->currentIndex(), index); // the read-back moves it, not the command
}

void TestDeviceInformation::commandsOnlyWhileConnected()
{
    ownPage = std::make_unique<DeviceInformation>();
    auto *ok = ownPage->findChild<QPushButton *>(QStringLiteral("okButton"));
    auto *relay = ownPage->findChild<QPushButton *>(QStringLiteral("relayStatusButton"));
    // portConnected has not been set in this test, so both buttons start disabled.
    QVERIFY(!ok->isEnabled());
    QVERIFY(!relay->isEnabled());

    portConnected = true;
    // updateButtonState is called after each change of the globals so the page applies it.
    ownPage->updateButtonState();
    QVERIFY(ok->isEnabled());
    QVERIFY(relay->isEnabled());

    // A PC-time write confirmed on this connection does not outlive it.
    ownPage->findChild<QCheckBox *>(QStringLiteral("usePCTimeCheckBox"))->click();
    CONFIRM(ok);
    QVERIFY(ownPage->isPcTimeWritePending());
    // disconnectPending disables both buttons even while portConnected stays true, and applying it
    // also drops the armed PC-time write.
    disconnectPending = true;
    ownPage->updateButtonState();
    QVERIFY(!ok->isEnabled());
    QVERIFY(!relay->isEnabled());
    QVERIFY(!ownPage->isPcTimeWritePending());

    // The connection goes while the question is open: the answer queues nothing.
    disconnectPending = false;
    ownPage->updateButtonState();
    BoxSeen seen;
    {
        // The disconnect happens inside the modal, after the question is shown and before it is
        // answered. The Yes that follows must queue nothing.
        ModalAnswerer answerer([&seen, this](QWidget *modal) {
            disconnectPending = true;
            ownPage->updateButtonState();
            answerBox(QMessageBox::Yes, &seen)(modal);
        });
        relay->click();
    }
    QCOMPARE(seen.title, QStringLiteral("Update Device"));
    QVERIFY(oneShotQueries.isEmpty());
}

// --- end to end -----------------------------------------------------------------------------

bool TestDeviceInformation::startMeter(const QStringList &args)
{
    // Each test gets its own simulator. The function returns false if the simulator cannot start
    // or the link cannot be made, and callers turn that into a failed QVERIFY.
    meter = std::make_unique<MeterSimProcess>();
    if (!meter->start(args))
        return false;
    // A link of the test's own, so the port never follows a pty number reused by another test.
    const QString port = meter->linkPty(dir->path());
    // An empty path means the link could not be made.
    if (port.isEmpty())
        return false;
    // Names the port for COM1, so the window's connection reaches the simulator's pty.
    qputenv("RTULINK_COM1", QFile::encodeName(port));
    return true;
}

// Shows the window, confirms the connection dialog, waits until the identification of model
// has settled on its real-time page and opens the device information page.
void TestDeviceInformation::connectAndOpenPage(const QString &model)
{
    window = std::make_unique<MainWindow>();
    // The connection dialog appears when the window is shown. This answerer presses its okButton;
    // a modal without one is left for the timeout to report.
    ModalAnswerer answerer([](QWidget *modal) {
        if (auto *ok = modal->findChild<QPushButton *>(QStringLiteral("okButton")))
            ok->click();
    });
    window->show();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(portConnected, patience::eventMs);
    // A 7102 identification settles on a different real-time page kind, so the wait below must
    // look for that one.
    const int realTimeKind = model == QLatin1String("Orvex 7102") ? int(Orvex7100::RealTimeMeter02)
                                                                  : int(Orvex7100::RealTimeMeter);
    // Waits until the model is known, its real-time page shows and no page switch is pending. The
    // device information page opened next is then the one left showing.
    QTRY_VERIFY_WITH_TIMEOUT(deviceModel == model && window->shownPageKind() == realTimeKind &&
                                 window->pendingPageKind == 0,
                             patience::eventMs);
    window->findChild<QAction *>(QStringLiteral("actionDeviceInformation"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7100::DeviceInformation),
                              patience::eventMs);
    page = qobject_cast<DeviceInformation *>(window->shownPage());
    QVERIFY(page);
    // The page label names the page after a colon; only the end is compared.
    QVERIFY(window->pageLabel->text().endsWith(QStringLiteral(": Device Information")));
}

QList<int> TestDeviceInformation::meterClock()
{
    // Seven holding registers from 0x0300, read from the simulator directly rather than through
    // the page. The reply is a VALUE line that values parses.
    return values(meter->command(QStringLiteral("get hr 0x0300 7")));
}

int TestDeviceInformation::requestCount(const QString &prefix) const
{
    int count = 0;
    // The simulator logs each request as hex bytes separated by spaces, so prefixes here use
    // spaces where queued queries use commas. The prefix match ignores the rest of the frame.
    for (const QString &request : meter->requests()) {
        if (request.startsWith(prefix))
            ++count;
    }
    return count;
}

void TestDeviceInformation::identityShown_data()
{
    QTest::addColumn<QString>("simModel");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("full");
    // The simulated 7101 is identified as "Orvex 7102" yet its type label still names 7101. The
    // 7101 and 7102 rows are the ones without the clock group.
    QTest::newRow("7101") << "7101"
                          << "D"
                          << "Orvex 7102"
                          << "HD71 (Orvex 7101)" << false;
    QTest::newRow("7102") << "7102"
                          << "F"
                          << "Orvex 7102"
                          << "HF72 (Orvex 7102)" << false;
    QTest::newRow("7103") << "7103"
                          << "F"
                          << "Orvex 7103"
                          << "HF73 (Orvex 7103)" << true;
    QTest::newRow("7104") << "7104"
                          << "D"
                          << "Orvex 7104"
                          << "HD74 (Orvex 7104)" << true;
}

void TestDeviceInformation::identityShown()
{
    QFETCH(QString, simModel);
    QFETCH(QString, variant);
    QFETCH(QString, model);
    QFETCH(QString, type);
    QFETCH(bool, full);
    QVERIFY(startMeter({"--model", simModel, "--variant", variant, "--version", "2.01"}));
    OPEN_PAGE(model);
    QTRY_COMPARE_WITH_TIMEOUT(labelText("deviseTypeLabel"), type, patience::eventMs);
    QCOMPARE(labelText("hardwareVersionLabel"), QStringLiteral("1.00"));
    QCOMPARE(labelText("softWareVersionLabel"), QStringLiteral("2.01"));
    QCOMPARE(labelText("releaseDataLabel"), QStringLiteral("2016-03-01"));
    // The simulator's serial carries the model's last digit, for example OX7103-20160301-0042 for
    // 7103.
    QTRY_COMPARE_WITH_TIMEOUT(labelText("serialNumberLabel"),
                              QStringLiteral("OX710%1-20160301-0042").arg(simModel.right(1)),
                              patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(labelText("sealsStatusLabel"), QStringLiteral("Open"),
                              patience::eventMs);
    QCOMPARE(labelText("relayStatusLabel"), QStringLiteral("On"));
    QCOMPARE(labelText("IfProgrammeAllowLabel"), QStringLiteral("Enabled"));
    QCOMPARE(labelText("WattDirectionLabel"), QStringLiteral("Positive"));
    QTRY_COMPARE_WITH_TIMEOUT(page->findChild<QComboBox *>("relayStatusComboBox")->currentIndex(),
                              0, patience::eventMs);
    QCOMPARE(!page->findChild<QGroupBox *>("groupBox")->isHidden(), full);
    // Only the full models poll the clock; it runs.
    if (full) {
        QTRY_VERIFY_WITH_TIMEOUT(!labelText("dateLabel").isEmpty(), patience::eventMs);
        const QDateTime shown =
            QDateTime::fromString(labelText("dateLabel"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // The shown time must lie within 30 seconds of the PC's clock, in either direction.
        QVERIFY2(qAbs(shown.secsTo(QDateTime::currentDateTime())) < 30,
                 qPrintable(labelText("dateLabel")));
        QVERIFY(!labelText("weekLabel").isEmpty());
    } else {
        // For the other models, not one clock read reached the meter during the whole test.
        QCOMPARE(requestCount(QStringLiteral("01 03 03 00 00 07")), 0);
    }
}

void TestDeviceInformation::clockFromEdits()
{
    QVERIFY(startMeter({"--model", "7103"}));
    OPEN_PAGE(QStringLiteral("Orvex 7103"));
    page->findChild<QDateEdit *>(QStringLiteral("dateEdit"))->setDate(QDate(2026, 12, 12));
    page->findChild<QTimeEdit *>(QStringLiteral("timeEdit"))->setTime(QTime(9, 30, 0));
    CONFIRM(page->findChild<QPushButton *>(QStringLiteral("okButton")));
    // The exact frame traced in clockWriteText for 2026-12-12 09:30:00, a Saturday, must reach the
    // meter once.
    QTRY_VERIFY_WITH_TIMEOUT(
        requestCount(
            QStringLiteral("01 10 03 00 00 07 0E 07 EA 00 0C 00 0C 00 09 00 1E 00 00 00 06")) == 1,
        patience::eventMs);
    // The meter's clock runs on from the time written.
    QTRY_VERIFY_WITH_TIMEOUT(meterClock().size() == 7, patience::eventMs);
    const QList<int> clock = meterClock();
    const QDateTime written(QDate(2026, 12, 12), QTime(9, 30, 0));
    // Seconds from the written time to the meter's clock. A value from 0 up to 29 means the meter
    // took the write and kept counting.
    const qint64 ran = written.secsTo(clockOf(clock));
    QVERIFY2(ran >= 0 && ran < 30, qPrintable(meter->command(QStringLiteral("get hr 0x0300 7"))));
    // The weekday word the page sent: 6 for Saturday.
    QCOMPARE(clock.value(6), 6); // Saturday
    // The page's clock read shows it.
    QTRY_VERIFY_WITH_TIMEOUT(labelText("dateLabel").startsWith(QStringLiteral("2026-12-12 09:3")),
                             patience::eventMs);
    QCOMPARE(labelText("weekLabel"), QStringLiteral("Saturday"));
}

void TestDeviceInformation::clockFromPC()
{
    QVERIFY(startMeter({"--model", "7104"}));
    // Starting the meter at 2001-02-03 makes the change visible on the page, first as the old date
    // and then as today.
    QCOMPARE(meter->command(QStringLiteral("set hr 0x0300 2001 2 3 4 5 6 6")),
             QStringLiteral("OK"));
    OPEN_PAGE(QStringLiteral("Orvex 7104"));
    QTRY_VERIFY_WITH_TIMEOUT(labelText("dateLabel").startsWith(QStringLiteral("2001-02-03")),
                             patience::eventMs);
    auto *box = page->findChild<QCheckBox *>(QStringLiteral("usePCTimeCheckBox"));
    box->click();
    QVERIFY(!page->findChild<QDateEdit *>(QStringLiteral("dateEdit"))->isEnabled());
    CONFIRM(page->findChild<QPushButton *>(QStringLiteral("okButton")));
    QTRY_VERIFY_WITH_TIMEOUT(requestCount(QStringLiteral("01 10 03 00 00 07 0E")) == 1,
                             patience::eventMs);
    // Within five seconds of the PC's clock, which after the 2001 start only the PC-time write can
    // produce.
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(clockOf(meterClock()).secsTo(QDateTime::currentDateTime())) < 5,
                             patience::eventMs);
    // Qt numbers Monday 1 to Sunday 7. Taking that modulo 7 turns Sunday into 0, the encoding
    // clockWriteText shows for a Sunday.
    QCOMPARE(meterClock().value(6), QDate::currentDate().dayOfWeek() % 7);
    QTRY_VERIFY_WITH_TIMEOUT(
        labelText("dateLabel").startsWith(QDate::currentDate().toString(u"yyyy-MM-dd")),
        patience::eventMs);
}

void TestDeviceInformation::clockFromPCWhileOneShotWaits()
{
    QVERIFY(startMeter({"--model", "7103"}));
    QCOMPARE(meter->command(QStringLiteral("set hr 0x0300 2001 2 3 4 5 6 6")),
             QStringLiteral("OK"));
    OPEN_PAGE(QStringLiteral("Orvex 7103"));
    // Let the page's own first reads go out, so that only the query queued below waits.
    QTRY_VERIFY_WITH_TIMEOUT(oneShotQueries.isEmpty() && !labelText("dateLabel").isEmpty(),
                             patience::eventMs);
    // Serial reads counted so far; the one queued below must add exactly one.
    const int serialReads = requestCount(QStringLiteral("01 03 F0 40 00 10"));
    page->findChild<QCheckBox *>(QStringLiteral("usePCTimeCheckBox"))->click();
    CONFIRM(page->findChild<QPushButton *>(QStringLiteral("okButton")));
    // Queued before the scheduler asks again: it waits when the write's turn comes.
    oneShotQueries.append(QStringLiteral("01,03,F0,40,00,10"));
    // The write still goes out once although a one-shot query waits, and the waiting read follows
    // it, so neither is dropped.
    QTRY_VERIFY_WITH_TIMEOUT(requestCount(QStringLiteral("01 10 03 00 00 07 0E")) == 1,
                             patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(clockOf(meterClock()).secsTo(QDateTime::currentDateTime())) < 5,
                             patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(requestCount(QStringLiteral("01 03 F0 40 00 10")), serialReads + 1,
                              patience::eventMs);
}

void TestDeviceInformation::sealedRefusal()
{
    QVERIFY(startMeter({"--model", "7103"}));
    // Register 0x0107 is word 7 of the summary block read from 0x0100. A value of 10 there shows
    // Sealed, as in summaryDecoding.
    QCOMPARE(meter->command(QStringLiteral("set hr 0x0107 10")), QStringLiteral("OK"));
    OPEN_PAGE(QStringLiteral("Orvex 7103"));
    QTRY_COMPARE_WITH_TIMEOUT(labelText("sealsStatusLabel"), QStringLiteral("Sealed"),
                              patience::eventMs);
    QCOMPARE(page->findChild<QLabel *>("sealsStatusLabel")->palette().color(QPalette::WindowText),
             QColor(Qt::red));

    page->findChild<QDateEdit *>(QStringLiteral("dateEdit"))->setDate(QDate(2030, 6, 15));
    page->findChild<QTimeEdit *>(QStringLiteral("timeEdit"))->setTime(QTime(10, 0, 0));
    CONFIRM(page->findChild<QPushButton *>(QStringLiteral("okButton")));
    BoxSeen refusal;
    // Installed after the confirmation has closed, to catch the refusal box that comes once the
    // meter refuses the write.
    ModalAnswerer answerer(answerBox(QMessageBox::Ok, &refusal));
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QCOMPARE(refusal.title, QStringLiteral("Prompt"));
    QCOMPARE(refusal.text, QStringLiteral("Device Clock can't be set under seal status!"));
    // 07 EE is 2030, the year from the edits. The write was sent exactly once, but the meter did
    // not apply it and the page does not show it.
    QCOMPARE(requestCount(QStringLiteral("01 10 03 00 00 07 0E 07 EE")), 1);
    QVERIFY(meterClock().value(0) != 2030);
    QVERIFY(!labelText("dateLabel").startsWith(QStringLiteral("2030")));
}

void TestDeviceInformation::relaySwitched_data()
{
    QTest::addColumn<int>("coilBefore");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("coilAfter");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("write");
    QTest::newRow("switched off") << 1 << 1 << 0 << "Off"
                                  << "01 05 00 00 00 00";
    QTest::newRow("switched on") << 0 << 0 << 1 << "On"
                                 << "01 05 00 00 FF 00";
}

void TestDeviceInformation::relaySwitched()
{
    QFETCH(int, coilBefore);
    QFETCH(int, choice);
    QFETCH(int, coilAfter);
    QFETCH(QString, status);
    QFETCH(QString, write);
    QVERIFY(startMeter({"--model", "7102"}));
    // Each row starts the coil opposite to the choice, so the switch is visible.
    QCOMPARE(meter->command(QStringLiteral("set coil 0 %1").arg(coilBefore)), QStringLiteral("OK"));
    OPEN_PAGE(QStringLiteral("Orvex 7102"));
    auto *combo = page->findChild<QComboBox *>(QStringLiteral("relayStatusComboBox"));
    // The page's first reads show the relay as it is.
    QTRY_COMPARE_WITH_TIMEOUT(combo->currentIndex(), coilBefore == 1 ? 0 : 1, patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(labelText("relayStatusLabel"),
                              QString::fromLatin1(coilBefore == 1 ? "On" : "Off"),
                              patience::eventMs);

    combo->setCurrentIndex(choice);
    // Read-backs counted before the command, so the wait below sees the one that follows the
    // write.
    const int readBacks = requestCount(QStringLiteral("01 01 00 00 00 01"));
    CONFIRM(page->findChild<QPushButton *>(QStringLiteral("relayStatusButton")));
    QTRY_VERIFY_WITH_TIMEOUT(requestCount(write) == 1, patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(requestCount(QStringLiteral("01 01 00 00 00 01")) > readBacks,
                             patience::eventMs);
    QCOMPARE(meter->command(QStringLiteral("get coil 0")),
             QStringLiteral("VALUE %1").arg(coilAfter));
    QTRY_COMPARE_WITH_TIMEOUT(labelText("relayStatusLabel"), status, patience::eventMs);
    // The combo stays on the choice because the read-back agrees with it.
    QCOMPARE(combo->currentIndex(), choice);

    // The read-back follows the meter, not the choice.
    QCOMPARE(meter->command(QStringLiteral("set coil 0 %1").arg(coilBefore)), QStringLiteral("OK"));
    // The meter's coil was put back without the page knowing, and the combo is set to the choice
    // again. Reopening the page must then show the meter's value, not the choice.
    combo->setCurrentIndex(choice);
    window->findChild<QAction *>(QStringLiteral("actionDeviceInformation"))->trigger();
    // Triggering the action while the page is shown replaces it with a new instance, so the old
    // pointer is not used after this wait.
    QTRY_VERIFY_WITH_TIMEOUT(window->shownPage() != page, patience::eventMs);
    page = qobject_cast<DeviceInformation *>(window->shownPage());
    QVERIFY(page);
    combo = page->findChild<QComboBox *>(QStringLiteral("relayStatusComboBox"));
    QTRY_COMPARE_WITH_TIMEOUT(combo->currentIndex(), coilBefore == 1 ? 0 : 1, patience::eventMs);
}

void TestDeviceInformation::relayNotOfferedWhileDisconnected()
{
    QVERIFY(startMeter({"--model", "7103"}));
    window = std::make_unique<MainWindow>();
    {
        BoxSeen dialog;
        // recordAndClose closes the connection dialog without connecting, so the page opens while
        // disconnected.
        ModalAnswerer answerer(recordAndClose(&dialog)); // the connection dialog is cancelled
        window->show();
        QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    }
    QVERIFY(!portConnected);
    window->findChild<QAction *>(QStringLiteral("actionDeviceInformation"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7100::DeviceInformation),
                              patience::eventMs);
    page = qobject_cast<DeviceInformation *>(window->shownPage());
    QVERIFY(page);
    auto *relay = page->findChild<QPushButton *>(QStringLiteral("relayStatusButton"));
    auto *ok = page->findChild<QPushButton *>(QStringLiteral("okButton"));
    QVERIFY(!relay->isEnabled());
    QVERIFY(!ok->isEnabled());

    window->findChild<QAction *>(QStringLiteral("actionConnect"))->trigger();
    // Checked without waiting: the connect action has connected and enabled the buttons by the
    // time trigger returns.
    QVERIFY(portConnected);
    QVERIFY(relay->isEnabled());
    QVERIFY(ok->isEnabled());

    // Disconnect while the question is open: the Yes that follows sends nothing, not now and
    // not at the next connect.
    BoxSeen seen;
    {
        ModalAnswerer answerer([&seen, this](QWidget *modal) {
            window->findChild<QAction *>(QStringLiteral("actionDisconnect"))->trigger();
            answerBox(QMessageBox::Yes, &seen)(modal);
        });
        PRESS_WHEN_ENABLED(relay);
    }
    QCOMPARE(seen.title, QStringLiteral("Update Device"));
    // Disabled at once, even before portConnected turns false, which the next wait allows time
    // for.
    QVERIFY(!relay->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
    QVERIFY(!relay->isEnabled());

    // Reconnecting identifies the meter again. Two more identification reads and two summary reads
    // give the scheduler turns in which a stale relay write would have gone out.
    const int identificationReads = requestCount(QStringLiteral("01 03 F0 00 00 09"));
    window->findChild<QAction *>(QStringLiteral("actionConnect"))->trigger();
    QVERIFY(portConnected);
    QTRY_VERIFY_WITH_TIMEOUT(requestCount(QStringLiteral("01 03 F0 00 00 09")) >=
                                 identificationReads + 2,
                             patience::eventMs);
    QTRY_VERIFY_WITH_TIMEOUT(requestCount(QStringLiteral("01 03 01 00 00 09")) >= 2,
                             patience::eventMs);
    // No coil write (function 05) ever reached the meter, and coil 0 still reads 1 as the
    // simulator started.
    QCOMPARE(requestCount(QStringLiteral("01 05")), 0);
    QCOMPARE(meter->command(QStringLiteral("get coil 0")), QStringLiteral("VALUE 1"));
}

// Creates the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestDeviceInformation)
#include "tst_deviceinformation.moc"
