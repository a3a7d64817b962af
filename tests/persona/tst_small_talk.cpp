// Forty lines of small talk against the bundled persona, with seeded draws and
// a fixed date and hour: the persona should answer mostly with what it was
// taught, in words, and should not walk out before the person says good night.
#include <QDateTime>
#include <QFile>
#include <QTest>

#include "common/settings_file.h"
#include "persona/conversation.h"
#include "support/temp_persona.h"

using namespace talven;
using namespace talven::testing;

namespace {

QStringList small_talk() {
  QFile file(QStringLiteral(TALVEN_SOURCE_DIR "/tests/persona/small_talk.txt"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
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
    const QStringList lines = small_talk();
    QCOMPARE(lines.size(), 40);
    TempPersona persona;
    persona.copy_bundled();
    QVERIFY(write_settings(persona.root(), Settings{0, QStringLiteral("Маша")}, nullptr));

    SeededRandom random(seed);
    const Conversation talk = RunConversation(persona.root(), lines, random, at, QStringLiteral("Маша"));

    // One transcript is enough to read; the others only give their figures.
    const bool show = seed == 1;
    if (show) qInfo().noquote() << "TALVEN:  " + (talk.opening.isEmpty() ? QStringLiteral("(face)") : talk.opening);
    int answered = 0;
    int taught = 0;
    int in_words = 0;
    for (const TurnOutcome& turn : talk.turns) {
      answered += turn.answered ? 1 : 0;
      taught += turn.taught ? 1 : 0;
      in_words += turn.said.isEmpty() ? 0 : 1;
      if (!show) continue;
      QString answer = !turn.answered        ? QStringLiteral("(listens)")
                       : turn.said.isEmpty() ? QStringLiteral("(face %1)").arg(turn.mood)
                                             : turn.said;
      if (turn.ended) answer += QStringLiteral(" (ends the talk)");
      if (turn.answered && !turn.taught) answer += QStringLiteral("   [stock]");
      qInfo().noquote() << "Человек: " + turn.line + "\n    TALVEN:  " + answer;
    }
    const double taught_share = answered > 0 ? 100.0 * taught / answered : 0;
    qInfo("taught answers: %d of %d (%.0f%%), in words: %d", taught, answered, taught_share, in_words);

    // The only lines taught with a farewell are the last two.
    const int said_lines = static_cast<int>(talk.turns.size());
    QVERIFY2(said_lines >= lines.size() - 1, qPrintable(QStringLiteral("the persona ended the talk at line %1: \"%2\"")
                                                            .arg(said_lines)
                                                            .arg(talk.turns.back().line)));
    QVERIFY2(taught_share >= 70, qPrintable(QStringLiteral("%1% taught").arg(taught_share)));
    QVERIFY2(2 * in_words > answered, "the persona talks in fewer than half of its answers");
  }
};

QTEST_GUILESS_MAIN(SmallTalkTest)
#include "tst_small_talk.moc"
