// The time-of-use register data on its own: row texts both ways, the strict row parser with
// the malformed rows that used to be written as guesses, weekend word, error texts, queries.
#include "comm.h"
#include "toublocks.h"

#include <QTest>

using namespace TouBlocks;
using Words = QList<quint16>;

// The declaration lets RowKind be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(TouBlocks::RowKind)

class TestTouBlocks : public QObject
{
    Q_OBJECT
private slots:
    void rowText_data();
    void rowText();
    void parseRow_data();
    void parseRow();
    void encodeRowsNamesTheFirstBadRow();
    void rowsBeyondTheCountGoBackAsRead_data();
    void rowsBeyondTheCountGoBackAsRead();
    void weekendWord_data();
    void weekendWord();
    void errorText_data();
    void errorText();
    void queries();
};

// A segment prints as hours:minutes,tariff and a date as month-day,schedule. Each of the first two
// fields is zero-padded to two digits, and a wider number is printed in full. The third word
// prints as an unsigned number up to 65535.
void TestTouBlocks::rowText_data()
{
    QTest::addColumn<RowKind>("kind");
    QTest::addColumn<Words>("words");
    QTest::addColumn<QString>("text");
    QTest::newRow("segment padded") << RowKind::Segment << Words{8, 5, 2} << "08:05,2";
    QTest::newRow("zero segment") << RowKind::Segment << Words{0, 0, 0} << "00:00,0";
    QTest::newRow("padding never cuts") << RowKind::Segment << Words{123, 0, 1} << "123:00,1";
    QTest::newRow("date") << RowKind::Date << Words{3, 21, 2} << "03-21,2";
    QTest::newRow("zero date") << RowKind::Date << Words{0, 0, 0} << "00-00,0";
    QTest::newRow("large word unsigned") << RowKind::Date << Words{12, 25, 65535} << "12-25,65535";
}

void TestTouBlocks::rowText()
{
    QFETCH(RowKind, kind);
    QFETCH(Words, words);
    QFETCH(QString, text);
    QCOMPARE(TouBlocks::rowText(kind, words.constData()), text);
}

// parseRow checks form only. It wants two numbers joined by ':' for a segment or '-' for a date,
// then ',' and a third number. Each number must be 0 to 65535, with no sign and no blanks inside.
// A fraction is accepted only if it is all zeros ("1.0", "2."). An empty text parses as the
// all-zero unused row.
void TestTouBlocks::parseRow_data()
{
    QTest::addColumn<RowKind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<Words>("words");
    const auto S = RowKind::Segment;
    const auto D = RowKind::Date;
    QTest::newRow("segment") << S << "08:30,2" << true << Words{8, 30, 2};
    QTest::newRow("single digits") << S << "8:5,1" << true << Words{8, 5, 1};
    QTest::newRow("blanks around") << S << " 23:59,4 " << true << Words{23, 59, 4};
    QTest::newRow("empty is the unused row") << S << "" << true << Words{0, 0, 0};
    QTest::newRow("zero row") << S << "00:00,0" << true << Words{0, 0, 0};
    QTest::newRow("no comma") << S << "8:30" << false << Words{};
    QTest::newRow("no separator") << S << "8" << false << Words{};
    QTest::newRow("no colon") << S << "8,2" << false << Words{};
    QTest::newRow("extra field") << S << "8:30,2,1" << false << Words{};
    QTest::newRow("negative hour") << S << "-1:00,1" << false << Words{};
    // Ranges are the meter's to judge: only the form is checked here.
    QTest::newRow("hour 24") << S << "24:00,1" << true << Words{24, 0, 1};
    QTest::newRow("minute 60") << S << "10:60,1" << true << Words{10, 60, 1};
    QTest::newRow("tariff 5") << S << "10:00,5" << true << Words{10, 0, 5};
    QTest::newRow("16 bits") << S << "65535:65535,65535" << true << Words{65535, 65535, 65535};
    QTest::newRow("over 16 bits") << S << "65536:00,1" << false << Words{};
    QTest::newRow("letter") << S << "10:00,a" << false << Words{};
    QTest::newRow("plus sign") << S << "+8:00,1" << false << Words{};
    QTest::newRow("blank inside") << S << "8: 00,1" << false << Words{};
    QTest::newRow("huge number") << S << "99999999999:00,1" << false << Words{};
    QTest::newRow("leading zeros") << S << "000008:00,1" << true << Words{8, 0, 1};
    QTest::newRow("zero fraction") << S << "08:00,1.0" << true << Words{8, 0, 1};
    QTest::newRow("zero fractions everywhere") << S << "8.0:30.00,2." << true << Words{8, 30, 2};
    QTest::newRow("real fraction") << S << "08:00,1.5" << false << Words{};
    QTest::newRow("fraction in the hour") << S << "8.5:00,1" << false << Words{};
    QTest::newRow("empty number") << S << ":00,1" << false << Words{};
    QTest::newRow("date separator in a segment") << S << "08-30,2" << false << Words{};
    QTest::newRow("date") << D << "12-25,3" << true << Words{12, 25, 3};
    QTest::newRow("zero date") << D << "00-00,0" << true << Words{0, 0, 0};
    QTest::newRow("month 13") << D << "13-01,1" << true << Words{13, 1, 1};
    QTest::newRow("day 32") << D << "01-32,1" << true << Words{1, 32, 1};
    QTest::newRow("schedule 9") << D << "01-01,9" << true << Words{1, 1, 9};
    QTest::newRow("schedule over 16 bits") << D << "01-01,70000" << false << Words{};
    QTest::newRow("date, zero fraction") << D << "12-25,3.00" << true << Words{12, 25, 3};
    QTest::newRow("date, real fraction") << D << "12-25.5,3" << false << Words{};
    QTest::newRow("negative schedule") << D << "01-01,-1" << false << Words{};
    QTest::newRow("colon in a date") << D << "01:01,1" << false << Words{};
    QTest::newRow("date without comma") << D << "12-25" << false << Words{};
}

void TestTouBlocks::parseRow()
{
    QFETCH(RowKind, kind);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(Words, words);
    // An empty optional means the text was refused. Words are compared only for accepted rows.
    const std::optional<RowWords> row = TouBlocks::parseRow(kind, text);
    QCOMPARE(row.has_value(), valid);
    if (valid)
        QCOMPARE(Words(row->begin(), row->end()), words);
}

// The words of each row are joined three per row, and an empty text becomes 0, 0, 0. On failure,
// badRow is the index of the first refused row: "1-1" at index 1, even though "x" follows. The
// word list is then empty.
void TestTouBlocks::encodeRowsNamesTheFirstBadRow()
{
    const EncodedRows good = encodeRows(RowKind::Date, {"01-01,1", "", "12-31,8"});
    QCOMPARE(good.badRow, -1);
    QCOMPARE(good.words, (Words{1, 1, 1, 0, 0, 0, 12, 31, 8}));
    const EncodedRows bad = encodeRows(RowKind::Date, {"01-01,1", "1-1", "x"});
    QCOMPARE(bad.badRow, 1);
    QVERIFY(bad.words.isEmpty());
}

// Rows at an index of inUse or higher are not parsed. They take their three words from read at the
// same place, so a bad text in an unused row does no harm. If read holds no words for such a row,
// that row is reported as bad.
void TestTouBlocks::rowsBeyondTheCountGoBackAsRead_data()
{
    QTest::addColumn<int>("inUse");
    QTest::addColumn<Words>("read");
    QTest::addColumn<int>("badRow");
    QTest::addColumn<Words>("words");
    // Row 1's 0xFFFF words show that unused rows are copied as read rather than zeroed.
    const Words read = {1, 1, 1, 0xFFFF, 0xFFFF, 0xFFFF, 7, 8, 9};
    // Texts: "02-02,2", "x" (what a disabled row might hold), "03-03,3".
    QTest::newRow("one in use") << 1 << read << -1
                                << Words{2, 2, 2, 0xFFFF, 0xFFFF, 0xFFFF, 7, 8, 9};
    QTest::newRow("none in use") << 0 << read << -1 << read;
    QTest::newRow("bad row in use") << 2 << read << 1 << Words{};
    // inUse is 1, so row 1 must come from read, which is empty. Row 1 is reported.
    QTest::newRow("nothing read") << 1 << Words{} << 1 << Words{};
}

void TestTouBlocks::rowsBeyondTheCountGoBackAsRead()
{
    QFETCH(int, inUse);
    QFETCH(Words, read);
    QFETCH(int, badRow);
    QFETCH(Words, words);
    const EncodedRows rows = encodeRows(RowKind::Date, {"02-02,2", "x", "03-03,3"}, inUse, read);
    QCOMPARE(rows.badRow, badRow);
    QCOMPARE(rows.words, words);
}

// Bits 0 to 6 stand for the seven days, and a day that is checked clears its bit. Saturday and
// Sunday give 0x7F with two bits cleared, which is 0x3E. No day gives 0x7F and every day gives 0.
void TestTouBlocks::weekendWord_data()
{
    QTest::addColumn<QList<bool>>("checked"); // Sunday first
    QTest::addColumn<int>("word");
    QTest::newRow("Saturday and Sunday") << QList<bool>{1, 0, 0, 0, 0, 0, 1} << 0x3E;
    QTest::newRow("none") << QList<bool>{0, 0, 0, 0, 0, 0, 0} << 0x7F;
    QTest::newRow("all") << QList<bool>{1, 1, 1, 1, 1, 1, 1} << 0x00;
}

void TestTouBlocks::weekendWord()
{
    QFETCH(QList<bool>, checked);
    QFETCH(int, word);
    // Days past the list's length would stay false. Every row gives all seven.
    std::array<bool, 7> days{};
    std::copy(checked.begin(), checked.end(), days.begin());
    QCOMPARE(int(TouBlocks::weekendWord(days)), word);
    QCOMPARE(weekendChecked(quint16(word)), days);
    QCOMPARE(weekendChecked(quint16(word | 0xFF80)), days); // bits 7 to 15 ignored
}

// Each set bit of word0 adds its own line ending in '\n'. Bit k of word1 names schedule k + 1, so
// 0x0080 gives schedule 8 and 0x0001 gives schedule 1. The word0 lines come before the word1
// lines. Bits 8 to 15 of either word add nothing.
void TestTouBlocks::errorText_data()
{
    QTest::addColumn<int>("word0");
    QTest::addColumn<int>("word1");
    QTest::addColumn<QString>("text");
    QTest::newRow("tariff and weekend")
        << 0x0081 << 0 << "Tariff number out of range!\nWeekend setting error!\n";
    QTest::newRow("schedule 8 alone") << 0 << 0x0080 << "TOU schedule # 8 setting error!";
    QTest::newRow("high bits only") << 0x0100 << 0xFF00 << "";
    QTest::newRow("both words in order")
        << 0x0008 << 0x0001 << "Season number out of range!\nTOU schedule # 1 setting error!\n";
}

void TestTouBlocks::errorText()
{
    QFETCH(int, word0);
    QFETCH(int, word1);
    QFETCH(QString, text);
    QCOMPARE(TouBlocks::errorText(quint16(word0), quint16(word1)), text);
}

// A query is comma-separated hex bytes: the function, the start register (high and low byte) and
// the word count. A write adds the byte count, which is twice the word count, then each word as
// two bytes.
void TestTouBlocks::queries()
{
    QCOMPARE(readQuery(parameters), QStringLiteral(",03,04,02,00,0C"));
    QCOMPARE(readQuery(holidays), QStringLiteral(",03,05,9A,00,5A"));
    QCOMPARE(writeQuery(restoreRegister, {restoreValue}),
             QStringLiteral(",10,04,0E,00,01,02,00,0A"));
    // For the 90 (0x5A) holiday words, the byte count is 0xB4 (180). The prefix
    // ",10,05,9A,00,5A,B4" is 18 characters, and each word adds ",00,00" (6 characters), giving 18
    // + 6 * 90.
    const QString holidayWrite = writeQuery(holidays.start, Words(holidays.count, 0));
    QVERIFY(holidayWrite.startsWith(QStringLiteral(",10,05,9A,00,5A,B4,00,00")));
    QCOMPARE(holidayWrite.size(), 18 + 6 * 90);
    QCOMPARE(writtenBlocks().size(), 7);
}

// These checks create no widgets, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestTouBlocks)
#include "tst_toublocks.moc"
