// The Orvex 5100 pages. On their own: every form binds, the real-time decoders (both energy
// layouts, counts signed and unsigned, the load type), the presetting refusals, the device
// page's identity, visibility and polling, the two demand pages' tables and time stamps. End to
// end (real library, simulated meter on a pty as COM1): the clock set from the edits, the sealed
// refusal, the relay switched and read back, the commands withheld while not connected, and the
// demand pages filled in both displays.
#include "patience.h"
#include "pressing.h"
#include "requestlog.h"
#include "rig5100.h"

#include "aboutdlg.h"
#include "connectsetting.h"
#include "demand.h"
#include "demandenglish.h"
#include "deviceinformation.h"
#include "dialogs.h"
#include "realtimemeter.h"
#include "realtimemeter02.h"
#include "rtulinkbinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimeEdit>
#include <QTimer>

using namespace rig5100;
using Words = QList<quint16>;

// Registers the word list with the meta-type system so data rows such as demandTimeStamps_data can
// carry a QList<quint16> column; initTestCase also registers it at run time.
Q_DECLARE_METATYPE(Words)

namespace {

// Returns the label's text, or a marker that names the missing label, so a mistyped object name
// fails a QCOMPARE with a readable message rather than dereferencing null.
QString textOf(const QWidget *page, const char *name)
{
    const auto *label = page->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no label %1>").arg(QLatin1String(name));
}

// Hands the words to the page as the answer to a function 3 read that began at start; the count is
// narrowed to quint16, which every block in these tests fits.
void feed(MeterPage *page, quint16 start, const Words &words)
{
    page->handleF03Response(start, words.constData(), quint16(words.size()));
}

// The question box answered with Yes; an information box with OK; any other dialog rejected.
// Returns the box's text (a dialog's title).
QString clickAndAnswer(QPushButton *button)
{
    QString text;
    // The callback gets the modal that the click opens: a QMessageBox with a Yes button is
    // answered Yes, one without it is closed with done(Ok), and any other QDialog is rejected and
    // reports its window title instead of a text.
    ModalAnswerer answerer([&text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            text = modal->windowTitle();
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        text = box->text();
        if (QAbstractButton *yes = box->button(QMessageBox::Yes))
            yes->click();
        else
            box->done(QMessageBox::Ok);
    });
    // text is read once the click returns, so it holds what the answered modal showed; it stays
    // empty when the click opens no modal.
    button->click();
    return text;
}

} // namespace

// Each private slot is one Qt Test case, and each _data slot feeds rows to the slot of the same
// name. The first group drives pages directly through handleF03Response and the shared globals;
// the second uses rig's simulated meter and main window.
class TestOrvex5100Pages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formsBind();
    void realTime02Measurements();
    void realTime02Energy_data();
    void realTime02Energy();
    void realTime02Polling();
    void realTime02LayoutFollowsDisplay();
    void presetRefusals_data();
    void presetRefusals();
    void realTimeBlock_data();
    void realTimeBlock();
    void deviceIdentity_data();
    void deviceIdentity();
    void deviceVisibilityAndPolling_data();
    void deviceVisibilityAndPolling();
    void demandReadsAndEntries();
    void demandTimeStamps_data();
    void demandTimeStamps();
    void demandEnglish();
    void demandTablePlace_data();
    void demandTablePlace();
    void aboutBox_data();
    void aboutBox();

    void clockFromEditsForASunday();
    void sealedClockRefused();
    void refusalOfAReadShowsNoBox();
    void pollingGoesOnWhileTheBoxIsOpen();
    void relayReadBackAndOffline();
    void demandPagesFilled_data();
    void demandPagesFilled();

private:
    // Connects to a simulated 5104, opens the device page and sets devicePage; it uses QVERIFY, so
    // callers wrap it in RIG_CHECK to stop when it fails.
    void openDevicePage(const QStringList &meterArgs);

    // The simulated meter, its port and the main window; begun in init and ended in cleanup for
    // every test.
    Rig rig;
    // Set only by openDevicePage; init clears it so a test never sees the page of an earlier test.
    DeviceInformation *devicePage = nullptr;
};

void TestOrvex5100Pages::initTestCase()
{
    qRegisterMetaType<Words>();
    // Every end-to-end case drives the real library, so a failed load stops the whole run here.
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestOrvex5100Pages::init()
{
    // A fresh rig for each test, so no meter process or window carries over.
    QVERIFY(rig.begin());
    devicePage = nullptr;
}

void TestOrvex5100Pages::cleanup()
{
    rig.end();
    // The tests write shared globals such as portConnected, pollingStep, displayModeFlag and
    // modelIndex directly; this runs after each test, once the rig is ended.
    resetCommState();
}

// --- the pages on their own ----------------------------------------------------------------

void TestOrvex5100Pages::formsBind()
{
    // Each page with the accessible description its form must carry; both real-time pages share
    // one and so do both demand pages.
    const std::pair<MeterPage *, const char *> pages[] = {
        {new RealTimeMeter02, "Real-time Metering"},
        {new RealTimeMeter, "Real-time Metering"},
        {new DeviceInformation, "Device Information"},
        {new Demand, "Demand"},
        {new DemandEnglish, "Demand"}};
    for (const auto &[page, description] : pages) {
        // Taking ownership at the top of each iteration deletes the page when the iteration ends.
        std::unique_ptr<MeterPage> owned(page);
        // missingWidgets lists object names the page looked for in its form and did not find; the
        // message names the class and those names.
        QVERIFY2(page->missingWidgets().isEmpty(),
                 qPrintable(page->metaObject()->className() + QStringLiteral(": ") +
                            page->missingWidgets().join(QStringLiteral(", "))));
        QCOMPARE(page->accessibleDescription(), QLatin1String(description));
    }
    ConnectSetting dialog(Orvex5100::connectSettingOptions());
    QVERIFY2(dialog.missingWidgets().isEmpty(), qPrintable(dialog.missingWidgets().join(',')));
    // Any text may be typed; OK brings it into range.
    QVERIFY(!dialog.findChild<QLineEdit *>(QStringLiteral("scanIntervalEdit"))->validator());
    const auto password = Orvex5100::makeInputPassword();
    QVERIFY(password->missingWidgets().isEmpty());
    // The password edit must carry no tool tip.
    QVERIFY(
        password->findChild<QLineEdit *>(QStringLiteral("inputPasswordEdit"))->toolTip().isEmpty());
}

void TestOrvex5100Pages::realTime02Measurements()
{
    RealTimeMeter02 page;
    Words words;
    for (float value : {50.0f, 230.0f, 5.0f, 1.15f})
        words += floatWords(value);
    // Eight words make the block; with two extra the page ignores the answer, so the label stays
    // empty.
    feed(&page, 0x0800, words + Words{0, 0}); // ten registers: not the block
    QCOMPARE(textOf(&page, "frequencyLabel"), QString());
    // Four floats of two words each; the watts shows in kW with four decimals, so 1.15 gives
    // "1.1500 kW".
    feed(&page, 0x0800, words);
    QCOMPARE(textOf(&page, "frequencyLabel"), QStringLiteral("50.00 Hz"));
    QCOMPARE(textOf(&page, "voltageLabel"), QStringLiteral("230.0 V"));
    QCOMPARE(textOf(&page, "currentLabel"), QStringLiteral("5.000 A"));
    QCOMPARE(textOf(&page, "WattLabel"), QStringLiteral("1.1500 kW"));
}

void TestOrvex5100Pages::realTime02Energy_data()
{
    // display 1 picks the Chinese layout and 0 the English one; word is the offset in the 32-word
    // block at 0x0900 where the 32-bit count goes, high word first; text is the count in
    // hundredths of a kWh, so 12345 shows as 123.45.
    QTest::addColumn<int>("display");
    QTest::addColumn<int>("word");
    QTest::addColumn<quint32>("count");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");

    // quint32(-100) is 0xFFFFFF9C; read as signed it is -100, giving "-1.00 kWh", while 0xFFFFFFFF
    // read as unsigned is 4294967295, which is 42949672.95 kWh.
    QTest::newRow("Chinese: combined signed") << 1 << 0 << quint32(-100) << "Ep_combiTotalLabel"
                                              << "-1.00 kWh";
    QTest::newRow("Chinese: imported unsigned") << 1 << 10 << 0xFFFFFFFFu << "Ep_impTotalLabel"
                                                << "42949672.95 kWh";
    QTest::newRow("Chinese: exported") << 1 << 20 << 12345u << "Ep_expTotalLabel"
                                       << "123.45 kWh";
    // The English layout puts its signed count at word 10 and its unsigned one at word 0, the
    // opposite of the Chinese rows.
    QTest::newRow("English: net signed") << 0 << 10 << quint32(-100) << "Ep_netLabel"
                                         << "-1.00 kWh";
    QTest::newRow("English: total unsigned") << 0 << 0 << 0xFFFFFFFFu << "Ep_totalLabel"
                                             << "42949672.95 kWh";
    QTest::newRow("English: generated") << 0 << 30 << 7u << "Ep_expLabel"
                                        << "0.07 kWh";
}

void TestOrvex5100Pages::realTime02Energy()
{
    QFETCH(int, display);
    QFETCH(int, word);
    QFETCH(quint32, count);
    QFETCH(QString, label);
    QFETCH(QString, text);
    // Set before the page is built, since the page reads the flag for its layout.
    displayModeFlag = display;
    RealTimeMeter02 page;
    // All zeros except the two words of the count under test.
    Words words(32, 0);
    words[word] = quint16(count >> 16);
    words[word + 1] = quint16(count & 0xFFFF);
    // Thirty words are not the block; the label is checked empty before the full answer is fed.
    feed(&page, 0x0900, words.mid(0, 30)); // thirty registers: not the block
    QCOMPARE(textOf(&page, label.toLatin1()), QString());
    feed(&page, 0x0900, words);
    QCOMPARE(textOf(&page, label.toLatin1()), text);
}

void TestOrvex5100Pages::realTime02Polling()
{
    portConnected = true; // a closed connection would forget the answers
    RealTimeMeter02 page;
    // pollingStep is shared by every page; step 5 is past this page's rotation, so the call
    // restarts at the first query and leaves step 1.
    pollingStep = 5; // left there by another page
    page.setPollingQuery();
    QCOMPARE(pollingQuery, QStringLiteral("01,03,08,00,00,08"));
    QCOMPARE(pollingStep, 1);
    // Sets the step to 0 and records the query of each of requests calls in turn.
    const auto rotation = [&page](int requests) {
        QStringList queries;
        pollingStep = 0;
        for (int i = 0; i < requests; ++i) {
            page.setPollingQuery();
            queries << pollingQuery;
        }
        return queries;
    };
    // Until the preset gate knows the seal status and the level (an answer may be lost) a
    // fourth step asks for what it lacks.
    QCOMPARE(rotation(5),
             (QStringList{"01,03,08,00,00,08", "01,03,09,00,00,20", "01,03,02,10,00,01",
                          "01,03,01,07,00,01", "01,03,08,00,00,08"}));
    // Seal status answered (0, open), so the fourth step now asks for the level at 0x0210 instead.
    feed(&page, 0x0107, {0});
    QCOMPARE(rotation(4).value(3), QStringLiteral("01,03,02,10,00,01"));
    // With the level (3) known too, the rotation has three steps and the fourth call wraps to the
    // first query.
    feed(&page, 0x0210, {3});
    QCOMPARE(rotation(4), (QStringList{"01,03,08,00,00,08", "01,03,09,00,00,20",
                                       "01,03,02,10,00,01", "01,03,08,00,00,08"}));
    page.sendInitialQuery();
    // The initial query queues a one-shot read of the seal status at 0x0107.
    QCOMPARE(oneShotQueries, QStringList{"01,03,01,07,00,01"});
}

void TestOrvex5100Pages::realTime02LayoutFollowsDisplay()
{
    // Flag 0 is the English layout, which shows the net label and hides the combined one.
    displayModeFlag = 0;
    RealTimeMeter02 page;
    // Shown so that isVisible reflects the page's own hiding.
    page.show();
    QVERIFY(page.findChild<QLabel *>(QStringLiteral("Ep_netLabel"))->isVisible());
    QVERIFY(!page.findChild<QLabel *>(QStringLiteral("Ep_combiTotalLabel"))->isVisible());
    displayModeFlag = 1;
    // Changing the flag alone does not move the labels; updateFieldVisibility applies it.
    page.updateFieldVisibility();
    QVERIFY(!page.findChild<QLabel *>(QStringLiteral("Ep_netLabel"))->isVisible());
    QVERIFY(page.findChild<QLabel *>(QStringLiteral("Ep_combiTotalLabel"))->isVisible());
}

void TestOrvex5100Pages::presetRefusals_data()
{
    // -1 in either column means no answer for that word is fed.
    QTest::addColumn<int>("seal"); // -1: not read
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");

    const QString sealed = QStringLiteral("Energy data can't be modified under seal status!");
    const QString low =
        QStringLiteral("Invalid permissions. Please upgrade it in General Settings first!");
    // Until seal status and level are known the button offers nothing.
    QTest::newRow("nothing read yet") << -1 << -1 << QString();
    // Seal word 10 refuses whatever the level; 0 and 11 both count as open, and level 2 gives high
    // authority while 3 is too low.
    QTest::newRow("sealed") << 10 << 1 << sealed;
    QTest::newRow("open, level not read yet") << 0 << -1 << QString();
    QTest::newRow("open, low authority") << 11 << 3 << low;
    QTest::newRow("open, high authority") << 0 << 2 << QStringLiteral("Initialize Energy");
}

void TestOrvex5100Pages::presetRefusals()
{
    QFETCH(int, seal);
    QFETCH(int, level);
    QFETCH(QString, text);
    portConnected = true;
    RealTimeMeter02 page;
    // The initial query goes first, as on a real page, then the answers are fed.
    page.sendInitialQuery();
    if (seal >= 0)
        feed(&page, 0x0107, {quint16(seal)});
    if (level >= 0)
        feed(&page, 0x0210, {quint16(level)});
    // A whole energy block is fed last, before the button is checked.
    feed(&page, 0x0900, Words(32, 0));
    auto *button = page.findChild<QPushButton *>(QStringLiteral("alterEnergyDataButton"));
    // The button is enabled only where a text is expected; the high-authority row opens a dialog,
    // not a message box, so its title is what comes back.
    QCOMPARE(button->isEnabled(), !text.isEmpty());
    if (button->isEnabled())
        QCOMPARE(clickAndAnswer(button), text);
}

void TestOrvex5100Pages::realTimeBlock_data()
{
    // The load type arrives as a float; 67, 76 and 82 are the ASCII codes of C, L and R, and 76.5,
    // not a whole code, shows no letter.
    QTest::addColumn<float>("loadType");
    QTest::addColumn<QString>("letter");

    QTest::newRow("67: C") << 67.0f << "C";
    QTest::newRow("76: L") << 76.0f << "L";
    QTest::newRow("76.5: none") << 76.5f << "";
    QTest::newRow("82: R") << 82.0f << "R";
}

void TestOrvex5100Pages::realTimeBlock()
{
    QFETCH(float, loadType);
    QFETCH(QString, letter);
    RealTimeMeter page;
    // Twelve floats, 24 registers, the length this page asks for (0x18).
    const float values[] = {50.0f, 230.0f,   5.0f, 1.15f, 0.5f, 1.25f,
                            -0.5f, loadType, 1.0f, 0.25f, 1.5f, 4.5f};
    Words words;
    for (float value : values)
        words += floatWords(value);
    // The first eight words alone are the Orvex 5102's shorter block, which this page ignores.
    feed(&page, 0x0800, words.mid(0, 8)); // the Orvex 5102's block
    QCOMPARE(textOf(&page, "frequencyLabel"), QString());
    feed(&page, 0x0800, words);
    QCOMPARE(textOf(&page, "frequencyLabel"), QStringLiteral("50.00 Hz"));
    QCOMPARE(textOf(&page, "VARLabel"), QStringLiteral("0.5000 kvar"));
    QCOMPARE(textOf(&page, "VALabel"), QStringLiteral("1.2500 kVA"));
    QCOMPARE(textOf(&page, "PwrFactorLabel"), QStringLiteral("-0.500"));
    QCOMPARE(textOf(&page, "loadTypeLabel"), letter);
    QCOMPARE(textOf(&page, "dmdWattTLabel"), QStringLiteral("1.0000 kW"));
    QCOMPARE(textOf(&page, "dmdITLabel"), QStringLiteral("4.500 A"));
    // This page polls one query only, so step 7 is neither reset nor moved.
    pollingStep = 7;
    page.setPollingQuery();
    QCOMPARE(pollingQuery, QStringLiteral("01,03,08,00,00,18"));
    QCOMPARE(pollingStep, 7);
}

void TestOrvex5100Pages::deviceIdentity_data()
{
    // chars holds 18 characters packed two per word; the first four give the type, the fourth
    // picks the model name (4 gives 5104, 1 gives 5101, others Unknown), and the last six give the
    // release date, 150906 shown as 2015-09-06.
    QTest::addColumn<QByteArray>("chars");
    QTest::addColumn<QString>("type");

    QTest::newRow("5104") << QByteArray("HE542.011.02150906") << "HE54 (Orvex 5104)";
    QTest::newRow("5101") << QByteArray("HE511.001.00150906") << "HE51 (Orvex 5101)";
    QTest::newRow("digit 5") << QByteArray("HE551.001.00150906") << "HE55 (Unknown)";
    QTest::newRow("another series") << QByteArray("HD731.001.00150906") << "HD73 (Unknown)";
}

void TestOrvex5100Pages::deviceIdentity()
{
    QFETCH(QByteArray, chars);
    QFETCH(QString, type);
    DeviceInformation page;
    Words words(9, 0);
    // Even characters go to the high byte of their word, odd ones to the low byte.
    for (int i = 0; i < 18; ++i)
        words[i / 2] |= quint16(quint8(chars.at(i)) << (i % 2 == 0 ? 8 : 0));
    feed(&page, 0xF000, words);
    QCOMPARE(textOf(&page, "deviseTypeLabel"), type);
    QCOMPARE(textOf(&page, "releaseDataLabel"), QStringLiteral("2015-09-06"));
    // Rating word 1 shows "20(80) A"; an unknown rating leaves the last text in place.
    feed(&page, 0xF204, {1});
    QCOMPARE(textOf(&page, "CTTypeLabel"), QStringLiteral("20(80) A"));
    feed(&page, 0xF204, {2}); // no such rating: the text stays
    QCOMPARE(textOf(&page, "CTTypeLabel"), QStringLiteral("20(80) A"));
    // Year, month, day, hour, minute, second, then weekday; weekday 7 has no name, so the week
    // label stays empty.
    feed(&page, 0x0300, {2015, 9, 6, 14, 30, 5, 7});
    QCOMPARE(textOf(&page, "dateLabel"), QStringLiteral("2015-09-06 14:30:05"));
    QCOMPARE(textOf(&page, "weekLabel"), QString());
    // The status block at 0x0100: word 2's bits give the relay and programming states, and word 7
    // (0x0107) is the seal status, where 10 shows Sealed in red.
    Words status(8, 0);
    status[2] = 0x0010; // relay off, programming disabled
    status[7] = 10;
    feed(&page, 0x0100, status);
    QCOMPARE(textOf(&page, "relayStatusLabel"), QStringLiteral("Off"));
    QCOMPARE(textOf(&page, "IfProgrammeAllowLabel"), QStringLiteral("Disabled"));
    QCOMPARE(textOf(&page, "sealsStatusLabel"), QStringLiteral("Sealed"));
    QCOMPARE(page.findChild<QLabel *>(QStringLiteral("sealsStatusLabel"))
                 ->palette()
                 .color(QPalette::WindowText),
             QColor(255, 0, 0));
}

void TestOrvex5100Pages::deviceVisibilityAndPolling_data()
{
    // modelIndex 2, 3 and 4 stand for the 5102, 5103 and 5104 in the row names; clockShown and
    // queries are what each must give.
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("clockShown");
    QTest::addColumn<QStringList>("queries");

    const QString status = QStringLiteral("01,03,01,00,00,08");
    const QString clock = QStringLiteral("01,03,03,00,00,07");
    QTest::newRow("5102: status only, no clock") << 2 << false << QStringList{status, status};
    QTest::newRow("5103: status and clock") << 3 << true << QStringList{status, clock, status};
    QTest::newRow("5104: status and clock") << 4 << true << QStringList{status, clock, status};
}

void TestOrvex5100Pages::deviceVisibilityAndPolling()
{
    QFETCH(int, model);
    QFETCH(bool, clockShown);
    QFETCH(QStringList, queries);
    modelIndex = model;
    DeviceInformation page;
    page.show();
    // Every clock and demand-mode widget shows only on the 5103 and 5104.
    for (const char *name :
         {"groupBox", "deviceClockLabel", "dateLabel", "weekLabel", "VARDirection",
          "VARDirectionLabel", "dmdComputeMode", "dmdComputeModeLabel"})
        QCOMPARE(page.findChild<QWidget *>(QLatin1String(name))->isVisible(), clockShown);
    // The CT rating label stays hidden on all three models.
    QVERIFY(!page.findChild<QLabel *>(QStringLiteral("CTTypeLabel"))->isVisible());
    // Step 5 is past both rotations, so each starts from the status read: the 5102 repeats it, the
    // 5103 and 5104 alternate it with the clock read.
    pollingStep = 5;
    QStringList sent;
    for (qsizetype i = 0; i < queries.size(); ++i) {
        // Cleared before each call, so a call that sets no query shows as an empty string.
        pollingQuery.clear();
        page.setPollingQuery();
        sent << pollingQuery;
    }
    QCOMPARE(sent, queries);
    // The one-shot reads: 9 identity words at 0xF000, 16 at 0xF040, the CT rating at 0xF204, and
    // coil 0 with function 1 for the relay.
    page.sendInitialQuery();
    QCOMPARE(oneShotQueries, (QStringList{"01,03,F0,00,00,09", "01,03,F0,40,00,10",
                                          "01,03,F2,04,00,01", "01,01,00,00,00,01"}));
}

void TestOrvex5100Pages::demandReadsAndEntries()
{
    Demand page;
    // 27 entries of five words (a float and a three-word stamp) are 135 registers, read as 0x32
    // (50) from 0x1600 and 0x55 (85) from 0x1632.
    QCOMPARE(page.layout().entries.size(), size_t(27));
    // Step 7 is out of range, so the two reads alternate from the first, and the step is 1 after
    // the third call.
    pollingStep = 7;
    QStringList queries;
    for (int i = 0; i < 3; ++i) {
        page.setPollingQuery();
        queries << pollingQuery;
    }
    QCOMPARE(queries, (QStringList{"01,03,16,00,00,32", "01,03,16,32,00,55", "01,03,16,00,00,32"}));
    QCOMPARE(pollingStep, 1);
    // In the read from 0x1632, words 80 and 81 start entry (50 + 80) / 5 = 26, the last, which is
    // the current maximum.
    Words second(85, 0);
    const Words current = floatWords(17.5f);
    second[80] = current[0];
    second[81] = current[1];
    feed(&page, 0x1632, second.mid(0, 84)); // 84 registers: not the block
    QCOMPARE(textOf(&page, "currentMaxLabel"), QString());
    feed(&page, 0x1632, second);
    QCOMPARE(textOf(&page, "currentMaxLabel"), QStringLiteral("17.5000 A"));
    // An answer fills only its own read's rows; the first read's labels stay empty.
    QCOMPARE(textOf(&page, "PImpTMaxLabel"), QString()); // the other read's rows stay
}

void TestOrvex5100Pages::demandTimeStamps_data()
{
    // Each stamp word holds two bytes, high first: year and month, day and hour, minute and
    // second; 0x0F0C, 0x1F17, 0x3B2A give 15, 12, 31, 23, 59 and 42, shown as 2015-12-31 23:59
    // with the second as 00.
    QTest::addColumn<Words>("stamp");
    QTest::addColumn<QString>("text");

    QTest::newRow("valid, second not shown")
        << Words{0x0F0C, 0x1F17, 0x3B2A} << "2015-12-31\n  23:59:00";
    // Month 13 makes the date invalid, shown as 0001-01-01, while the time still shows; hour 24
    // (0x18) gives 00:00:00 while the date still shows.
    QTest::newRow("month 13") << Words{0x0F0D, 0x1F17, 0x3B2A} << "0001-01-01\n  23:59:00";
    QTest::newRow("hour 24") << Words{0x0F0C, 0x1F18, 0x3B2A} << "2015-12-31\n  00:00:00";
}

void TestOrvex5100Pages::demandTimeStamps()
{
    QFETCH(Words, stamp);
    QFETCH(QString, text);
    Demand page;
    // Entry 0 of the first read: its float in words 0 and 1, its stamp in words 2 to 4.
    Words block(50, 0);
    const Words value = floatWords(-3.25f);
    block[0] = value[0];
    block[1] = value[1];
    for (int i = 0; i < 3; ++i)
        block[2 + i] = stamp[i];
    feed(&page, 0x1600, block);
    QCOMPARE(textOf(&page, "PImpTMaxLabel"), QStringLiteral("-3.2500 kW"));
    QCOMPARE(textOf(&page, "PImpTTimeLabel"), text);
}

void TestOrvex5100Pages::demandEnglish()
{
    DemandEnglish page;
    // 22 entries of five words are 110 registers, 0x6E, in one read, so the polling step is left
    // as it was.
    QCOMPARE(page.layout().entries.size(), size_t(22));
    pollingStep = 3;
    page.setPollingQuery();
    QCOMPARE(pollingQuery, QStringLiteral("01,03,16,00,00,6E"));
    QCOMPARE(pollingStep, 3);
    Words block(110, 0);
    // 0x4120 is the high word of the IEEE 754 float 10.0; its low word is zero.
    block[0] = 0x4120;                     // 10
    block[50] = 0xC120;                    // -10, entry 10
    block[105] = 0x3FC0;                   // 1.5, entry 21
    // Fifty words at 0x1600 are the Demand page's first read; this page takes only its 110-word
    // block.
    feed(&page, 0x1600, block.mid(0, 50)); // the other page's first read
    QCOMPARE(textOf(&page, "Ep_impTMaxLabel"), QString());
    feed(&page, 0x1600, block);
    QCOMPARE(textOf(&page, "Ep_impTMaxLabel"), QStringLiteral("10.0000 kW"));
    QCOMPARE(textOf(&page, "Eq_impTMaxLabel"), QStringLiteral("-10.0000 kvar"));
    QCOMPARE(textOf(&page, "currnetMaxLabel"), QStringLiteral("1.5000 A"));
    // An entry whose stamp words are all zero shows the invalid-date text with 00:00:00.
    QCOMPARE(textOf(&page, "EsTTSLabel"), QStringLiteral("0001-01-01\n  00:00:00"));
}

void TestOrvex5100Pages::demandTablePlace_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("centred");
    QTest::newRow("Demand: centred") << false << true;
    QTest::newRow("DemandEnglish: top left") << true << false;
}

void TestOrvex5100Pages::demandTablePlace()
{
    QFETCH(bool, english);
    QFETCH(bool, centred);
    std::unique_ptr<QWidget> page(english ? static_cast<QWidget *>(new DemandEnglish)
                                          : static_cast<QWidget *>(new Demand));
    // A large window, so any offset of the table beyond the 2-pixel tolerance shows in the
    // margins.
    page->resize(2400, 1600);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get(), patience::eventMs));
    const QRect table = page->findChild<QGridLayout *>(QStringLiteral("gridLayout"))->geometry();
    // QRect's right and bottom are inclusive, hence the extra 1 when taking the far margins.
    const int left = table.left(), right = page->width() - 1 - table.right();
    const int top = table.top(), bottom = page->height() - 1 - table.bottom();
    if (centred) {
        QVERIFY2(
            qAbs(left - right) <= 2 && qAbs(top - bottom) <= 2,
            qPrintable(QStringLiteral("%1 %2 %3 %4").arg(left).arg(right).arg(top).arg(bottom)));
    } else {
        // The English page's table keeps to the top left: smaller left and top margins than right
        // and bottom.
        QVERIFY(left < right && top < bottom);
    }
}

void TestOrvex5100Pages::aboutBox_data()
{
    // The Chinese row passes 25 as a raw language id; the English row takes QLocale's value.
    QTest::addColumn<int>("languageId");
    QTest::newRow("Chinese (25)") << 25;
    QTest::newRow("English") << int(QLocale::English);
}

// No third-party site passed off as the maker's; the legal line shows.
void TestOrvex5100Pages::aboutBox()
{
    QFETCH(int, languageId);
    AboutDlg box(Orvex5100::aboutInfo(), languageId);
    QVERIFY(box.findChild<QLabel *>(QStringLiteral("linkLabel"))->isHidden());
    const auto *legal = box.findChild<QLabel *>(QStringLiteral("copyrightLabel"));
    QVERIFY(!legal->isHidden());
    QCOMPARE(legal->text(), QStringLiteral("Copyright (C) 2015 Orvex. All rights reserved."));
    QCOMPARE(textOf(&box, "versionLabel"), QStringLiteral("Version 1.3 (20150906)"));
}

// --- end to end ----------------------------------------------------------------------------

void TestOrvex5100Pages::openDevicePage(const QStringList &meterArgs)
{
    QVERIFY(rig.startMeter(meterArgs));
    RIG_CHECK(rig.connect());
    // Waits until the window has recognised the simulated meter as an Orvex 5104.
    RIG_CHECK(rig.waitForModel(QStringLiteral("Orvex 5104")));
    rig.trigger("actionDeviceInformation");
    QTRY_COMPARE_WITH_TIMEOUT(rig.window->shownPageKind(), int(Orvex5100::DeviceInformation),
                              patience::eventMs);
    devicePage = qobject_cast<DeviceInformation *>(rig.window->shownPage());
    QVERIFY(devicePage);
    // The identity text appears once the page's one-shot identity read has been answered.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(devicePage, "deviseTypeLabel"),
                              QStringLiteral("HE54 (Orvex 5104)"), patience::eventMs);
}

void TestOrvex5100Pages::clockFromEditsForASunday()
{
    RIG_CHECK(openDevicePage({"--model", "5104"}));
    auto *ok = devicePage->findChild<QPushButton *>(QStringLiteral("okButton"));
    // The clock button is checked enabled before it is used.
    QVERIFY(waitUntilEnabled(ok));
    devicePage->findChild<QDateEdit *>(QStringLiteral("dateEdit"))->setDate(QDate(2015, 9, 6));
    devicePage->findChild<QTimeEdit *>(QStringLiteral("timeEdit"))->setTime(QTime(14, 30, 5));
    // Answers the confirmation with Yes so the write is sent.
    clickAndAnswer(ok);
    // A function 0x10 write of seven registers at 0x0300 with 14 data bytes: 0x07DF (2015), 9, 6,
    // 0x0E (14), 0x1E (30), 5, and 0 as the last word for this Sunday.
    QTRY_VERIFY_WITH_TIMEOUT(
        requestIndex(
            rig.meter->requests(),
            QStringLiteral("01 10 03 00 00 07 0E 07 DF 00 09 00 06 00 0E 00 1E 00 05 00 00")) >= 0,
        patience::eventMs);
    // The meter runs on from the time set; the page shows it with its weekday.
    QTRY_VERIFY_WITH_TIMEOUT(
        textOf(devicePage, "dateLabel").startsWith(QStringLiteral("2015-09-06 14:3")),
        patience::eventMs);
    // The weekday comes from the meter's answer after the write.
    QCOMPARE(textOf(devicePage, "weekLabel"), QStringLiteral("Sunday"));
}

void TestOrvex5100Pages::sealedClockRefused()
{
    // --set makes the simulator hold the sealed value 10 at 0x0107 from the start.
    RIG_CHECK(openDevicePage({"--model", "5104", "--set", "hr:0x0107=10"}));
    QTRY_COMPARE_WITH_TIMEOUT(textOf(devicePage, "sealsStatusLabel"), QStringLiteral("Sealed"),
                              patience::eventMs);
    QStringList boxes;
    // Presses Yes on the confirmation; answered counts the modals it saw.
    ModalAnswerer question([](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->button(QMessageBox::Yes)->click();
    });
    PRESS_WHEN_ENABLED(devicePage->findChild<QPushButton *>(QStringLiteral("okButton")));
    QCOMPARE(question.answered, 1);
    // The box that comes once the clock write is refused: its title and text are recorded, then it
    // is closed with OK.
    ModalAnswerer refusal([&boxes](QWidget *modal) {
        boxes << modal->windowTitle() + QLatin1Char('|') +
                     qobject_cast<QMessageBox *>(modal)->text();
        qobject_cast<QMessageBox *>(modal)->done(QMessageBox::Ok);
    });
    QTRY_COMPARE_WITH_TIMEOUT(refusal.answered, 1, patience::eventMs);
    QCOMPARE(boxes, QStringList{"Prompt|Device Clock can't be set under seal status!"});
}

// Exception 2 answering one of the page's reads is no refused clock write: no box, and the
// page keeps polling.
void TestOrvex5100Pages::refusalOfAReadShowsNoBox()
{
    RIG_CHECK(openDevicePage({"--model", "5104"}));
    // Closes any message box and counts it; the test needs the count to stay at zero.
    ModalAnswerer boxes([](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->done(QMessageBox::Ok);
    });
    // The page has sent only reads since its relay read; the next one is refused.
    QTRY_VERIFY_WITH_TIMEOUT(
        requestIndex(rig.meter->requests(), QStringLiteral("01 01 00 00 00 01")) >= 0,
        patience::eventMs);
    // The simulator answers its next one request with exception 2.
    QCOMPARE(rig.meter->command(QStringLiteral("fault exception:2 1")), QStringLiteral("OK"));
    const qsizetype before = rig.meter->requests().size();
    // The refused read, then reads of both blocks again (the box would have come by then).
    QTRY_VERIFY_WITH_TIMEOUT(rig.meter->requests().size() >= before + 4, patience::eventMs);
    QCOMPARE(boxes.answered, 0);
}

// The refusal box is modal, but polling goes on under it at the query interval: requests keep
// reaching the meter while it is open, and the page keeps decoding their answers.
void TestOrvex5100Pages::pollingGoesOnWhileTheBoxIsOpen()
{
    RIG_CHECK(openDevicePage({"--model", "5104", "--set", "hr:0x0107=10"}));
    QTRY_COMPARE_WITH_TIMEOUT(textOf(devicePage, "sealsStatusLabel"), QStringLiteral("Sealed"),
                              patience::eventMs);
    ModalAnswerer question([](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->button(QMessageBox::Yes)->click();
    });
    PRESS_WHEN_ENABLED(devicePage->findChild<QPushButton *>(QStringLiteral("okButton")));
    QCOMPARE(question.answered, 1);

    // The box runs its own event loop: watch from a timer while it is open. A seal opened on
    // the meter meanwhile must show on the page, and reads must keep reaching the meter.
    QString boxText;
    // -1 until the first tick with the box open; then the request count at that moment.
    qsizetype opened = -1;
    QStringList under;
    bool closed = false;
    QTimer watch;
    // The ticks run inside the box's own event loop, while the test is blocked under it.
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || closed)
            return;
        // First tick with the box open: keep its text and the request count, and open the seal on
        // the meter.
        if (opened < 0) {
            boxText = box->text();
            opened = rig.meter->requests().size();
            rig.meter->command(QStringLiteral("set hr 0x0107 0"));
            return;
        }
        // Closes the box only after six more requests and once the page shows the seal Open, so
        // both decoding and polling went on under the box.
        if (rig.meter->requests().size() < opened + 6 ||
            textOf(devicePage, "sealsStatusLabel") != QStringLiteral("Open"))
            return;
        under = rig.meter->requests().mid(opened);
        closed = true;
        box->done(QMessageBox::Ok);
    });
    watch.start();
    QTRY_VERIFY_WITH_TIMEOUT(closed, patience::eventMs);
    QCOMPARE(boxText, QStringLiteral("Device Clock can't be set under seal status!"));
    // Both the status read (0x0100, 8 words) and the clock read (0x0300, 7 words) were sent while
    // the box was open.
    QVERIFY(requestIndex(under, QStringLiteral("01 03 01 00 00 08")) >= 0);
    QVERIFY(requestIndex(under, QStringLiteral("01 03 03 00 00 07")) >= 0);
}

void TestOrvex5100Pages::relayReadBackAndOffline()
{
    RIG_CHECK(openDevicePage({"--model", "5104"}));
    auto *combo = devicePage->findChild<QComboBox *>(QStringLiteral("relayStatusComboBox"));
    auto *button = devicePage->findChild<QPushButton *>(QStringLiteral("relayStatusButton"));
    // The coil read at the page's start: the combo box shows ON before it too, and its answer
    // would undo the choice below. Once another request follows it, its answer is in.
    QTRY_VERIFY_WITH_TIMEOUT(
        requestFollowed(rig.meter->requests(), QStringLiteral("01 01 00 00 00 01")),
        patience::eventMs);
    // Index 0 is ON; index 1, chosen below, switches the relay off.
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(waitUntilEnabled(button));
    combo->setCurrentIndex(1);
    clickAndAnswer(button);
    // The simulator's coil 0 reads 0 once the switch is done.
    QTRY_COMPARE_WITH_TIMEOUT(rig.meter->command(QStringLiteral("get coil 0")),
                              QStringLiteral("VALUE 0"), patience::eventMs);
    QTRY_COMPARE_WITH_TIMEOUT(textOf(devicePage, "relayStatusLabel"), QStringLiteral("Off"),
                              patience::eventMs);
    // The switch, then the read-back of the coil, whose answer the combo box shows.
    const QStringList requests = rig.meter->requests();
    // Function 5 to coil 0 with 00 00, the off value; the coil read must be the very next request.
    const qsizetype write = requestIndex(requests, QStringLiteral("01 05 00 00 00 00"));
    QVERIFY(write >= 0);
    QCOMPARE(requestIndex(requests, QStringLiteral("01 01 00 00 00 01"), write), write + 1);
    QCOMPARE(combo->currentIndex(), 1);

    // After disconnecting, both command buttons are disabled.
    rig.trigger("actionDisconnect");
    QTRY_VERIFY_WITH_TIMEOUT(!portConnected, patience::eventMs);
    QVERIFY(!button->isEnabled());
    QVERIFY(!devicePage->findChild<QPushButton *>(QStringLiteral("okButton"))->isEnabled());
}

void TestOrvex5100Pages::demandPagesFilled_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("currentLabel");

    // display is passed to the simulator as text; each value leads the window to its own demand
    // page, with the current label named as in that page's form.
    QTest::newRow("Chinese display: Demand") << "1" << int(Orvex5100::Demand) << "currentMaxLabel";
    QTest::newRow("English display: DemandEnglish")
        << "0" << int(Orvex5100::DemandEnglish) << "currnetMaxLabel";
}

void TestOrvex5100Pages::demandPagesFilled()
{
    QFETCH(QString, display);
    QFETCH(int, kind);
    QFETCH(QString, currentLabel);
    QVERIFY(rig.startMeter({"--model", "5103", "--display", display}));
    RIG_CHECK(rig.connect());
    RIG_CHECK(rig.waitForModel(QStringLiteral("Orvex 5103")));
    // The window takes the display flag from the meter; it is waited for before the demand page is
    // asked for, since the page kind depends on it.
    QTRY_COMPARE_WITH_TIMEOUT(displayModeFlag, display.toInt(), patience::eventMs);
    rig.trigger("actionDemand");
    QTRY_COMPARE_WITH_TIMEOUT(rig.window->shownPageKind(), kind, patience::eventMs);
    QWidget *page = rig.window->shownPage();
    // The current shows in the same format as the offline decode, four decimals and A.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(page, currentLabel.toLatin1()), QStringLiteral("17.5000 A"),
                              patience::eventMs);
}

QTEST_MAIN(TestOrvex5100Pages)
#include "tst_orvex5100_pages.moc"
