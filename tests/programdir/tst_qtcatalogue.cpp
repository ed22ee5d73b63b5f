#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

// The utilities switch to Chinese by loading qt_zh_CN.qm from their program directory; that
// file only points to others, which must be there too for Qt's own texts to turn Chinese.
class TestQtCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void standardButtonsAreTranslated_data();
    void standardButtonsAreTranslated();
};

void TestQtCatalogue::standardButtonsAreTranslated_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("yes") << int(QMessageBox::Yes) << QStringLiteral("是(&Y)");
    QTest::newRow("no") << int(QMessageBox::No) << QStringLiteral("否(&N)");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << QStringLiteral("取消");
}

void TestQtCatalogue::standardButtonsAreTranslated()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    const QString dir = qEnvironmentVariable("ORVEX_BIN_DIR");
    QVERIFY2(!dir.isEmpty(), "ORVEX_BIN_DIR is not set");

    QTranslator qt;
    QVERIFY(qt.load(QDir(dir).filePath(QStringLiteral("qt_zh_CN.qm"))));
    QVERIFY(QCoreApplication::installTranslator(&qt));
    QMessageBox box(QMessageBox::Question, QStringLiteral("title"), QStringLiteral("text"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    const QString shown = box.button(QMessageBox::StandardButton(button))->text();
    QCoreApplication::removeTranslator(&qt);
    QCOMPARE(shown, text);
}

QTEST_MAIN(TestQtCatalogue)
#include "tst_qtcatalogue.moc"
