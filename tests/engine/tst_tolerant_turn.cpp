// The tolerant search inside a turn: where it answers, that it draws nothing
// when it finds nothing, the switch in talven3.opt, the phrase base and its
// normalised form kept per version of Person/base1.tv3, and damaged bases.
#include <QTest>

#include "common/options_file.h"
#include "engine/answer_trace.h"
#include "engine/persona_bases.h"
#include "engine/persona_fixture.h"
#include "engine/take_turn.h"
#include "engine/tolerant_base.h"
#include "engine/tolerant_search.h"

using namespace talven;
using namespace talven::testing;

namespace {

const QStringList kBase = {QStringLiteral("101хорошо||Отлично!2")};

int shut_draws(int records) { return AnsweringFixture::shut_draws(records); }

struct TurnFixture : AnsweringFixture {
  void typos(bool on) { QVERIFY(write_options(persona.root(), Options{on}, nullptr)); }
};

}  // namespace

class TolerantTurnTest : public QObject {
  Q_OBJECT

 private slots:
  void a_typo_finds_the_taught_reply_without_a_draw_of_its_own() {
    TurnFixture f;
    f.dominant_slot(3);
    f.persona.write_lines(paths::base(1), kBase);
    f.repeat(kShut, shut_draws(1));
    f.draws({0.5, 0.0, 0.5, 0.5, 0.5});  // slot, the one eligible reply, h, prefix and suffix chances
    f.pick(0, 8000);
    f.turn(QStringLiteral("харашо"));
    QCOMPARE(f.log(), (QStringList{"Человек: харашо", "TALVEN:  Отлично!"}));
    QCOMPARE(f.trace.found_by, FoundBy::Tolerant);
    QCOMPARE(f.trace.readings, (QList<WordReading>{{"харашо", "хорошо", ReadingKind::Spelling}}));
    QCOMPARE(f.trace.record.phrase, QStringLiteral("хорошо"));
    QCOMPARE(f.trace.record.chosen, 1);
  }

  // Exactly the draws, log and history of the twelve passes and a stock answer.
  void stock_answers_data() {
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("entry");
    QTest::newRow("a miss draws nothing") << true << "в городе перекрыли улицу";
    QTest::newRow("a miss, switched off") << false << "в городе перекрыли улицу";
    QTest::newRow("a typo, switched off") << false << "харашо";
  }
  void stock_answers() {
    QFETCH(bool, on);
    QFETCH(QString, entry);
    TurnFixture f;
    f.typos(on);
    f.dominant_slot(2);
    f.persona.write_lines(paths::base(1), kBase);
    f.stock_draws(1);
    f.turn(entry);
    QCOMPARE(f.log(), (QStringList{QStringLiteral("Человек: ") + entry, QStringLiteral("TALVEN:  Понятно.")}));
    QCOMPARE(f.history(), (QList<int>{5, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0, 1, 0, 0, 0, 1}));
    QCOMPARE(f.trace.found_by, FoundBy::Stock);
    QVERIFY(f.trace.readings.isEmpty());
    // Not even the normalised base is made.
    if (!on) QVERIFY(!f.bases.phrases(f.persona.root(), nullptr).tolerant_made());
  }

  void a_changed_base_is_picked_up_at_the_next_turn() {
    TurnFixture f;
    f.dominant_slot(3);
    for (const QString& reply : {QStringLiteral("Отлично!"), QStringLiteral("Чудесно!")}) {
      f.persona.write_lines(paths::base(1), {QStringLiteral("101хорошо||") + reply + QStringLiteral("2")});
      f.repeat(kShut, shut_draws(1));
      f.draws({0.5, 0.0, 0.5, 0.5, 0.5});
      f.pick(0, 8000);
      f.turn(QStringLiteral("харашо"));
      QCOMPARE(f.log().last(), QStringLiteral("TALVEN:  ") + reply);
    }
  }

  void the_base_is_read_once_per_version() {
    TurnFixture f;
    f.persona.write_lines(paths::base(1), kBase);
    f.persona.age(paths::base(1), 3600);
    auto look = [&] { return f.bases.phrases(f.persona.root(), nullptr); };
    const PhraseBase first = look();
    QVERIFY(look().same_copy(first));
    QCOMPARE(f.bases.phrase_reads(), 1);
    f.persona.write_lines(paths::base(1), {QStringLiteral("101хорошо||Чудесно!2")});
    f.persona.age(paths::base(1), 3000);  // the same size and file: the time tells them apart
    QVERIFY(!look().same_copy(first));
    QCOMPARE(f.bases.phrase_reads(), 2);
    QCOMPARE(look().replies(0), QStringLiteral("Чудесно!2"));
    QCOMPARE(f.bases.phrase_reads(), 2);
    // Written just now, the file's version cannot be told apart: it is read
    // again at every look, but the same bytes keep the copy and its indexes.
    f.persona.write_lines(paths::base(1), kBase);
    const PhraseBase fresh = look();
    QVERIFY(!f.bases.phrases_current(f.persona.root()));
    QVERIFY(look().same_copy(fresh));
    QCOMPARE(f.bases.phrase_reads(), 3);
  }

  // Another reply keeps the made indexes for the next version; another
  // record makes them anew, and what the search finds follows the file.
  void a_new_version_keeps_the_indexes_its_phrases_allow() {
    TurnFixture f;
    auto version = [&](const QStringList& lines, int age) {
      f.persona.write_lines(paths::base(1), lines);
      f.persona.age(paths::base(1), age);
      const PhraseBase base = f.bases.phrases(f.persona.root(), nullptr);
      base.make_indexes(true);
      return base;
    };
    const PhraseBase first = version({QStringLiteral("101хорошо||Отлично!2")}, 3600);
    const PhraseBase replies = version({QStringLiteral("101хорошо||Чудесно!2")}, 3000);
    QVERIFY(replies.shares_indexes(first));
    DialogueState state;
    state.match_threshold = 100;
    QCOMPARE(TolerantSearch(state, QStringLiteral("харашо"), replies)->record, qsizetype{0});
    QCOMPARE(state.reply_parts, QStringList{QStringLiteral("Чудесно!2")});
    const PhraseBase grown = version({QStringLiteral("101плохо||Жаль1"), QStringLiteral("101хорошо||Чудесно!2")}, 2000);
    QVERIFY(!grown.shares_indexes(replies));
    QCOMPARE(TolerantSearch(state, QStringLiteral("харашо"), grown)->record, qsizetype{1});
    QCOMPARE(f.bases.phrase_reads(), 3);
  }

  void damaged_and_empty_bases_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("records");
    QTest::newRow("missing") << QByteArray() << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
    QTest::newRow("no records") << cp1251_lines({"", "101", "хорошо", "1|хорошо||Отлично!2"}) << 0;
    QTest::newRow("phrases of punctuation and empty replies") << cp1251_lines({"101?!...||Ну!2", "101хорошо||"}) << 2;
    QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe\r\n101\x00||\r\n", 14) << 0;
  }
  void damaged_and_empty_bases() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, records);
    TurnFixture f;
    f.dominant_slot(2);
    if (QString(QTest::currentDataTag()) == QStringLiteral("missing"))
      f.persona.remove(paths::base(1));
    else
      f.persona.write_bytes(paths::base(1), bytes);
    // "хорошо" without replies is taken, but gives nothing to choose: the stock answer follows.
    f.stock_draws(records);
    f.turn(QStringLiteral("харашо"));
    QCOMPARE(f.log().last(), QStringLiteral("TALVEN:  Понятно."));
    QCOMPARE(f.trace.found_by, FoundBy::Stock);
    QCOMPARE(f.trace.has_record, records == 2);
  }
};

QTEST_GUILESS_MAIN(TolerantTurnTest)
#include "tst_tolerant_turn.moc"
