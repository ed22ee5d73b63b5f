// A label in a holder: a text that fits where the label is lays out nothing, and the layout
// comes out as it would with the bare label for every text.
#include "labelholder.h"
#include "patience.h"

#include <QGridLayout>
#include <QLabel>
#include <QTest>

namespace {

// A page-like form: a heading over the value column, a caption and a value label per row in a
// grid, then stretch.
struct Form
{
    QWidget top;
    QList<QLabel *> values;

    Form()
    {
        auto *grid = new QGridLayout(&top);
        grid->addWidget(new QLabel(QStringLiteral("Measured value"), &top), 0, 1);
        for (int row = 1; row <= 3; ++row) {
            grid->addWidget(new QLabel(QStringLiteral("Caption %1").arg(row), &top), row, 0);
            auto *value = new QLabel(QStringLiteral("0.0 V"), &top);
            value->setObjectName(QStringLiteral("value%1").arg(row - 1));
            grid->addWidget(value, row, 1);
            values << value;
        }
        grid->setColumnStretch(2, 1);
        top.resize(400, 140);
    }
    // Where a value label is, in the form's coordinates.
    QRect place(int row) const
    {
        return QRect(values[row]->mapTo(&top, QPoint()), values[row]->size());
    }
};

class LayoutCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++passes;
        return false;
    }
    int passes = 0;
};

} // namespace

class TestLabelHolder : public QObject
{
    Q_OBJECT
private slots:
    void keepsCellNameAndVisibility();
    void layoutAsWithBareLabels_data();
    void layoutAsWithBareLabels();
};

void TestLabelHolder::keepsCellNameAndVisibility()
{
    Form form;
    auto *grid = static_cast<QGridLayout *>(form.top.layout());
    LabelHolder *holder = LabelHolder::hold(form.values[1]);
    QVERIFY(holder);
    QCOMPARE(LabelHolder::hold(form.values[1]), holder); // held once
    QCOMPARE(grid->itemAtPosition(2, 1)->widget(), holder);
    QCOMPARE(form.top.findChild<QLabel *>(QStringLiteral("value1")), form.values[1]);
    form.top.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.top, patience::eventMs));
    form.values[1]->hide();
    QVERIFY(holder->isHidden());
    form.values[1]->show();
    QVERIFY(!holder->isHidden());
    QVERIFY(form.values[1]->isVisible());

    QLabel wrapping(&form.top);
    wrapping.setWordWrap(true);
    QCOMPARE(LabelHolder::hold(&wrapping), nullptr);
}

void TestLabelHolder::layoutAsWithBareLabels_data()
{
    QTest::addColumn<QStringList>("texts"); // set one after the other on value 0
    QTest::addColumn<bool>("fits"); // every text fits under the heading: no layout pass at the form
    QTest::newRow("same width") << QStringList{"1.2 V", "3.4 V", "5.6 V"} << true;
    QTest::newRow("narrower, wider, empty") << QStringList{"1 V", "230.4 V", ""} << true;
    QTest::newRow("wider than the column, then back")
        << QStringList{"230.456789 V (a value far wider than its column)", "1.0 V"} << false;
}

void TestLabelHolder::layoutAsWithBareLabels()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, fits);
    Form held, bare;
    for (QLabel *value : held.values)
        QVERIFY(LabelHolder::hold(value));
    for (Form *form : {&held, &bare}) {
        form->top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form->top, patience::eventMs));
    }
    QCoreApplication::sendPostedEvents();
    LayoutCounter counter;
    held.top.installEventFilter(&counter);
    for (const QString &text : texts) {
        held.values[0]->setText(text);
        bare.values[0]->setText(text);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(); // the holder's request, then the form's
        for (int row = 0; row < 3; ++row)
            QCOMPARE(held.place(row), bare.place(row));
        QVERIFY(held.values[0]->width() >= held.values[0]->sizeHint().width());
    }
    QCOMPARE(counter.passes == 0, fits);
}

QTEST_MAIN(TestLabelHolder)
#include "tst_labelholder.moc"
