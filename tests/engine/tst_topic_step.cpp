// Keeping to the topic: a line nothing taught fits, answered by a topic its
// words name; the topic first in the file wins, forms meet by stem, the person's
// name names none; no draw on a miss; the switch off gives the stock answer
// exactly; Person/topics.tv3 missing or damaged.
#include <QTest>

#include "common/clock.h"
#include "common/options_file.h"
#include "engine/answer_trace.h"
#include "engine/explain_answer.h"
#include "engine/missed_lines.h"
#include "engine/persona_bases.h"
#include "engine/persona_fixture.h"
#include "engine/take_turn.h"
#include "engine/topic_step.h"

using namespace talven;
using namespace talven::testing;

namespace {

// Checks how a topic named by a word of the person's line answers when no taught phrase fits. The
// first test asks find_topic directly, with kTopics and no persona. The turn tests start from a
// TurnFixture, whose constructor writes kBase; they write the topics file, script the random draws
// in the order the turn asks for them, call turn() and read the log and the trace. The draws are a
// fixed script, so a step that drew once more or once less would shift the values after it. The
// last test reads damaged files without a turn.
const QStringList kBase = {QStringLiteral("101хорошо||Отлично!2")};
// The words before the first bar name the topic, the replies follow, and the digit that closes a
// reply is its mood. The order matters: the dog topic is number 0 and the park topic number 1, and
// the rows below rely on the lower number winning.
const QStringList kTopics = {QStringLiteral("собака пёс щенок|Собаки — лучшие слушатели.2|А какая она?1"),
                             QStringLiteral("парк сквер|В парке хорошо думается.1")};

int shut_draws(int records) { return AnsweringFixture::shut_draws(records); }

// Lines written later to the same base replace kBase, so a test with phrases of its own has to
// write kBase again to keep it.
struct TurnFixture : AnsweringFixture {
  TurnFixture() { persona.write_lines(paths::base(1), kBase); }
};

}  // namespace

class TopicStepTest : public QObject {
  Q_OBJECT

 private slots:
  void the_topic_a_line_names_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("word");
    QTest::newRow("a form of a word") << "вчера гуляли с собакой"
                                      << "" << 0 << "собака";
    QTest::newRow("another word of the topic") << "у них щенок"
                                               << "" << 0 << "щенок";
    // «сквер» stands earlier in the line, yet topic 0 is expected and not topic 1: the order in
    // the file decides, not the order of the words.
    QTest::newRow("the first in the file wins") << "в сквер ходили с собакой"
                                                << "" << 0 << "собака";
    QTest::newRow("wherever it stands") << "с собакой ходили в сквер"
                                        << "" << 0 << "собака";
    QTest::newRow("the other topic") << "ходили в сквер"
                                     << "" << 1 << "сквер";
    QTest::newRow("capitals and ё") << "ПЁС уснул"
                                    << "" << 0 << "пёс";
    // No topic is -1 with an empty word, since 0 is already the first topic.
    QTest::newRow("none") << "просто так"
                          << "" << -1 << "";
    QTest::newRow("the name names nothing") << "Парк, привет"
                                            << "Парк" << -1 << "";
  }
  void the_topic_a_line_names() {
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(int, topic);
    QFETCH(QString, word);
    // split leaves punctuation on the words, so the last row hands over «Парк,» with its comma,
    // while the name is plain «Парк».
    const TopicFinding found = find_topic(TopicBase::from_lines(kTopics), line.split(u' '), name);
    QCOMPARE(found.topic, topic);
    QCOMPARE(found.word, word);
  }

  void a_topic_answers_what_nothing_taught_fits() {
    TurnFixture f;
    FixedClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    // The context holds a pointer to the clock, so the clock has to live until the turn is over.
    f.ctx.clock = &clock;
    f.persona.write_lines(paths::kTopics, kTopics);
    // Slot 3 goes with mood 2, so of the two dog replies the one ending in 2 is eligible and «А
    // какая она?1» is not.
    f.dominant_slot(3);
    f.repeat(kShut, shut_draws(1));
    f.draws({0.5, 0.0, 0.5, 0.5, 0.5});  // slot, the one eligible reply, h, prefix and suffix chances
    f.pick(0, 8000);
    f.turn(QStringLiteral("вчера гуляли с собакой"));
    QCOMPARE(f.log(), (QStringList{"Человек: вчера гуляли с собакой", "TALVEN:  Собаки — лучшие слушатели."}));
    QCOMPARE(f.trace.found_by, FoundBy::Topic);
    // The trace keeps both forms: the word as the person typed it and the word of the topics file
    // it matched.
    QCOMPARE(f.trace.topic_typed, QStringLiteral("собакой"));
    QCOMPARE(f.trace.topic_word, QStringLiteral("собака"));
    QCOMPARE(f.trace.source.file, paths::kTopics);
    QCOMPARE(f.trace.source.line, 1);
    // Counted from 1 in the record and from 0 in the Explanation: the same reply is 1 here and 0
    // in e.chosen below.
    QCOMPARE(f.trace.record.chosen, 1);
    QVERIFY(explanation_line(f.trace).contains(QStringLiteral("ответ на тему «собака»")));
    const Explanation e = explain(f.trace);
    QVERIFY(e.how.contains(QStringLiteral("слово «собакой»")));
    QVERIFY(e.topic);
    QCOMPARE(e.phrase, QStringLiteral("собака пёс щенок"));
    QCOMPARE(e.chosen, 0);
    // The line is still one to teach.
    QCOMPARE(read_missed_lines(f.persona.root(), nullptr).size(), qsizetype{1});
  }

  // The tolerant reading may take an unknown word for a known one by its
  // spelling; the topics look at the word as typed.
  void a_word_read_for_another_stays_as_typed() {
    TurnFixture f;
    f.persona.write_lines(paths::base(1), {QStringLiteral("101какая погода||Солнце!2"), kBase.first()});
    // «полгода» is spelled much like «погода», a word of the taught phrase. The weather topic
    // stands first in the file, so it would win if the topics were given the corrected word;
    // «абонемент» as the expected word shows that they are not.
    f.persona.write_lines(paths::kTopics,
                          {QStringLiteral("погода|О погоде!1"), QStringLiteral("абонемент|Абонемент — дело.2")});
    f.dominant_slot(3);
    f.repeat(kShut, shut_draws(2));
    f.draws({0.5, 0.0, 0.5, 0.5, 0.5});
    f.pick(0, 8000);
    f.turn(QStringLiteral("продлил абонемент на полгода"));
    QCOMPARE(f.trace.found_by, FoundBy::Topic);
    QCOMPARE(f.trace.topic_word, QStringLiteral("абонемент"));
  }

  // A taught phrase comes first, even when the line names a topic.
  void a_taught_phrase_comes_before_a_topic() {
    TurnFixture f;
    // The topic's word is the taught phrase itself and both replies have mood 2, so the reply text
    // and found_by are what tell the two ways apart.
    f.persona.write_lines(paths::kTopics, {QStringLiteral("хорошо|Тема!2")});
    f.dominant_slot(3);
    f.repeat(kShut, shut_draws(1));
    f.draws({0.5, 0.0, 0.5, 0.5, 0.5});
    f.pick(0, 8000);
    // The misspelling makes this a tolerant find and not an exact one: a topic yields even to a
    // phrase met through a corrected spelling.
    f.turn(QStringLiteral("харашо"));
    QCOMPARE(f.log().last(), QStringLiteral("TALVEN:  Отлично!"));
    QCOMPARE(f.trace.found_by, FoundBy::Tolerant);
  }

  // Exactly the draws, log and history of the stock answer.
  void stock_answers_data() {
    // The first line of the options switches the tolerant reading, the second the topics: 1 and
    // then 0 keeps the tolerant reading on with the topics off.
    QTest::addColumn<QByteArray>("options");
    QTest::addColumn<QString>("entry");
    QTest::newRow("no topic named draws nothing") << QByteArray(" 1 \r\n 1 \r\n") << "в городе перекрыли улицу";
    QTest::newRow("switched off") << QByteArray(" 1 \r\n 0 \r\n") << "вчера гуляли с собакой";
    QTest::newRow("off, and no tolerant reading") << QByteArray(" 0 \r\n 0 \r\n") << "вчера гуляли с собакой";
  }
  void stock_answers() {
    QFETCH(QByteArray, options);
    QFETCH(QString, entry);
    TurnFixture f;
    f.persona.write_lines(paths::kTopics, kTopics);
    f.persona.write_bytes(paths::kOptions, options);
    f.dominant_slot(2);
    f.stock_draws(1);
    f.turn(entry);
    QCOMPARE(f.log(), (QStringList{QStringLiteral("Человек: ") + entry, QStringLiteral("TALVEN:  Понятно.")}));
    // One list serves the three rows, so a topic looked for in vain and a topic step switched off
    // must leave the same moods counted.
    QCOMPARE(f.history(), (QList<int>{5, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0, 1, 0, 0, 0, 1}));
    QCOMPARE(f.trace.found_by, FoundBy::Stock);
  }

  void missing_and_damaged_topic_files_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("topics");
    QTest::addColumn<bool>("named");
    QTest::newRow("missing") << QByteArray() << 0 << false;
    QTest::newRow("empty") << QByteArray("") << 0 << false;
    // Three of the four lines are unusable: one has no bar, one no words before it, one no reply
    // after it. The park line is still read, so bad lines do not cost the rest of the file.
    QTest::newRow("lines without words or replies")
        << cp1251_lines({"собака", "|Ответ1", "собака|", "парк|В парке хорошо.1"}) << 1 << true;
    // The length is given because the data begins with a zero byte; without it QByteArray would
    // stop there and the row would repeat the empty one.
    QTest::newRow("binary") << QByteArray("\x00\x01|\xff\r\n", 6) << 0 << true;
  }
  void missing_and_damaged_topic_files() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, topics);
    QFETCH(bool, named);
    TempPersona dir;
    // The row's name decides, since the missing and the empty row both carry zero bytes.
    if (QString(QTest::currentDataTag()) != QStringLiteral("missing")) dir.write_bytes(paths::kTopics, bytes);
    Problems problems;
    // Both reads share one Problems: the topics must come out the same twice, while the message is
    // expected once.
    for (int i = 0; i < 2; ++i)
      QCOMPARE(static_cast<int>(TopicBase::read(dir.root(), &problems).topics().size()), topics);
    const QStringList messages = problems.take_new();
    QCOMPARE(messages.size(), named ? 1 : 0);
    if (named) QVERIFY(messages.first().contains(paths::kTopics));
  }
};

QTEST_GUILESS_MAIN(TopicStepTest)
#include "tst_topic_step.moc"
