// The chat's driver on a small persona: what each event showed, how the
// answer was found, and lines refused without a trace.
#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>

#include "chat/chat_driver.h"
#include "chat_fixture.h"
#include "support/scripted_random.h"

using namespace talven;
using namespace talven::testing;
using Source = AnswerAccount::Source;

namespace {

// Every file of the persona with its bytes.
QMap<QString, QByteArray> snapshot(const TempPersona& persona) {
  // Keys are the full paths the iterator yields, so comparing two snapshots catches a file added
  // or removed as well as one whose bytes changed. Names that start with a dot are not seen on
  // Unix, since QDir::Files alone leaves hidden files out.
  QMap<QString, QByteArray> files;
  QDirIterator it(persona.root(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // bytes() is given a path relative to the root, while it.next() yields one that starts with
    // the root, hence the conversion.
    files.insert(path, persona.bytes(QDir(persona.root()).relativeFilePath(path)));
  }
  return files;
}

}  // namespace

// Each test builds its own fixture or persona, so none depends on the state or the order of
// another.
class ChatDriverTest : public QObject {
  Q_OBJECT

 private slots:
  // The same line is entered twice on purpose: after the opening remark the first is only listened
  // to and the second is answered, so the difference comes from the place in the talk and not from
  // the words.
  void opening_remark_then_the_line_it_listens_to_then_a_taught_answer() {
    ChatFixture f;
    const std::optional<Reaction> opening = f.driver.tick(TimerId::Timer3);
    QVERIFY(opening);
    QCOMPARE(opening->kind, ReactionKind::Opening);
    QCOMPARE(opening->words, QStringLiteral("Привет! Я TALVEN."));
    QCOMPARE(opening->how.source, Source::Opening);
    QVERIFY(opening->mood >= 1 && opening->mood <= 8);

    const Reaction first = f.driver.enter(QStringLiteral("Привет"));
    QVERIFY(!first.answered);
    QCOMPARE(first.how.source, Source::Listened);
    QCOMPARE(first.words, QString());

    const Reaction second = f.driver.enter(QStringLiteral("Привет"));
    QVERIFY(second.answered);
    QVERIFY2(QStringList({"Привет, Маша!", "Здравствуй!"}).contains(second.words), qPrintable(second.words));
    QCOMPARE(second.mood, 2);
    QCOMPARE(second.how.source, Source::Taught);
    QCOMPARE(second.how.phrases, QStringList{QStringLiteral("привет")});
    // how.reply keeps the reply as it was taught, placeholder included, while words has the name
    // filled in: "Привет, _name_!" is shown as "Привет, Маша!". Either reply may come, so this
    // check and the next follow the one that did; chosen_item counts from 1.
    QCOMPARE(second.how.reply, second.words == QStringLiteral("Здравствуй!") ? second.words : "Привет, _name_!");
    QCOMPARE(second.chosen_item, second.words == QStringLiteral("Здравствуй!") ? 2 : 1);
    QCOMPARE(f.log(), (QStringList{"TALVEN:  Привет! Я TALVEN.", "Человек: Привет", "Человек: Привет",
                                   "TALVEN:  " + second.words}));
  }

  void stock_answer_and_its_mood() {
    ChatFixture f;
    const Reaction r = f.driver.enter(QStringLiteral("абракадабра"));
    // The digit in the reply stands for its mood, so "Вот как3." must come with mood 3, whichever
    // reply is drawn.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Вот как(\\d)\\.$")).match(r.words);
    QVERIFY2(m.hasMatch(), qPrintable(r.words));
    QCOMPARE(r.mood, m.captured(1).toInt());
    QCOMPARE(r.how.source, Source::Stock);
    QCOMPARE(r.how.reply, r.words);
  }

  void a_stock_prefix_before_a_taught_reply() {
    ChatFixture f(1, {.prefix = 100});
    const Reaction r = f.driver.enter(QStringLiteral("как дела?"));
    QCOMPARE(r.words, QStringLiteral("Ну, Хорошо!"));
    QCOMPARE(r.how.source, Source::Taught);
    // The prefix "Ну, " is reported by this flag alone: the source stays Taught and the phrase is
    // still the one that matched.
    QVERIFY(r.how.decorated);
    QCOMPARE(r.how.phrases, QStringList{QStringLiteral("как дела?")});
  }

  void a_face_alone() {
    ChatFixture f(1, {.face_only = 100});
    const Reaction r = f.driver.enter(QStringLiteral("абракадабра"));
    QVERIFY(r.face_only);
    QVERIFY(r.mood >= 1 && r.mood <= 8);
    QCOMPARE(r.words, QString());
    QCOMPARE(r.how.source, Source::Stock);
    // A face alone leaves no TALVEN line in the log; only the person's line is there.
    QCOMPARE(f.log(), QStringList{QStringLiteral("Человек: абракадабра")});
  }

  void a_taught_farewell_ends_the_talk() {
    ChatFixture f;
    const Reaction r = f.driver.enter(QStringLiteral("пока"));
    QVERIFY(r.ended);
    QCOMPARE(r.words, QStringLiteral("До встречи!"));
    QCOMPARE(r.mood, 0);
    QCOMPARE(r.how.source, Source::Taught);
    QCOMPARE(r.how.phrases, QStringList{QStringLiteral("пока")});
    QVERIFY(f.driver.ended());
    QVERIFY(f.timers.enabled(TimerId::Timer2));
    // Counted before the next line is entered, so that the refusal after the farewell can be shown
    // to log nothing.
    const int logged = f.log().size();
    const Reaction after = f.driver.enter(QStringLiteral("подожди"));
    QCOMPARE(after.kind, ReactionKind::Refused);
    QCOMPARE(f.log().size(), logged);
  }

  void idle_remarks_ask_each_phrase_once() {
    ChatFixture f;
    // Before any turn the persona has no wish to talk yet: a face alone.
    const std::optional<Reaction> shy = f.driver.tick(TimerId::Timer5);
    // The test of the optional comes first: a tick may return nothing, and reading face_only from
    // an empty optional would be undefined.
    QVERIFY(shy && shy->face_only);
    f.driver.enter(QStringLiteral("абракадабра"));
    const std::optional<Reaction> first = f.driver.tick(TimerId::Timer5);
    QVERIFY(first);
    QCOMPARE(first->kind, ReactionKind::Idle);
    QCOMPARE(first->words, QStringLiteral("ты любишь собак?"));
    QCOMPARE(first->how.source, Source::Idle);
    QCOMPARE(first->how.phrases, QStringList{QStringLiteral("ты любишь собак?")});
    // Nothing left to ask in this dialogue: nothing is shown.
    QVERIFY(!f.driver.tick(TimerId::Timer5));
  }

  void refused_lines_leave_no_trace_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("bar") << "да|нет";
    QTest::newRow("line feed") << "раз\nдва";
    QTest::newRow("carriage return") << "раз\rдва";
  }
  void refused_lines_leave_no_trace() {
    QFETCH(QString, line);
    TempPersona persona;
    write_chat_persona(persona);
    ScriptedRandom random;
    FixedClock clock(kChatNow);
    RecordingTimers timers;
    ChatDriver driver(persona.root(), random, clock, timers, nullptr);
    driver.start();
    // The baseline is taken after start(), so whatever starting the driver writes, draws or sets
    // on the timers is not charged to the refused line.
    const auto before = snapshot(persona);
    const QStringList timer_calls = timers.log;
    const int drawn = random.drawn();

    const Reaction r = driver.enter(line);
    QCOMPARE(r.kind, ReactionKind::Refused);
    QVERIFY2(r.refusal.startsWith(QStringLiteral("Фраза не принята: ")), qPrintable(r.refusal));
    // An extra draw would shift every later one, so a refused line must leave the random sequence
    // where it was, not just the files.
    QCOMPARE(random.drawn(), drawn);
    QCOMPARE(timers.log, timer_calls);
    QCOMPARE(snapshot(persona), before);
  }
};

// Runs on QCoreApplication, so this test needs no display.
QTEST_GUILESS_MAIN(ChatDriverTest)
#include "tst_driver.moc"
