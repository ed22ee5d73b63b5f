// The Orvex7200 against a simulated Orvex 7204: a page's one-time read whose answer is lost is
// asked again and the page fills (the alarm settings page, whose Update waits for its block),
// and a page opened while an address change awaits its acknowledgement reads from the meter
// at its new address.
#include "alarmlogsettings.h"
#include "comm.h"
#include "connectedwindow.h"
#include "generalsettings.h"
#include "lostanswers.h"
#include "mainwindow.h"
#include "modalhelper.h"
#include "pressing.h"
#include "utilitytest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

namespace {

constexpr int longWait = 60000; // many query time-outs of 3 s on a loaded machine

template <class W> W *child(const QWidget &page, const char *name)
{
    W *widget = page.findChild<W *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// Position of the first request from `from` on that starts with prefix, -1 when none does.
qsizetype requestIndex(const QStringList &requests, const QString &prefix, qsizetype from = 0)
{
    for (qsizetype i = from; i < requests.size(); ++i) {
        if (requests.at(i).startsWith(prefix))
            return i;
    }
    return -1;
}

} // namespace

class TestPageReads7200 : public UtilityTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lostBlockAnswerAskedAgain_data();
    void lostBlockAnswerAskedAgain();
    void pageChangeDuringAddressChange();

private:
    bool connectMeter();
    QWidget *openAlarmSettings();
    std::unique_ptr<MainWindow> window;
};

void TestPageReads7200::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestPageReads7200::init()
{
    QVERIFY(openProgramDirectory());
}

void TestPageReads7200::cleanup()
{
    if (window) {
        window->on_actionDisconnect_triggered();
        QTRY_VERIFY_WITH_TIMEOUT(!portConnected, longWait);
        window.reset();
    }
    closeRig();
}

bool TestPageReads7200::connectMeter()
{
    if (!startMeter({"--model", "7204"}))
        return false;
    {
        QSettings config(dir->filePath("Appconfig.user"), QSettings::IniFormat);
        config.setValue("TestLink/QueryInterval", 40);
    }
    window = std::make_unique<MainWindow>();
    return connectWindow(*window, 4, longWait);
}

QWidget *TestPageReads7200::openAlarmSettings()
{
    window->findChild<QAction *>(QStringLiteral("actionAlarm_Settings"))->trigger();
    if (!QTest::qWaitFor(
            [this] { return window->shownPageKind() == int(Orvex7200::AlarmLogSettings); },
            longWait))
        return nullptr;
    return window->shownPage();
}

void TestPageReads7200::lostBlockAnswerAskedAgain_data()
{
    QTest::addColumn<QString>("lost");
    QTest::newRow("alarm block") << "01,03,07,00,00,35";
    QTest::newRow("wiring method") << "01,03,02,11,00,01";
    QTest::newRow("identification") << "01,03,F0,00,00,09";
}

// Today's page stays disabled for good after one lost answer: now the read is asked again, in
// its place (the wiring method before the block it shapes), and the page fills and can update.
void TestPageReads7200::lostBlockAnswerAskedAgain()
{
    QFETCH(QString, lost);
    QVERIFY(connectMeter());
    QTRY_VERIFY_WITH_TIMEOUT(oneShotQueries.isEmpty(), longWait);
    LostAnswers answers(*meter, {lost});
    QWidget *page = openAlarmSettings();
    QVERIFY(page);
    auto *update = child<QPushButton>(*page, "updateDeviceButton");
    QTRY_VERIFY_WITH_TIMEOUT(update->isEnabled(), longWait);
    QVERIFY(!answers.commandFailed);
    QCOMPARE(answers.lost, QStringList{lost});
    QCOMPARE(answers.handedOut.count(lost), 2);
    // Asked again at once, ahead of what followed it.
    const qsizetype first = answers.handedOut.indexOf(lost);
    QCOMPARE(answers.handedOut.at(first + 1), lost);
    QCOMPARE(child<QComboBox>(*page, "alarm1NumParaComboBox")->currentText(),
             QStringLiteral("Phase Voltage A"));
    QCOMPARE(child<QLineEdit>(*page, "alarm1ValueLineEdit")->text(), QStringLiteral("253.0"));
    QCOMPARE(child<QLineEdit>(*page, "outputTimePulseLineEdit")->text(), QStringLiteral("500"));
    QCOMPARE(responseErrorCount, 1);
}

// General settings Update with a new address, and the alarm settings page opened before the
// meter acknowledged it: the page's reads, queued while the address was still the old one, go
// to the new address and the page shows the meter's values.
void TestPageReads7200::pageChangeDuringAddressChange()
{
    QVERIFY(connectMeter());
    window->requestPage(Orvex7200::GeneralSettings);
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7200::GeneralSettings), longWait);
    QWidget *settings = window->shownPage();
    auto *update = child<QPushButton>(*settings, "updateDeviceButton");
    QVERIFY(waitUntilEnabled(update));
    QTRY_VERIFY_WITH_TIMEOUT(oneShotQueries.isEmpty(), longWait);
    // Two exchanges more with nothing queued: the page's reads have all been answered, so no
    // late block answer sets the address back.
    const int frames = txFrameCount;
    QTRY_VERIFY_WITH_TIMEOUT(txFrameCount >= frames + 2, longWait);
    QVERIFY(oneShotQueries.isEmpty());
    child<QSpinBox>(*settings, "addressSpinBox")->setValue(5);
    const qsizetype seen = meter->requests().size();
    // Every box is answered until the end, so that an unexpected one fails the test below
    // rather than blocking it.
    BoxAnswers boxes;
    update->click();
    // The update is queued, the address write first; the page changes at the end of the
    // exchange under way, before the meter has seen the write.
    QCOMPARE(deviceAddress, 1);
    window->findChild<QAction *>(QStringLiteral("actionAlarm_Settings"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(window->shownPageKind(), int(Orvex7200::AlarmLogSettings), longWait);
    QWidget *page = window->shownPage();
    QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>(*page, "updateDeviceButton")->isEnabled(),
                             longWait);
    QCOMPARE(deviceAddress, 5);
    QCOMPARE(child<QLineEdit>(*page, "alarm1ValueLineEdit")->text(), QStringLiteral("253.0"));

    const QStringList sent = meter->requests().mid(seen);
    const qsizetype addressWrite = requestIndex(sent, "01 10 10 44 00 01 02 00 05 ");
    QVERIFY2(addressWrite >= 0, qPrintable(sent.join('\n')));
    const qsizetype blockRead = requestIndex(sent, "05 03 07 00 00 35 ");
    QVERIFY2(blockRead > addressWrite, qPrintable(sent.join('\n')));
    // After the acknowledgement nothing went to the old address; the page's reads went out
    // once each, before the rest of the update.
    const QStringList after = sent.mid(addressWrite + 1);
    QCOMPARE(after.filter(QRegularExpression("^01 ")), QStringList());
    QCOMPARE(after.filter(QRegularExpression("foreign")), QStringList());
    QCOMPARE(after.filter(QRegularExpression("^05 03 07 00 00 35 ")).size(), 1);

    // The rest of the update reaches the meter too: nothing is left to tell.
    QTRY_VERIFY_WITH_TIMEOUT(oneShotQueries.isEmpty() && requestIndex(meter->requests().mid(seen),
                                                                      "05 03 02 00 00 1D ") >= 0,
                             longWait);
    // This page does not poll: the read-back's exchange is over once the null query is out.
    QTRY_COMPARE_WITH_TIMEOUT(queryInFlight(), QStringLiteral("00"), longWait);
    QCOMPARE(responseErrorCount, 0);
    // The rest of the update follows the page's reads. Once the exchange after its read-back
    // has begun, every box has come (a disconnect before would drop the rest and tell so).
    const QString readBack = QStringLiteral("05,03,02,00,00,1D");
    QTRY_VERIFY_WITH_TIMEOUT(requestIndex(meter->requests(), "05 03 02 00 00 1D ", seen) >= 0 &&
                                 queryInFlight() != readBack,
                             longWait);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), longWait);
    QCOMPARE(boxes.texts,
             QStringList{"Are you sure you want to send these parameters to the device?"});
}

QTEST_MAIN(TestPageReads7200)
#include "tst_orvex7200_pagereads.moc"
