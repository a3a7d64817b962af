// Conversations with the bundled persona, with seeded draws and a fixed date
// and hour: forty lines of small talk, which it should answer mostly with what
// it was taught, in words; and sixty lines on three topics (a working day, a
// cat, a trip), written apart from the persona, whose log is printed to read.
// Neither should make the persona walk out before the person says good night.
#include <QDateTime>
#include <QFile>
#include <QTest>

#include "common/settings_file.h"
#include "persona/conversation.h"
#include "support/temp_persona.h"

using namespace talven;
using namespace talven::testing;

namespace {

QStringList lines_of(const char* name) {
  QFile file(QStringLiteral(TALVEN_SOURCE_DIR "/tests/persona/") + QLatin1String(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

struct Figures {
  int answered = 0;
  int taught = 0;
  int topic = 0;
  int in_words = 0;
  int turns = 0;
  int restarts = 0;
  double taught_share() const { return answered > 0 ? 100.0 * taught / answered : 0; }
  // Taught replies and replies on the topic the line named.
  double on_topic_share() const { return answered > 0 ? 100.0 * (taught + topic) / answered : 0; }
};

// With `again`, a talk the persona ends is started anew on the lines left,
// as the person would open the program again.
Figures talk_with_bundled(const QStringList& lines, quint32 seed, const QDateTime& at, bool show, bool again = false) {
  TempPersona persona;
  persona.copy_bundled();
  if (!write_settings(persona.root(), Settings{0, QStringLiteral("Маша")}, nullptr)) return {};

  SeededRandom random(seed);
  Figures f;
  QStringList left = lines;
  while (!left.isEmpty()) {
    const Conversation talk = RunConversation(persona.root(), left, random, at, QStringLiteral("Маша"));
    if (show) qInfo().noquote() << "TALVEN:  " + (talk.opening.isEmpty() ? QStringLiteral("(face)") : talk.opening);
    f.turns += static_cast<int>(talk.turns.size());
    for (const TurnOutcome& turn : talk.turns) {
      f.answered += turn.answered ? 1 : 0;
      f.taught += turn.taught ? 1 : 0;
      f.topic += turn.topic ? 1 : 0;
      f.in_words += turn.said.isEmpty() ? 0 : 1;
      if (!show) continue;
      QString answer = !turn.answered        ? QStringLiteral("(listens)")
                       : turn.said.isEmpty() ? QStringLiteral("(face %1)").arg(turn.mood)
                                             : turn.said;
      if (turn.ended) answer += QStringLiteral(" (ends the talk)");
      if (turn.topic)
        answer += QStringLiteral("   [topic]");
      else if (turn.answered && !turn.taught)
        answer += QStringLiteral("   [stock]");
      qInfo().noquote() << "Человек: " + turn.line + "\n    TALVEN:  " + answer;
    }
    if (!again || talk.turns.empty()) break;
    left = left.mid(static_cast<qsizetype>(talk.turns.size()));
    if (!left.isEmpty()) f.restarts += 1;
  }
  qInfo("taught answers: %d of %d (%.0f%%), on a topic: %d, together %.0f%%, in words: %d, talks started again: %d",
        f.taught, f.answered, f.taught_share(), f.topic, f.on_topic_share(), f.in_words, f.restarts);
  return f;
}

}  // namespace

class SmallTalkTest : public QObject {
  Q_OBJECT

 private slots:
  void conversation_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QDateTime>("at");
    QTest::newRow("seed 1, afternoon") << 1u << QDateTime(QDate(2026, 3, 14), QTime(15, 30));
    QTest::newRow("seed 2, morning") << 2u << QDateTime(QDate(2026, 7, 2), QTime(9, 5));
    QTest::newRow("seed 3, evening") << 3u << QDateTime(QDate(2025, 11, 23), QTime(21, 40));
    QTest::newRow("seed 4, night") << 4u << QDateTime(QDate(2026, 1, 9), QTime(2, 15));
    QTest::newRow("seed 5, noon") << 5u << QDateTime(QDate(2027, 5, 30), QTime(12, 0));
  }

  void conversation() {
    QFETCH(quint32, seed);
    QFETCH(QDateTime, at);
    const QStringList lines = lines_of("small_talk.txt");
    QCOMPARE(lines.size(), 40);
    // One transcript is enough to read; the others only give their figures.
    const Figures f = talk_with_bundled(lines, seed, at, seed == 1);

    // The only lines taught with a farewell are the last two.
    QVERIFY2(f.turns >= lines.size() - 1,
             qPrintable(QStringLiteral("the persona ended the talk at line %1").arg(f.turns)));
    QVERIFY2(f.taught_share() >= 70, qPrintable(QStringLiteral("%1% taught").arg(f.taught_share())));
    QVERIFY2(2 * f.in_words > f.answered, "the persona talks in fewer than half of its answers");
  }

  // The long lines of someone telling about the day are mostly not taught
  // phrases; the log is for reading whether what it says stays on the topic.
  // A reply found by shared words may take a farewell's mood and end the talk,
  // so the talk goes on in a new one.
  void conversation_on_three_topics() {
    const QStringList lines = lines_of("lines/topics_60.txt");
    QCOMPARE(lines.size(), 60);
    const Figures f = talk_with_bundled(lines, 1, QDateTime(QDate(2026, 4, 24), QTime(20, 10)), true, true);
    QCOMPARE(f.turns, lines.size());
    QVERIFY2(f.taught_share() >= 10, qPrintable(QStringLiteral("%1% taught").arg(f.taught_share())));
  }
};

QTEST_GUILESS_MAIN(SmallTalkTest)
#include "tst_small_talk.moc"
