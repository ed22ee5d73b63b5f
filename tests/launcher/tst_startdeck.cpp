/*
 * Tests the Startdeck launcher window and the launchconfig and storedconfig helpers behind it
 * against real INI files, each written into a throwaway directory per case. ProgramDir writes the
 * config, scripts and images, and cells and buttons read back the grid the window builds.
 * BoxAnswerer dismisses the first modal box and keeps its text and title. The launch tests run a
 * shell script that writes its arguments to a marker file, so a successful start shows up on disk
 * after the window hides. The recording tests compare the rewritten file byte for byte and reread
 * it with QSettings, to show that only LastSelectedApp changed.
 */
#include "filesizelimit.h"
#include "launchconfig.h"
#include "patience.h"
#include "startdeck.h"
#include "storedconfig.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QMessageBox>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

// A program directory of its own for each case.
class ProgramDir
{
public:
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const { return dir_.filePath(name); }

    // The config goes to launchconfig::fileName at the top of the directory, the path Startdeck is
    // given.
    void writeConfig(const QByteArray &ini) const { write(launchconfig::fileName, ini); }
    QByteArray config() const
    {
        QFile f(file(launchconfig::fileName));
        // A file that cannot be opened reads as an empty array, so a comparison with a non-empty
        // before also catches a deleted file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void write(const QString &name, const QByteArray &content, bool executable = false) const
    {
        // Creates any parent folders in the name first, such as tools/ for tools/marker.sh. A
        // QVERIFY that fails inside this void helper returns from the helper only and marks the
        // test failed.
        QDir(dir_.path()).mkpath(QFileInfo(name).path());
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        // Adds the owner's execute bits; the launch tests tell runnable files from plain ones by
        // these bits.
        if (executable)
            QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser));
    }

    void writeImage(const QString &name, QColor colour) const
    {
        QDir(dir_.path()).mkpath(QFileInfo(name).path());
        // A solid 16 by 16 PNG, so the pixel at 8,8 shows which file an icon was loaded from.
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        QVERIFY(image.save(file(name), "PNG"));
    }

private:
    QTemporaryDir dir_;
};

QByteArray entries(int count)
{
    // Writes only the labels Label1..LabelN, with values Meter 1..Meter N. The [App] group,
    // AppCount and any other keys are left to the caller.
    QByteArray ini = "[App.Params]\n";
    for (int n = 1; n <= count; ++n)
        ini += "Label" + QByteArray::number(n) + "=Meter " + QByteArray::number(n) + "\n";
    return ini;
}

// A key as QSettings looks it up: "App//LastSelectedApp" is "App/LastSelectedApp".
QString lookedUp(const QString &key)
{
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

QList<QCommandLinkButton *> buttons(const Startdeck &window)
{
    return window.findChildren<QCommandLinkButton *>();
}

// "row,column" of each button in the grid, in entry order.
QStringList cells(const Startdeck &window)
{
    QStringList result;
    auto *grid = qobject_cast<QGridLayout *>(window.layout());
    // A window without a grid layout, as when it shows no entries, gives an empty list.
    if (!grid)
        return result;
    for (QCommandLinkButton *button : buttons(window)) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        // The span values are filled in by the call but not used.
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rowSpan, &columnSpan);
        result << QStringLiteral("%1,%2").arg(row).arg(column);
    }
    return result;
}

// Answers the first modal message box that shows up, as a user pressing OK, and keeps its text.
class BoxAnswerer : public QObject
{
public:
    BoxAnswerer()
    {
        // Polls with a timer instead of waiting for a signal, because the box is modal and opens
        // inside the click under test. The timer stops at the first box, so only that one is
        // answered.
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                text = box->text();
                title = box->windowTitle();
                timer_.stop();
                box->done(QMessageBox::Ok);
            }
        });
        // Checks every 20 ms.
        timer_.start(20);
    }

    QString text;
    QString title;

private:
    QTimer timer_;
};

// The exact text shown when the config file is missing. helpExampleGivesTwoButtons also takes the
// part from [App] onward and uses it as a config.
const QString helpText = QStringLiteral("Cann't found the file 'Appconfig.ini'!\n\n"
                                        "--------------------------------------\n\n"
                                        "For example, Appconfig.ini:\n\n"
                                        "[App]\n"
                                        "AppCount=2\n"
                                        "Columns=2\n"
                                        "ColumnWidth=140\n"
                                        "ImageSize=48\n\n"
                                        "[App.Params]\n"
                                        "Label1=Orvex7100\n"
                                        "Image1=image/Utility.png\n"
                                        "Open1=bin/Orvex7100.exe\n"
                                        "ToolTip1=\"Orvex7103\"\n"
                                        "Label2=Orvex7100\n"
                                        "Image2=Utility.png\n"
                                        "Open2=notepad.exe untitle\n"
                                        "ToolTip2=\n\n"
                                        "[App.Resources]\n"
                                        "WindowTitle=Orvex7100\n"
                                        "WindowTitle.zh_CN=Orvex7100\n");

// Writes its arguments, one a line, into "marker" beside itself; renamed into place so the
// test never reads half a file.
const QByteArray markerScript = "#!/bin/sh\n"
                                "here=$(dirname \"$0\")\n"
                                "printf '%s\\n' \"$@\" > \"$here/marker.part\"\n"
                                "mv \"$here/marker.part\" \"$here/marker\"\n";

// 电表工具 and 电表 as a Chinese Windows writes them (GB18030, of which its code page 936 is part).
const QByteArray gbTitle = QByteArray::fromHex("B5E7B1EDB9A4BEDF");
const QByteArray gbMeter = QByteArray::fromHex("B5E7B1ED");

} // namespace

class TestStartdeck : public QObject
{
    Q_OBJECT

private slots:
    void layoutFollowsColumns_data();
    void layoutFollowsColumns();
    void noEntriesLeaveTheWindowEmpty_data();
    void noEntriesLeaveTheWindowEmpty();
    void appCountIsBoundedByTheFile();
    void appCountIsCapped();
    void buttonsCarryTheirEntries();
    void imageSize_data();
    void imageSize();
    void iconPath_data();
    void iconPath();
    void focusOnLastSelected_data();
    void focusOnLastSelected();
    void titleByLanguage_data();
    void titleByLanguage();
    void windowFlagsWithoutMinMax();
    void helpTextWhenFileMissing();
    void helpExampleGivesTwoButtons();
    void startsProgramAndRecordsChoice();
    void codePageFileSurvivesAStart();
    void recordingChangesOnlyTheKey_data();
    void recordingChangesOnlyTheKey();
    void choiceThatCannotBeReadBackIsNotRecorded_data();
    void choiceThatCannotBeReadBackIsNotRecorded();
    void fullDiskKeepsTheFile();
    void titleEndingLikeACutUtf8Sequence();
    void resolveCommand_data();
    void resolveCommand();
    void bareNameBesideThenOnPath_data();
    void bareNameBesideThenOnPath();
    void startFailureIsReported_data();
    void startFailureIsReported();
    void directCallDoesNothing();
};

void TestStartdeck::layoutFollowsColumns_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("columns");
    QTest::addColumn<QStringList>("expected");

    // Buttons fill each row from left to right, so five buttons in two columns end with one alone
    // on row 2. An absent, zero, negative or non-numeric Columns value gives one column, and more
    // columns than buttons leaves a single row.
    QTest::newRow("five in two columns")
        << 5 << QByteArray("Columns=2\n") << QStringList{"0,0", "0,1", "1,0", "1,1", "2,0"};
    QTest::newRow("columns absent") << 3 << QByteArray() << QStringList{"0,0", "1,0", "2,0"};
    QTest::newRow("columns wider than count")
        << 3 << QByteArray("Columns=7\n") << QStringList{"0,0", "0,1", "0,2"};
    QTest::newRow("columns zero") << 3 << QByteArray("Columns=0\n")
                                  << QStringList{"0,0", "1,0", "2,0"};
    QTest::newRow("columns negative")
        << 3 << QByteArray("Columns=-2\n") << QStringList{"0,0", "1,0", "2,0"};
    QTest::newRow("columns not a number")
        << 2 << QByteArray("Columns=wide\n") << QStringList{"0,0", "1,0"};
}

void TestStartdeck::layoutFollowsColumns()
{
    QFETCH(int, count);
    QFETCH(QByteArray, columns);
    QFETCH(QStringList, expected);

    ProgramDir dir;
    dir.writeConfig("[App]\nAppCount=" + QByteArray::number(count) + "\n" + columns +
                    entries(count));
    Startdeck window(dir.path(), QLocale::English);

    QCOMPARE(cells(window), expected);
    // The window keeps a fixed size whatever the number of columns.
    QCOMPARE(window.layout()->sizeConstraint(), QLayout::SetFixedSize);
}

void TestStartdeck::noEntriesLeaveTheWindowEmpty_data()
{
    QTest::addColumn<QByteArray>("appCount");
    // With AppCount absent, zero or negative, the window shows no buttons and has no layout even
    // though entries exist, yet the title still comes from [App.Resources].
    QTest::newRow("absent") << QByteArray();
    QTest::newRow("zero") << QByteArray("AppCount=0\n");
    QTest::newRow("negative") << QByteArray("AppCount=-4\n");
}

void TestStartdeck::noEntriesLeaveTheWindowEmpty()
{
    QFETCH(QByteArray, appCount);
    ProgramDir dir;
    dir.writeConfig("[App]\n" + appCount + entries(2) +
                    "[App.Resources]\nWindowTitle=Meter tools\n");
    Startdeck window(dir.path(), QLocale::English);

    QVERIFY(buttons(window).isEmpty());
    QVERIFY(!window.layout());
    QCOMPARE(window.windowTitle(), QStringLiteral("Meter tools"));
}

void TestStartdeck::appCountIsBoundedByTheFile()
{
    ProgramDir dir;
    // Entry 3 has only an Open key and entry 02 is no entry number: three entries.
    dir.writeConfig("[App]\nAppCount=100000\nColumns=2\n[App.Params]\nLabel1=A\nToolTip2=B\n"
                    "Open3=x\nLabel04=D\n");
    Startdeck window(dir.path(), QLocale::English);

    // An AppCount far above the file is cut to the highest entry number any key uses, so the last
    // button is commandButton3.
    QCOMPARE(buttons(window).size(), 3);
    QCOMPARE(buttons(window).last()->objectName(), QStringLiteral("commandButton3"));
}

void TestStartdeck::appCountIsCapped()
{
    ProgramDir dir;
    // One key far out: without the cap this built a million buttons.
    dir.writeConfig("[App]\nAppCount=1000000\n[App.Params]\nLabel1=A\nLabel1000000=\n");
    Startdeck window(dir.path(), QLocale::English);

    // The number of buttons stops at launchconfig::maxEntries, while the numbering still starts at
    // 1.
    QCOMPARE(buttons(window).size(), launchconfig::maxEntries);
    QCOMPARE(buttons(window).first()->text(), QStringLiteral("A"));
    QCOMPARE(buttons(window).last()->objectName(),
             QStringLiteral("commandButton%1").arg(launchconfig::maxEntries));
}

void TestStartdeck::buttonsCarryTheirEntries()
{
    ProgramDir dir;
    dir.writeImage("images/red.png", Qt::red);
    // Five entries cover a relative image, a resource path, a missing image, an absolute path and
    // no image at all. Label2's unquoted comma and ToolTip2's quoted one both come back as
    // written, and the quotes around tooltips are removed.
    dir.writeConfig("[App]\nAppCount=5\nImageSize=32\n"
                    "[App.Params]\n"
                    "Label1=Orvex7100\nToolTip1=\"Orvex7103\"\nImage1=images/red.png\n"
                    "Label2=Hello, world\nToolTip2=\"Quoted, kept\"\n"
                    "Image2=:/startdeck/startdeck.png\n"
                    "Label3=No picture\nImage3=images/missing.png\n"
                    "ToolTip5=\n"
                    "Image4=" +
                    dir.file("images/red.png").toUtf8() + "\n");
    Startdeck window(dir.path(), QLocale::English);

    const QList<QCommandLinkButton *> list = buttons(window);
    QCOMPARE(list.size(), 5);
    const QStringList labels{"Orvex7100", "Hello, world", "No picture", "", ""};
    const QStringList tips{"Orvex7103", "Quoted, kept", "", "", ""};
    // A missing image file and a missing Image key both leave the icon empty; entry 4 has the
    // absolute path.
    const QList<bool> pictures{true, true, false, true, false};
    for (int i = 0; i < list.size(); ++i) {
        const QString n = QString::number(i + 1);
        QCOMPARE(list[i]->objectName(), QStringLiteral("commandButton") + n);
        // Each button's accessible description holds its entry number as text.
        QCOMPARE(list[i]->accessibleDescription(), n);
        QCOMPARE(list[i]->text(), labels[i]);
        QCOMPARE(list[i]->toolTip(), tips[i]);
        QCOMPARE(list[i]->description(), QString());
        QCOMPARE(list[i]->iconSize(), QSize(32, 32));
        QCOMPARE(!list[i]->icon().pixmap(16, 16).isNull(), pictures[i]);
    }
    // The relative path found the program directory's image, the resource its own.
    QCOMPARE(list[0]->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    const QImage resource(":/startdeck/startdeck.png");
    QVERIFY(!resource.isNull());
    // Compared at the resource's own size, so the pixmap is not scaled before the pixel is read.
    QCOMPARE(list[1]->icon().pixmap(resource.size()).toImage().pixelColor(30, 30),
             resource.pixelColor(30, 30));
}

void TestStartdeck::imageSize_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("expected");
    // ImageSize defaults to 48, negative values become 0, and large values are capped at 1024.
    QTest::newRow("absent") << QByteArray() << 48;
    QTest::newRow("set") << QByteArray("ImageSize=64\n") << 64;
    QTest::newRow("negative") << QByteArray("ImageSize=-5\n") << 0;
    QTest::newRow("huge") << QByteArray("ImageSize=100000000\n") << 1024;
}

void TestStartdeck::imageSize()
{
    QFETCH(QByteArray, line);
    QFETCH(int, expected);
    ProgramDir dir;
    dir.writeConfig("[App]\nAppCount=1\n" + line + entries(1));
    Startdeck window(dir.path(), QLocale::English);

    QCOMPARE(buttons(window)[0]->iconSize(), QSize(expected, expected));
}

void TestStartdeck::iconPath_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    // Relative values, even a single character, are joined to the program directory. Drive-letter
    // paths, resource paths and absolute paths come back unchanged.
    QTest::newRow("relative") << "image/a.png"
                              << "/prog/image/a.png";
    QTest::newRow("bare name") << "a.png"
                               << "/prog/a.png";
    QTest::newRow("one character") << "a"
                                   << "/prog/a";
    QTest::newRow("drive letter") << "C:/icons/a.png"
                                  << "C:/icons/a.png";
    QTest::newRow("resource") << ":/startdeck/startdeck.png"
                              << ":/startdeck/startdeck.png";
    QTest::newRow("absolute") << "/usr/share/icons/a.png"
                              << "/usr/share/icons/a.png";
}

void TestStartdeck::iconPath()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    // iconPath works on strings alone: /prog does not need to exist.
    QCOMPARE(launchconfig::iconPath(QStringLiteral("/prog"), value), expected);
}

void TestStartdeck::focusOnLastSelected_data()
{
    QTest::addColumn<QByteArray>("lastSelected");
    QTest::addColumn<QString>("focused");
    // An absent key focuses the first button. Otherwise the value must be an exact entry number,
    // so 03, 9 when there are three entries, or an empty value leaves no focus widget at all.
    QTest::newRow("absent") << QByteArray() << "commandButton1";
    QTest::newRow("third") << QByteArray("LastSelectedApp=3\n") << "commandButton3";
    QTest::newRow("leading zero") << QByteArray("LastSelectedApp=03\n") << QString();
    QTest::newRow("no such entry") << QByteArray("LastSelectedApp=9\n") << QString();
    QTest::newRow("empty") << QByteArray("LastSelectedApp=\n") << QString();
}

void TestStartdeck::focusOnLastSelected()
{
    QFETCH(QByteArray, lastSelected);
    QFETCH(QString, focused);
    ProgramDir dir;
    dir.writeConfig("[App]\nAppCount=3\n" + lastSelected + entries(3));
    Startdeck window(dir.path(), QLocale::English);

    // Before show, focusWidget is the widget chosen to get focus; after show, the test waits for
    // real application focus to land on that widget.
    QWidget *focus = window.focusWidget();
    QCOMPARE(focus ? focus->objectName() : QString(), focused);
    if (focused.isEmpty())
        return;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window, patience::eventMs));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), focus, patience::eventMs);
}

void TestStartdeck::titleByLanguage_data()
{
    QTest::addColumn<QLocale::Language>("language");
    QTest::addColumn<QByteArray>("resources");
    QTest::addColumn<QString>("expected");
    // Chinese reads only the .zh_CN key and English only the plain one, with no fall-back between
    // them. The Chinese value may be stored as UTF-8 or as GB18030 bytes.
    const QByteArray both = "WindowTitle=Meter tools\nWindowTitle.zh_CN=电表工具\n";
    QTest::newRow("english") << QLocale::English << both << "Meter tools";
    QTest::newRow("chinese, UTF-8 as written") << QLocale::Chinese << both << "电表工具";
    QTest::newRow("chinese, GB18030 as a Chinese Windows writes it")
        << QLocale::Chinese << QByteArray("WindowTitle.zh_CN=" + gbTitle + "\n") << "电表工具";
    QTest::newRow("chinese, no fall-back")
        << QLocale::Chinese << QByteArray("WindowTitle=Meter tools\n") << QString();
    QTest::newRow("english, no fall-back")
        << QLocale::English << QByteArray("WindowTitle.zh_CN=电表工具\n") << QString();
}

void TestStartdeck::titleByLanguage()
{
    QFETCH(QLocale::Language, language);
    QFETCH(QByteArray, resources);
    QFETCH(QString, expected);
    ProgramDir dir;
    dir.writeConfig("[App]\nAppCount=1\n" + entries(1) + "[App.Resources]\n" + resources);
    Startdeck window(dir.path(), language);

    QCOMPARE(window.windowTitle(), expected);
}

void TestStartdeck::windowFlagsWithoutMinMax()
{
    ProgramDir dir;
    dir.writeConfig("[App]\nAppCount=1\n" + entries(1));
    Startdeck window(dir.path(), QLocale::English);

    // The title, system menu and close button stay, while the minimise and maximise buttons are
    // removed.
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(window.isWindow());
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void TestStartdeck::helpTextWhenFileMissing()
{
    ProgramDir dir;
    // With no config file, the window shows one read-only text box with the help text, no buttons
    // and an empty title, and it does not create the file.
    Startdeck window(dir.path(), QLocale::English);

    const QList<QTextEdit *> edits = window.findChildren<QTextEdit *>();
    QCOMPARE(edits.size(), 1);
    QCOMPARE(edits[0]->toPlainText(), helpText);
    QVERIFY(edits[0]->isReadOnly());
    QVERIFY(buttons(window).isEmpty());
    QCOMPARE(window.windowTitle(), QString());
    QVERIFY(!QFileInfo::exists(dir.file(launchconfig::fileName)));
}

void TestStartdeck::helpExampleGivesTwoButtons()
{
    ProgramDir dir;
    // Cuts the help text from its [App] line onward, so the example shown in the help must itself
    // work as a config.
    const QString example = helpText.mid(helpText.indexOf(QStringLiteral("[App]")));
    dir.writeConfig(example.toUtf8());
    Startdeck window(dir.path(), QLocale::English);

    // Two entries in two columns, with the default icon size of 48 and the tooltip unquoted. Focus
    // is on the first button because the example sets no LastSelectedApp, and the title is the
    // English WindowTitle.
    QCOMPARE(cells(window), (QStringList{"0,0", "0,1"}));
    QCOMPARE(buttons(window)[0]->iconSize(), QSize(48, 48));
    QCOMPARE(buttons(window)[0]->toolTip(), QStringLiteral("Orvex7103"));
    QCOMPARE(window.focusWidget(), buttons(window)[0]);
    QCOMPARE(window.windowTitle(), QStringLiteral("Orvex7100"));
}

void TestStartdeck::startsProgramAndRecordsChoice()
{
    ProgramDir dir;
    dir.write("tools/marker.sh", markerScript, true);
    dir.writeConfig("[App]\nAppCount=3\nColumns=2\n"
                    "[App.Params]\nLabel1=One\nOpen1=nothing\nLabel3=Three\n"
                    // Quotes are escaped in the file, as QSettings writes them; the comma
                    // outside quotes splits the value, which is joined back.
                    "Open3=tools/marker.sh \\\"two words\\\" plain a,b\n"
                    "[Other]\nKeep=yes\n");
    Startdeck window(dir.path(), QLocale::English);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, patience::eventMs));

    // Clicking entry 3 starts the script at tools/, relative to the program directory, and hides
    // the window.
    buttons(window)[2]->click();

    QVERIFY(!window.isVisible());
    // The script runs as a separate process, so the test waits for the marker file instead of
    // expecting it at once.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.file("tools/marker")), patience::eventMs);
    QFile marker(dir.file("tools/marker"));
    QVERIFY(marker.open(QIODevice::ReadOnly));
    // The arguments arrive as: two words with its quotes removed, plain, and a,b with its comma
    // joined back.
    QCOMPARE(marker.readAll(), QByteArray("two words\nplain\na,b\n"));

    // Rereading the file shows the choice stored as 3, with the other groups and keys still
    // holding their values.
    const QSettings settings(dir.file(launchconfig::fileName), QSettings::IniFormat);
    QCOMPARE(settings.value("App/LastSelectedApp").toString(), QStringLiteral("3"));
    QCOMPARE(settings.value("App/Columns").toInt(), 2);
    QCOMPARE(settings.value("App.Params/Open1").toString(), QStringLiteral("nothing"));
    QCOMPARE(settings.value("Other/Keep").toString(), QStringLiteral("yes"));
}

void TestStartdeck::codePageFileSurvivesAStart()
{
    ProgramDir dir;
    dir.write("tools/marker.sh", markerScript, true);
    // A CRLF file with a comment line and GB18030 labels, as written on a Chinese Windows. After a
    // start, the only difference allowed is the LastSelectedApp value, so the encoding, line ends
    // and comment must come back byte for byte.
    const QByteArray before = "; written on a Chinese Windows\r\n[App]\r\nAppCount=2\r\n"
                              "LastSelectedApp=1\r\nColumnWidth=140\r\n\r\n[App.Params]\r\n"
                              "Label1=" +
                              gbMeter + " 1\r\nOpen1=nothing\r\nLabel2=" + gbMeter +
                              " 2\r\nToolTip2=" + gbTitle +
                              "\r\nOpen2=tools/marker.sh x\r\n"
                              "[App.Resources]\r\nWindowTitle=Meter tools\r\n"
                              "WindowTitle.zh_CN=" +
                              gbTitle + "\r\n";
    dir.writeConfig(before);
    Startdeck window(dir.path(), QLocale::Chinese);
    // Before the start, the GB18030 title, label and tooltip must all decode correctly.
    QCOMPARE(window.windowTitle(), QStringLiteral("电表工具"));
    QCOMPARE(buttons(window)[1]->text(), QStringLiteral("电表 2"));
    QCOMPARE(buttons(window)[1]->toolTip(), QStringLiteral("电表工具"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, patience::eventMs));

    buttons(window)[1]->click();

    QVERIFY(!window.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir.file("tools/marker")), patience::eventMs);
    QByteArray expected = before;
    expected.replace("LastSelectedApp=1", "LastSelectedApp=2");
    QCOMPARE(dir.config(), expected);
}

void TestStartdeck::recordingChangesOnlyTheKey_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Each row gives the file before and the exact bytes expected after recording 3. An existing
    // key is rewritten in place, keeping its spacing and line ends. A missing key goes first under
    // [App], or a new [App] group is appended, with a line end added when the file lacked one.
    QTest::newRow("replaced where it stands")
        << QByteArray("[App]\nAppCount=4\nLastSelectedApp=1\nColumns=2\n")
        << QByteArray("[App]\nAppCount=4\nLastSelectedApp=3\nColumns=2\n");
    QTest::newRow("spacing kept") << QByteArray("[App]\nLastSelectedApp = 12\n")
                                  << QByteArray("[App]\nLastSelectedApp = 3\n");
    QTest::newRow("CRLF kept") << QByteArray("[App]\r\nLastSelectedApp=1\r\n[X]\r\nA=1\r\n")
                               << QByteArray("[App]\r\nLastSelectedApp=3\r\n[X]\r\nA=1\r\n");
    QTest::newRow("added under App")
        << QByteArray("; note\n[App]\nAppCount=4\n[App.Params]\nLabel1=A\n")
        << QByteArray("; note\n[App]\nLastSelectedApp=3\nAppCount=4\n[App.Params]\nLabel1=A\n");
    QTest::newRow("added with CRLF") << QByteArray("[App]\r\nAppCount=4\r\n")
                                     << QByteArray("[App]\r\nLastSelectedApp=3\r\nAppCount=4\r\n");
    QTest::newRow("group added, no final line end")
        << QByteArray("[App.Params]\nLabel1=A")
        << QByteArray("[App.Params]\nLabel1=A\n[App]\nLastSelectedApp=3\n");
    QTest::newRow("other groups untouched")
        << QByteArray("[Other]\nLastSelectedApp=7\n[App]\nLastSelectedApp=1\n")
        << QByteArray("[Other]\nLastSelectedApp=7\n[App]\nLastSelectedApp=3\n");
    // A leading byte-order mark stays in front.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[App]\nLastSelectedApp=1\n")
                                     << QByteArray("\xEF\xBB\xBF[App]\nLastSelectedApp=3\n");
    // An empty file becomes a single [App] group holding the key.
    QTest::newRow("empty file") << QByteArray() << QByteArray("[App]\nLastSelectedApp=3\n");
    // Lines as QSettings reads them: the edit lands where the value is read.
    QTest::newRow("lone CR ends a line")
        << QByteArray("[App]\rAppCount=4\rLastSelectedApp=1\r[X]\rA=1\r")
        << QByteArray("[App]\rAppCount=4\rLastSelectedApp=3\r[X]\rA=1\r");
    // A line ending in a backslash carries on into the next one, so the old LastSelectedApp line
    // becomes part of Label's value. The key is therefore added on a fresh line right under [App].
    QTest::newRow("trailing backslash carries the line on")
        << QByteArray("[App]\nLabel=a\\\nLastSelectedApp=1\n")
        << QByteArray("[App]\nLastSelectedApp=3\nLabel=a\\\nLastSelectedApp=1\n");
    // An unbalanced quote also swallows the following line, so the old key is not read and a new
    // one goes under [App].
    QTest::newRow("unbalanced quote")
        << QByteArray("[App]\nAppCount=4\nLabel=\"a\nLastSelectedApp=1\n")
        << QByteArray("[App]\nLastSelectedApp=3\nAppCount=4\nLabel=\"a\nLastSelectedApp=1\n");
    // Damaged lines before [App]: the key goes where it is read, the damaged lines stay.
    QTest::newRow("backslash joins [App] to the line before")
        << QByteArray("[App]\nA=1\n[X]\nk=v\\\n[App]\nLastSelectedApp=1\n")
        << QByteArray("[App]\nLastSelectedApp=3\nA=1\n[X]\nk=v\\\n[App]\nLastSelectedApp=1\n");
    // A file that ends in a backslash gets a line end and then a blank line, so the continuation
    // stops before the appended [App].
    QTest::newRow("backslash at the end of the file")
        << QByteArray("[X]\nk=v\\") << QByteArray("[X]\nk=v\\\n\n[App]\nLastSelectedApp=3\n");
    QTest::newRow("backslash before a CRLF at the end")
        << QByteArray("[X]\r\nk=v\\\r\n")
        << QByteArray("[X]\r\nk=v\\\r\n\r\n[App]\r\nLastSelectedApp=3\r\n");
    // The open quote would swallow any [App] placed after it. So the new [App] and its key go
    // right after the [X] header, and [X] is opened again behind them, keeping k in its own group.
    QTest::newRow("quote open to the end, [App] swallowed")
        << QByteArray("[X]\nk=\"open\n[App]\nLastSelectedApp=1\n")
        << QByteArray("[X]\n[App]\nLastSelectedApp=3\n[X]\nk=\"open\n[App]\nLastSelectedApp=1\n");
    // With no group header before the quote, the key's group goes at the top, and the rest is
    // placed under [General], the group QSettings uses for ungrouped keys.
    QTest::newRow("quote open to the end, no group")
        << QByteArray("k=\"open\n")
        << QByteArray("[App]\nLastSelectedApp=3\n[General]\nk=\"open\n");
    QTest::newRow("quote open on the last line, no line end")
        << QByteArray("[App]\nA=1\n[X]\nk=\"open")
        << QByteArray("[App]\nLastSelectedApp=3\nA=1\n[X]\nk=\"open");
    QTest::newRow("quote open in a group line, no line end")
        << QByteArray("[X]y=\"open") << QByteArray("[App]\nLastSelectedApp=3\n[X]y=\"open");
    QTest::newRow("quote open after a byte-order mark")
        << QByteArray("\xEF\xBB\xBF[X]y=\"open")
        << QByteArray("\xEF\xBB\xBF[App]\nLastSelectedApp=3\n[X]y=\"open");
    // The slashed key is also looked up as App/LastSelectedApp (see lookedUp). It is left as
    // written, and a plain key is put first, which is the one then read.
    QTest::newRow("a key QSettings looks up as the choice")
        << QByteArray("[App]\n\\\\LastSelectedApp=1\n")
        << QByteArray("[App]\nLastSelectedApp=3\n\\\\LastSelectedApp=1\n");
    // The embedded NUL byte needs the explicit length of 36; the control bytes must pass through
    // unchanged.
    QTest::newRow("control characters")
        << QByteArray("[X]\nk=a\x01\x00\x0b\x1f\n[App]\nLastSelectedApp=1\n", 36)
        << QByteArray("[X]\nk=a\x01\x00\x0b\x1f\n[App]\nLastSelectedApp=3\n", 36);
}

void TestStartdeck::recordingChangesOnlyTheKey()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    ProgramDir dir;
    dir.writeConfig(before);

    // Read from a copy: QSettings would take the recorded file, when it has the same size and
    // time, for the one it read before.
    dir.write("before.ini", before);
    const QSettings old(dir.file("before.ini"), QSettings::IniFormat);
    QVariantMap others;
    // Keys are passed through lookedUp, so the maps before and after compare what QSettings
    // resolves and not how each key is spelled.
    for (const QString &key : old.allKeys())
        others.insert(lookedUp(key), old.value(key));

    QString reason;
    // recordLastSelected returns false and fills in reason when it fails; the reason is printed if
    // the check fails here.
    QVERIFY2(storedconfig::recordLastSelected(dir.file(launchconfig::fileName), "3",
                                              QLocale::English, &reason),
             qPrintable(reason));

    QCOMPARE(dir.config(), after);
    const QSettings settings(dir.file(launchconfig::fileName), QSettings::IniFormat);
    QCOMPARE(settings.value("App/LastSelectedApp").toString(), QStringLiteral("3"));
    others.insert("App/LastSelectedApp", "3");
    QVariantMap now;
    for (const QString &key : settings.allKeys())
        now.insert(lookedUp(key), settings.value(key));
    // Every key except the choice must read back with its old value.
    QCOMPARE(now, others);
}

void TestStartdeck::choiceThatCannotBeReadBackIsNotRecorded_data()
{
    QTest::addColumn<QByteArray>("before");
    // Whatever is written before it, this value is read last.
    QTest::newRow("the choice's own value opens a quote to the end")
        << QByteArray("[App]\nAppCount=2\nLastSelectedApp=\"1\n[X]\nk=v\n");
    // The group must be opened again after a fresh [App], and its name holds a line end.
    QTest::newRow("quote open to the end in a group named with a line end")
        << QByteArray("[X\\\r]\nk=\"open\n[App]\nLastSelectedApp=1\n");
}

void TestStartdeck::choiceThatCannotBeReadBackIsNotRecorded()
{
    QFETCH(QByteArray, before);
    ProgramDir dir;
    dir.writeConfig(before);
    QString reason;

    // Both rows must be refused, leaving the file byte-identical and no other file in the
    // directory.
    QVERIFY(!storedconfig::recordLastSelected(dir.file(launchconfig::fileName), "2",
                                              QLocale::English, &reason));

    QCOMPARE(reason, QStringLiteral("the file's other lines keep the choice from being read back"));
    QCOMPARE(dir.config(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{launchconfig::fileName});
}

void TestStartdeck::fullDiskKeepsTheFile()
{
    ProgramDir dir;
    // 520 bytes, as a shipped file with a few entries.
    const QByteArray before =
        "[App]\nAppCount=1\nLastSelectedApp=1\n[App.Params]\nLabel1=" + QByteArray(464, 'x') + "\n";
    QCOMPARE(before.size(), 520);
    dir.writeConfig(before);
    QString reason;
    bool recorded = true;
    {
        // Kept in its own block, so the limit of 256, below the file's 520 bytes, ends before the
        // checks read the file back.
        const FileSizeLimit fullDisk(256);
        recorded = storedconfig::recordLastSelected(dir.file(launchconfig::fileName), "2",
                                                    QLocale::English, &reason);
    }
    QVERIFY(!recorded);
    QCOMPARE(reason, QStringLiteral("File too large"));
    QCOMPARE(dir.config(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{launchconfig::fileName});
}

void TestStartdeck::titleEndingLikeACutUtf8Sequence()
{
    // GBK 0xE4B8 is a whole character, and also the start of a three-byte UTF-8 sequence that
    // the line end cuts: the line is GBK.
    const QByteArray gbk = QByteArray::fromHex("E4B8");
    // The expected character comes from the same decoder, not from a literal.
    QStringDecoder gb18030("GB18030");
    const QString character = gb18030.decode(gbk);
    QCOMPARE(character.size(), 1);
    ProgramDir dir;
    dir.writeConfig("[App]\nAppCount=0\n[App.Resources]\nWindowTitle.zh_CN=Meter " + gbk + "\n");
    const Startdeck window(dir.path(), QLocale::Chinese);
    QCOMPARE(window.windowTitle(), QStringLiteral("Meter ") + character);
}

void TestStartdeck::resolveCommand_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("relative, quoted argument") << "tools/marker.sh \"a b\" c"
                                               << "tools/marker.sh" << QStringList{"a b", "c"};
    // tools/../ collapses, so the result equals the plain path to the script.
    QTest::newRow("dot-dot inside") << "tools/../tools/marker.sh"
                                    << "tools/marker.sh" << QStringList{};
    QTest::newRow("absolute") << "ABS"
                              << "tools/marker.sh" << QStringList{"-x"};
}

void TestStartdeck::resolveCommand()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    ProgramDir dir;
    dir.write("tools/marker.sh", markerScript, true);
    if (commandLine == "ABS")
        commandLine = dir.file("tools/marker.sh") + " -x";

    // An empty problem means success; the program comes back as an absolute path under the case's
    // directory, with quotes removed from the arguments.
    const launchconfig::Command command = launchconfig::resolveCommand(dir.path(), commandLine);
    QCOMPARE(command.problem, QString());
    QCOMPARE(command.program, dir.file(program));
    QCOMPARE(command.arguments, arguments);
}

void TestStartdeck::bareNameBesideThenOnPath_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("program"); // DIR/ beside the launcher, PATH/ on the path
    // A bare name is looked for beside the launcher first, then on PATH, and a file beside it
    // without the execute bit is passed over. A name with a slash is not searched on PATH, so
    // ./onpath.sh, which is absent beside the launcher, gives no program.
    QTest::newRow("beside wins") << "both.sh x"
                                 << "DIR/both.sh";
    QTest::newRow("only on PATH") << "onpath.sh"
                                  << "PATH/onpath.sh";
    QTest::newRow("beside but not executable") << "plain.sh"
                                               << "PATH/plain.sh";
    QTest::newRow("a slash is never looked up") << "./onpath.sh" << QString();
}

void TestStartdeck::bareNameBesideThenOnPath()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, program);
    ProgramDir dir;
    ProgramDir pathDir;
    dir.write("both.sh", markerScript, true);
    dir.write("plain.sh", markerScript);
    for (const char *name : {"both.sh", "onpath.sh", "plain.sh"})
        pathDir.write(QLatin1String(name), markerScript, true);
    const QByteArray oldPath = qgetenv("PATH");
    // PATH holds only the second directory during the call and is put back straight after, before
    // any check could return early.
    qputenv("PATH", QFile::encodeName(pathDir.path()));
    const launchconfig::Command command = launchconfig::resolveCommand(dir.path(), commandLine);
    qputenv("PATH", oldPath);

    program.replace("DIR", dir.path()).replace("PATH", pathDir.path());
    QCOMPARE(command.program, program);
    // A problem is reported exactly when no program was found.
    QCOMPARE(command.problem.isEmpty(), !program.isEmpty());
}

void TestStartdeck::startFailureIsReported_data()
{
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<QString>("problem");
    // Blank quoted values count as no program. A missing file, a plain file, a directory, a bare
    // name found nowhere and a failed exec each get their own wording.
    QTest::newRow("absent") << QByteArray() << "no program is set for it.";
    QTest::newRow("blank") << QByteArray("Open1=\"   \"\n") << "no program is set for it.";
    QTest::newRow("missing program") << QByteArray("Open1=bin/Orvex7100 -x\n")
                                     << "the program \"DIR/bin/Orvex7100\" does not exist.";
    QTest::newRow("not executable")
        << QByteArray("Open1=plain.txt\n") << "\"DIR/plain.txt\" is not an executable file.";
    QTest::newRow("directory") << QByteArray("Open1=tools\n")
                               << "\"DIR/tools\" is not an executable file.";
    QTest::newRow("bare name found nowhere")
        << QByteArray("Open1=no-such-program-9f3c\n")
        << "the program \"no-such-program-9f3c\" was found neither beside Startdeck nor on PATH.";
    QTest::newRow("exec fails") << QByteArray("Open1=tools/garbage\n")
                                << "the program \"DIR/tools/garbage\" could not be started.";
}

void TestStartdeck::startFailureIsReported()
{
    QFETCH(QByteArray, open);
    QFETCH(QString, problem);
    ProgramDir dir;
    dir.write("plain.txt", "text\n");
    // Executable, but no program the system can run: no header, no shebang.
    dir.write("tools/garbage", "not a program\n", true);
    dir.writeConfig("[App]\nAppCount=1\n[App.Params]\nLabel1=Meter\n" + open);
    const QByteArray before = dir.config();
    Startdeck window(dir.path(), QLocale::English);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, patience::eventMs));

    // Answers the error box the click raises. Afterwards the window stays shown and the config is
    // untouched, so a failed start records no choice.
    BoxAnswerer answerer;
    buttons(window)[0]->click();

    // The error box is titled after the launcher.
    QCOMPARE(answerer.title, QStringLiteral("Startdeck"));
    QCOMPARE(answerer.text, QStringLiteral("Cannot start \"Meter\" (entry 1): ") +
                                QString(problem).replace("DIR", dir.path()));
    QVERIFY(window.isVisible());
    QCOMPARE(dir.config(), before);
}

void TestStartdeck::directCallDoesNothing()
{
    ProgramDir dir;
    dir.write("tools/marker.sh", markerScript, true);
    dir.writeConfig("[App]\nAppCount=1\n[App.Params]\nOpen1=tools/marker.sh\n");
    const QByteArray before = dir.config();
    Startdeck window(dir.path(), QLocale::English);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, patience::eventMs));

    // Calling open() directly, not through a button click, starts nothing: no marker appears, the
    // window stays visible and the file is unchanged.
    window.open();

    QVERIFY(window.isVisible());
    QCOMPARE(dir.config(), before);
    QVERIFY(!QFileInfo::exists(dir.file("tools/marker")));
}

// Creates the application object and runs this class as the program's main.
QTEST_MAIN(TestStartdeck)
#include "tst_startdeck.moc"
