// Settings files: the suffix rule, one group written without touching the others' bytes, a
// failed write (a full disk too) reported with the old file kept, a file without the page's
// group refused with the form left alone, and the widget kinds stored and put back (defaults
// for missing keys counted, the radio-pair rule).
#include "filesizelimit.h"
#include "initext.h"
#include "settingsfile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

namespace {

// Each entry gives the key name in the file, how its widget stores the value, the widget's object
// name, and the default text used when the key is missing from the file. The keys are written in
// this order when they are appended (see savedLines).
const SettingKey keys[] = {
    {"Address", SettingKind::Number, "addressSpinBox", "1"},
    {"485Baudrate", SettingKind::ItemText, "baudComboBox", "19200"},
    {"485parity", SettingKind::Index, "parityComboBox", "0"},
    {"3LN", SettingKind::Flag, "LN3RadioButton", "true"},
    {"2LL", SettingKind::Flag, "LL2RadioButton", "false"},
    {"CT1", SettingKind::Text, "CT1LineEdit", "1"},
};

// A form with one widget per key; the two radio buttons are a pair in one group box.
struct Form
{
    // page is declared first so that it exists before the member initialisers below pass &page as
    // parent. On destruction it deletes every child widget.
    QWidget page;
    QSpinBox *address = new QSpinBox(&page);
    QComboBox *baud = new QComboBox(&page);
    QComboBox *parity = new QComboBox(&page);
    // Both radio buttons share the group box as parent. Qt's auto-exclusivity therefore unchecks
    // one when the other is checked.
    QGroupBox *wiring = new QGroupBox(&page);
    QRadioButton *ln3 = new QRadioButton(wiring);
    QRadioButton *ll2 = new QRadioButton(wiring);
    QLineEdit *ct1 = new QLineEdit(&page);

    Form()
    {
        address->setObjectName("addressSpinBox");
        // outOfRangeValues relies on this range: 300 is clamped to 247 and 0 to 1.
        address->setRange(1, 247);
        baud->setObjectName("baudComboBox");
        // "19200" is the default of 485Baudrate. "38400" is index 2, which the round-trip tests
        // select.
        baud->addItems({"9600", "19200", "38400"});
        parity->setObjectName("parityComboBox");
        // Four items, so index 3 is the last valid one and 4 is out of range.
        parity->addItems({"Even", "Odd", "None 2", "None 1"});
        ln3->setObjectName("LN3RadioButton");
        ll2->setObjectName("LL2RadioButton");
        ct1->setObjectName("CT1LineEdit");
    }
};

// QVERIFY only returns from this helper on failure. The calling test goes on, and the failure is
// recorded.
void writeText(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT
private slots:
    void missingCountInChinese_data();
    void missingCountInChinese();
    void suffix_data();
    void suffix();
    void roundTripKeepsOtherGroupsAndKeys();
    void saveChangesOnlyItsGroup_data();
    void saveChangesOnlyItsGroup();
    void valuesReadBackAsWritten_data();
    void valuesReadBackAsWritten();
    void fullDiskKeepsTheOldFile();
    void missingKeysTakeDefaults();
    void radioPairRule();
    void outOfRangeValues();
    void fileWithoutGroupIsRefused();
    void unwritablePathIsReported();
    void fileThatIsNoIniIsNotRewritten();
    void refusedFileStaysRefusedInTheSameRun();
    void everyKeyFindsItsWidget();
};

// The count of missing values in the catalogues' plural forms (Chinese has one).
void TestSettingsFile::missingCountInChinese_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("Orvex7100") << "Orvex7100_zh_CN.qm";
    QTest::newRow("Orvex5100") << "Orvex5100_zh_CN.qm";
}

void TestSettingsFile::missingCountInChinese()
{
    QFETCH(QString, catalogue);
    QTranslator chinese;
    QVERIFY(chinese.load(QDir(qEnvironmentVariable("ORVEX_BIN_DIR")).filePath(catalogue)));
    QCoreApplication::installTranslator(&chinese);
    const QString one = SettingsFile::missingText(1);
    const QString many = SettingsFile::missingText(42);
    // With the translator removed, later tests such as missingKeysTakeDefaults compare the English
    // text.
    QCoreApplication::removeTranslator(&chinese);
    QCOMPARE(one,
             QStringLiteral("文件中缺少 1 个值，各自使用了默认值：请在更新仪表前检查这些设置。"));
    QCOMPARE(many,
             QStringLiteral("文件中缺少 42 个值，各自使用了默认值：请在更新仪表前检查这些设置。"));
}

// Only the last suffix of the file name is replaced, and upper case is folded. A name with no
// suffix or a trailing dot gets ".conf" added. A dot in a folder name is not a suffix.
void TestSettingsFile::suffix_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("other suffix") << "/tmp/a.txt"
                                  << "/tmp/a.conf";
    QTest::newRow("upper case") << "/tmp/x.CONF"
                                << "/tmp/x.conf";
    QTest::newRow("kept") << "/tmp/x.conf"
                          << "/tmp/x.conf";
    QTest::newRow("no dot") << "/tmp/x"
                            << "/tmp/x.conf";
    QTest::newRow("trailing dot") << "/tmp/DST."
                                  << "/tmp/DST.conf";
    QTest::newRow("two dots") << "/tmp/my.dst.txt"
                              << "/tmp/my.dst.conf";
    QTest::newRow("dot in folder") << "/tmp/dir.v1/x"
                                   << "/tmp/dir.v1/x.conf";
}

void TestSettingsFile::suffix()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(SettingsFile::settledConfPath(chosen), written);
}

// The group is rewritten while the other group (TOUSettings) and unknown keys of its own group
// (EqCombi1Q1) are kept. Every key is then loaded back into a fresh form.
void TestSettingsFile::roundTripKeepsOtherGroupsAndKeys()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.conf");
    writeText(path, "[TOUSettings]\nSeasonNum=3\n\n[GeneralSettings]\nEqCombi1Q1=2\nAddress=9\n");

    Form saved;
    FormBinding binding(&saved.page);
    SettingsForm form("GeneralSettings", keys, binding);
    saved.address->setValue(42);
    saved.baud->setCurrentIndex(2);
    saved.parity->setCurrentIndex(3);
    saved.ll2->setChecked(true);
    // The comma and the quotes would split or break an unquoted INI value. The text coming back
    // unchanged shows that save quotes and escapes it.
    saved.ct1->setText("100, 5 \"x\"");
    // save returns an empty string on success, and a reason on failure.
    QCOMPARE(form.save(path), QString());

    QSettings check(path, QSettings::IniFormat);
    QCOMPARE(check.value("TOUSettings/SeasonNum").toInt(), 3);
    QCOMPARE(check.value("GeneralSettings/EqCombi1Q1").toInt(), 2);
    QCOMPARE(check.value("GeneralSettings/Address").toInt(), 42);

    Form loaded;
    FormBinding loadedBinding(&loaded.page);
    SettingsForm loadedForm("GeneralSettings", keys, loadedBinding);
    QCOMPARE(loadedForm.load(path), QString());
    QCOMPARE(loaded.address->value(), 42);
    QCOMPARE(loaded.baud->currentText(), QString("38400"));
    QCOMPARE(loaded.parity->currentIndex(), 3);
    QVERIFY(loaded.ll2->isChecked());
    QVERIFY(!loaded.ln3->isChecked());
    QCOMPARE(loaded.ct1->text(), QString("100, 5 \"x\""));
}

// The page's lines as a save of the form below writes them.
const QByteArray savedLines = "Address=42\n485Baudrate=38400\n485parity=3\n3LN=false\n2LL=true\n"
                              "CT1=\"100, 5\"\n";

void TestSettingsFile::saveChangesOnlyItsGroup_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // GBK bytes of another page's text, which QSettings would turn into U+FFFD.
    const QByteArray gbk = "Name=\xB5\xE7\xB1\xED\n";
    // Existing keys are replaced in place: Address stays ahead of EqCombi1Q1. New keys go after
    // the group's last key line, ahead of the trailing comment and blank line. All other bytes,
    // the GBK ones included, are copied unchanged.
    QTest::newRow("comments, free lines and another code page kept")
        << "; written by hand\n[TOUSettings]\n" + gbk +
               "free text\n\n[GeneralSettings]\n"
               "Address=9\nEqCombi1Q1=2\n; keep me\n\n[DSTSettings]\nA=1\n"
        << "; written by hand\n[TOUSettings]\n" + gbk +
               "free text\n\n[GeneralSettings]\n"
               "Address=42\nEqCombi1Q1=2\n485Baudrate=38400\n485parity=3\n3LN=false\n"
               "2LL=true\nCT1=\"100, 5\"\n; keep me\n\n[DSTSettings]\nA=1\n";
    // The last line has no newline. save adds one, then a blank line, before the new group header.
    QTest::newRow("group added after the last line")
        << QByteArray("[TOUSettings]\n" + gbk.chopped(1))
        << "[TOUSettings]\n" + gbk + "\n[GeneralSettings]\n" + savedLines;
    // The file's CRLF endings are used for the new lines too. "CT1 = 7", with blanks around '=',
    // is recognised as the CT1 key and replaced.
    QTest::newRow("CRLF kept, keys replaced where they stand")
        << QByteArray("[GeneralSettings]\r\nCT1 = 7\r\n485parity=1\r\nAddress=1\r\n")
        << QByteArray("[GeneralSettings]\r\nCT1=\"100, 5\"\r\n485parity=3\r\nAddress=42\r\n"
                      "485Baudrate=38400\r\n3LN=false\r\n2LL=true\r\n");
    // A quoted value and a trailing backslash carry a line on, as QSettings reads it: the
    // "Address" inside them is no key.
    QTest::newRow("values over several lines")
        << QByteArray("[GeneralSettings]\nNote=\"a\nAddress=5\"\nMore=x\\\nAddress=6\n")
        << "[GeneralSettings]\nNote=\"a\nAddress=5\"\nMore=x\\\nAddress=6\n" + savedLines;
    // An empty file gets just the header and the key lines.
    QTest::newRow("empty file") << QByteArray() << "[GeneralSettings]\n" + savedLines;
}

void TestSettingsFile::saveChangesOnlyItsGroup()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath("s.conf");
    writeText(path, before);
    Form f;
    FormBinding binding(&f.page);
    SettingsForm form("GeneralSettings", keys, binding);
    f.address->setValue(42);
    f.baud->setCurrentIndex(2);
    f.parity->setCurrentIndex(3);
    f.ll2->setChecked(true);
    // No quotes are given here. Save adds them, as savedLines shows.
    f.ct1->setText("100, 5");
    QCOMPARE(form.save(path), QString());
    QCOMPARE(readText(path), after);

    Form loaded;
    FormBinding loadedBinding(&loaded.page);
    SettingsForm loadedForm("GeneralSettings", keys, loadedBinding);
    QCOMPARE(loadedForm.load(path), QString());
    QCOMPARE(loaded.address->value(), 42);
    QCOMPARE(loaded.ct1->text(), QString("100, 5"));
}

// writeGroup's output must read back through QSettings exactly as given. The rows cover blanks at
// the ends, INI separators, quotes, backslashes, control characters, leading '@', '#' and '[',
// Chinese text and a character outside the BMP.
void TestSettingsFile::valuesReadBackAsWritten_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("number") << QVariant(-17) << "-17";
    QTest::newRow("flag") << QVariant(true) << "true";
    // The literal is split after "\x01" because a hex escape takes every hex digit that follows
    // it. Written as one piece, "\x011f" would be a single escape.
    for (const char *text : {"", " lead", "trail ", "a,b", "a;b", "a=b", "say \"hi\"", "C:\\dir",
                             "tab\there", "two\nlines",
                             "\x01"
                             "1f",
                             "@at", "#hash", "[x]"})
        QTest::newRow(text) << QVariant(QString::fromUtf8(text)) << QString::fromUtf8(text);
    QTest::newRow("Chinese") << QVariant(QStringLiteral("电表")) << QStringLiteral("电表");
    QTest::newRow("beyond the BMP")
        << QVariant(QStringLiteral("x\U0001F600y")) << QStringLiteral("x\U0001F600y");
}

void TestSettingsFile::valuesReadBackAsWritten()
{
    QFETCH(QVariant, value);
    QFETCH(QString, readBack);
    QTemporaryDir dir;
    const QString path = dir.filePath("s.conf");
    // The second key holds a blank and a slash. It must be written so that the full path "G/Other
    // key/x" still finds it.
    QCOMPARE(SettingsFile::writeGroup(path, "G", {{"Key", value}, {"Other key/x", 1}}), QString());
    const QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.value("G/Key").toString(), readBack);
    QCOMPARE(settings.value("G/Other key/x").toInt(), 1);
}

// The old file is larger than the 4096-byte limit, so any rewrite fails partway. The check is that
// the reason carries the system's "File too large" text, the old bytes stay, and no other file is
// left in the folder.
void TestSettingsFile::fullDiskKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.conf");
    // Larger than the room left on the disk below.
    const QByteArray before = "; " + QByteArray(6000, 'x') + "\n[GeneralSettings]\nAddress=9\n";
    writeText(path, before);
    Form f;
    FormBinding binding(&f.page);
    SettingsForm form("GeneralSettings", keys, binding);
    QString reason;
    {
        // The limit ends with this scope, so the reads below are not limited.
        const FileSizeLimit fullDisk(4096);
        reason = form.save(path);
    }
    QVERIFY2(reason.contains("could not be written") && reason.contains("File too large"),
             qPrintable(reason));
    QCOMPARE(readText(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"s.conf"});
}

void TestSettingsFile::missingKeysTakeDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.conf");
    // Only CT1 is present, so 5 of the 6 keys are missing.
    writeText(path, "[GeneralSettings]\nCT1=7,5\n");
    Form f;
    // These values differ from the defaults. The checks below therefore show that the defaults
    // were applied, rather than the old values being kept.
    f.address->setValue(99);
    f.parity->setCurrentIndex(2);
    FormBinding binding(&f.page);
    SettingsForm form("GeneralSettings", keys, binding);
    int missing = -1;
    QCOMPARE(form.load(path, &missing), QString());
    QCOMPARE(missing, 5); // and said so: nobody sends the defaults to a meter unaware
    // The same English sentence is used for a count of 1 and of 5.
    QCOMPARE(SettingsFile::missingText(missing),
             QString("Values missing from the file: 5. Each took its default value: check the "
                     "settings before updating the meter."));
    QCOMPARE(SettingsFile::missingText(1),
             QString("Values missing from the file: 1. Each took its default value: check the "
                     "settings before updating the meter."));
    QCOMPARE(f.address->value(), 1);
    QCOMPARE(f.baud->currentText(), QString("19200"));
    QCOMPARE(f.parity->currentIndex(), 0);
    QVERIFY(f.ln3->isChecked());
    // QSettings would read an unquoted "7,5" as a list. The line edit still gets the text as
    // written.
    QCOMPARE(f.ct1->text(), QString("7,5")); // written by hand without quotes
}

void TestSettingsFile::radioPairRule()
{
    // Both true: the second ends checked. Both false: the pair keeps its state.
    Form f;
    FormBinding binding(&f.page);
    SettingsForm form("G", keys, binding);
    // The keys are applied in table order and the buttons are exclusive. When both are true, 2LL
    // is set last and wins.
    form.apply({{"3LN", "true"}, {"2LL", "true"}});
    QVERIFY(f.ll2->isChecked());
    // "0" counts as false, like "false".
    form.apply({{"3LN", "false"}, {"2LL", "0"}});
    QVERIFY(f.ll2->isChecked());
    // The words are matched without regard to case.
    form.apply({{"3LN", "TRUE"}, {"2LL", "FALSE"}});
    QVERIFY(f.ln3->isChecked());
}

void TestSettingsFile::outOfRangeValues()
{
    Form f;
    FormBinding binding(&f.page);
    SettingsForm form("G", keys, binding);
    // The spin box clamps to its range. A baud text that is not an item, or an index past the last
    // item, leaves no item selected (index -1).
    form.apply({{"Address", "300"}, {"485Baudrate", "19201"}, {"485parity", "4"}});
    QCOMPARE(f.address->value(), 247);
    QCOMPARE(f.baud->currentIndex(), -1);
    QCOMPARE(f.parity->currentIndex(), -1);
    // "-1" also leaves no item selected, while "9600" selects item 0.
    form.apply({{"Address", "0"}, {"485Baudrate", "9600"}, {"485parity", "-1"}});
    QCOMPARE(f.address->value(), 1);
    QCOMPARE(f.baud->currentIndex(), 0);
    QCOMPARE(f.parity->currentIndex(), -1);
    // Text that is not a whole number leaves the spin box at 1.
    form.apply({{"Address", "12abc"}});
    QCOMPARE(f.address->value(), 1);
}

// Both a file without the page's group and a file that does not exist give a reason. Neither
// changes a widget.
void TestSettingsFile::fileWithoutGroupIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("other.conf");
    writeText(path, "[TOUSettings]\nSeasonNum=3\n");
    Form f;
    f.address->setValue(17);
    f.ct1->setText("30");
    FormBinding binding(&f.page);
    SettingsForm form("GeneralSettings", keys, binding);
    QVERIFY(!form.load(path).isEmpty());
    QVERIFY(!form.load(dir.filePath("missing.conf")).isEmpty());
    QCOMPARE(f.address->value(), 17);
    QCOMPARE(f.ct1->text(), QString("30"));
}

// Both paths fail before any file is written, and save returns a non-empty reason for each.
void TestSettingsFile::unwritablePathIsReported()
{
    QTemporaryDir dir;
    Form f;
    FormBinding binding(&f.page);
    SettingsForm form("GeneralSettings", keys, binding);
    // Tests may run as root, who may write anywhere: a path through a file cannot be created.
    writeText(dir.filePath("plain"), "x");
    QVERIFY(!form.save(dir.filePath("plain/x.conf")).isEmpty());
    QVERIFY(!form.save(dir.path()).isEmpty()); // a folder, not a file
}

// The file is first confirmed to be one QSettings reports as FormatError. save then refuses it and
// leaves the bytes as they were.
void TestSettingsFile::fileThatIsNoIniIsNotRewritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.conf");
    const QByteArray bytes("[unterminated\n\x01\x02 binary = = =\n");
    writeText(path, bytes);
    Form f;
    FormBinding binding(&f.page);
    SettingsForm form("GeneralSettings", keys, binding);
    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.status(), QSettings::FormatError);
    QVERIFY(!form.save(path).isEmpty());
    QCOMPARE(readText(path), bytes);
}

void TestSettingsFile::refusedFileStaysRefusedInTheSameRun()
{
    // QSettings keeps what it read of a path: a second look in the same run reports no error.
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.conf");
    const QByteArray bytes("[GeneralSettings]\nAddress=3\n[unterminated\n");
    writeText(path, bytes);
    Form f;
    f.address->setValue(17);
    FormBinding binding(&f.page);
    SettingsForm form("GeneralSettings", keys, binding);
    // The second pass shows the refusal does not depend on what was read the first time. Address
    // stays 17 even though the readable part of the file says 3.
    for (int run = 0; run < 2; ++run) {
        QCOMPARE(form.load(path), QString("\"%1\" is not a settings file.").arg(path));
        QCOMPARE(form.save(path),
                 QString("\"%1\" is not a settings file; it was left as it is.").arg(path));
        QCOMPARE(readText(path), bytes);
    }
    QCOMPARE(f.address->value(), 17);
}

void TestSettingsFile::everyKeyFindsItsWidget()
{
    QWidget empty;
    FormBinding binding(&empty);
    SettingsForm form("G", keys, binding);
    QCOMPARE(binding.missing().size(), qsizetype(std::size(keys)));
    form.apply({}); // stand-ins take the values; nothing crashes

    Form f;
    FormBinding full(&f.page);
    SettingsForm bound("G", keys, full);
    // On the real Form, every widget name in the table resolves.
    QCOMPARE(full.missing(), QStringList());
}

QTEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
