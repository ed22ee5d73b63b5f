// The Orvex5100 against a simulated Orvex 5104: a page's one-time read whose answer is lost is
// asked again and the Device Information page fills, and the page opened while an address
// change awaits its acknowledgement reads from the meter at its new address.
#include "lostanswers.h"
#include "pressing.h"
#include "requestlog.h"
#include "rig5100.h"

#include <QLabel>
#include <QSettings>
#include <QSpinBox>

using namespace rig5100;

namespace {

const QString serialRead = QStringLiteral("01,03,F0,40,00,10");

QString textOf(const QWidget *page, const char *name)
{
    const auto *label = page->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

} // namespace

class TestPageReads5100 : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void initTestCase();

    void lostAnswerAskedAgain_data();
    void lostAnswerAskedAgain();
    void pageChangeDuringAddressChange();

private:
    void connectMeter();
    QWidget *openDeviceInformation();

    Rig rig;
};

void TestPageReads5100::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestPageReads5100::init()
{
    QVERIFY(rig.begin());
}

void TestPageReads5100::cleanup()
{
    rig.end();
    resetCommState();
}

void TestPageReads5100::connectMeter()
{
    QVERIFY(rig.startMeter({"--model", "5104"}));
    {
        QSettings config(appConfigPath(), QSettings::IniFormat);
        config.setValue(QStringLiteral("TestLink/QueryInterval"), 40);
    }
    RIG_CHECK(rig.connect());
    RIG_CHECK(rig.waitForModel(QStringLiteral("Orvex 5104")));
    QTRY_VERIFY_WITH_TIMEOUT(oneShotQueries.isEmpty(), longWait);
}

QWidget *TestPageReads5100::openDeviceInformation()
{
    rig.trigger("actionDeviceInformation");
    if (!QTest::qWaitFor(
            [this] { return rig.window->shownPageKind() == int(Orvex5100::DeviceInformation); },
            longWait))
        return nullptr;
    return rig.window->shownPage();
}

void TestPageReads5100::lostAnswerAskedAgain_data()
{
    QTest::addColumn<QString>("lost");
    QTest::newRow("serial number") << serialRead;
    QTest::newRow("release and versions") << "01,03,F0,00,00,09";
}

// Today the page stays empty where an answer was lost: now the read is asked again at once and
// the page fills.
void TestPageReads5100::lostAnswerAskedAgain()
{
    QFETCH(QString, lost);
    RIG_CHECK(connectMeter());
    LostAnswers answers(*rig.meter, {lost});
    QWidget *page = openDeviceInformation();
    QVERIFY(page);
    QTRY_COMPARE_WITH_TIMEOUT(textOf(page, "serialNumberLabel"),
                              QStringLiteral("OX5104-20150906-0042"), longWait);
    QTRY_COMPARE_WITH_TIMEOUT(textOf(page, "deviseTypeLabel"), QStringLiteral("HE54 (Orvex 5104)"),
                              longWait);
    QVERIFY(!answers.commandFailed);
    QCOMPARE(answers.lost, QStringList{lost});
    const qsizetype first = answers.handedOut.indexOf(lost);
    QVERIFY(first >= 0);
    QCOMPARE(answers.handedOut.value(first + 1), lost);
    QCOMPARE(responseErrorCount, 1);
}

// General settings Update with a new address, and Device Information opened before the meter
// acknowledged it: identification, serial number and rating come from the new address.
void TestPageReads5100::pageChangeDuringAddressChange()
{
    RIG_CHECK(connectMeter());
    rig.trigger("actionGeneralSettings");
    QTRY_COMPARE_WITH_TIMEOUT(rig.window->shownPageKind(), int(Orvex5100::GeneralSettings),
                              longWait);
    QWidget *settings = rig.window->shownPage();
    auto *update = settings->findChild<QPushButton *>(QStringLiteral("updateDeviceButton"));
    QVERIFY(update);
    // Update needs the block and the seal status answered.
    QVERIFY(waitUntilEnabled(update));
    QTRY_VERIFY_WITH_TIMEOUT(oneShotQueries.isEmpty() &&
                                 requestIndex(rig.meter->requests(), "01 03 02 00 00 16 ") >= 0,
                             longWait);
    // Two exchanges more with nothing queued: the page's reads have all been answered, so no
    // late block answer sets the address back.
    const int frames = txFrameCount;
    QTRY_VERIFY_WITH_TIMEOUT(txFrameCount >= frames + 2, longWait);
    QVERIFY(oneShotQueries.isEmpty());
    settings->findChild<QSpinBox *>(QStringLiteral("addressSpinBox"))->setValue(5);
    const qsizetype seen = rig.meter->requests().size();
    // Every box is answered until the end, so that an unexpected one fails the test rather than
    // blocking it.
    BoxAnswers boxes;
    update->click();
    QCOMPARE(deviceAddress, 1);
    QWidget *page = openDeviceInformation();
    QVERIFY(page);
    QTRY_COMPARE_WITH_TIMEOUT(textOf(page, "serialNumberLabel"),
                              QStringLiteral("OX5104-20150906-0042"), longWait);
    QTRY_COMPARE_WITH_TIMEOUT(textOf(page, "deviseTypeLabel"), QStringLiteral("HE54 (Orvex 5104)"),
                              longWait);
    QCOMPARE(deviceAddress, 5);

    const QStringList sent = rig.meter->requests().mid(seen);
    const qsizetype addressWrite = requestIndex(sent, "01 10 02 00 00 01 02 00 05 ");
    QVERIFY2(addressWrite >= 0, qPrintable(sent.join('\n')));
    QVERIFY2(requestIndex(sent, "05 03 F0 40 00 10 ") > addressWrite, qPrintable(sent.join('\n')));
    const QStringList after = sent.mid(addressWrite + 1);
    QCOMPARE(after.filter(QRegularExpression("^01 ")), QStringList());
    QCOMPARE(after.filter(QStringLiteral("foreign")), QStringList());
    QCOMPARE(after.filter(QRegularExpression("^05 03 F0 40 00 10 ")).size(), 1);

    // The rest of the update reaches the meter too: nothing is left to tell.
    QTRY_VERIFY_WITH_TIMEOUT(
        oneShotQueries.isEmpty() &&
            requestIndex(rig.meter->requests().mid(seen), "05 03 02 00 00 16 ") >= 0,
        longWait);
    const int lastFrames = txFrameCount;
    QTRY_VERIFY_WITH_TIMEOUT(txFrameCount > lastFrames, longWait);
    QCOMPARE(responseErrorCount, 0);
    QCOMPARE(boxes.texts,
             QStringList{"Are you sure you want to send these parameters to the device?"});
}

QTEST_MAIN(TestPageReads5100)
#include "tst_orvex5100_pagereads.moc"
