/*
 * Drives the real chart window against temporary persona folders and a fixed clock, and reads back
 * its labels, bar sizes and painted colours. Child widgets are found by object name, so the names
 * are part of what is tested. The helpers write the character and history files, the window reads
 * them when shown and again on its timer, and tests that need a later tick must let the event loop
 * run. The last slot saves a picture and is skipped unless asked for.
 */
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "common/clock.h"
#include "common/paths.h"
#include "emotion/ui/mood_chart_window.h"
#include "support/temp_persona.h"

using namespace talven;
using talven::testing::TempPersona;

namespace {

// The order of lines is the file's format: nine weights, then the settings with the talk chance as
// the third, then the birth date and two more numbers.
QStringList character_lines(const QList<int>& weights, int talk_chance) {
  QStringList lines;
  for (int w : weights) lines << QStringLiteral(" %1 ").arg(w);
  lines << " 10 "
        << " 50 " << QStringLiteral(" %1 ").arg(talk_chance) << " 50 "
        << "01.06.26"
        << " 20 "
        << " 30 ";
  return lines;
}

// The worked example: all weights 100, born 01.06.26, today 21.12.26 at 15.
void write_example(const TempPersona& persona, const QList<int>& weights = QList<int>(9, 100), int talk = 50) {
  persona.write_lines(paths::kCharacter, character_lines(weights, talk));
  // Sixteen zeros are a valid empty history, so chart 3 equals chart 2 and no problem is reported.
  persona.write_numbers(paths::kHistory, QList<int>(16, 0));
}

QStringList label_texts(const MoodChartWindow& window, int chart) {
  QStringList out;
  for (int k = 1; k <= 10; ++k) {
    auto* label = window.findChild<QLabel*>(QStringLiteral("chart%1_value_%2").arg(chart).arg(k));
    // A missing label becomes "?", so the comparison shows which column is gone instead of the
    // test stopping on a null pointer.
    out << (label ? label->text() : QStringLiteral("?"));
  }
  return out;
}

// Gives null when no such box exists, and the callers use the result unchecked.
ChartBarBox* box(const MoodChartWindow& window, int chart) {
  return window.findChild<ChartBarBox*>(QStringLiteral("chart%1_bars").arg(chart));
}

// The colour at a point of a bar box given in its twips.
QColor colour_at(ChartBarBox* b, int x_twips, int y_twips) {
  const QImage image = b->grab().toImage();
  // The grabbed picture is in device pixels, so twips are scaled by its real size. This keeps the
  // sampled points right on a scaled display.
  const double sx = image.width() / double(ChartBarBox::kWidth), sy = image.height() / double(ChartBarBox::kHeight);
  return image.pixelColor(int(x_twips * sx), int(y_twips * sy));
}

// Bars start at 150 twips, stand 480 apart and are 280 wide, so half a bar is 140. Column 6 has
// its centre at 2690.
int column_centre(int k) { return 150 + 480 * (k - 1) + 140; }

// At namespace scope the clock outlives the windows that are given it, which are all local to a
// test.
const FixedClock kExampleClock(QDateTime(QDate(2026, 12, 21), QTime(15, 0)));

}  // namespace

class MoodChartWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void shows_the_three_charts();
  void bar_above_85_is_cut_at_its_box();
  void follows_file_edits_from_tick_to_tick();
  void click_anywhere_closes_data();
  void click_anywhere_closes();
  void missing_files_show_defaults_and_say_so();
  void every_control_is_named();
  void screenshot();
};

void MoodChartWindowTest::shows_the_three_charts() {
  TempPersona persona;
  write_example(persona);
  MoodChartWindow window(persona.root(), kExampleClock);
  window.show();
  // No event loop has run since show(), so the first reading must be done by the time it returns.
  QCOMPARE(label_texts(window, 1), (QStringList{"11", "11", "11", "11", "11", "11", "11", "11", "11", "50"}));
  QCOMPARE(label_texts(window, 2), (QStringList{"10", "10", "10", "11", "10", "12", "11", "11", "10", "50"}));
  QCOMPARE(label_texts(window, 3), (QStringList{"10", "10", "10", "11", "10", "12", "11", "11", "10", "50"}));
  QCOMPARE(box(window, 2)->values()[6], 12);
  // Bars stand on the bottom edge, ten twips a point, in the chart's colour.
  QCOMPARE(box(window, 2)->bar_rect(6), QRect(150 + 480 * 5, 854 - 120, 280, 120));
  QCOMPARE(colour_at(box(window, 1), column_centre(1), 800), QColor(0, 128, 0));
  QCOMPARE(colour_at(box(window, 2), column_centre(6), 800), QColor(255, 0, 0));
  QCOMPARE(colour_at(box(window, 3), column_centre(6), 800), QColor(0, 0, 255));
  // Bar 6 is 120 twips tall and begins at 734, so 800 lies inside it and 600 is background above
  // it.
  QCOMPARE(colour_at(box(window, 3), column_centre(6), 600), QColor(224, 224, 224));
  // 240 right of the centre is 2930, in the gap between bar 6, which ends at 2830, and bar 7,
  // which starts at 3030.
  QCOMPARE(colour_at(box(window, 3), column_centre(6) + 240, 800), QColor(224, 224, 224));
  QCOMPARE(window.size(), QSize(369, 368));
  QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
}

void MoodChartWindowTest::bar_above_85_is_cut_at_its_box() {
  TempPersona persona;
  // One weight above 0 takes the whole share, 100 percent, whatever its size.
  write_example(persona, {1000, 0, 0, 0, 0, 0, 0, 0, 0}, 150);
  MoodChartWindow window(persona.root(), kExampleClock);
  window.show();
  QCOMPARE(label_texts(window, 1).first(), QStringLiteral("100"));
  QCOMPARE(label_texts(window, 1).last(), QStringLiteral("150"));
  ChartBarBox* chart1 = box(window, 1);
  // At ten twips a point a share of 100 would need 1000 twips, but the box has 854, so 85 is the
  // last whole value that fits. The labels still show the full 100 and 150.
  QCOMPARE(chart1->bar_rect(1), QRect(150, 0, 280, 854));
  QCOMPARE(chart1->bar_rect(10), QRect(150 + 480 * 9, 0, 280, 854));
  QVERIFY(chart1->bar_rect(2).isEmpty());
  QCOMPARE(colour_at(chart1, column_centre(1), 0), QColor(0, 128, 0));
  QCOMPARE(colour_at(chart1, column_centre(2), 850), QColor(224, 224, 224));
}

void MoodChartWindowTest::follows_file_edits_from_tick_to_tick() {
  TempPersona persona;
  write_example(persona);
  MoodChartWindow window(persona.root(), kExampleClock);
  window.show();
  QCOMPARE(box(window, 1)->values()[3], 11);
  // Both files are written before the event loop runs again, so a timer tick cannot fall between
  // them.
  write_example(persona, {0, 0, 100, 0, 0, 0, 0, 0, 0});
  // A bar that falls to 0 must vanish: the box is cleared before the bars.
  QTRY_COMPARE(label_texts(window, 1).at(2), QStringLiteral("100"));
  QCOMPARE(label_texts(window, 1).at(1), QStringLiteral("0"));
  // The old bar of 11 covered 744 to 854, so this point was green before the edit.
  QCOMPARE(colour_at(box(window, 1), column_centre(2), 850), QColor(224, 224, 224));
  QCOMPARE(colour_at(box(window, 1), column_centre(3), 10), QColor(0, 128, 0));
}

void MoodChartWindowTest::click_anywhere_closes_data() {
  QTest::addColumn<QString>("target");
  // Form4 is the window itself. findChild looks only at descendants, so the test treats this name
  // apart.
  QTest::newRow("background") << "Form4";
  QTest::newRow("frame") << "frame";
  QTest::newRow("title") << "chart3_title";
  QTest::newRow("End mark") << "mark_end";
  QTest::newRow("crossed lips") << "mark_talk";
  QTest::newRow("chart") << "chart2_bars";
}

void MoodChartWindowTest::click_anywhere_closes() {
  QFETCH(QString, target);
  TempPersona persona;
  write_example(persona);
  MoodChartWindow window(persona.root(), kExampleClock);
  QSignalSpy closed(&window, &MoodChartWindow::closed);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QWidget* widget = target == u"Form4" ? &window : window.findChild<QWidget*>(target);
  QVERIFY(widget);
  // The point is given in the window so the click lands where a person's would.
  const QPoint at = target == u"Form4" ? QPoint(2, 2) : widget->mapTo(&window, widget->rect().center());
  QTest::mouseClick(&window, Qt::LeftButton, {}, at);
  QVERIFY(!window.isVisible());
  // One click must give one signal, and the timer must stop so that a closed window no longer
  // reads the files.
  QCOMPARE(closed.count(), 1);
  QVERIFY(!window.findChild<QTimer*>(QStringLiteral("chart_timer"))->isActive());
}

void MoodChartWindowTest::missing_files_show_defaults_and_say_so() {
  TempPersona persona;
  MoodChartWindow window(persona.root(), kExampleClock);
  window.show();
  const CharacterFile d = default_character();
  QCOMPARE(label_texts(window, 1).last(), QString::number(d.talk_chance));
  // With no list of problems set, the window tells of missing files in its own tooltip.
  QVERIFY(window.toolTip().contains(paths::kCharacter));
  QVERIFY(window.toolTip().contains(paths::kHistory));

  Problems shared;
  MoodChartWindow routed(persona.root(), kExampleClock);
  // The list is set before show() so that the first reading already reports to it. It is declared
  // before the window and so outlives it.
  routed.set_problems(&shared);
  routed.show();
  QCOMPARE(shared.take_new().size(), 2);
  QVERIFY(routed.toolTip().isEmpty());
}

void MoodChartWindowTest::every_control_is_named() {
  TempPersona persona;
  write_example(persona);
  MoodChartWindow window(persona.root(), kExampleClock);
  QList<QWidget*> controls = window.findChildren<QWidget*>();
  controls << &window;
  // The sum is 57: the window and one more widget, 15 for each chart and 10 besides. Adding or
  // removing a control means changing this line.
  QCOMPARE(controls.size(), 1 + 1 + 3 * (1 + 2 + 1 + 1 + 10) + 10);
  // The path starting with ":/" is a Qt resource, so this checks that the pictures are built into
  // the program.
  QVERIFY(QFile::exists(QStringLiteral(":/pictures/smiley_green_1.png")));
  QVERIFY(!window.findChild<QLabel*>(QStringLiteral("mark_mood_1"))->pixmap().isNull());
  for (QWidget* w : controls) {
    // Without an object name only the class can tell which widget failed.
    QVERIFY2(!w->objectName().isEmpty(), qPrintable(w->metaObject()->className()));
    QCOMPARE(w->accessibleDescription(), w->objectName());
    QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
  }
  QCOMPARE(window.findChild<QLabel*>(QStringLiteral("chart1_title"))->text(),
           QStringLiteral("Вероятность эмоций по характеру"));
  QCOMPARE(window.findChild<QLabel*>(QStringLiteral("chart2_title"))->text(),
           QStringLiteral("Вероятность эмоций с учетом биоритмов"));
  QCOMPARE(window.findChild<QLabel*>(QStringLiteral("chart3_title"))->text(),
           QStringLiteral("Вероятность эмоций с учетом истории взаимоотношений"));
}

// With TALVEN_FORM4_SCREENSHOT set to a file name the window is shown with the
// bundled persona (or the example persona when it has no character file yet)
// and saved as a picture; TALVEN_FORM4_HOLD_SECONDS keeps it open that long
// first, to measure what the ticks cost.
void MoodChartWindowTest::screenshot() {
  const QString file = qEnvironmentVariable("TALVEN_FORM4_SCREENSHOT");
  if (file.isEmpty()) QSKIP("no TALVEN_FORM4_SCREENSHOT given");
  TempPersona persona;
  persona.copy_bundled();
  if (!persona.exists(paths::kCharacter)) {
    write_example(persona, {40, 300, 260, 90, 25, 80, 70, 90, 25}, 75);
    // Must follow write_example, which fills the history with zeros.
    persona.write_numbers(paths::kHistory, {3, 9, 4, 1, 2, 1, 2, 1, 1, 2, 2, 5, 2, 3, 7, 2});
  }
  const SystemClock clock;
  MoodChartWindow window(persona.root(), clock);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // An unset or unreadable variable gives 0, and the loop below then runs for 300 ms. A value of 5
  // holds the window for 5000 ms.
  const int hold = qEnvironmentVariableIntValue("TALVEN_FORM4_HOLD_SECONDS");
  if (qEnvironmentVariableIsSet("TALVEN_FORM4_TICK_MS"))
    window.findChild<QTimer*>(QStringLiteral("chart_timer"))
        ->setInterval(qEnvironmentVariableIntValue("TALVEN_FORM4_TICK_MS"));
  // A real event loop: qWait would pace the ticks itself.
  QEventLoop loop;
  QTimer::singleShot(hold > 0 ? hold * 1000 : 300, &loop, &QEventLoop::quit);
  loop.exec();
  QVERIFY(window.grab().save(file));
}

// Unlike the tests without a window, these need a QApplication, which this macro creates.
QTEST_MAIN(MoodChartWindowTest)
#include "tst_mood_chart_window.moc"
