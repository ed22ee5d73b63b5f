// Files a program changes: beside it when its directory is writable, else in the user's
// configuration folder, starting from the file beside the program. Startdeck's recorded choice
// follows the same rule.
#include "launchconfig.h"
#include "programdir.h"
#include "startdeck.h"

#include <QCommandLinkButton>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty, so no file and an empty file compare alike; the
// tests check existence separately where that matters.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestChangeableFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void writabilityIsTried();
    void userCopyStartsFromTheFileBeside_data();
    void userCopyStartsFromTheFileBeside();
    void startdeckRecordsItsChoiceForTheUser();

private:
    // New for each test: programDir plays the program's directory, and configHome becomes
    // XDG_CONFIG_HOME so that user copies land inside it.
    std::unique_ptr<QTemporaryDir> programDir;
    std::unique_ptr<QTemporaryDir> configHome;
    QString userFile(const QString &name) const
    {
        return QDir(userConfigDirectory()).filePath(name);
    }
};

void TestChangeableFiles::init()
{
    programDir = std::make_unique<QTemporaryDir>();
    configHome = std::make_unique<QTemporaryDir>();
    QVERIFY(programDir->isValid() && configHome->isValid());
    // Redirects the user configuration folder; the check below stops the test before any file
    // could reach the real one.
    qputenv("XDG_CONFIG_HOME", configHome->path().toLocal8Bit());
    QVERIFY(userConfigDirectory().startsWith(configHome->path()));
}

void TestChangeableFiles::cleanup()
{
    // Drops any check a test installed, so directoryWritable probes for real again.
    setWritabilityCheck(nullptr);
    // Gives the owner back the write access writabilityIsTried removes, so the temporary directory
    // can be deleted.
    QFile::setPermissions(programDir->path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qunsetenv("XDG_CONFIG_HOME");
}

void TestChangeableFiles::writabilityIsTried()
{
    // Answers come from trying the directory: a missing directory counts as not writable.
    QVERIFY(directoryWritable(programDir->path()));
    QVERIFY(!directoryWritable(programDir->filePath(QStringLiteral("missing"))));
    QVERIFY(!directoryWritable(QStringLiteral("/proc"))); // not even root creates files there
    // Without write permission only root can still write, and the answer says so.
    QVERIFY(QFile::setPermissions(programDir->path(), QFile::ReadOwner | QFile::ExeOwner));
    QCOMPARE(directoryWritable(programDir->path()), geteuid() == 0);
    QCOMPARE(
        QDir(programDir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList()); // the probe leaves nothing behind
}

void TestChangeableFiles::userCopyStartsFromTheFileBeside_data()
{
    // Only the read-only rows vary the file beside; the writable row just needs the path beside
    // returned.
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("besideExists");
    QTest::newRow("writable directory") << true << true;
    QTest::newRow("read-only directory") << false << true;
    QTest::newRow("read-only directory, no file beside") << false << false;
}

void TestChangeableFiles::userCopyStartsFromTheFileBeside()
{
    QFETCH(bool, writable);
    QFETCH(bool, besideExists);
    const QString name = QStringLiteral("Appconfig.user");
    const QString beside = programDir->filePath(name);
    const QByteArray shipped = "[TestLink]\nPortNum=3\n";
    if (besideExists)
        QVERIFY(writeAll(beside, shipped));
    // Only the program directory's answer is faked; every other directory, the user folder
    // included, counts as writable.
    setWritabilityCheck([this, writable](const QString &dir) {
        return QDir(dir) == QDir(programDir->path()) ? writable : true;
    });

    const QString path = changeableFilePath(programDir->path(), name);
    if (writable) {
        QCOMPARE(path, beside);
        QVERIFY(!QFile::exists(userFile(name)));
        return;
    }
    // With the program directory read-only the user's file is used, a copy of the shipped one when
    // it exists; with nothing beside, no file is created.
    QCOMPARE(path, userFile(name));
    QCOMPARE(readAll(path), besideExists ? shipped : QByteArray());
    QCOMPARE(QFile::exists(path), besideExists);

    // Changes go to the user's file, and the next look keeps them rather than copying again.
    {
        // Scoped so that the QSettings destructor writes the change before the path is asked for
        // again.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("TestLink/PortNum", 5);
    }
    // The second look keeps the user's file: PortNum stays 5 instead of the shipped 3, and the
    // file beside is never touched.
    QCOMPARE(changeableFilePath(programDir->path(), name), path);
    QCOMPARE(QSettings(path, QSettings::IniFormat).value("TestLink/PortNum").toInt(), 5);
    QCOMPARE(readAll(beside), besideExists ? shipped : QByteArray());
}

void TestChangeableFiles::startdeckRecordsItsChoiceForTheUser()
{
    // Three apps with the second chosen, so the first start focuses commandButton2.
    const QByteArray shipped = "[App]\nAppCount=3\nLastSelectedApp=2\n[App.Params]\n"
                               "Label1=One\nOpen1=true\nLabel2=Two\nOpen2=true\n"
                               "Label3=Three\nOpen3=true\n";
    const QString beside = programDir->filePath(QLatin1String(launchconfig::fileName));
    QVERIFY(writeAll(beside, shipped));
    // Every directory but the program's counts as writable, so the choice must go to the user's
    // copy.
    setWritabilityCheck(
        [this](const QString &dir) { return QDir(dir) != QDir(programDir->path()); });

    {
        Startdeck window(programDir->path(), QLocale::English);
        QWidget *focus = window.focusWidget();
        QCOMPARE(focus ? focus->objectName() : QString(), QStringLiteral("commandButton2"));
        const auto buttons = window.findChildren<QCommandLinkButton *>();
        QCOMPARE(buttons.size(), 3);
        // Clicking the third entry records it, and the scope ends the window before the files are
        // read.
        window.findChild<QCommandLinkButton *>(QStringLiteral("commandButton3"))->click();
    }
    QCOMPARE(readAll(beside), shipped);
    const QString own = userFile(QLatin1String(launchconfig::fileName));
    QCOMPARE(readAll(own), QByteArray(shipped).replace("LastSelectedApp=2", "LastSelectedApp=3"));

    // The next start focuses the user's choice, with the entries of the file beside.
    QVERIFY(writeAll(beside, QByteArray(shipped).replace("Label3=Three", "Label3=Third")));
    // Focus follows LastSelectedApp=3 from the user's copy, while the label Third comes from the
    // changed file beside, not from the copy made earlier.
    Startdeck again(programDir->path(), QLocale::English);
    QWidget *focus = again.focusWidget();
    QCOMPARE(focus ? focus->objectName() : QString(), QStringLiteral("commandButton3"));
    QCOMPARE(again.findChild<QCommandLinkButton *>(QStringLiteral("commandButton3"))->text(),
             QStringLiteral("Third"));
}

QTEST_MAIN(TestChangeableFiles)
#include "tst_changeablefiles.moc"
