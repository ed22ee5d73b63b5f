/*
 * Checks the about dialog: its fixed window setup, and the version and link labels built from the
 * info it is given. It also checks which address is linked for a given language id, when the legal
 * line and the link label are hidden, that its images load from resources, and that OK accepts it.
 */
#include "dialogtesting.h"
#include "patience.h"

#include "aboutdlg.h"
#include "dialogs.h"

#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

namespace {

// Looks a label up by object name and aborts the whole run if it is absent, so a renamed widget
// fails loudly instead of being dereferenced as null.
QLabel *label(QWidget &dialog, const char *name)
{
    auto *widget = dialog.findChild<QLabel *>(QLatin1String(name));
    if (!widget)
        qFatal("no label %s", name);
    return widget;
}

} // namespace

class TestAboutDlg : public QObject
{
    Q_OBJECT

private slots:
    void texts();
    void linkByLanguage_data();
    void linkByLanguage();
    void legalLineOnlyWhenGiven();
    void noAddressNoLink_data();
    void noAddressNoLink();
    void imagesAreBuiltIn_data();
    void imagesAreBuiltIn();
    void okCloses();
};

void TestAboutDlg::texts()
{
    AboutDlg dialog(Orvex7100::aboutInfo(), 0);
    QCOMPARE(dialog.windowTitle(), QString("About"));
    QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    QCOMPARE(label(dialog, "versionLabel")->text(), QString("Version 1.5 (20160301)"));
    QLabel *logo = label(dialog, "label_2");
    QVERIFY(logo->text().isEmpty());
    // The logo is drawn as a style-sheet border image, so the label carries no text and needs a
    // minimum size to show the image.
    QVERIFY(logo->minimumWidth() >= 255 && logo->minimumHeight() >= 65);
    QCOMPARE(logo->styleSheet(), QString("border-image: url(:/new/prefix1/image/Logo.bmp);"));
    QVERIFY(label(dialog, "linkLabel")->openExternalLinks());
    QVERIFY(!dialog.findChild<QPushButton *>("okButton")->isFlat());
}

void TestAboutDlg::linkByLanguage_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("address");
    // Language id 25 picks the first address of the info. Any other id, English or 0 alike, picks
    // the second.
    QTest::newRow("Chinese (25)") << 25 << "https://chinese.example/";
    QTest::newRow("English") << int(QLocale::English) << "https://other.example/";
    QTest::newRow("after a switch back (0)") << 0 << "https://other.example/";
}

void TestAboutDlg::linkByLanguage()
{
    QFETCH(int, languageId);
    QFETCH(QString, address);
    AboutDlg dialog({"9.9 (20990101)", "https://chinese.example/", "https://other.example/", {}},
                    languageId);
    const QString shown = label(dialog, "linkLabel")->text();
    // The chosen address appears twice, as the href and as the visible link text.
    QCOMPARE(shown, QString("<a href=\"%1\">%1</a>").arg(address));
    QCOMPARE(label(dialog, "versionLabel")->text(), QString("Version 9.9 (20990101)"));
}

void TestAboutDlg::legalLineOnlyWhenGiven()
{
    AboutDlg plain(Orvex7100::aboutInfo(), 0);
    QVERIFY(label(plain, "copyrightLabel")->isHidden());
    AboutDlg withLine({"1.0", "a", "b", "Line of law"}, 0);
    QVERIFY(!label(withLine, "copyrightLabel")->isHidden());
    QCOMPARE(label(withLine, "copyrightLabel")->text(), QString("Line of law"));
}

void TestAboutDlg::noAddressNoLink_data()
{
    QTest::addColumn<int>("languageId");
    QTest::newRow("Chinese (25)") << 25;
    QTest::newRow("English") << int(QLocale::English);
}

// No web site is shown as the maker's: without an address the link label stays hidden.
void TestAboutDlg::noAddressNoLink()
{
    QFETCH(int, languageId);
    AboutDlg dialog(Orvex7100::aboutInfo(), languageId);
    QVERIFY(label(dialog, "linkLabel")->isHidden());
    QVERIFY(label(dialog, "linkLabel")->text().isEmpty());
    // With only the first address given, the label is shown just for id 25. For any other id the
    // empty second address keeps it hidden.
    AboutDlg chineseOnly({"1.0", "https://chinese.example/", {}, {}}, languageId);
    QCOMPARE(label(chineseOnly, "linkLabel")->isHidden(), languageId != 25);
}

void TestAboutDlg::imagesAreBuiltIn_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("logo") << ":/new/prefix1/image/Logo.bmp";
    QTest::newRow("help icon") << ":/new/prefix1/image/comHelp.png";
}

void TestAboutDlg::imagesAreBuiltIn()
{
    QFETCH(QString, path);
    // A null pixmap means the path is not found among the compiled resources.
    QVERIFY(!QPixmap(path).isNull());
}

void TestAboutDlg::okCloses()
{
    AboutDlg dialog(Orvex7100::aboutInfo(), 0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog, patience::eventMs));
    // click() runs the button's handlers at once, so the dialog is already hidden and accepted on
    // the next line.
    dialog.findChild<QPushButton *>("okButton")->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

int runAboutDlgTests(int argc, char **argv)
{
    TestAboutDlg test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_aboutdlg.moc"
