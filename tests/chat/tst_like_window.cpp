// talven-chat writes exactly what talven3 writes: the real main window and the
// chat's driver (and the program itself, through a pipe) take the same lines
// with the same draws, and their log, history and settings files are
// compared byte for byte, along with the number of draws made; so is the list
// of what the persona missed.
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "chat/chat_driver.h"
#include "chat/chat_options.h"
#include "chat_fixture.h"
#include "engine/missed_lines.h"
#include "shell/qt_timers.h"
#include "shell/ui/main_window.h"
#include "support/typing.h"

using namespace talven;
using namespace talven::testing;

namespace {

class CountingRandom final : public Random {
 public:
  explicit CountingRandom(quint32 seed) : inner_(seed) {}
  double Rnd() override {
    ++draws;
    return inner_.Rnd();
  }
  int draws = 0;

 private:
  FixedSeedRandom inner_;
};

// One event of a conversation, as both sides take it.
struct Step {
  enum Kind { Tick, Pasted, Typed } kind;
  TimerId timer = TimerId::Timer1;
  QString line;
};

Step tick(TimerId id) { return {Step::Tick, id, {}}; }
Step pasted(const QString& line) { return {Step::Pasted, {}, line}; }
Step typed(const QString& line) { return {Step::Typed, {}, line}; }

const QList<Step> kConversation = {
    tick(TimerId::Timer4),
    tick(TimerId::Timer1),
    tick(TimerId::Timer3),
    pasted(QStringLiteral("Привет!")),
    typed(QStringLiteral("как тебя зовут?")),
    tick(TimerId::Timer5),
    pasted(QStringLiteral("спасибо")),
    typed(QStringLiteral("ты кто?")),
    pasted(QString()),
    tick(TimerId::Timer5),
    tick(TimerId::Timer5),
    tick(TimerId::Timer1),
    typed(QStringLiteral("мне грустно 😢")),
    pasted(QStringLiteral("расскажи анекдот")),
    pasted(QStringLiteral("кракозябра шмяк")),  // nothing taught: on the list of what it missed
    tick(TimerId::Timer5),
    typed(QStringLiteral("что ты умеешь?")),
    pasted(QStringLiteral("ха-ха")),
    pasted(QStringLiteral("Спокойной ночи!")),
};

struct Outcome {
  QMap<QString, QByteArray> files;
  int draws = 0;
  int steps = 0;  // taken before the talk ended
};

QMap<QString, QByteArray> conversation_files(const TempPersona& persona) {
  QMap<QString, QByteArray> files;
  for (const QString& file : kConversationFiles + QStringList{paths::kMissed}) files.insert(file, persona.bytes(file));
  return files;
}

// What the list says but when: the program's clock keeps the minutes of the real one.
QStringList missed_counts(const QString& root) {
  QStringList out;
  for (const MissedLine& m : read_missed_lines(root, nullptr))
    out << QStringLiteral("%1 %2 %3").arg(QString::number(m.count), QString::number(m.mood), m.text);
  return out;
}

void fresh_bundled(TempPersona& persona) {
  persona.copy_bundled();
  persona.write_lines(paths::kSettings, {number_item_text(0), QStringLiteral("Маша")});
}

Outcome through_the_window(quint32 seed, const QList<Step>& steps, TempPersona* kept = nullptr) {
  TempPersona own;
  TempPersona& persona = kept ? *kept : own;
  fresh_bundled(persona);
  CountingRandom random(seed);
  FixedClock clock(kChatNow);
  Outcome outcome;
  {
    MainWindow window(persona.root(), &random, &clock, false);
    window.show();
    auto* entry = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    for (const Step& step : steps) {
      if (!window.screen().text1_enabled) break;
      // The window's persona waits while its notice is open; the person reads it and closes it.
      if (window.notice()->isVisible()) QTest::keyClick(window.notice(), Qt::Key_Escape);
      ++outcome.steps;
      if (step.kind == Step::Tick) {
        window.tick(step.timer);
        continue;
      }
      if (step.kind == Step::Typed) {
        type_into(entry, step.line);
      } else {
        entry->setText(step.line);
      }
      QTest::keyClick(entry, Qt::Key_Return);
    }
  }
  outcome.files = conversation_files(persona);
  outcome.draws = random.draws;
  return outcome;
}

Outcome through_the_driver(quint32 seed, const QList<Step>& steps) {
  TempPersona persona;
  fresh_bundled(persona);
  CountingRandom random(seed);
  FixedClock clock(kChatNow);
  QtTimers timers;
  ChatDriver driver(persona.root(), random, clock, timers, nullptr);
  Outcome outcome;
  for (const Step& step : steps) {
    if (driver.ended()) break;
    ++outcome.steps;
    if (step.kind == Step::Tick) {
      driver.tick(step.timer);
      continue;
    }
    if (step.kind == Step::Typed)
      for (const char32_t c : step.line.toUcs4()) driver.key(static_cast<int>(c));
    driver.enter(step.line);
  }
  outcome.files = conversation_files(persona);
  outcome.draws = random.draws;
  return outcome;
}

void compare(const Outcome& chat, const Outcome& window) {
  QCOMPARE(chat.steps, window.steps);
  QCOMPARE(chat.draws, window.draws);
  for (const QString& file : kConversationFiles) {
    QVERIFY2(!window.files.value(file).isEmpty(), qPrintable(file));
    QVERIFY2(chat.files.value(file) == window.files.value(file), qPrintable(file + " differs"));
  }
  QVERIFY2(chat.files.value(paths::kMissed) == window.files.value(paths::kMissed), "the list of misses differs");
}

}  // namespace

class ChatLikeWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void driver_writes_as_the_window_data() {
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 2u, 3u, 4u}) QTest::addRow("seed %u", seed) << seed;
  }
  void driver_writes_as_the_window() {
    QFETCH(quint32, seed);
    compare(through_the_driver(seed, kConversation), through_the_window(seed, kConversation));
  }

  // The program itself, its lines through a pipe, each as if pasted and sent.
  void program_writes_as_the_window() {
    QList<Step> steps = {tick(TimerId::Timer4), tick(TimerId::Timer1), tick(TimerId::Timer3)};
    QByteArray input;
    for (const Step& step : kConversation) {
      if (step.kind == Step::Tick) continue;
      steps << pasted(step.line);
      input += step.line.toUtf8() + '\n';
    }
    TempPersona window_persona;
    const Outcome window = through_the_window(5, steps, &window_persona);

    TempPersona persona;
    fresh_bundled(persona);
    QProcess chat;
    chat.setWorkingDirectory(persona.root());
    chat.start(QStringLiteral(TALVEN_CHAT_PROGRAM), {"--seed", "5", "--date", kChatNow.toString("dd.MM.yy"), "--hour",
                                                     QString::number(kChatNow.time().hour()), "--opening"});
    QVERIFY(chat.waitForStarted());
    chat.write(input);
    chat.closeWriteChannel();
    QVERIFY(chat.waitForFinished(30000));
    QCOMPARE(chat.exitCode(), 0);
    const QByteArray errors = chat.readAllStandardError();
    QVERIFY2(!errors.contains("Фраза не принята"), errors.constData());
    for (const QString& file : kConversationFiles)
      QVERIFY2(persona.bytes(file) == window.files.value(file), qPrintable(file + " differs"));
    QCOMPARE(missed_counts(persona.root()), missed_counts(window_persona.root()));
    QVERIFY(!missed_counts(persona.root()).isEmpty());
  }
};

QTEST_MAIN(ChatLikeWindowTest)
#include "tst_like_window.moc"
