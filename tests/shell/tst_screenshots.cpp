// Pictures of talven3's windows for the documentation, over the bundled
// persona: TALVEN_SCREENSHOT_DIR names the folder they go to.
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "common/persona_location.h"
#include "shell/ui/about_window.h"
#include "shell/ui/card_window.h"
#include "shell/ui/missed_window.h"
#include "shell/ui/name_prompt.h"
#include "shell_fixture.h"

using namespace talven;
using namespace talven::testing;

class ScreenshotTest : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    dir_ = qEnvironmentVariable("TALVEN_SCREENSHOT_DIR");
    if (dir_.isEmpty()) QSKIP("no TALVEN_SCREENSHOT_DIR given");
  }

  void form1_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("file");
    QTest::newRow("normal") << 0 << "form1.png";
    QTest::newRow("text only") << 1 << "form1_text_only.png";
  }
  void form1() {
    QFETCH(int, mode);
    QFETCH(QString, file);
    TempPersona persona;
    persona.copy_bundled();
    persona.write_lines(paths::kSettings, {number_item_text(mode), QStringLiteral("Маша")});
    SystemRandom random;
    SystemClock clock;
    MainWindow window(persona.root(), &random, &clock, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.tick(TimerId::Timer4);
    window.tick(TimerId::Timer1);
    window.tick(TimerId::Timer3);
    for (const QString& line : {QStringLiteral("Привет, TALVEN!"), QStringLiteral("Как твои дела?")}) {
      type_into(window.findChild<QLineEdit*>(QStringLiteral("Text1")), line + QLatin1Char('\n'));
    }
    hold();
    QVERIFY(window.grab().save(QDir(dir_).filePath(file)));
  }

  // The file menu open, with its switch "Понимать опечатки"; the screen is
  // taken, as a menu is a window of its own.
  void file_menu() {
    TempPersona persona;
    persona.copy_bundled();
    SystemRandom random;
    SystemClock clock;
    MainWindow window(persona.root(), &random, &clock, false);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* menu = window.findChild<QMenu*>(QStringLiteral("name"));
    menu->popup(window.mapToGlobal(QPoint(0, window.menuBar()->height())));
    hold();
    const QRect area = window.frameGeometry().united(menu->geometry());
    QVERIFY(QGuiApplication::primaryScreen()
                ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                .save(QDir(dir_).filePath(QStringLiteral("form1_file_menu.png"))));
    menu->hide();
  }

  // What it missed and why it answered so, after a short conversation.
  void missed_and_why() {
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
      QVERIFY(child && QTest::qWaitForWindowExposed(child));
      if (auto* missed = qobject_cast<MissedWindow*>(child))
        QVERIFY(QTest::qWaitFor([missed] { return !missed->checking(); }, 10000));
      hold();
      QVERIFY(child->grab().save(QDir(dir_).filePath(QString::fromLatin1(file))));
      child->close();
    }
  }

  void small_windows() {
    TempPersona persona;
    persona.copy_bundled();
    persona.write_lines(paths::kSettings, {number_item_text(0), QStringLiteral("Маша")});
    Problems problems;
    // Where the persona lives for a person who installed the program.
    AboutWindow about(own_persona_directory());
    CardWindow card(persona.root(), &problems);
    NamePrompt prompt(persona.root(), &problems);
    for (auto [window, file] :
         {std::pair<QWidget*, const char*>{&about, "form2.png"}, {&card, "form3.png"}, {&prompt, "form5.png"}}) {
      window->show();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      hold();
      QVERIFY(window->grab().save(QDir(dir_).filePath(QString::fromLatin1(file))));
      window->hide();
    }
  }

 private:
  void hold() {
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
  }
  QString dir_;
};

QTEST_MAIN(ScreenshotTest)
#include "tst_screenshots.moc"
