// The Orvex 7200 data-log pages: both forms bind, and only an Orvex 7205 (a stored model)
// offers them in the main window.
#include "datalog.h"
#include "datalogsettings.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"
#include "utilitytest.h"

#include <QLabel>
#include <QSettings>
#include <QTest>

// Each test runs with a program directory opened by init, and cleanup closes the rig afterwards,
// so every MainWindow below starts from a fresh configuration.
class TestDataLog7200 : public UtilityTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formsBindEveryWidget();
    void offeredOnThe7205_data();
    void offeredOnThe7205();
};

void TestDataLog7200::init()
{
    QVERIFY(openProgramDirectory());
}

void TestDataLog7200::cleanup()
{
    closeRig();
}

void TestDataLog7200::formsBindEveryWidget()
{
    DataLog log;
    QCOMPARE(log.missingWidgets(), QStringList());
    QCOMPARE(log.accessibleDescription(), QStringLiteral("Data Log"));
    DataLogSettings settings;
    QCOMPARE(settings.missingWidgets(), QStringList());
    QCOMPARE(settings.accessibleDescription(), QStringLiteral("Data Log Settings"));
}

// A non-empty stored name is written to the application's config before the window is built. The
// empty row writes nothing, so it checks a configuration with no device type at all.
void TestDataLog7200::offeredOnThe7205_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("offered");
    QTest::newRow("7205") << "Orvex 7205" << true;
    QTest::newRow("7204") << "Orvex 7204" << false;
    QTest::newRow("none") << "" << false;
}

void TestDataLog7200::offeredOnThe7205()
{
    QFETCH(QString, stored);
    QFETCH(bool, offered);
    if (!stored.isEmpty()) {
        QSettings settings(appConfigPath(), QSettings::IniFormat);
        settings.setValue("TestLink/DeviceType", stored);
    }
    MainWindow window;
    Ui::MainWindow *ui = window.form();
    QCOMPARE(ui->actionDataLog->isVisible(), offered);
    QCOMPARE(ui->actionDataLogSettings->isVisible(), offered);
    // Hidden actions are the whole check for models that do not offer the pages.
    if (!offered)
        return;
    // The settings page is opened first and the log page second, so the second wait shows that one
    // page replaces the other. The QTRY waits are needed because the shown page changes only after
    // events are processed.
    ui->actionDataLogSettings->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(window.shownPageKind(), int(Orvex7200::DataLogSettings),
                              patience::eventMs);
    QVERIFY(qobject_cast<DataLogSettings *>(window.shownPage()));
    ui->actionDataLog->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(window.shownPageKind(), int(Orvex7200::DataLog), patience::eventMs);
    QVERIFY(qobject_cast<DataLog *>(window.shownPage()));
    QCOMPARE(window.pageLabel->text(), QStringLiteral("Orvex 7202: Data Log"));
}

QTEST_MAIN(TestDataLog7200)
#include "tst_orvex7200_datalog.moc"
