// The two frames of the window: frameless with its own close button and the
// hand-over in talven3, a titled main window without either in school.
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "training/ui/training_widgets.h"
#include "window_driver.h"

using namespace talven;
using namespace talven::testing;
using training_ui::px;

class SchoolTest : public QObject {
  Q_OBJECT

 private slots:
  void frames_data();
  void frames();
  void school_ignores_a_handover_file();
  void closing_school_ends_the_program();
};

void SchoolTest::frames_data() {
  QTest::addColumn<bool>("school");
  QTest::addColumn<int>("height");
  QTest::addColumn<QList<int>>("frame_tops");
  QTest::addColumn<bool>("frameless");
  // Heights and tops are in the units that px() turns into pixels. Without the strip at the top
  // school's first two frames sit 240 higher, the third 150 and the fourth 120, so the tops cannot
  // be derived by one common shift.
  QTest::newRow("talven3") << false << 8325 << QList<int>{240, 2760, 6750, 7440} << true;
  QTest::newRow("school") << true << 8100 << QList<int>{0, 2520, 6600, 7320} << false;
}

void SchoolTest::frames() {
  QFETCH(bool, school);
  QFETCH(int, height);
  QFETCH(QList<int>, frame_tops);
  QFETCH(bool, frameless);

  WindowDriver d(school ? TrainingWindow::Mode::School : TrainingWindow::Mode::InTalven3);
  d.hand_over("101", "Привет");
  QVERIFY(d.open());
  QCOMPARE(d.window->size(), QSize(px(8025), px(height)));
  QCOMPARE(d.window->windowTitle(), "Обучение");
  QCOMPARE(d.window->windowFlags().testFlag(Qt::FramelessWindowHint), frameless);
  // The title hint is the opposite of frameless: it is expected in school and must be absent in
  // talven3.
  QCOMPARE(!d.window->windowFlags().testFlag(Qt::WindowTitleHint), frameless);
  for (int f = 0; f < 4; ++f) {
    QCOMPARE(d.get(QStringLiteral("Frame%1").arg(f + 1))->y(), px(frame_tops[f]));
  }
  // In school the close button does not exist at all, so code shared by both modes must expect a
  // null result when looking it up.
  QCOMPARE(d.window->findChild<QWidget*>("Command12") != nullptr, !school);
  QCOMPARE(d.get("Label13")->pos(), QPoint(px(120), px(45)));
}

void SchoolTest::school_ignores_a_handover_file() {
  WindowDriver d(TrainingWindow::Mode::School);
  d.hand_over("016", "Привет");
  QVERIFY(d.open());
  // Runs the event loop briefly, so that a hand-over picked up by a timer shortly after opening
  // would be noticed too.
  QTest::qWait(20);
  QCOMPARE(d.text("Text1"), QString());
  QVERIFY(d.pressed("Check1"));
  QVERIFY(!d.pressed("Check3"));
  // Ignoring the file also means leaving it in place, not reading and deleting it.
  QVERIFY(d.persona.exists(paths::kHandover));
  QCOMPARE(d.light(), "Красный");
}

void SchoolTest::closing_school_ends_the_program() {
  WindowDriver d(TrainingWindow::Mode::School);
  QVERIFY(d.open());
  QSignalSpy closed(d.window.get(), &TrainingWindow::closed);
  // The event loop ends by itself when the window closes; the second timer
  // only keeps a failure from hanging.
  QTimer::singleShot(0, d.window.get(), &QWidget::close);
  QTimer::singleShot(3000, qApp, [] { QCoreApplication::exit(1); });
  // The close is queued first and fires once the loop runs. Exit code 0 means the loop ended
  // through the window; the fallback timer would end it with 1.
  QCOMPARE(QCoreApplication::exec(), 0);
  QCOMPARE(closed.count(), 1);
}

QTEST_MAIN(SchoolTest)
#include "tst_school.moc"
