// Settings files: the suffix rule, one group written without touching the others, a failed
// write reported, a file without the page's group refused with the form left alone, and the
// widget kinds stored and put back (defaults for missing keys, the radio-pair rule).
#include "settingsfile.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {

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
    QWidget page;
    QSpinBox *address = new QSpinBox(&page);
    QComboBox *baud = new QComboBox(&page);
    QComboBox *parity = new QComboBox(&page);
    QGroupBox *wiring = new QGroupBox(&page);
    QRadioButton *ln3 = new QRadioButton(wiring);
    QRadioButton *ll2 = new QRadioButton(wiring);
    QLineEdit *ct1 = new QLineEdit(&page);

    Form()
    {
        address->setObjectName("addressSpinBox");
        address->setRange(1, 247);
        baud->setObjectName("baudComboBox");
        baud->addItems({"9600", "19200", "38400"});
        parity->setObjectName("parityComboBox");
        parity->addItems({"Even", "Odd", "None 2", "None 1"});
        ln3->setObjectName("LN3RadioButton");
        ll2->setObjectName("LL2RadioButton");
        ct1->setObjectName("CT1LineEdit");
    }
};

void writeText(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT
private slots:
    void suffix_data();
    void suffix();
    void roundTripKeepsOtherGroupsAndKeys();
    void missingKeysTakeDefaults();
    void radioPairRule();
    void outOfRangeValues();
    void fileWithoutGroupIsRefused();
    void unwritablePathIsReported();
    void fileThatIsNoIniIsNotRewritten();
    void everyKeyFindsItsWidget();
};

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
    saved.ct1->setText("100, 5 \"x\"");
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

void TestSettingsFile::missingKeysTakeDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.conf");
    writeText(path, "[GeneralSettings]\nCT1=7,5\n");
    Form f;
    f.address->setValue(99);
    f.parity->setCurrentIndex(2);
    FormBinding binding(&f.page);
    SettingsForm form("GeneralSettings", keys, binding);
    QCOMPARE(form.load(path), QString());
    QCOMPARE(f.address->value(), 1);
    QCOMPARE(f.baud->currentText(), QString("19200"));
    QCOMPARE(f.parity->currentIndex(), 0);
    QVERIFY(f.ln3->isChecked());
    QCOMPARE(f.ct1->text(), QString("7,5")); // written by hand without quotes
}

void TestSettingsFile::radioPairRule()
{
    // Both true: the second ends checked. Both false: the pair keeps its state.
    Form f;
    FormBinding binding(&f.page);
    SettingsForm form("G", keys, binding);
    form.apply({{"3LN", "true"}, {"2LL", "true"}});
    QVERIFY(f.ll2->isChecked());
    form.apply({{"3LN", "false"}, {"2LL", "0"}});
    QVERIFY(f.ll2->isChecked());
    form.apply({{"3LN", "TRUE"}, {"2LL", "FALSE"}});
    QVERIFY(f.ln3->isChecked());
}

void TestSettingsFile::outOfRangeValues()
{
    Form f;
    FormBinding binding(&f.page);
    SettingsForm form("G", keys, binding);
    form.apply({{"Address", "300"}, {"485Baudrate", "19201"}, {"485parity", "4"}});
    QCOMPARE(f.address->value(), 247);
    QCOMPARE(f.baud->currentIndex(), -1);
    QCOMPARE(f.parity->currentIndex(), -1);
    form.apply({{"Address", "0"}, {"485Baudrate", "9600"}, {"485parity", "-1"}});
    QCOMPARE(f.address->value(), 1);
    QCOMPARE(f.baud->currentIndex(), 0);
    QCOMPARE(f.parity->currentIndex(), -1);
    form.apply({{"Address", "12abc"}});
    QCOMPARE(f.address->value(), 1);
}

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

void TestSettingsFile::fileThatIsNoIniIsNotRewritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("notes.conf");
    const QByteArray bytes("[unterminated\n\x01\x02 binary = = =\n");
    writeText(path, bytes);
    Form f;
    FormBinding binding(&f.page);
    SettingsForm form("GeneralSettings", keys, binding);
    const QString reason = form.save(path);
    if (reason.isEmpty())
        QSKIP("QSettings accepted the file as INI");
    QCOMPARE(readText(path), bytes);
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
    QCOMPARE(full.missing(), QStringList());
}

QTEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
