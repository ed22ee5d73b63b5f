// The shell core on a fake library table: scheduler, frame and statistics lines, page changes
// and their deferral, hooks of the shown page only, identification, start-up settings,
// language, connect and disconnect, the program entry's load failure.
#include "comm.h"
#include "fakertulink.h"
#include "filesizelimit.h"
#include "labelholder.h"
#include "mainwindow.h"
#include "modalhelper.h"
#include "patience.h"
#include "portdevice.h"
#include "programdir.h"
#include "ui_mainwindow.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Orvex7100;

namespace {

// Every RecordingPage adds "kind:what" here for each hook it receives, so a comparison shows which
// page got which call and in what order; init clears it for each test.
QStringList hookLog;
// The page kind whose close handler ignores the close; init sets it to 0, which matches no kind in
// recordingProfile, so by default every page lets itself be closed.
int refuseCloseKind = 0;
std::function<void()> duringClose; // runs inside a page's close handler (a modal box's loop)
// Set by each RecordingPage close handler once duringClose has returned: true only if the page was
// not deleted while the nested call ran.
bool pageAliveAfterNestedCall = false;

// A MeterPage that logs each hook call tagged with its kind, queues "init<kind>" as its one-time
// read and builds a polling query that changes on every call. This shows which page the shell
// reached and when.
class RecordingPage : public MeterPage
{
public:
    // "kind:built" lets a check count new instances. The description is what the page label shows
    // after the model, e.g. "Orvex 7102: Page 1" for kind 1, so the label is refreshed when
    // mainWindow is set.
    explicit RecordingPage(int kind) : kind(kind)
    {
        setAccessibleDescription(QStringLiteral("Page %1").arg(kind));
        hookLog.append(QStringLiteral("%1:built").arg(kind));
        if (mainWindow)
            mainWindow->updatePageLabel();
    }
    void updateButtonState() override { note("buttons"); }
    // Queued after the shell's own identification and display reads: the TOU page (kind 8) ends
    // its queue with "init8" behind "01,03,F0,00,00,09" and "01,03,F2,00,00,01".
    void sendInitialQuery() override { oneShotQueries.append(QStringLiteral("init%1").arg(kind)); }
    // Each call builds the text from the current step and then advances the step. The shell calls
    // it on every hand-out, so with step 0 the first call yields "poll1step0" and leaves
    // pollingStep at 1.
    void setPollingQuery() override
    {
        note("poll");
        pollingQuery = QStringLiteral("poll%1step%2").arg(kind).arg(pollingStep);
        ++pollingStep;
    }
    // The start is logged in hex and the count in decimal, so the nine-word identification block
    // at 0xF000 logs as "f03 f000 9".
    void handleF03Response(quint16 start, const quint16 *, quint16 count) override
    {
        note(QStringLiteral("f03 %1 %2").arg(start, 0, 16).arg(count));
    }
    void handleF01Response(quint16 start, const quint8 *, quint16) override
    {
        note(QStringLiteral("f01 %1").arg(start));
    }
    void handleF10Response(quint16 start, quint16) override
    {
        note(QStringLiteral("f10 %1").arg(start, 0, 16));
    }
    void handleExceptionResponse(RtuHandle, quint8, int code) override
    {
        note(QStringLiteral("exception %1").arg(code));
    }
    void updateFieldVisibility() override { note("visibility"); }

protected:
    // Runs duringClose inside the close handler, where it can re-enter the shell as a modal box's
    // event loop would. It records whether the page outlived that call, then accepts unless this
    // kind is refuseCloseKind.
    void closeEvent(QCloseEvent *event) override
    {
        // The QPointer turns null if the page is deleted during the nested call; a plain this
        // pointer would give no sign of that.
        QPointer<RecordingPage> self(this);
        if (duringClose)
            duringClose();
        pageAliveAfterNestedCall = !self.isNull();
        if (kind == refuseCloseKind)
            event->ignore();
        else
            event->accept();
    }

private:
    void note(const QString &what) { hookLog.append(QStringLiteral("%1:%2").arg(kind).arg(what)); }
    int kind;
};

// The program's own profile with each page kind from RealTimeMeter02 through DemandEnglish built
// as a RecordingPage. The loop relies on those kinds being consecutive integers. The other tables
// are kept as they are.
ShellProfile recordingProfile()
{
    ShellProfile profile = Orvex7100::profile();
    for (int kind = RealTimeMeter02; kind <= DemandEnglish; ++kind)
        profile.pages[kind] = [kind] { return new RecordingPage(kind); };
    return profile;
}

// Packs text into the nine 16-bit registers of the identification block, two characters per word,
// high byte first. "HF 4V1.02.01160301" is exactly 18 characters, and its first word is 'H'<<8|'F'
// = 0x4846.
QVector<quint16> identificationWords(const QByteArray &text)
{
    // With truncate true, a shorter text is padded with spaces and a longer one is cut to 18
    // bytes, so the result always holds nine words.
    QByteArray padded = text.leftJustified(18, ' ', true);
    QVector<quint16> words;
    for (int i = 0; i < 18; i += 2)
        words.append(quint16((quint8(padded[i]) << 8) | quint8(padded[i + 1])));
    return words;
}

// Hands the words to the shell's F03 handler as the library would, for the current handle, with
// the word count as the last argument.
void sendF03(quint16 start, const QVector<quint16> &words)
{
    onF03Response(rtulinkHandle, 1, start, words.constData(), int32_t(words.size()));
}

// Takes the place of the desktop's handler of local files.
class UrlRecorder : public QObject
{
    Q_OBJECT
public slots:
    // Called through QDesktopServices::setUrlHandler by the method name "open". It records each
    // URL instead of opening it, so a check can see what Help tried to open.
    void open(const QUrl &url) { urls.append(url); }

public:
    QList<QUrl> urls;
};

} // namespace

// Drives the shell core through its library callbacks and actions against FakeRtulink, whose state
// and call counts stand in for the real library.
class TestShellCore : public QObject
{
    Q_OBJECT
private slots:
    // Each test gets a fresh program directory, a reset fake library bound as the API, empty hook
    // state and reset communication globals, so nothing carries over from the previous test.
    void init();
    // The library is unbound and the program directory cleared before the temporary directory is
    // deleted, so nothing is left pointing into a removed path.
    void cleanup();

    void schedulerHandsOutOneShotFirst();
    void schedulerKeepsTextInsideBuffer();
    void txdLineMasksPasswordWrite();
    void clearedQueueTakesItsMasksAlong();
    void rxdLineBuildsFromChunks();
    void statusLineMakesRoomForLongerText();
    void statistics_data();
    void statistics();
    void pageChangeDeferredWhilePolling();
    void pageChangeAtOnceWhenIdle();
    void nestedEndOfExchangeDuringClose();
    void requestDuringIdleChangeIsKept();
    void refusedCloseKeepsPage();
    void hooksReachOnlyShownPage();
    void identification_data();
    void identification();
    void unknownModelDigitKeepsModel();
    void rejectedIdentificationDisconnects();
    void modelChangeReplacesUnsuitablePages_data();
    void modelChangeReplacesUnsuitablePages();
    void displayModeSwapsPages();
    void startWithoutSettingsFile();
    void appConfigKeepsHandEditsAndSurvivesAFullDisk();
    void damagedSettingsBroughtIntoRange_data();
    void damagedSettingsBroughtIntoRange();
    void startWithStoredModel();
    void startWithUnknownModel();
    void settingsKeptForTheUserWhenDirectoryReadOnly();
    void firstShowCreatesObjectOnce();
    void connectQueuesReadsThenPolls();
    void disconnectDuringWait();
    void openFailureNamesPort();
    void portDeviceMapping();
    void readsGoToAddressInForce();
    void pageReadAskedAgainUntilAnswered();
    void askedAgainOnlyForPageShown();
    void portWentAwayDisconnectsWithBox();
    void portGoneDuringConnectWait();
    void languageSwitchedTwice();
    void manualFollowsDisplay();
    void helpOpensManualOrNamesIt_data();
    void helpOpensManualOrNamesIt();
    void closeDestroysObject();
    void libraryLoadFailure();

private:
    // A window whose pages are RecordingPages; the shell's own tables come from the program's
    // profile.
    std::unique_ptr<MainWindow> makeWindow();
    // The temporary directory used as the program directory: the settings file, translations and
    // manuals are placed here.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestShellCore::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // Makes appConfigPath and the manual paths resolve inside the temporary directory, so no test
    // touches a real settings file.
    setProgramDirectory(dir->path());
    // Clears the fake's state and call log, so counts such as count("CreateObject") start from
    // zero.
    FakeRtulink::reset();
    FakeRtulink::bind();
    hookLog.clear();
    refuseCloseKind = 0;
    duringClose = nullptr;
    // Resets the globals that the tests read and set directly (queue, counters, flags), so one
    // test's values do not leak into the next.
    resetCommState();
}

void TestShellCore::cleanup()
{
    unbindRtulink();
    setProgramDirectory(QString());
    dir.reset();
}

std::unique_ptr<MainWindow> TestShellCore::makeWindow()
{
    return std::make_unique<MainWindow>(recordingProfile());
}

void TestShellCore::schedulerHandsOutOneShotFirst()
{
    auto window = makeWindow(); // first page: kind 1 (no settings file: Orvex 7102)
    QCOMPARE(window->shownPageKind(), int(RealTimeMeter02));
    // Sized as the library's buffer for query text; the callback must write the text and its
    // terminating NUL inside it.
    char buffer[RTULINK_QUERY_TEXT_SIZE];
    uint16_t length = 0;

    // One-time queries go before the polling query: this one is handed out although the page also
    // has a polling query.
    oneShotQueries = {QStringLiteral("01,03,F0,00,00,09")};
    hookLog.clear();
    onQueryData(rtulinkHandle, buffer, &length);
    QCOMPARE(QByteArray(buffer, length), QByteArray("01,03,F0,00,00,09"));
    QCOMPARE(buffer[length], '\0');
    QCOMPARE(hookLog, QStringList{"1:poll"}); // the rotation moved on all the same
    QCOMPARE(pollingStep, 1);

    // The queue is now empty. The hand-out first rotates the polling query (step 1, built in this
    // call), then returns it, so "poll1step0" from the first call is never sent.
    onQueryData(rtulinkHandle, buffer, &length);
    QCOMPARE(QByteArray(buffer, length), QByteArray("poll1step1"));

    // No page hook sets anything: the null query.
    ShellProfile quiet = recordingProfile();
    quiet.pages[RealTimeMeter02] = [] { return new MeterPage; }; // overrides no hook
    // The callback now reaches the page of the window built last. That page sets no polling query
    // and the queue is empty, so the null query "00" goes out, two characters long.
    MainWindow plain(quiet);
    onQueryData(rtulinkHandle, buffer, &length);
    QCOMPARE(QByteArray(buffer, length), QByteArray("00"));
    QCOMPARE(length, uint16_t(2));
}

void TestShellCore::schedulerKeepsTextInsideBuffer()
{
    auto window = makeWindow();
    // 16 guard bytes of 'x' past the library's buffer size show whether anything is written beyond
    // it.
    QByteArray buffer(RTULINK_QUERY_TEXT_SIZE + 16, 'x');
    uint16_t length = 0;
    // 5000 characters, far more than the buffer holds.
    oneShotQueries = {QString(5000, QLatin1Char('7'))};
    onQueryData(rtulinkHandle, buffer.data(), &length);
    // Cut to one less than the buffer size so the NUL still fits at the last position.
    QCOMPARE(int(length), RTULINK_QUERY_TEXT_SIZE - 1);
    QCOMPARE(buffer.at(RTULINK_QUERY_TEXT_SIZE - 1), '\0');
    QCOMPARE(buffer.at(RTULINK_QUERY_TEXT_SIZE), 'x'); // nothing written past the buffer
}

void TestShellCore::txdLineMasksPasswordWrite()
{
    auto window = makeWindow();
    char buffer[RTULINK_QUERY_TEXT_SIZE];
    uint16_t length = 0;
    const QString write = QStringLiteral("01,10,02,11,00,02,04,04,D2,16,2E");
    // The text goes into the queue unchanged; only a mask for its secret bytes is recorded beside
    // it, and the mask applies when the frame is shown.
    queuePasswordWrite(write);
    QCOMPARE(oneShotQueries, QStringList{write}); // queued as it is

    onQueryData(rtulinkHandle, buffer, &length);
    QCOMPARE(QByteArray(buffer, length), write.toLatin1()); // the frame text is unchanged
    // The bytes as the library reports them sent, 13 in all; only the TXD line is affected by the
    // mask.
    const QByteArray frame = QByteArray::fromHex("0110021100020404D2162E0000");
    onSendData(rtulinkHandle, reinterpret_cast<const uint8_t *>(frame.constData()),
               int32_t(frame.size()));
    // The line shows at most eight bytes and then "...". The eighth byte, the first of the written
    // value, shows as "**".
    QCOMPARE(window->txdLabel->text(), QStringLiteral("TXD:  01 10 02 11 00 02 04 ** ..."));
    QVERIFY(!window->txdLabel->text().contains(QStringLiteral("04 D2")));

    // The next frame shows its bytes again.
    onQueryData(rtulinkHandle, buffer, &length);
    // An eight-byte frame fits the line whole, so no "..." follows it, and no mask is left over
    // from the previous frame.
    const QByteArray plain = QByteArray::fromHex("0103021000010000");
    onSendData(rtulinkHandle, reinterpret_cast<const uint8_t *>(plain.constData()),
               int32_t(plain.size()));
    QCOMPARE(window->txdLabel->text(), QStringLiteral("TXD:  01 03 02 10 00 01 00 00"));
}

void TestShellCore::clearedQueueTakesItsMasksAlong()
{
    auto window = makeWindow();
    char buffer[RTULINK_QUERY_TEXT_SIZE];
    uint16_t length = 0;
    const QString write = QStringLiteral("01,10,02,11,00,02,04,04,D2,16,2E");
    queuePasswordWrite(write);
    oneShotQueries.clear(); // as a Stop or a disconnect empties the list
    // The same text queued without secret fields later shows its bytes.
    oneShotQueries.prepend(QStringLiteral("01,03,02,10,00,01"));
    oneShotQueries.append(write);
    const QByteArray frame = QByteArray::fromHex("0110021100020404D2162E0000");
    // The first hand-out serves the plain read and the second the write text. The same write bytes
    // are reported sent both times, so the last TXD line shows whether any mask survived the
    // clear.
    for (int i = 0; i < 2; ++i) {
        onQueryData(rtulinkHandle, buffer, &length);
        onSendData(rtulinkHandle, reinterpret_cast<const uint8_t *>(frame.constData()),
                   int32_t(frame.size()));
    }
    QCOMPARE(QByteArray(buffer, length), write.toLatin1());
    // The eighth byte shows as "04": the mask went with the cleared queue and did not attach to
    // the same text queued again.
    QCOMPARE(window->txdLabel->text(), QStringLiteral("TXD:  01 10 02 11 00 02 04 04 ..."));
}

void TestShellCore::rxdLineBuildsFromChunks()
{
    auto window = makeWindow();
    const QByteArray frame = QByteArray::fromHex("0103F0000009");
    onSendData(rtulinkHandle, reinterpret_cast<const uint8_t *>(frame.constData()), 6);
    // A send starts a new exchange: the RXD line is emptied to its bare prefix.
    QCOMPARE(window->rxdLabel->text(), QStringLiteral("RXD: "));
    const QByteArray first = QByteArray::fromHex("010312");
    const QByteArray second = QByteArray::fromHex("4846203400003230");
    const QByteArray third = QByteArray::fromHex("3031");
    onRecvData(rtulinkHandle, reinterpret_cast<const uint8_t *>(first.constData()), 3);
    // Received bytes are added as they arrive, not when the frame is complete.
    QCOMPARE(window->rxdLabel->text(), QStringLiteral("RXD:  01 03 12"));
    onRecvData(rtulinkHandle, reinterpret_cast<const uint8_t *>(second.constData()), 8);
    // After 3 + 8 = 11 bytes only the first eight show, followed by "...".
    QCOMPARE(window->rxdLabel->text(), QStringLiteral("RXD:  01 03 12 48 46 20 34 00 ..."));
    onRecvData(rtulinkHandle, reinterpret_cast<const uint8_t *>(third.constData()), 2);
    // Once past eight bytes, further chunks leave the line as it is.
    QCOMPARE(window->rxdLabel->text(), QStringLiteral("RXD:  01 03 12 48 46 20 34 00 ..."));
    onSendData(rtulinkHandle, reinterpret_cast<const uint8_t *>(frame.constData()), 6);
    QCOMPARE(window->rxdLabel->text(), QStringLiteral("RXD: "));
    // Each onSendData counts one frame: the two sends give 2.
    QCOMPARE(txFrameCount, 2);
}

void TestShellCore::statusLineMakesRoomForLongerText()
{
    // Two lines sharing a narrow bar: the first's share is less than a full frame line needs.
    QWidget bar;
    auto *layout = new QHBoxLayout(&bar);
    auto *line = new LabelHolder(&bar);
    layout->addWidget(line, 1);
    layout->addWidget(new LabelHolder(&bar), 1);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar, patience::eventMs));
    // At 120 px wide each of the two holders gets about half, narrower than the longer line needs.
    bar.resize(120, bar.height());
    line->setText(QStringLiteral("TXD:  01"));
    // Waits until the label is at least as wide as its text needs, i.e. the whole text shows.
    QTRY_VERIFY_WITH_TIMEOUT(line->label()->width() >= line->label()->sizeHint().width(),
                             patience::eventMs);
    line->setText(QStringLiteral("TXD:  01 10 02 11 00 02 04 00 ..."));
    QTRY_VERIFY_WITH_TIMEOUT(line->label()->width() >= line->label()->sizeHint().width(),
                             patience::eventMs);
    // The label also fills its holder exactly, so the holder has grown with it rather than
    // clipping it.
    QCOMPARE(line->label()->geometry(), line->rect());
}

void TestShellCore::statistics_data()
{
    QTest::addColumn<int>("errors");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("line");
    // The percentage is errors over frames with two decimals: 3 / 120 = 0.025, shown as "2.50%".
    QTest::newRow("3 of 120") << 3 << 120 << "Error:  3/120  (2.50%)";
    QTest::newRow("none") << 0 << 5 << "Error:  0/5  (0.00%)";
    QTest::newRow("all") << 7 << 7 << "Error:  7/7  (100.00%)";
    // With no frames the line stays empty rather than dividing by zero, and the errors counted so
    // far are dropped.
    QTest::newRow("before the first frame") << 4 << 0 << "";
}

void TestShellCore::statistics()
{
    QFETCH(int, errors);
    QFETCH(int, frames);
    QFETCH(QString, line);
    auto window = makeWindow();
    responseErrorCount = errors;
    txFrameCount = frames;
    // The end of an exchange is what renders the line from the two counters.
    onAfterResponse(rtulinkHandle);
    QCOMPARE(window->statisticsLabel->text(), line);
    if (frames == 0)
        QCOMPARE(responseErrorCount, 0); // not counted before anything was sent
}

void TestShellCore::pageChangeDeferredWhilePolling()
{
    auto window = makeWindow();
    window->applyDeviceModel(QStringLiteral("Orvex 7104"));
    QCOMPARE(window->shownPageKind(), int(RealTimeMeter));
    // The fake reports an exchange under way, so page requests are held until the end of the
    // exchange.
    FakeRtulink::state().querying = true;
    hookLog.clear();

    window->form()->actionEventLog->trigger();
    window->form()->actionDeviceInformation->trigger(); // two requests in one exchange
    QCOMPARE(window->shownPageKind(), int(RealTimeMeter));
    const QVector<quint16> words{1, 2};
    sendF03(0x0800, words); // the answer of the running exchange goes to the old page
    // Kind 2, the real-time page still shown, gets the answer; the start is logged in hex.
    QCOMPARE(hookLog, QStringList{"2:f03 800 2"});

    // The end of the exchange carries out the held request, and only the last request is kept.
    onAfterResponse(rtulinkHandle);
    QCOMPARE(window->shownPageKind(), int(DeviceInformation));
    QVERIFY(!hookLog.contains(QStringLiteral("10:built"))); // only the last request is built
    QCOMPARE(window->pendingPageKind, 0);
    // The label keeps "Orvex 7102": applyDeviceModel changes the pages, not the model text.
    // DeviceInformation is kind 3.
    QCOMPARE(window->pageLabel->text(), QStringLiteral("Orvex 7102: Page 3"));
}

void TestShellCore::pageChangeAtOnceWhenIdle()
{
    auto window = makeWindow();
    window->applyDeviceModel(QStringLiteral("Orvex 7103"));
    portConnected = true; // connected, not polling yet (the one-second wait)
    oneShotQueries.clear();
    window->form()->actionTOUSettings->trigger();
    QCOMPARE(window->shownPageKind(), int(TOUSettings));
    // A change while idle queues the identification read, the display read and then the new page's
    // own read ("init8" for the TOU page, kind 8).
    QCOMPARE(oneShotQueries, (QStringList{"01,03,F0,00,00,09", "01,03,F2,00,00,01", "init8"}));

    // The same page again: a new instance, reads queued again.
    window->form()->actionTOUSettings->trigger();
    // Asking for the shown page again builds a new instance and queues its reads a second time.
    QCOMPARE(hookLog.count(QStringLiteral("8:built")), 2);
    QCOMPARE(oneShotQueries.texts().count(QStringLiteral("init8")), 2);
}

void TestShellCore::nestedEndOfExchangeDuringClose()
{
    auto window = makeWindow();
    window->applyDeviceModel(QStringLiteral("Orvex 7104"));
    FakeRtulink::state().querying = true;
    // Under way, so the DataLog request waits for the next end of exchange, which follows.
    window->requestPage(DataLog);
    onAfterResponse(rtulinkHandle);
    QCOMPARE(window->shownPageKind(), int(DataLog));
    // Kept to check later that the replaced page is deleted, and deleted only after the nested
    // calls.
    QPointer<MeterPage> dataLogPage = window->shownPage();

    // The data-log page's close handler runs a modal box, whose loop delivers further ends of
    // exchange and even a new request; none of them may switch (or delete) the page under it.
    int nested = 0;
    // Runs while DataLog is closing: an end of exchange with nothing pending, a new request, and
    // another end of exchange. None of them may swap pages while the close is still running.
    duringClose = [&] {
        ++nested;
        onAfterResponse(rtulinkHandle);
        window->requestPage(EventLog);
        onAfterResponse(rtulinkHandle);
    };
    hookLog.clear();
    window->requestPage(Energy);
    // This end of exchange switches to Energy, which closes DataLog and so runs the nested calls
    // once.
    onAfterResponse(rtulinkHandle);
    duringClose = nullptr;
    QCOMPARE(nested, 1);
    QVERIFY(pageAliveAfterNestedCall);
    QCOMPARE(window->shownPageKind(), int(Energy));
    // The EventLog request made inside the close stays pending instead of switching while the
    // close was running.
    QCOMPARE(window->pendingPageKind, int(EventLog)); // made at the next end of exchange
    onAfterResponse(rtulinkHandle);
    QCOMPARE(window->shownPageKind(), int(EventLog));
    QTRY_VERIFY_WITH_TIMEOUT(dataLogPage.isNull(),
                             patience::eventMs); // deleted from the event loop
}

void TestShellCore::requestDuringIdleChangeIsKept()
{
    auto window = makeWindow();
    window->applyDeviceModel(QStringLiteral("Orvex 7104"));
    // Not polling when the change starts; polling has begun (a connect finished in the
    // close handler's loop) when another page is asked for.
    duringClose = [&] {
        // The fake reports an exchange under way, so the request below cannot be carried out at
        // once.
        FakeRtulink::state().querying = true;
        window->requestPage(EventLog);
    };
    // Not under way, so the change starts at once; closing the real-time page runs the nested
    // request.
    window->requestPage(Energy);
    duringClose = nullptr;
    QCOMPARE(window->shownPageKind(), int(Energy));
    QCOMPARE(window->pendingPageKind, int(EventLog));
    onAfterResponse(rtulinkHandle);
    QCOMPARE(window->shownPageKind(), int(EventLog));
}

// A page that refuses its close keeps the window on that page, and the request is not held for
// later.
void TestShellCore::refusedCloseKeepsPage()
{
    auto window = makeWindow();
    window->applyDeviceModel(QStringLiteral("Orvex 7104"));
    window->requestPage(DataLog);
    refuseCloseKind = DataLog;
    hookLog.clear();
    // DataLog ignores the close, so Demand (kind 9) is never built.
    window->requestPage(Demand);
    QCOMPARE(window->shownPageKind(), int(DataLog));
    QVERIFY(!hookLog.contains(QStringLiteral("9:built")));
    QCOMPARE(window->pendingPageKind, 0); // the request is dropped
    refuseCloseKind = 0;
    window->requestPage(Demand);
    QCOMPARE(window->shownPageKind(), int(Demand)); // the kind as asked for
}

// Although the general settings page was built first, only the page shown last (DeviceInformation,
// kind 3) receives the answers and the button update.
void TestShellCore::hooksReachOnlyShownPage()
{
    auto window = makeWindow();
    window->applyDeviceModel(QStringLiteral("Orvex 7104"));
    window->requestPage(GeneralSettings);
    window->requestPage(DeviceInformation);
    hookLog.clear();
    const QVector<quint16> words{0x07E0};
    const quint8 coils[1] = {1};
    sendF03(0x0300, words);
    // Coils, a multi-register write, an exception and a button update all go to the shown page
    // too.
    onF01Response(rtulinkHandle, 1, 0, coils, 1);
    onF10Response(rtulinkHandle, 1, 0x0211, 2);
    onExceptionResponse(rtulinkHandle, 1, 2);
    updateCurrentPageButtons();
    QCOMPARE(hookLog,
             (QStringList{"3:f03 300 1", "3:f01 0", "3:f10 211", "3:exception 2", "3:buttons"}));
}

void TestShellCore::identification_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("fullActions");
    QTest::addColumn<bool>("dataLogActions");
    QTest::addColumn<int>("kind");
    // The block starts with the two variant letters; the character after the space is the model
    // digit, and digit 1 is treated as a 7102.
    QTest::newRow("7101 is a 7102") << QByteArray("HF 1V1.02.01160301") << "Orvex 7102" << 2 << "HF"
                                    << false << false << int(RealTimeMeter02);
    QTest::newRow("7102") << QByteArray("HD 2V1.02.01160301") << "Orvex 7102" << 2 << "HD" << false
                          << false << int(RealTimeMeter02);
    QTest::newRow("7103") << QByteArray("HF 3V1.02.01160301") << "Orvex 7103" << 3 << "HF" << true
                          << false << int(RealTimeMeter);
    QTest::newRow("7104") << QByteArray("HD 4V1.02.01160301") << "Orvex 7104" << 4 << "HD" << true
                          << true << int(RealTimeMeter);
}

void TestShellCore::identification()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, model);
    QFETCH(int, index);
    QFETCH(QString, variant);
    QFETCH(bool, fullActions);
    QFETCH(bool, dataLogActions);
    QFETCH(int, kind);
    auto window = makeWindow();
    // Nine words at 0xF000 are taken as an identification.
    sendF03(0xF000, identificationWords(block));
    QCOMPARE(deviceModel, model);
    QCOMPARE(modelIndex, index);
    QCOMPARE(meterVariant, variant);
    QCOMPARE(firmwareVersion, QStringLiteral("2.01"));
    QCOMPARE(window->form()->actionEnergy->isVisible(), fullActions);
    QCOMPARE(window->form()->actionTOUSettings->isVisible(), fullActions);
    QCOMPARE(window->form()->actionDataLog->isVisible(), dataLogActions);
    QCOMPARE(window->shownPageKind(), kind);
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("TestLink/DeviceType").toString(), model);
    // The page gets the identification block too.
    QVERIFY(hookLog.contains(QStringLiteral("%1:f03 f000 9").arg(kind)));
}

void TestShellCore::unknownModelDigitKeepsModel()
{
    auto window = makeWindow();
    sendF03(0xF000, identificationWords("HF 4V1.02.01160301"));
    // Digit 9 matches no model: the 7104 set by the first block stays, both in memory and in the
    // stored settings.
    sendF03(0xF000, identificationWords("HF 9V1.02.01160301"));
    QCOMPARE(deviceModel, QStringLiteral("Orvex 7104"));
    QCOMPARE(modelIndex, 4);
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("TestLink/DeviceType").toString(), QStringLiteral("Orvex 7104"));
    QVERIFY(window->pageLabel->text().startsWith(QStringLiteral("Orvex 7104: ")));
}

void TestShellCore::rejectedIdentificationDisconnects()
{
    auto window = makeWindow();
    // Set up as connected and polling, so the rejection has a connection to stop.
    meterVariant = QStringLiteral("HF");
    portConnected = true;
    FakeRtulink::state().querying = true;
    BoxSeen seen;
    ModalAnswerer answerer(recordAndClose(&seen));
    sendF03(0xF000, identificationWords("AD 4V1.02.01160301")); // 'D' but not 'H'
    // Polling is stopped once and the disconnect waits for the library's end of the cycle.
    QCOMPARE(FakeRtulink::count(QStringLiteral("StopQuery")), 1);
    QVERIFY(disconnectPending);
    QCOMPARE(meterVariant, QStringLiteral("HD")); // the variant is taken all the same
    // The model stays at its start value and nothing is saved, as the settings file does not
    // exist.
    QCOMPARE(deviceModel, QStringLiteral("Orvex 7102"));
    QVERIFY(!QFile::exists(appConfigPath()));
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QCOMPARE(seen.title, QStringLiteral("Error"));
    QCOMPARE(seen.text, QStringLiteral("Unknown device type, can't connect!"));

    // A letter that is neither D nor F leaves the variant alone.
    sendF03(0xF000, identificationWords("HX 4V1.02.01160301"));
    QCOMPARE(meterVariant, QStringLiteral("HD"));
    QCOMPARE(modelIndex, 2);
    BoxSeen second;
    ModalAnswerer again(recordAndClose(&second));
    QTRY_COMPARE_WITH_TIMEOUT(again.answered, 1, patience::eventMs);

    // Other counts for the identification registers are the page's business.
    hookLog.clear();
    // Eight words instead of nine: not taken as an identification, so the model is untouched and
    // only the page (kind 1) sees it.
    sendF03(0xF000, identificationWords("HF 4V1.02.01160301").mid(0, 8));
    QCOMPARE(modelIndex, 2);
    QCOMPARE(hookLog, QStringList{"1:f03 f000 8"});
}

void TestShellCore::modelChangeReplacesUnsuitablePages_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("expected");
    QTest::newRow("7103 drops the data log")
        << "Orvex 7104" << int(DataLog) << "Orvex 7103" << int(RealTimeMeter);
    QTest::newRow("basic model drops energy")
        << "Orvex 7103" << int(EnergyEnglish) << "Orvex 7102" << int(RealTimeMeter02);
    // A basic model takes the basic general settings page in place of the full one, and the next
    // row goes back the other way.
    QTest::newRow("basic general settings")
        << "Orvex 7104" << int(GeneralSettings) << "Orvex 7102" << int(GeneralSettings02);
    QTest::newRow("full general settings")
        << "Orvex 7102" << int(GeneralSettings02) << "Orvex 7104" << int(GeneralSettings);
    QTest::newRow("device page stays")
        << "Orvex 7104" << int(DeviceInformation) << "Orvex 7102" << int(DeviceInformation);
}

void TestShellCore::modelChangeReplacesUnsuitablePages()
{
    QFETCH(QString, before);
    QFETCH(int, shown);
    QFETCH(QString, after);
    QFETCH(int, expected);
    auto window = makeWindow();
    window->applyDeviceModel(before);
    window->requestPage(shown);
    QCOMPARE(window->shownPageKind(), shown);
    hookLog.clear();
    window->applyDeviceModel(after);
    QCOMPARE(window->shownPageKind(), expected);
    // The device page suits every model: it is kept as it is and only told to redo its field
    // visibility, with no new instance built.
    if (shown == DeviceInformation)
        QCOMPARE(hookLog, QStringList{"3:visibility"});
    // The full actions show for any model but the 7102; the data-log settings only for the 7104.
    const bool full = after != QLatin1String("Orvex 7102");
    QCOMPARE(window->form()->actionDemand->isVisible(), full);
    QCOMPARE(window->form()->actionDataLogSettings->isVisible(),
             after == QLatin1String("Orvex 7104"));
}

void TestShellCore::displayModeSwapsPages()
{
    auto window = makeWindow();
    window->applyDeviceModel(QStringLiteral("Orvex 7104"));
    window->applyDisplayMode(1);
    window->form()->actionDemand->trigger();
    QCOMPARE(window->shownPageKind(), int(Demand));
    // Register 0xF200 gives the display: 0 means English, so the demand page is swapped for its
    // English form.
    sendF03(0xF200, {0}); // the meter reports an English display
    QCOMPARE(displayModeFlag, 0);
    QCOMPARE(window->shownPageKind(), int(DemandEnglish));
    // 2 gives flag 1 and the swap back; the new flag is saved at once.
    sendF03(0xF200, {2});
    QCOMPARE(displayModeFlag, 1);
    QCOMPARE(window->shownPageKind(), int(Demand));
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("TestLink/DeviceDisplay").toInt(), 1);
}

void TestShellCore::startWithoutSettingsFile()
{
    auto window = makeWindow();
    QCOMPARE(deviceModel, QStringLiteral("Orvex 7102"));
    QCOMPARE(modelIndex, 2);
    QCOMPARE(window->shownPageKind(), int(RealTimeMeter02));
    QVERIFY(!window->form()->actionDisconnect->isEnabled());
    QVERIFY(window->form()->actionConnect->isEnabled());
    QCOMPARE(window->windowTitle(), QStringLiteral("Orvex 7100 Utility Software 1.5"));
    QCOMPARE(window->pageLabel->text(), QStringLiteral("Orvex 7102: Page 1"));

    // With no settings file the library gets the defaults: COM1, 19200 baud, no parity with one
    // stop bit, 200 ms interval, address 1 and variant "HF".
    window->loadConnectionSettings();
    const FakeRtulink::State &lib = FakeRtulink::state();
    QCOMPARE(lib.portNum, 1u);
    QCOMPARE(lib.baudrate, 19200);
    QCOMPARE(lib.parity, 0u);
    QCOMPARE(lib.stopBits, 0u);
    QCOMPARE(lib.queryInterval, 200);
    QCOMPARE(deviceAddress, 1);
    QCOMPARE(meterVariant, QStringLiteral("HF"));

    // One save writes all ten keys of the group, the model included.
    window->saveConnectionSettings();
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("TestLink"));
    QCOMPARE(settings.childKeys().size(), 10);
    QCOMPARE(settings.value("DeviceType").toString(), QStringLiteral("Orvex 7102"));
}

void TestShellCore::appConfigKeepsHandEditsAndSurvivesAFullDisk()
{
    // A hand-written comment line over 2000 bytes long, which the save must keep.
    const QByteArray mine = "; my meters, " + QByteArray(2000, '-') + "\r\n";
    // Another group, with a value holding bytes outside ASCII, which must come back byte for byte.
    const QByteArray theirs = "\r\n[Mine]\r\nA=1\r\nB=\xB5\xE7\r\n";
    {
        QFile file(appConfigPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A hand-edited group with an unknown key (Note) and CRLF line ends.
        file.write(mine + "[TestLink]\r\nPortNum=3\r\nNote=by hand\r\n" + theirs);
    }
    auto window = makeWindow();
    window->loadConnectionSettings();
    window->saveConnectionSettings();
    const auto stored = [] {
        QFile file(appConfigPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray saved = stored();
    // The group's existing lines stay in their order, and the shell's missing keys come after
    // them.
    QVERIFY(saved.startsWith(mine + "[TestLink]\r\nPortNum=3\r\nNote=by hand\r\nBaudrate="));
    QVERIFY(saved.endsWith("\r\n" + theirs));

    // A full disk: the file stays whole and the user is told, once.
    BoxSeen seen;
    ModalAnswerer answerer(recordAndClose(&seen));
    // A changed value, so each save below has something to write.
    deviceAddress = 17;
    {
        // The file is already over 2000 bytes, past the limit, so both saves fail while the limit
        // is in force.
        const FileSizeLimit fullDisk(1024);
        window->saveConnectionSettings();
        window->saveConnectionSettings();
    }
    // The failed saves left the file exactly as it was.
    QCOMPARE(stored(), saved);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QCOMPARE(seen.title, QStringLiteral("Warning"));
    QVERIFY2(seen.text.contains(QStringLiteral("File too large")), qPrintable(seen.text));
    BoxSeen second;
    ModalAnswerer more(recordAndClose(&second));
    // Time for a second box to appear if one were going to: the user is warned about a failing
    // save once.
    QTest::qWait(100);
    QCOMPARE(more.answered, 0);

    // With the limit gone the save goes through and carries the new address.
    window->saveConnectionSettings();
    QSettings settings(appConfigPath(), QSettings::IniFormat);
    QCOMPARE(settings.value("TestLink/DevAddr").toInt(), 17);
}

void TestShellCore::damagedSettingsBroughtIntoRange_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("stopBits");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("address");
    using M = QVariantMap;
    QTest::newRow("sound values kept")
        << M{{"PortNum", 4},  {"Baudrate", 9600},      {"Parity", 0},
             {"StopBits", 2}, {"QueryInterval", 1000}, {"DevAddr", 17}}
        << 4 << 9600 << 0 << 2 << 1000 << 17;
    // The interval is held to 0..60000: 999999999 gives 60000 and -1 gives 0.
    QTest::newRow("interval of days")
        << M{{"QueryInterval", 999999999}} << 1 << 19200 << 0 << 0 << 60000 << 1;
    QTest::newRow("negative interval")
        << M{{"QueryInterval", -1}} << 1 << 19200 << 0 << 0 << 0 << 1;
    QTest::newRow("address 0") << M{{"DevAddr", 0}} << 1 << 19200 << 0 << 0 << 200 << 1;
    // The address is held to 1..247: 0 gives 1 and 300 gives 247.
    QTest::newRow("address 300") << M{{"DevAddr", 300}} << 1 << 19200 << 0 << 0 << 200 << 247;
    // A port outside the list is none (0), not a port the user never chose.
    QTest::newRow("port -5") << M{{"PortNum", -5}} << 0 << 19200 << 0 << 0 << 200 << 1;
    QTest::newRow("port 0") << M{{"PortNum", 0}} << 0 << 19200 << 0 << 0 << 200 << 1;
    QTest::newRow("port 128") << M{{"PortNum", 128}} << 128 << 19200 << 0 << 0 << 200 << 1;
    QTest::newRow("port 200") << M{{"PortNum", 200}} << 0 << 19200 << 0 << 0 << 200 << 1;
    QTest::newRow("port 65537") << M{{"PortNum", 65537}} << 0 << 19200 << 0 << 0 << 200 << 1;
    // A baud rate that is not in the list falls back to 19200.
    QTest::newRow("unlisted baud rate")
        << M{{"Baudrate", 115200}} << 1 << 19200 << 0 << 0 << 200 << 1;
    QTest::newRow("text for numbers")
        << M{{"Baudrate", "fast"}, {"QueryInterval", "soon"}, {"DevAddr", "x"}} << 1 << 19200 << 0
        << 0 << 200 << 1;
    QTest::newRow("parity 7") << M{{"Parity", 7}} << 1 << 19200 << 0 << 0 << 200 << 1;
    // Only the dialog's four pairs are accepted (Even 2/0, Odd 1/0, None 2 0/2, None 1 0/0). Any
    // other pair falls back to no parity with one stop bit.
    QTest::newRow("even parity, two stop bits")
        << M{{"Parity", 2}, {"StopBits", 2}} << 1 << 19200 << 0 << 0 << 200 << 1;
    QTest::newRow("stop bits 1") << M{{"Parity", 1}, {"StopBits", 1}} << 1 << 19200 << 0 << 0 << 200
                                 << 1;
}

void TestShellCore::damagedSettingsBroughtIntoRange()
{
    QFETCH(QVariantMap, stored);
    {
        QSettings settings(appConfigPath(), QSettings::IniFormat);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            settings.setValue(QStringLiteral("TestLink/") + it.key(), it.value());
    }
    auto window = makeWindow();
    // Loading applies the checked values to the fake library, where they are read back below.
    window->loadConnectionSettings();
    const FakeRtulink::State &lib = FakeRtulink::state();
    QTEST(int(lib.portNum), "port");
    QTEST(int(lib.baudrate), "baud");
    QTEST(int(lib.parity), "parity");
    QTEST(int(lib.stopBits), "stopBits");
    QTEST(int(lib.queryInterval), "interval");
    QTEST(deviceAddress, "address");
}

void TestShellCore::startWithStoredModel()
{
    {
        QSettings settings(appConfigPath(), QSettings::IniFormat);
        settings.setValue("TestLink/DeviceType", "Orvex 7104");
        settings.setValue("TestLink/DeviceDisplay", 1);
    }
    auto window = makeWindow();
    QCOMPARE(modelIndex, 4);
    QCOMPARE(displayModeFlag, 1);
    QCOMPARE(window->shownPageKind(), int(RealTimeMeter));
    QVERIFY(window->form()->actionDataLog->isVisible());
    // The model text itself changes only with the dialog or an identification.
    QCOMPARE(window->pageLabel->text(), QStringLiteral("Orvex 7102: Page 2"));
}

void TestShellCore::settingsKeptForTheUserWhenDirectoryReadOnly()
{
    // The settings file beside the program, written before the start.
    const QString beside = dir->filePath(QStringLiteral("Appconfig.user"));
    {
        QSettings settings(beside, QSettings::IniFormat);
        settings.setValue("TestLink/DeviceType", "Orvex 7104");
    }
    const QByteArray shipped = [&beside] {
        QFile file(beside);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QTemporaryDir configHome;
    // Puts the user's configuration directory inside a temporary directory.
    qputenv("XDG_CONFIG_HOME", configHome.path().toLocal8Bit());
    // Reports the program directory as not writable, so saves have to go to the user's directory.
    setWritabilityCheck([this](const QString &path) { return QDir(path) != QDir(dir->path()); });
    const auto restore = qScopeGuard([] {
        setWritabilityCheck(nullptr);
        qunsetenv("XDG_CONFIG_HOME");
    });

    // The stored 7104 is read from beside the program, as no user copy exists yet.
    auto window = makeWindow(); // starts from the file beside the program
    QCOMPARE(modelIndex, 4);
    deviceModel = QStringLiteral("Orvex 7103"); // as an identification leaves it
    window->saveConnectionSettings();
    window.reset();

    QFile unchanged(beside);
    QVERIFY(unchanged.open(QIODevice::ReadOnly));
    // The file beside the program is left byte for byte as it was shipped.
    QCOMPARE(unchanged.readAll(), shipped);
    const QSettings own(userConfigDirectory() + QStringLiteral("/Appconfig.user"),
                        QSettings::IniFormat);
    QCOMPARE(own.value("TestLink/DeviceType").toString(), QStringLiteral("Orvex 7103"));
    // The next start prefers the user's copy, so it starts with the 7103.
    makeWindow();
    QCOMPARE(modelIndex, 3);
}

void TestShellCore::startWithUnknownModel()
{
    {
        QSettings settings(appConfigPath(), QSettings::IniFormat);
        settings.setValue("TestLink/DeviceType", "Orvex 7999");
    }
    auto window = makeWindow();
    // An unknown stored model gives index 0: basic pages, and the full actions are hidden.
    QCOMPARE(modelIndex, 0);
    QCOMPARE(window->shownPageKind(), int(RealTimeMeter02));
    QVERIFY(!window->form()->actionEnergy->isVisible());
    window->requestPage(DeviceInformation);
    window->form()->actionRealTimeMetering->trigger();
    window->form()->actionGeneralSettings->trigger();
    QCOMPARE(window->shownPageKind(), int(DeviceInformation)); // both entries do nothing
}

void TestShellCore::firstShowCreatesObjectOnce()
{
    auto window = makeWindow();
    BoxSeen seen;
    ModalAnswerer answerer(recordAndClose(&seen));
    window->show();
    // Showing the window creates the library object; 7 is the handle the fake gives out.
    QCOMPARE(rtulinkHandle, RtuHandle(7));
    QCOMPARE(FakeRtulink::count(QStringLiteral("SetIgnoreNullQuery(1)")), 1);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1,
                              patience::eventMs); // the connection dialog, 100 ms later
    QCOMPARE(seen.className, QStringLiteral("ConnectSetting"));
    // Hiding and showing again must neither create a second object nor open the dialog again.
    window->hide();
    window->show();
    QTest::qWait(300); // a second dialog would have appeared by now
    QCOMPARE(FakeRtulink::count(QStringLiteral("CreateObject")), 1);
    QCOMPARE(answerer.answered, 1);
}

void TestShellCore::connectQueuesReadsThenPolls()
{
    auto window = makeWindow();
    // The handle as if the first show had created the object.
    rtulinkHandle = 7;
    hookLog.clear();
    bool waitedBeforeStart = false;
    // Fires inside the connect's one-second wait: connected already, but polling not yet started.
    QTimer::singleShot(300, [&] {
        waitedBeforeStart =
            FakeRtulink::count(QStringLiteral("StartQuery(1)")) == 0 && portConnected;
    });
    // Returns only after the wait and StartQuery, running the event loop meanwhile, so the timer
    // above fires in between.
    window->on_actionConnect_triggered();
    QVERIFY(waitedBeforeStart);
    QCOMPARE(FakeRtulink::count(QStringLiteral("StartQuery(1)")), 1);
    QVERIFY(portConnected);
    QVERIFY(!window->form()->actionConnect->isEnabled());
    QVERIFY(window->form()->actionDisconnect->isEnabled());
    QVERIFY(hookLog.contains(QStringLiteral("1:buttons")));
    // The identification read, the display read, then the shown page's read.
    QCOMPARE(oneShotQueries, (QStringList{"01,03,F0,00,00,09", "01,03,F2,00,00,01", "init1"}));

    // Disconnect while polling: StopQuery, then the library's QueryFinish closes the port.
    window->on_actionDisconnect_triggered();
    QVERIFY(disconnectPending);
    QCOMPARE(FakeRtulink::count(QStringLiteral("StopQuery")), 1);
    QVERIFY(portConnected);
    // The library's end of the cycle completes the disconnect asked for: the flags are cleared,
    // the queue is emptied and the TXD line is blanked.
    onQueryFinish(rtulinkHandle);
    QVERIFY(!portConnected);
    QVERIFY(!disconnectPending);
    QVERIFY(oneShotQueries.isEmpty());
    QVERIFY(window->form()->actionConnect->isEnabled());
    QVERIFY(window->txdLabel->text().isEmpty());
}

void TestShellCore::disconnectDuringWait()
{
    auto window = makeWindow();
    rtulinkHandle = 7;
    // Fires 200 ms into the connect's wait.
    QTimer::singleShot(200, window.get(), &ShellWindow::on_actionDisconnect_triggered);
    window->on_actionConnect_triggered();
    QCOMPARE(FakeRtulink::count(QStringLiteral("StopQuery")), 0); // no loop ran yet
    // No query loop had started yet, so the port is closed directly instead of stopping the loop.
    QCOMPARE(FakeRtulink::count(QStringLiteral("ClosePort")), 1);
    QVERIFY(!portConnected);
    QVERIFY(!FakeRtulink::state().querying); // StartQuery found the port closed
    QVERIFY(window->form()->actionConnect->isEnabled());
}

void TestShellCore::openFailureNamesPort()
{
    auto window = makeWindow();
    rtulinkHandle = 7;
    FakeRtulink::state().openResult = false;
    FakeRtulink::state().portNum = 3;
    const QString missing = dir->filePath(QStringLiteral("no-such-tty"));
    // The variable names a path that does not exist, so the reason given is a missing device.
    qputenv("RTULINK_COM3", QFile::encodeName(missing));
    const auto unset = qScopeGuard([] { qunsetenv("RTULINK_COM3"); });
    BoxSeen seen;
    ModalAnswerer answerer(recordAndClose(&seen));
    window->on_actionConnect_triggered();
    QVERIFY(!portConnected);
    QVERIFY(oneShotQueries.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QCOMPARE(seen.title, QStringLiteral("Error"));
    QCOMPARE(seen.text, QStringLiteral("Cannot open the serial port 'COM3'.\n"
                                       "Device tried: %1 (named by RTULINK_COM3)\n"
                                       "The device does not exist: check the adapter and the "
                                       "port number.")
                            .arg(missing));

    // Without the variable the library's own device; what the system says of it varies.
    qunsetenv("RTULINK_COM3");
    // Without the variable, COM3 maps to /dev/ttyS2 (port N to ttyS N-1). The text has three
    // lines: the port, the device tried and the reason.
    const QStringList lines = ShellWindow::openFailureText(3).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(1), QStringLiteral("Device tried: /dev/ttyS2 (RTULINK_COM3 is not set)"));
}

// The library's mapping (rtulink/src/qtengineio.cpp, resolveDevice).
void TestShellCore::portDeviceMapping()
{
    qunsetenv("RTULINK_COM1");
    QCOMPARE(portDevice(1).path, QStringLiteral("/dev/ttyS0"));
    QVERIFY(!portDevice(1).fromEnvironment);
    QCOMPARE(portDevice(12).path, QStringLiteral("/dev/ttyS11"));
    // Port 0 has no device.
    QCOMPARE(portDevice(0).path, QString());
    qputenv("RTULINK_COM12", "/dev/ttyUSB0");
    QCOMPARE(portDevice(12).path, QStringLiteral("/dev/ttyUSB0"));
    QVERIFY(portDevice(12).fromEnvironment);
    qunsetenv("RTULINK_COM12");
    QCOMPARE(diagnosePortFailure(dir->filePath(QStringLiteral("none"))), PortFailure::Missing);
    // A directory does not count as missing: like a plain file, it is not a serial port.
    QCOMPARE(diagnosePortFailure(dir->path()), PortFailure::NotSerial);
    QFile plain(dir->filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QCOMPARE(diagnosePortFailure(plain.fileName()), PortFailure::NotSerial);
}

namespace {

// One hand-out of the next query, as the library asks for it, returned as its text.
QByteArray handOut()
{
    char buffer[RTULINK_QUERY_TEXT_SIZE];
    uint16_t length = 0;
    onQueryData(rtulinkHandle, buffer, &length);
    return QByteArray(buffer, length);
}

// Reports bytes as sent, which counts a frame and resets the RXD line.
void sent(const QByteArray &text)
{
    onSendData(rtulinkHandle, reinterpret_cast<const uint8_t *>(text.constData()),
               int32_t(text.size()));
}

} // namespace

// A read queued before the meter moved to another address goes to the address in force when it
// is sent; a write keeps the address it was queued with.
void TestShellCore::readsGoToAddressInForce()
{
    auto window = makeWindow();
    deviceAddress = 1;
    // Reads (03, 01, 04) mixed with writes (10, 05), all queued for address 01.
    oneShotQueries = {QStringLiteral("01,03,02,00,00,22"),
                      QStringLiteral("01,10,02,03,00,01,02,00,05"),
                      QStringLiteral("01,01,00,00,00,01"), QStringLiteral("01,05,00,00,FF,00"),
                      QStringLiteral("01,04,00,00,00,02")};
    deviceAddress = 0x2A; // acknowledged meanwhile
    // The read goes out with the address set after it was queued, and that text is what is in
    // flight.
    QCOMPARE(handOut(), QByteArray("2A,03,02,00,00,22"));
    QCOMPARE(queryInFlight(), QStringLiteral("2A,03,02,00,00,22"));
    // A write keeps the address it was queued with.
    QCOMPARE(handOut(), QByteArray("01,10,02,03,00,01,02,00,05"));
    QCOMPARE(handOut(), QByteArray("2A,01,00,00,00,01"));
    QCOMPARE(handOut(), QByteArray("01,05,00,00,FF,00"));
    QCOMPARE(handOut(), QByteArray("2A,04,00,00,00,02"));
    // Six hand-outs have each rotated the polling query, steps 0 to 5, and the polling text
    // carries no address to replace.
    QCOMPARE(handOut(), QByteArray("poll1step5")); // no read, as it is
    QCOMPARE(addressedNow(QStringLiteral("00")), QStringLiteral("00"));
    // The first field is replaced whatever its width: "7" becomes "2A". The two-character null
    // query "00" comes back as it is.
    QCOMPARE(addressedNow(QStringLiteral("7,03,00,00,00,01")), QStringLiteral("2A,03,00,00,00,01"));
}

// The page's one-time reads (identification included) that get no answer, or a damaged one,
// go first again until answered; an exception answer is an answer; other queries are not
// asked again.
void TestShellCore::pageReadAskedAgainUntilAnswered()
{
    auto window = makeWindow();
    rtulinkHandle = 7;
    window->on_actionConnect_triggered();
    const QStringList reads{"01,03,F0,00,00,09", "01,03,F2,00,00,01", "init1"};
    QCOMPARE(oneShotQueries, reads);

    QCOMPARE(handOut(), QByteArray("01,03,F0,00,00,09"));
    sent("frame");
    // No answer in time: the identification read stays at the head of the queue.
    onResponseError(rtulinkHandle); // no answer in time
    onAfterResponse(rtulinkHandle);
    QCOMPARE(oneShotQueries, reads);
    QCOMPARE(handOut(), QByteArray("01,03,F0,00,00,09"));
    sent("frame");
    // An exception is an answer, so the read is dropped from the queue.
    onExceptionResponse(rtulinkHandle, 1, 2);
    onAfterResponse(rtulinkHandle);
    QCOMPARE(oneShotQueries, reads.mid(1));

    QCOMPARE(handOut(), QByteArray("01,03,F2,00,00,01"));
    sent("frame");
    onResponseError(rtulinkHandle); // a damaged answer
    onAfterResponse(rtulinkHandle);
    QCOMPARE(oneShotQueries, reads.mid(1));
    deviceAddress = 3; // asked again where the meter is now
    // The read asked again takes the address in force at hand-out.
    QCOMPARE(handOut(), QByteArray("03,03,F2,00,00,01"));
    sent("frame");
    sendF03(0xF200, {0});
    onAfterResponse(rtulinkHandle);
    QCOMPARE(oneShotQueries, QStringList{"init1"});

    // Not a read: not asked again; nor is a write, nor the polling read.
    oneShotQueries.append(QStringLiteral("03,10,02,03,00,01,02,00,05"));
    // "init1" is not a read text and the 10 frame is a write, so after an error neither is queued
    // again.
    for (const char *expected : {"init1", "03,10,02,03,00,01,02,00,05"}) {
        QCOMPARE(handOut(), QByteArray(expected));
        sent("frame");
        onResponseError(rtulinkHandle);
        onAfterResponse(rtulinkHandle);
    }
    QVERIFY(oneShotQueries.isEmpty());
    QVERIFY(handOut().startsWith("poll1"));
    onResponseError(rtulinkHandle);
    QVERIFY(oneShotQueries.isEmpty());
    // Nor is a read queued outside queueCurrentPageReads (a page's read-back after a write).
    oneShotQueries.append(QStringLiteral("03,03,07,00,00,35"));
    handOut();
    onResponseError(rtulinkHandle);
    QVERIFY(oneShotQueries.isEmpty());
    // Six errors: the two failed reads, init1, the write, the poll and the direct read; the
    // exception is not counted.
    QCOMPARE(responseErrorCount, 6);
    // Six frames went through sent(), and the poll and the direct read failed before any bytes
    // went out, yet each is counted: 8.
    QCOMPARE(txFrameCount, 8); // the last two never reached the line: counted all the same
}

// Another page shown (or another connection) ends the asking: the new page's reads come, not
// the old page's read that got no answer.
void TestShellCore::askedAgainOnlyForPageShown()
{
    auto window = makeWindow();
    rtulinkHandle = 7;
    window->on_actionConnect_triggered();
    // Between exchanges, so the page request below is carried out at once.
    FakeRtulink::state().querying = false; // between two exchanges
    window->applyDeviceModel(QStringLiteral("Orvex 7104"));
    oneShotQueries.clear();
    window->requestPage(EventLog);
    QCOMPARE(oneShotQueries, (QStringList{"01,03,F0,00,00,09", "01,03,F2,00,00,01", "init10"}));

    FakeRtulink::state().querying = true;
    QCOMPARE(handOut(), QByteArray("01,03,F0,00,00,09"));
    // Under way, so held until the end of the exchange.
    window->requestPage(DeviceInformation);
    onResponseError(rtulinkHandle);
    onAfterResponse(rtulinkHandle);
    QCOMPARE(window->shownPageKind(), int(DeviceInformation));
    // The old page's reads not yet sent still go (as before), once: only the new page's reads
    // are asked again.
    QCOMPARE(oneShotQueries, (QStringList{"01,03,F2,00,00,01", "init10", "01,03,F0,00,00,09",
                                          "01,03,F2,00,00,01", "init3"}));
    QCOMPARE(handOut(), QByteArray("01,03,F2,00,00,01"));
    onResponseError(rtulinkHandle);
    // The old page's display read got no answer and is not queued again: 5 entries become 4.
    QCOMPARE(oneShotQueries.size(), 4);
    handOut();
    QCOMPARE(handOut(), QByteArray("01,03,F0,00,00,09"));
    onResponseError(rtulinkHandle);
    // The new page's identification read goes back to the head: after the hand-out 2 entries were
    // left, and the error makes 3.
    QCOMPARE(oneShotQueries.size(), 3);
    QCOMPARE(oneShotQueries.first(), QStringLiteral("01,03,F0,00,00,09"));

    // A disconnect asked for while it is under way: not again.
    handOut();
    // A disconnect asked for while the read is in flight: the failed read is not queued again.
    window->on_actionDisconnect_triggered();
    onResponseError(rtulinkHandle);
    QCOMPARE(oneShotQueries, (QStringList{"01,03,F2,00,00,01", "init3"}));
    // The end of the cycle empties what is left of the queue.
    onQueryFinish(rtulinkHandle);
    QVERIFY(oneShotQueries.isEmpty());
}

// The library closed the port by itself (it went away): disconnected, the page's commands off,
// a box naming the port and its device; a disconnect asked for says nothing.
void TestShellCore::portWentAwayDisconnectsWithBox()
{
    auto window = makeWindow();
    rtulinkHandle = 7;
    FakeRtulink::state().portNum = 4;
    // The box names the device given by the variable for COM4.
    qputenv("RTULINK_COM4", "/dev/ttyUSB7");
    const auto unset = qScopeGuard([] { qunsetenv("RTULINK_COM4"); });
    window->on_actionConnect_triggered();
    QVERIFY(FakeRtulink::state().querying);
    oneShotQueries.clear();
    handOut();
    sent("frame");
    onResponseError(rtulinkHandle);
    onAfterResponse(rtulinkHandle);
    QCOMPARE(window->statisticsLabel->text(), QStringLiteral("Error:  1/1  (100.00%)"));

    // The library judges the exchange under way, closes the port and ends the cycle.
    handOut();
    // The library closed the port and ended polling by itself, without a disconnect being asked
    // for.
    FakeRtulink::state().portOpen = false;
    FakeRtulink::state().querying = false;
    onResponseError(rtulinkHandle);
    onAfterResponse(rtulinkHandle);
    QCOMPARE(window->statisticsLabel->text(), QStringLiteral("Error:  2/2  (100.00%)"));
    hookLog.clear();
    BoxSeen seen;
    ModalAnswerer answerer(recordAndClose(&seen));
    // The end of the cycle with no disconnect asked for: disconnected, the shown page's buttons
    // updated and a box shown.
    onQueryFinish(rtulinkHandle);
    QVERIFY(!portConnected);
    QVERIFY(window->form()->actionConnect->isEnabled());
    QVERIFY(!window->form()->actionDisconnect->isEnabled());
    QCOMPARE(hookLog, QStringList{"1:buttons"});
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QCOMPARE(seen.title, QStringLiteral("Error"));
    QCOMPARE(seen.text, QStringLiteral("The serial port 'COM4' went away: the connection is "
                                       "closed.\nDevice: /dev/ttyUSB7\nConnect again once the "
                                       "device is back."));
    // The statistics line stays after the disconnect.
    QCOMPARE(window->statisticsLabel->text(), QStringLiteral("Error:  2/2  (100.00%)"));

    // Back: connect again; a disconnect asked for ends without a box.
    window->on_actionConnect_triggered();
    QVERIFY(portConnected);
    // A disconnect asked for ends at QueryFinish with no box.
    window->on_actionDisconnect_triggered();
    onQueryFinish(rtulinkHandle);
    QVERIFY(!portConnected);
    QTest::qWait(100);
    QCOMPARE(answerer.answered, 1);
}

// The port goes away in the second before polling starts: StartQuery finds it closed.
void TestShellCore::portGoneDuringConnectWait()
{
    auto window = makeWindow();
    rtulinkHandle = 7;
    FakeRtulink::state().portNum = 2;
    // The port closes 200 ms into the connect's wait, before StartQuery.
    QTimer::singleShot(200, [] { FakeRtulink::state().portOpen = false; });
    BoxSeen seen;
    ModalAnswerer answerer(recordAndClose(&seen));
    window->on_actionConnect_triggered();
    QVERIFY(!portConnected);
    QVERIFY(oneShotQueries.isEmpty());
    QVERIFY(window->form()->actionConnect->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(answerer.answered, 1, patience::eventMs);
    QVERIFY2(seen.text.startsWith(QStringLiteral("The serial port 'COM2' went away")),
             qPrintable(seen.text));
}

void TestShellCore::languageSwitchedTwice()
{
    // The translation files are copied beside the program, where the shell looks for them.
    const QString bin = qEnvironmentVariable("ORVEX_BIN_DIR");
    for (const char *file : {"Orvex7100_zh_CN.qm", "qt_zh_CN.qm"})
        QVERIFY(QFile::copy(bin + QLatin1Char('/') + QLatin1String(file),
                            dir->filePath(QLatin1String(file))));
    auto window = makeWindow();
    window->applyDeviceModel(QStringLiteral("Orvex 7104"));
    window->requestPage(EventLog);
    hookLog.clear();
    // Switching to Chinese gives language id 25, translates the actions and rebuilds the shown
    // page; the version in the title stays.
    window->form()->actionChangeLanguage->trigger();
    QCOMPARE(window->languageId(), 25);
    QCOMPARE(window->form()->actionConnect->text(), QStringLiteral("连接(&C)"));
    QVERIFY(window->windowTitle().endsWith(QStringLiteral(" 1.5")));
    QVERIFY(window->windowTitle() != QStringLiteral("Orvex 7100 Utility Software 1.5"));
    QCOMPARE(hookLog, QStringList{"10:built"}); // the shown page is built anew

    window->form()->actionChangeLanguage->trigger();
    // The second switch goes back to id 0 and English, and the same page kind stays shown.
    QCOMPARE(window->languageId(), 0);
    QCOMPARE(window->form()->actionConnect->text(), QStringLiteral("&Connect"));
    QCOMPARE(window->form()->actionEnergy->text(), QStringLiteral("&Energy "));
    QCOMPARE(window->windowTitle(), QStringLiteral("Orvex 7100 Utility Software 1.5"));
    QCOMPARE(window->shownPageKind(), int(EventLog));
}

void TestShellCore::manualFollowsDisplay()
{
    auto window = makeWindow();
    QCOMPARE(window->manualPath(), dir->filePath(QStringLiteral("Orvex7100 Manual.pdf")));
    // The manual follows the meter's display, not the interface language.
    window->applyDisplayMode(1); // Chinese display, English interface
    QCOMPARE(window->manualPath(), dir->filePath(QStringLiteral("Orvex7100 Manual (zh_CN).pdf")));
}

void TestShellCore::helpOpensManualOrNamesIt_data()
{
    QTest::addColumn<int>("displayMode");
    QTest::addColumn<QStringList>("filesBeside");
    QTest::addColumn<QString>("manual");
    QTest::addColumn<bool>("pdfProgram"); // something takes local files
    QTest::addColumn<QString>("box");     // the box's first line; empty: none, the manual opened
    const QString english = QStringLiteral("Orvex7100 Manual.pdf");
    const QString chinese = QStringLiteral("Orvex7100 Manual (zh_CN).pdf");
    const QString notFound = QStringLiteral("The manual was not found:");
    QTest::newRow("English display, manual beside the program")
        << 0 << QStringList{english} << english << true << QString();
    QTest::newRow("English display, no manual")
        << 0 << QStringList{} << english << true << notFound;
    QTest::newRow("Chinese display, manual beside the program")
        << 1 << QStringList{chinese} << chinese << true << QString();
    QTest::newRow("Chinese display, only the English manual")
        << 1 << QStringList{english} << chinese << true << notFound;
    QTest::newRow("manual beside the program, no program for PDF files")
        << 0 << QStringList{english} << english << false
        << QStringLiteral("The manual could not be opened:");
}

void TestShellCore::helpOpensManualOrNamesIt()
{
    QFETCH(int, displayMode);
    QFETCH(QStringList, filesBeside);
    QFETCH(QString, manual);
    QFETCH(bool, pdfProgram);
    QFETCH(QString, box);
    for (const QString &name : filesBeside) {
        QFile file(dir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    UrlRecorder desktop;
    // File URLs go to the recorder, which stands for a program that opens local files.
    if (pdfProgram)
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    const auto restore =
        qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    // No handler and a PATH without xdg-open or a browser: nothing can open the file, on
    // the offscreen platform and on a desktop alike.
    const QByteArray searchPath = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&searchPath] { qputenv("PATH", searchPath); });
    QTemporaryDir emptyBin;
    QVERIFY(emptyBin.isValid());
    // With no handler and an empty PATH, opening the file has to fail.
    if (!pdfProgram)
        qputenv("PATH", QFile::encodeName(emptyBin.path()));
    auto window = makeWindow();
    window->applyDisplayMode(displayMode);
    BoxSeen seen;
    ModalAnswerer answerer(recordAndClose(&seen));
    window->form()->actionHelp->trigger();
    const QString path = dir->filePath(manual);
    // An empty box text means the manual was handed to the opener with no box; otherwise a Help
    // box names the cause and the path.
    if (box.isEmpty()) {
        QCOMPARE(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(path)});
        QCOMPARE(answerer.answered, 0);
    } else {
        QVERIFY(desktop.urls.isEmpty());
        QCOMPARE(answerer.answered, 1);
        QCOMPARE(seen.className, QStringLiteral("QMessageBox"));
        QCOMPARE(seen.title, QStringLiteral("Help"));
        QCOMPARE(seen.text, box + QLatin1Char('\n') + QDir::toNativeSeparators(path));
    }
}

void TestShellCore::closeDestroysObject()
{
    auto window = makeWindow();
    rtulinkHandle = 7;
    window->close();
    QCOMPARE(rtulinkHandle, RtuHandle(0));
    QCOMPARE(FakeRtulink::count(QStringLiteral("ClosePort")), 1);
    // Closing the window closes the port and destroys the object once, and clears the handle.
    QCOMPARE(FakeRtulink::count(QStringLiteral("DestroyObject(7)")), 1);
    window.reset();
    // Deleting the window later does not destroy the object a second time.
    QCOMPARE(FakeRtulink::count(QStringLiteral("DestroyObject(7)")), 1); // not twice
}

void TestShellCore::libraryLoadFailure()
{
    // Leaves no library bound, as at program start.
    unbindRtulink();
    BoxSeen seen;
    ModalAnswerer answerer(recordAndClose(&seen));
    bool built = false;
    // The library named here cannot be loaded: the window is built, a box names Rtulink.dll and
    // the result is 1.
    const int result = runUtility(
        [&built] {
            built = true;
            return new MainWindow(recordingProfile());
        },
        QStringLiteral("NoSuchRtulinkLibrary"));
    QCOMPARE(result, 1);
    QVERIFY(built);
    QCOMPARE(answerer.answered, 1);
    QCOMPARE(seen.title, QStringLiteral("Error"));
    QCOMPARE(seen.text, QStringLiteral("Load the file 'Rtulink.dll' failed!"));
    QVERIFY(rtulinkApi() == nullptr);
}

QTEST_MAIN(TestShellCore)
#include "tst_shellcore.moc"
