// Query-text helpers and the frame-line text of the communication layer.
#include "comm.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

class TestCommHelpers : public QObject
{
    Q_OBJECT
private slots:
    void hexField_data();
    void hexField();
    void wordBytes_data();
    void wordBytes();
    void dwordBytes_data();
    void dwordBytes();
    void dateTime_data();
    void dateTime();
    void number_data();
    void number();
    void frameLine_data();
    void frameLine();
    void waitMsServesEvents();
};

void TestCommHelpers::hexField_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    // toHexField pads with zeros on the left to width and never truncates: 0x1234 at width 2 stays
    // "1234".
    QTest::newRow("padded") << qint64(10) << 2 << "0A";
    QTest::newRow("upper case") << qint64(255) << 4 << "00FF";
    QTest::newRow("longer than width") << qint64(0x1234) << 2 << "1234";
    QTest::newRow("five digits") << qint64(0x12345) << 4 << "12345";
    QTest::newRow("zero") << qint64(0) << 2 << "00";
    // The hex text of -10 is "-A", padded to four characters as "00-A", with the sign kept inside
    // the padding.
    QTest::newRow("negative") << qint64(-10) << 4 << "00-A";
    QTest::newRow("width zero") << qint64(1) << 0 << "1";
}

void TestCommHelpers::hexField()
{
    QFETCH(qint64, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(toHexField(value, width), text);
}

void TestCommHelpers::wordBytes_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    // 768 is 0x0300, so the high byte 03 comes before the low byte 00, each after a comma.
    QTest::newRow("768") << 768u << ",03,00";
    QTest::newRow("small") << 0x0Au << ",00,0A";
    QTest::newRow("max") << 0xFFFFu << ",FF,FF";
    // Only the low word counts: 0x12345 gives 0x2345.
    QTest::newRow("upper bits dropped") << 0x12345u << ",23,45";
    // 9999 is 0x270F.
    QTest::newRow("password 9999") << 9999u << ",27,0F";
}

void TestCommHelpers::wordBytes()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(wordToQueryBytes(value), text);
}

void TestCommHelpers::dwordBytes_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("high word first") << 0x12345678u << ",12,34,56,78";
    QTest::newRow("small") << 1u << ",00,00,00,01";
    QTest::newRow("two's complement of -1") << quint32(-1) << ",FF,FF,FF,FF";
    // 999999999 is 0x3B9AC9FF, one less than 1000000000 = 0x3B9ACA00.
    QTest::newRow("energy 99999999.9 x10") << 999999999u << ",3B,9A,C9,FF";
}

void TestCommHelpers::dwordBytes()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(dwordToQueryBytes(value), text);
}

void TestCommHelpers::dateTime_data()
{
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    // Date and time are checked separately: an invalid date becomes 0001-01-01 while the time is
    // kept, and an invalid time becomes 00:00:00 while the date is kept.
    QTest::newRow("valid") << QList<int>{2016, 3, 1, 9, 5, 7} << " "
                           << "2016-03-01 09:05:07";
    // 2016 is a leap year, so 29 February stands and only hour 25 is zeroed.
    QTest::newRow("leap day, bad hour") << QList<int>{2016, 2, 29, 25, 0, 0} << " "
                                        << "2016-02-29 00:00:00";
    // 2015 is not a leap year, so the date falls back while 10:05:09 survives; the separator is
    // used as given.
    QTest::newRow("no leap day") << QList<int>{2015, 2, 29, 10, 5, 9} << "\n  "
                                 << "0001-01-01\n  10:05:09";
    QTest::newRow("month 13") << QList<int>{2020, 13, 1, 0, 0, 0} << "/"
                              << "0001-01-01/00:00:00";
    QTest::newRow("minute 60") << QList<int>{2020, 1, 1, 12, 60, 0} << " "
                               << "2020-01-01 00:00:00";
    QTest::newRow("year padded") << QList<int>{999, 12, 31, 23, 59, 59} << " "
                                 << "0999-12-31 23:59:59";
}

void TestCommHelpers::dateTime()
{
    QFETCH(QList<int>, fields);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QCOMPARE(
        dateTimeText(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], separator),
        text);
}

void TestCommHelpers::number_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("ok");
    // The number before the unit is read; "1.2.3" must fail rather than yield 1.2.
    QTest::newRow("unit suffix") << "1234.5 kWh" << 1234.5 << true;
    QTest::newRow("plain") << "42" << 42.0 << true;
    QTest::newRow("negative") << "-7.25 kvarh" << -7.25 << true;
    QTest::newRow("trailing dot") << "12." << 12.0 << true;
    QTest::newRow("no digit") << "kWh" << 0.0 << false;
    QTest::newRow("empty") << "" << 0.0 << false;
    QTest::newRow("not a number") << "1.2.3" << 0.0 << false;
}

void TestCommHelpers::number()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, ok);
    // The flag starts opposite to the expected result, so the comparison proves textToNumber wrote
    // it.
    bool converted = !ok;
    QCOMPARE(textToNumber(text, &converted), value);
    QCOMPARE(converted, ok);
    QCOMPARE(textToNumber(text), value); // no flag wanted
}

void TestCommHelpers::frameLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("masked");
    QTest::addColumn<QString>("line");
    // At most eight bytes are shown, each after a space following the prefix; a ninth byte is
    // replaced by "...", as the row with exactly nine bytes shows at the boundary.
    QTest::newRow("eight bytes whole") << QByteArray::fromHex("0103F0000009F5CC") << QList<int>{}
                                       << "TXD:  01 03 F0 00 00 09 F5 CC";
    QTest::newRow("short answer") << QByteArray::fromHex("010312484634") << QList<int>{}
                                  << "TXD:  01 03 12 48 46 34";
    QTest::newRow("long frame") << QByteArray::fromHex("0103124846340000000000") << QList<int>{}
                                << "TXD:  01 03 12 48 46 34 00 00 ...";
    QTest::newRow("exactly nine") << QByteArray::fromHex("010203040506070809") << QList<int>{}
                                  << "TXD:  01 02 03 04 05 06 07 08 ...";
    // Masked indices 7 to 10 cover the last four bytes; only index 7 falls among the eight shown,
    // printed as "**".
    QTest::newRow("password masked")
        << QByteArray::fromHex("01100211000204") + QByteArray::fromHex("04D2162E")
        << QList<int>{7, 8, 9, 10} << "TXD:  01 10 02 11 00 02 04 ** ...";
    // With no bytes only the prefix remains.
    QTest::newRow("empty") << QByteArray() << QList<int>{} << "TXD: ";
}

void TestCommHelpers::frameLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, masked);
    QFETCH(QString, line);
    // QByteArray holds char, so the bytes are reinterpreted as uint8_t.
    QCOMPARE(frameLineText(QStringLiteral("TXD: "),
                           reinterpret_cast<const uint8_t *>(bytes.constData()), int(bytes.size()),
                           masked),
             line);
}

void TestCommHelpers::waitMsServesEvents()
{
    QElapsedTimer timer;
    timer.start();
    bool timerRan = false;
    QTimer::singleShot(50, [&timerRan] { timerRan = true; });
    // A 50 ms single shot must fire inside a 300 ms wait, which holds only if waitMs serves events
    // rather than sleeping; 290 allows for timer granularity.
    waitMs(300);
    QVERIFY(timer.elapsed() >= 290);
    QVERIFY(timerRan); // events are served during the wait
}

QTEST_MAIN(TestCommHelpers)
#include "tst_commhelpers.moc"
