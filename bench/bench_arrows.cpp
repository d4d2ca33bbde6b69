// A held up arrow of a pressure box, from 100 to 180 mmHg, on a shown main
// window: the time it is held until the box shows 180.
#include "app/principal.h"

#include <QElapsedTimer>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QtTest>

class BenchArrows : public QObject {
    Q_OBJECT
private slots:
    void holdUpFrom100To180();
};

void BenchArrows::holdUpFrom100To180()
{
    TForm1 window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *box = window.findChild<QSpinBox *>(QStringLiteral("EDITSYSTOLIQUE"));
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_SpinBoxUp;
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled;
    const QPoint up = box->style()
                          ->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxUp, box)
                          .center();
    QBENCHMARK
    {
        box->setValue(100);
        QTest::mousePress(box, Qt::LeftButton, {}, up);
        QVERIFY(QTest::qWaitFor([box] { return box->value() >= 180; }, 60000));
        QTest::mouseRelease(box, Qt::LeftButton, {}, up);
    }
}

QTEST_MAIN(BenchArrows)
#include "bench_arrows.moc"
