// The daylight-saving page. On its own: the form bound by name, the reads, the decoding with
// the format groups, the Update text word by word, the words a widget cannot show written back
// as read until the user changes the widget, and settings files (round trip, a golden file, a
// file without the group refused). End to end: Update writes the block and reads it back. The
// seal rule is in the time-of-use test's table.
#include "daylightsavingtimesettings.h"
#include "patience.h"
#include "pressing.h"
#include "rtulinkbinding.h"
#include "settingspagerig.h"
#include "writtenwords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

namespace {

using Words = QList<quint16>;

// The example of a Format 2 rule: enabled, format 2; format 1 from March 30 02:00 to October
// 31 03:00; format 2 from the 2nd Sunday of March to the 1st Sunday of November, 02:00; one
// hour each.
const Words example = {1, 1, 3, 30, 2, 0,  60, 10, 31, 3, 0, 60,
                       3, 0, 2, 2,  0, 60, 11, 0,  1,  2, 0, 60};
const QString exampleWrite = QStringLiteral(
    "01,10,03,50,00,18,30,00,01,00,01,00,03,00,1E,00,02,00,00,00,3C,00,0A,00,1F,00,03,00,00,00,"
    "3C,00,03,00,00,00,02,00,02,00,00,00,3C,00,0B,00,00,00,01,00,02,00,00,00,3C");

} // namespace

class TestDstSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formBindsAndStarts();
    void initialReads();
    void decoding_data();
    void decoding();
    void updateText();
    void writtenAsRead_data();
    void writtenAsRead();
    void fileRoundTrip();
    void goldenFile();
    void fileWithoutGroupRefused();

    void updateOnTheMeter();

private:
    void feed(quint16 start, const Words &words)
    {
        page->handleF03Response(start, words.constData(), quint16(words.size()));
    }
    template <class W> W *widget(const char *name) const
    {
        return page->findChild<W *>(QLatin1String(name));
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<DstSettingsPage> ownPage;
    DstSettingsPage *page = nullptr;
    MeterRig rig;
};

void TestDstSettings::initTestCase()
{
    QVERIFY2(loadRtulink(), "libRtulink could not be loaded");
}

void TestDstSettings::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    prepareShell(dir->path());
    ownPage = std::make_unique<DaylightSavingTimeSettings>();
    page = ownPage.get();
    // A meter that is not sealed: Update waits for these answers too.
    feed(0x0107, {0});
    feed(0x020F, {0});
}

void TestDstSettings::cleanup()
{
    ownPage.reset();
    page = nullptr;
    rig.stop();
    portConnected = false;
    setProgramDirectory(QString());
    dir.reset();
}

void TestDstSettings::formBindsAndStarts()
{
    QVERIFY2(page->missingWidgets().isEmpty(),
             qPrintable(page->missingWidgets().join(QStringLiteral(", "))));
    QCOMPARE(page->objectName(), QStringLiteral("DaylightSavingTimeSettings"));
    QCOMPARE(page->accessibleDescription(), QStringLiteral("Daylight Saving Time Settings"));
    QCOMPARE(page->size(), QSize(744, 435));
    QCOMPARE(page->formWords(),
             (Words{0, 0, 1, 1, 0, 0, 60, 1, 1, 0, 0, 60, 1, 0, 1, 0, 0, 60, 1, 0, 1, 0, 0, 60}));
    QVERIFY(widget<QGroupBox>("format1GroupBox")->isEnabled());
    QVERIFY(!widget<QGroupBox>("format2GroupBox")->isEnabled());
    QCOMPARE(widget<QPushButton>("updateButton")->text(), QStringLiteral(" Update Device "));

    QStringList expected = {"DSTEnabledCheckBox", "DSTFormatComboBox"};
    for (const auto &row : DstSettingsPage::wordRows().subspan(2))
        expected << QLatin1String(row.widget);
    // The chain runs the Format 2 rules month, week number, weekday; the block month, weekday.
    expected.swapItemsAt(13, 14);
    expected.swapItemsAt(19, 20);
    expected << "saveButton"
             << "loadButton"
             << "updateButton";
    QCOMPARE(focusOrder(page, expected), expected);

    portConnected = false;
    page->updateButtonState();
    QVERIFY(!widget<QPushButton>("updateButton")->isEnabled());
    QVERIFY(widget<QPushButton>("saveButton")->isEnabled());
}

void TestDstSettings::initialReads()
{
    page->sendInitialQuery();
    QCOMPARE(oneShotQueries.texts(),
             (QStringList{"01,03,03,50,00,18", "01,03,01,07,00,01", "01,03,02,0F,00,01"}));
}

void TestDstSettings::decoding_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("shown"); // index, value or checked state
    QTest::newRow("enabled") << 0 << 5 << "DSTEnabledCheckBox" << 1;
    QTest::newRow("month 3") << 2 << 3 << "format1SMonthComboBox" << 2;
    QTest::newRow("month 0 selects none") << 7 << 0 << "format1EMonthComboBox" << -1;
    QTest::newRow("month 13 selects none") << 12 << 13 << "format2SMonthComboBox" << -1;
    QTest::newRow("weekday is the index") << 13 << 6 << "format2SWeekComboBox" << 6;
    QTest::newRow("weekday 7 selects none") << 19 << 7 << "format2EWeekComboBox" << -1;
    QTest::newRow("week number") << 14 << 5 << "format2SthComboBox" << 4;
    QTest::newRow("day clamped") << 3 << 40 << "format1SDaySpinBox" << 31;
    QTest::newRow("adjust clamped") << 23 << 0 << "format2EAdjustSpinBox" << 1;
    QTest::newRow("hour") << 21 << 23 << "format2EHourSpinBox" << 23;
}

void TestDstSettings::decoding()
{
    QFETCH(int, word);
    QFETCH(int, value);
    QFETCH(QString, name);
    QFETCH(int, shown);
    Words words = example;
    words[word] = quint16(value);
    feed(0x0350, words);
    QWidget *w = page->findChild<QWidget *>(name);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        QCOMPARE(combo->currentIndex(), shown);
    else if (auto *spin = qobject_cast<QSpinBox *>(w))
        QCOMPARE(spin->value(), shown);
    else if (auto *box = qobject_cast<QCheckBox *>(w))
        QCOMPARE(int(box->isChecked()), shown);
    else
        QFAIL("no widget");
    // Format 2 read: its group enabled, the other one not.
    QVERIFY(!widget<QGroupBox>("format1GroupBox")->isEnabled());
    QVERIFY(widget<QGroupBox>("format2GroupBox")->isEnabled());
}

void TestDstSettings::updateText()
{
    feed(0x0350, example);
    feed(0x0350, Words(23, 0)); // a wrong count changes nothing
    feed(0x0351, example);
    BoxSeen question;
    ModalSequence sequence({[&question](QWidget *modal) {
        deviceAddress = 9; // the address is the one in force when Update was pressed
        press(QMessageBox::Yes, &question)(modal);
    }});
    widget<QPushButton>("updateButton")->click();
    QCOMPARE(question.title, QStringLiteral("Update Device"));
    QCOMPARE(question.text,
             QStringLiteral("Are you sure you want to send these parameters to the device?"));
    QCOMPARE(oneShotQueries.texts(),
             (QStringList{exampleWrite, QStringLiteral("01,03,03,50,00,18")}));
    QCOMPARE(exampleWrite.size(), 164);

    // A format word of 2 leaves the groups as they were.
    Words odd = example;
    odd[1] = 2;
    feed(0x0350, odd);
    QVERIFY(widget<QGroupBox>("format2GroupBox")->isEnabled());
}

void TestDstSettings::writtenAsRead_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("read");
    QTest::addColumn<QString>("edited"); // a widget the user changes, or none
    QTest::addColumn<int>("setTo");      // its index, value or checked state
    QTest::addColumn<int>("written");
    QTest::newRow("format without an item") << 1 << 99 << "" << 0 << 99;
    QTest::newRow("month 0 of the unused format") << 2 << 0 << "" << 0 << 0;
    QTest::newRow("weekday 7") << 13 << 7 << "" << 0 << 7;
    QTest::newRow("week of the month 9") << 20 << 9 << "" << 0 << 9;
    QTest::newRow("day 0, shown as 1") << 3 << 0 << "" << 0 << 0;
    QTest::newRow("adjust 0, shown as 1") << 23 << 0 << "" << 0 << 0;
    QTest::newRow("hour 40, shown as 23") << 9 << 40 << "" << 0 << 40;
    QTest::newRow("enabled 5") << 0 << 5 << "" << 0 << 5;
    QTest::newRow("month picked") << 7 << 0 << "format1EMonthComboBox" << 4 << 5;
    QTest::newRow("day set") << 3 << 0 << "format1SDaySpinBox" << 12 << 12;
    QTest::newRow("box unticked") << 0 << 5 << "DSTEnabledCheckBox" << 0 << 0;
    QTest::newRow("unticked and ticked again") << 0 << 5 << "DSTEnabledCheckBox" << 1 << 5;
}

// What a widget cannot show goes back as the meter holds it, unless the user changes the
// widget; nothing is refused.
void TestDstSettings::writtenAsRead()
{
    QFETCH(int, word);
    QFETCH(int, read);
    QFETCH(QString, edited);
    QFETCH(int, setTo);
    QFETCH(int, written);
    Words words = example;
    words[word] = quint16(read);
    feed(0x0350, words);
    if (auto *combo = page->findChild<QComboBox *>(edited)) {
        combo->setCurrentIndex(setTo);
    } else if (auto *spin = page->findChild<QSpinBox *>(edited)) {
        spin->setValue(setTo);
    } else if (auto *box = page->findChild<QCheckBox *>(edited)) {
        box->setChecked(false);
        box->setChecked(setTo != 0);
    }
    Words expected = words;
    expected[word] = quint16(written);
    ModalSequence sequence({press(QMessageBox::Yes)});
    widget<QPushButton>("updateButton")->click();
    QCOMPARE(sequence.answered, 1);
    const QStringList queued = oneShotQueries.texts();
    QCOMPARE(queued.size(), 2);
    QCOMPARE(writtenWords(queued.first()), expected);
}

void TestDstSettings::fileRoundTrip()
{
    Words words = example;
    words[13] = 7; // weekday without an item: stored as -1 and loaded as none
    feed(0x0350, words);
    const SettingValues saved = page->settingsForm().values();
    QCOMPARE(saved.size(), 24);
    const QString path = dir->filePath(QStringLiteral("dst.conf"));
    QCOMPARE(page->settingsForm().save(path), QString());
    QSettings file(path, QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("DaylightSTsettings/Format2SWeek")).toInt(), -1);
    QCOMPARE(file.value(QStringLiteral("DaylightSTsettings/Format1SMonth")).toInt(), 2);

    DaylightSavingTimeSettings fresh;
    QCOMPARE(fresh.settingsForm().load(path), QString());
    QCOMPARE(fresh.settingsForm().values(), saved);
    QVERIFY(fresh.findChild<QGroupBox *>(QStringLiteral("format2GroupBox"))->isEnabled());
    QVERIFY(!fresh.findChild<QGroupBox *>(QStringLiteral("format1GroupBox"))->isEnabled());
}

void TestDstSettings::goldenFile()
{
    // By hand from the key table, in its order (week number before weekday); one key missing.
    const QByteArray text = "[TOUSettings]\nSeasonNum=3\n\n[DaylightSTsettings]\n"
                            "DSTFormat=1\nDSTEnabled=true\nFormat1SMonth=2\nFormat1SDay=0\n"
                            "Format1SHour=2\nFormat1SMin=30\nFormat1SAdjust=60\nFormat1EMonth=9\n"
                            "Format1EDay=31\nFormat1EHour=3\nFormat1EMin=0\n"
                            "Format2SMonth=2\nFormat2Sth=1\nFormat2SWeek=0\nFormat2SHour=2\n"
                            "Format2SMin=0\nFormat2SAdjust=30\nFormat2EMonth=10\nFormat2Eth=0\n"
                            "Format2EWeek=6\nFormat2EHour=2\nFormat2EMin=0\nFormat2EAdjust=120\n";
    const QString path = dir->filePath(QStringLiteral("golden.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    widget<QSpinBox>("format1EAdjustSpinBox")->setValue(5);
    QCOMPARE(page->settingsForm().load(path), QString());
    // Day 0 clamped to 1; the missing Format1EAdjust takes its default, 60.
    QCOMPARE(page->formWords(), (Words{1, 1, 3, 1, 2, 30, 60, 10, 31, 3, 0, 60,
                                       3, 0, 2, 2, 0, 30, 11, 6,  1,  2, 0, 120}));
    QStringList keys;
    for (const SettingKey &key : DstSettingsPage::settingKeys())
        keys << QLatin1String(key.key);
    QCOMPARE(keys.mid(0, 3), (QStringList{"DSTFormat", "DSTEnabled", "Format1SMonth"}));
    QCOMPARE(keys.mid(12, 3), (QStringList{"Format2SMonth", "Format2Sth", "Format2SWeek"}));
    QCOMPARE(keys.last(), QStringLiteral("Format2EAdjust"));
}

void TestDstSettings::fileWithoutGroupRefused()
{
    const QString path = dir->filePath(QStringLiteral("tou-only.conf"));
    {
        QSettings other(path, QSettings::IniFormat);
        other.setValue(QStringLiteral("TOUSettings/SeasonNum"), 3);
    }
    feed(0x0350, example);
    const SettingValues before = page->settingsForm().values();
    BoxSeen failure;
    ModalSequence sequence({chooseFile(path), press(QMessageBox::Ok, &failure)});
    widget<QPushButton>("loadButton")->click();
    QCOMPARE(sequence.answered, 2);
    QCOMPARE(failure.title, QStringLiteral("Load Failed"));
    QCOMPARE(page->settingsForm().values(), before);

    // Saving into it keeps the time-of-use group.
    QString proposed;
    ModalSequence save({chooseFile(path, &proposed), press(QMessageBox::Yes)});
    widget<QPushButton>("saveButton")->click();
    QCOMPARE(save.answered, 2); // the file exists: replace it
    QCOMPARE(proposed, QStringLiteral("Orvex 7103 Daylight Saving Time Settings"));
    QSettings after(path, QSettings::IniFormat);
    QCOMPARE(after.value(QStringLiteral("TOUSettings/SeasonNum")).toInt(), 3);
    QCOMPARE(after.value(QStringLiteral("DaylightSTsettings/Format2EMonth")).toInt(), 10);
}

void TestDstSettings::updateOnTheMeter()
{
    ownPage.reset();
    portConnected = false;
    QVERIFY(rig.start({}));
    rig.connectAndOpen("actionDaylightSTSettings", int(Orvex7100::DaylightSavingTimeSettings));
    if (QTest::currentTestFailed())
        return;
    page = qobject_cast<DstSettingsPage *>(rig.window->shownPage());
    QVERIFY(page);
    QVERIFY(
        rig.window->pageLabel->text().endsWith(QStringLiteral(": Daylight Saving Time Settings")));
    // The simulator's rule: format 2, March 2nd Sunday to November 1st Sunday.
    QTRY_COMPARE_WITH_TIMEOUT(widget<QComboBox>("format2EMonthComboBox")->currentIndex(), 10,
                              patience::eventMs);
    // Update waits for the seal answers too, which come after the block.
    auto *update = widget<QPushButton>("updateButton");
    QVERIFY(waitUntilEnabled(update));
    QTRY_VERIFY_WITH_TIMEOUT(oneShotQueries.isEmpty(), patience::eventMs);
    widget<QComboBox>("DSTFormatComboBox")->setCurrentIndex(0);
    widget<QComboBox>("format2SWeekComboBox")->setCurrentIndex(6);
    widget<QSpinBox>("format1EDaySpinBox")->setValue(25);
    ModalSequence sequence({press(QMessageBox::Yes)});
    update->click();
    QTRY_VERIFY_WITH_TIMEOUT(rig.count(QStringLiteral("01 03 03 50 00 18")) == 2 &&
                                 oneShotQueries.isEmpty(),
                             patience::eventMs);
    QCOMPARE(rig.count(QStringLiteral("01 10 03 50 00 18 30")), 1);
    QCOMPARE(rig.registers(0x0350, 24), (QList<int>{1, 0, 3, 30, 2, 0,  60, 10, 25, 3, 0, 60,
                                                    3, 6, 2, 2,  0, 60, 11, 0,  1,  2, 0, 60}));
    QVERIFY(widget<QGroupBox>("format1GroupBox")->isEnabled());
}

QTEST_MAIN(TestDstSettings)
#include "tst_dstsettings.moc"
