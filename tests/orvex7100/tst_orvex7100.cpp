#include <QTest>
class TestOrvex7100 : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(TestOrvex7100)
#include "tst_orvex7100.moc"
