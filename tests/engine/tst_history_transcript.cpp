// The eight-line transcript and the relationship history file.
#include <QTest>

#include "emotion/history_file.h"
#include "engine/persona_fixture.h"
#include "engine/transcript.h"

using namespace talven;
using namespace talven::testing;

// The history file holds sixteen numbers: the counts of moods 1 to 8, then a tail with the
// person's four latest moods and the persona's four, newest last. The state keeps the same values
// in relation_counts and history_tail, so a change has to reach both.
class HistoryTranscriptTest : public QObject {
  Q_OBJECT

 private slots:
  void ninth_line_pushes_the_first_out() {
    DialogueState st;
    ScreenModel screen;
    for (int i = 1; i <= 9; ++i) {
      // The code depends on i, so a shift that moved the lines without their codes would show: the
      // ninth line carries turn_code(2) and must end in place 8 with it.
      TranscriptAppend(st, screen, QStringLiteral("Человек: %1").arg(i), turn_code(i % 8 + 1));
      QCOMPARE(transcript_lines_in_use(st), i < 3 ? 0 : std::min(i, 8));
    }
    for (int i = 1; i <= 8; ++i) {
      QCOMPARE(st.transcript_lines[i], QStringLiteral("Человек: %1").arg(i + 1));
      QCOMPARE(st.transcript_codes[i], turn_code((i + 1) % 8 + 1));
      QCOMPARE(screen.transcript_boxes[i], st.transcript_lines[i]);
    }
  }

  void lines_in_use() {
    DialogueState st;
    QCOMPARE(transcript_lines_in_use(st), 0);
    st.transcript_lines[1] = st.transcript_lines[2] = QStringLiteral("x");
    QCOMPARE(transcript_lines_in_use(st), 0);  // fewer than three lines count as none
    st.transcript_lines[3] = QStringLiteral("x");
    QCOMPARE(transcript_lines_in_use(st), 3);
  }

  void tail_moves_one_place_per_mood() {
    PersonaFixture f;
    f.history({1, 2, 3, 4, 5, 6, 7, 8, 4, 1, 2, 3, 5, 6, 7, 8});
    // Mood 2 raises its count from 2 to 3. In the person's half of the tail the oldest mood, 4,
    // drops out and the new 2 goes in last; the count of the dropped mood stays as it was.
    RecordPersonMood(f.state, f.persona.root(), &f.problems, 2);
    QCOMPARE(f.history(), (QList<int>{1, 3, 3, 4, 5, 6, 7, 8, 1, 2, 3, 2, 5, 6, 7, 8}));
    // This call takes a slot, not a mood: slot 7 is mood 6, so the count of 6 goes up to 7 and a 6
    // ends the persona's half.
    RecordPersonaMood(f.state, f.persona.root(), &f.problems, 7);
    QCOMPARE(f.history(), (QList<int>{1, 3, 3, 4, 5, 7, 7, 8, 1, 2, 3, 2, 6, 7, 8, 6}));
    QCOMPARE(f.state.history_tail[8], 6);
    QCOMPARE(f.state.relation_counts[6], 7);
    // Written in the number form, all sixteen lines.
    QCOMPARE(f.persona.bytes(paths::kHistory).left(10), QByteArray(" 1 \r\n 3 \r\n"));
  }

  void limits_data() {
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<bool>("rewritten");
    // 8 * 4 = 32, so a reset lands on the lowest sum that is left alone.
    QTest::newRow("sum 20: all 4") << QList<int>{5, 5, 5, 5, 0, 0, 0, 0} << QList<int>(8, 4) << true;
    QTest::newRow("sum 31: all 4") << QList<int>{31, 0, 0, 0, 0, 0, 0, 0} << QList<int>(8, 4) << true;
    QTest::newRow("sum 32 stays") << QList<int>{32, 0, 0, 0, 0, 0, 0, 0} << QList<int>{32, 0, 0, 0, 0, 0, 0, 0}
                                  << false;
    QTest::newRow("sum 1000 stays") << QList<int>{993, 1, 1, 1, 1, 1, 1, 1} << QList<int>{993, 1, 1, 1, 1, 1, 1, 1}
                                    << false;
    // 994 / 2 = 497 and 1 / 2 = 0, so halving can clear a count.
    QTest::newRow("sum 1001: halved, rounding down")
        << QList<int>{994, 1, 1, 1, 1, 1, 1, 1} << QList<int>{497, 0, 0, 0, 0, 0, 0, 0} << true;
  }

  void limits() {
    QFETCH(QList<int>, counts);
    QFETCH(QList<int>, expected);
    QFETCH(bool, rewritten);
    PersonaFixture f;
    const QList<int> tail{1, 2, 3, 4, 5, 6, 7, 8};
    f.history(counts + tail);
    const qint64 sum = load_history(f.state, f.persona.root(), &f.problems);
    f.persona.write_bytes(paths::kHistory, " 7 \r\n");  // shows whether the file is written again
    ApplyHistoryLimits(f.state, f.persona.root(), &f.problems, sum);
    QList<int> in_state;
    for (qint32 c : f.state.relation_counts) in_state.append(c);
    QCOMPARE(in_state, expected);
    // The file had only one line when the limits ran, so the tail of a rewritten file comes from
    // the state.
    QCOMPARE(f.history(), rewritten ? expected + tail : QList<int>{7});
  }

  void damaged_files_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("read");
    QTest::newRow("short") << QByteArray(" 5 \r\n 6 \r\n")
                           << QList<int>{5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The count -3, the x and the tail items 9, -1 and 12 read as 0 in their own places, so the
    // good items after them keep their positions.
    QTest::newRow("tail outside 0..8, negative count, no number")
        << QByteArray(
               "-3 \r\n 2 \r\n x\r\n 4 \r\n 5 \r\n 6 \r\n 7 \r\n 8 \r\n 9 \r\n-1 \r\n 3 \r\n 8 \r\n 0 \r\n 1 \r\n"
               " 2 \r\n 12 \r\n")
        << QList<int>{0, 2, 0, 4, 5, 6, 7, 8, 0, 0, 3, 8, 0, 1, 2, 0};
  }

  void damaged_files() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, read);
    PersonaFixture f;
    f.persona.write_bytes(paths::kHistory, bytes);
    const History h = read_history(f.persona.root(), &f.problems);
    QList<int> got;
    for (qint32 c : h.counts) got.append(c);
    for (qint32 t : h.tail) got.append(t);
    QCOMPARE(got, read);
    // A damaged file is still read, but the reader must also report a problem that names it.
    QVERIFY(!f.problems.take_new().filter(paths::kHistory).isEmpty());
    // The next update writes all sixteen items.
    RecordPersonMood(f.state, f.persona.root(), nullptr, 1);
    QCOMPARE(f.history().size(), 16);
  }
};

QTEST_GUILESS_MAIN(HistoryTranscriptTest)
#include "tst_history_transcript.moc"
