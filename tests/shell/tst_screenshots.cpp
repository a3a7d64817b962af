// Pictures of talven3's windows for the documentation, over the bundled
// persona: TALVEN_SCREENSHOT_DIR names the folder they go to.
#include <QDir>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include "common/persona_location.h"
#include "shell/ui/about_window.h"
#include "shell/ui/card_window.h"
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

  void small_windows() {
    TempPersona persona;
    persona.copy_bundled();
    persona.write_lines(paths::kSettings, {number_item_text(0), QStringLiteral("Маша")});
    Problems problems;
    // Where the persona lives for a person who installed the program.
    AboutWindow about(own_persona_directory(), bundled_persona());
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
