// Pictures of both programs' windows for the documentation, over the bundled
// persona: TALVEN_SCREENSHOT_DIR names the folder they go to. On a display
// with a window manager they are taken from the screen, frame and all
// (scripts/screenshots.sh takes them under Xvfb and jwm); elsewhere, and at a
// scale factor, each window draws itself. With QT_SCALE_FACTOR=2 only the two
// large ones are taken.
#include <QAbstractButton>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>
#include <random>

#include "common/persona_location.h"
#include "common/ui/pictures.h"
#include "common/ui/qt_translation.h"
#include "emotion/ui/mood_chart_window.h"
#include "shell/ui/about_window.h"
#include "shell/ui/card_window.h"
#include "shell/ui/missed_window.h"
#include "shell/ui/name_prompt.h"
#include "shell_fixture.h"
#include "training/ui/training_window.h"

using namespace talven;
using namespace talven::testing;

namespace {

void hold(int ms = 300) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// At a scale factor the window manager's frame is not where Qt places it: those the window draws itself.
bool from_screen() {
  return QGuiApplication::platformName() == QLatin1String("xcb") && qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR");
}

// The windows as the person sees them: from the screen, frames included, when
// there is one; `windows` together, as one picture.
bool save(const QList<QWidget*>& windows, const QString& file) {
  for (QWidget* w : windows) {
    if (!QTest::qWaitForWindowExposed(w)) return false;
  }
  hold();
  QPixmap picture;
  if (from_screen()) {
    QRect area;
    for (QWidget* w : windows) area |= w->frameGeometry();
    picture = windows.first()->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
  } else {
    picture = windows.first()->grab();
  }
  return picture.save(QDir(qEnvironmentVariable("TALVEN_SCREENSHOT_DIR")).filePath(file));
}

void click(QWidget* window, const char* name) {
  auto* button = window->findChild<QAbstractButton*>(QLatin1String(name));
  if (button) button->click();
}

// The same conversation every time the pictures are taken.
class SeededRandom final : public Random {
 public:
  double Rnd() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937 engine_{kSeed};
  static constexpr unsigned kSeed = 1;  // a talk that goes on past the two lines
};

// form1 over a copy of the bundled persona, shown, its start-up step run.
struct Form1 {
  TempPersona persona;
  SeededRandom random;
  SystemClock clock;
  std::unique_ptr<MainWindow> window;

  explicit Form1(int mode = 0) {
    persona.copy_bundled();
    persona.write_lines(paths::kSettings, {number_item_text(mode), QStringLiteral("Маша")});
    window = std::make_unique<MainWindow>(persona.root(), &random, &clock, false);
    window->show();
    window->tick(TimerId::Timer4);
  }
};

}  // namespace

class ScreenshotTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    if (qEnvironmentVariableIsEmpty("TALVEN_SCREENSHOT_DIR")) QSKIP("no TALVEN_SCREENSHOT_DIR given");
    look::install_qt_translation(qApp);
    qApp->setWindowIcon(look::program_icon(QStringLiteral("icon_talven3")));
    large_ = qEnvironmentVariable("QT_SCALE_FACTOR") == u"2";
  }

  void form1_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("file");
    QTest::newRow("normal") << 0 << (large_ ? "highdpi_talven3.png" : "form1.png");
    if (!large_) QTest::newRow("text only") << 1 << "form1_text_only.png";
  }
  void form1() {
    QFETCH(int, mode);
    QFETCH(QString, file);
    Form1 form1(mode);
    MainWindow& window = *form1.window;
    window.tick(TimerId::Timer1);
    window.tick(TimerId::Timer3);
    for (const QString& line : {QStringLiteral("Привет, TALVEN!"), QStringLiteral("Как твои дела?")}) {
      type_into(window.findChild<QLineEdit*>(QStringLiteral("Text1")), line + QLatin1Char('\n'));
    }
    QVERIFY(save({&window}, file));
  }

  // The first start: the notice of the persona's own directory, beside the window.
  void first_start() {
    if (large_) QSKIP("taken at the usual size only");
    Form1 form1;
    MainWindow& window = *form1.window;
    window.report_problems({QStringLiteral("Создана личная папка собеседника %1: в ней хранятся его файлы и всё, "
                                           "чему вы его научите.")
                                .arg(QStringLiteral("/home/masha/.local/share/talven3"))});
    QVERIFY(save({&window, window.notice()}, QStringLiteral("form1_first_start.png")));
  }

  // The file menu open, with its switch "Понимать опечатки"; the screen is
  // taken, as a menu is a window of its own.
  void file_menu() {
    if (large_) QSKIP("taken at the usual size only");
    Form1 form1;
    MainWindow& window = *form1.window;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* menu = window.findChild<QMenu*>(QStringLiteral("name"));
    menu->popup(window.mapToGlobal(QPoint(0, window.menuBar()->height())));
    QVERIFY(save({&window, menu}, QStringLiteral("form1_file_menu.png")));
    menu->hide();
  }

  // What it missed and why it answered so, after a short conversation.
  void missed_and_why() {
    if (large_) QSKIP("taken at the usual size only");
    TempPersona persona;
    persona.copy_bundled();
    persona.write_lines(paths::kSettings, {number_item_text(0), QStringLiteral("Маша")});
    SteadyRandom random;
    FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(18, 40)));
    MainWindow window(persona.root(), &random, &clock, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.tick(TimerId::Timer4);
    window.tick(TimerId::Timer1);
    auto* entry = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    for (const char* line : {"Что такое квазар?", "Ты умеешь вязать носки?", "Что такое квазар?", "Шмяк",
                             "Что такое квазар?", "Ты умеешь вязать носки?", "Как дела?"}) {
      clock.set(clock.now().addSecs(47));
      type_into(entry, QString::fromUtf8(line) + QLatin1Char('\n'));
    }
    for (auto [item, file] : {std::pair<const char*, const char*>{"teach_missed", "missed.png"}, {"why", "why.png"}}) {
      window.findChild<QAction*>(QLatin1String(item))->trigger();
      QWidget* child = window.child_window();
      QVERIFY(child);
      if (auto* missed = qobject_cast<MissedWindow*>(child))
        QVERIFY(QTest::qWaitFor([missed] { return !missed->checking(); }, 10000));
      QVERIFY(save({child}, QString::fromLatin1(file)));
      child->close();
    }
  }

  void small_windows() {
    if (large_) QSKIP("taken at the usual size only");
    TempPersona persona;
    persona.copy_bundled();
    persona.write_lines(paths::kSettings, {number_item_text(0), QStringLiteral("Маша")});
    Problems problems;
    SystemClock clock;
    // Where the persona lives for a person who installed the program.
    AboutWindow about(own_persona_directory(), bundled_persona());
    CardWindow card(persona.root(), &problems);
    NamePrompt prompt(persona.root(), &problems);
    MoodChartWindow chart(persona.root(), clock);
    for (auto [window, file] : {std::pair<QWidget*, const char*>{&about, "form2.png"},
                                {&card, "form3.png"},
                                {&chart, "form4.png"},
                                {&prompt, "form5.png"}}) {
      window->show();
      QVERIFY(save({window}, QString::fromLatin1(file)));
      window->hide();
    }
  }

  // talven3's window with a taught phrase in deletion mode, school's as it opens.
  void training_data() {
    QTest::addColumn<bool>("school");
    QTest::addColumn<QString>("file");
    if (!large_) QTest::newRow("talven3") << false << "training_talven3.png";
    QTest::newRow("school") << true << (large_ ? "highdpi_school.png" : "training_school.png");
  }
  void training() {
    QFETCH(bool, school);
    QFETCH(QString, file);
    qApp->setWindowIcon(look::program_icon(school ? QStringLiteral("icon_school") : QStringLiteral("icon_talven3")));
    TempPersona persona;
    persona.copy_bundled();
    if (!school) persona.write_lines(paths::kHandover, {QStringLiteral("111"), QStringLiteral("как настроение?")});
    TrainingWindow window(school ? TrainingWindow::Mode::School : TrainingWindow::Mode::InTalven3, persona.root());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!school) {
      auto* handover = window.findChild<QTimer*>(QStringLiteral("Timer1"));
      QVERIFY(QTest::qWaitFor([handover] { return !handover->isActive(); }, 2000));
      click(&window, "Command1");
      click(&window, "Command7");
    }
    QVERIFY(save({&window}, file));
  }

 private:
  bool large_ = false;
};

QTEST_MAIN(ScreenshotTest)
#include "tst_screenshots.moc"
