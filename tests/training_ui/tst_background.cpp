// The training window on a large base: the analysis and a lesson run off the
// window's thread, the window keeps painting and its timers firing, takes no
// input meanwhile (a key typed then comes after), writes the same bytes, and
// a close waits for the work.
#include <QTest>

#include "support/temp_persona.h"
#include "training/base_generator.h"
#include "training/ui/training_widgets.h"
#include "training/vocabulary_analysis.h"
#include "training_ui/window_driver.h"

using namespace talven;
using namespace talven::testing;

namespace {

// The gaps between the ticks of a 10 ms timer and the bar's width at each,
// while the window works.
struct Watch {
  QElapsedTimer clock;
  QTimer timer;
  qint64 last = 0;
  qint64 longest_gap = 0;
  int ticks = 0;
  QList<double> bar;

  explicit Watch(const WindowDriver& d) {
    auto* progress = d.window->findChild<training_ui::ProgressBox*>(QStringLiteral("Picture5"));
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [this, progress, &d] {
      if (!d.window->busy()) return;
      const qint64 now = clock.elapsed();
      if (ticks > 0) longest_gap = std::max(longest_gap, now - last);
      last = now;
      ++ticks;
      if (progress) bar.append(progress->filled_twips());
    });
    clock.start();
    timer.start();
  }
};

bool idle(const WindowDriver& d) {
  return QTest::qWaitFor([&d] { return !d.window->busy(); }, 120000);
}

}  // namespace

class BackgroundTest : public QObject {
  Q_OBJECT

 private slots:
  void the_analysis_runs_off_the_window_thread() {
    WindowDriver d(WindowDriver::Mode::School);
    const QByteArray training = realistic_training_base(150000, 5);
    d.persona.write_bytes(kBase0, training);
    QVERIFY(d.open());
    d.window->set_background_from(0);
    Watch watch(d);
    d.click(QStringLiteral("Command11"));
    QVERIFY(d.window->busy());
    QCOMPARE(d.text(QStringLiteral("Command11")), QStringLiteral("Идет анализ"));
    // A click while it works does nothing; a key typed comes after it.
    d.click(QStringLiteral("Command1"));
    QTest::keyClick(d.get(QStringLiteral("Text1")), Qt::Key_A);
    QVERIFY(idle(d));
    QVERIFY2(watch.ticks >= 3, qPrintable(QString::number(watch.ticks)));
    // A loose bound: a machine under load may hold a thread back now and then.
    QVERIFY2(watch.longest_gap < 1000, qPrintable(QString::number(watch.longest_gap)));
    // The bar is drawn while it works (it fills within the first hundred passes).
    QVERIFY(std::any_of(watch.bar.begin(), watch.bar.end(), [](double w) { return w > 0; }));
    QVERIFY(d.visible(QStringLiteral("Label12")));
    QCOMPARE(d.text(QStringLiteral("Command11")), QStringLiteral("Начать анализ"));
    QTRY_COMPARE(d.text(QStringLiteral("Text1")), QStringLiteral("a"));
    const DerivedBases expected = derive_bases(training);
    QCOMPARE(d.persona.bytes(paths::base(1)), expected.sorted);
    QCOMPARE(d.persona.bytes(paths::base(3)), expected.self_use);
  }

  void a_lesson_rewrites_a_large_base_off_the_window_thread() {
    WindowDriver d(WindowDriver::Mode::School);
    const QByteArray training = realistic_training_base(20000, 6);
    d.persona.write_bytes(kBase0, training);
    QVERIFY(d.open());
    d.window->set_background_from(0);
    d.accept_phrase(QStringLiteral("Как дела?"), 2);
    QVERIFY(idle(d));
    QCOMPARE(d.light(), QStringLiteral("Зелёный"));
    d.accept_reply(QStringLiteral("Хорошо"));
    QVERIFY(d.window->busy());
    // Closed while it writes: the window closes once the base is written.
    d.window->close();
    QVERIFY(d.window->isVisible());
    QVERIFY(idle(d));
    QTRY_VERIFY(!d.window->isVisible());
    QCOMPARE(d.persona.bytes(kBase0), training + encode_cp1251(QStringLiteral("102Как дела?||Хорошо1\r\n")));
  }

  // What was taught is analysed on closing; on a large base in the background, and then it closes.
  void the_analysis_on_closing_runs_off_the_window_thread() {
    WindowDriver d(WindowDriver::Mode::School);
    d.persona.write_bytes(kBase0, realistic_training_base(20000, 7));
    QVERIFY(d.open());
    d.window->set_background_from(0);
    d.accept_phrase(QStringLiteral("Как дела?"), 2);
    QVERIFY(idle(d));
    d.accept_reply(QStringLiteral("Хорошо"));
    QVERIFY(idle(d));
    d.window->close();
    QVERIFY(d.window->busy());
    QVERIFY(d.window->isVisible());
    QVERIFY(idle(d));
    QTRY_VERIFY(!d.window->isVisible());
    QVERIFY(d.persona.lines(paths::base(1)).contains(QStringLiteral("102Как дела?||Хорошо1")));
  }
};

QTEST_MAIN(BackgroundTest)
#include "tst_background.moc"
