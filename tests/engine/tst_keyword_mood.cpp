// The person's mood from the keywords of base8.
#include <QTest>

#include "engine/keyword_mood.h"
#include "support/scripted_random.h"

using namespace talven;
using namespace talven::testing;

using Draws = QList<double>;

// Checks how a typed line moves the person's mood: guess() passes a row's entry, keyword lines and
// starting mood on, then compares the resulting mood and the matched flag. Random numbers come
// from a scripted queue, so a row also fixes how many draws its path costs. A keyword line is the
// text followed by its mood digit.
class KeywordMoodTest : public QObject {
  Q_OBJECT

 private slots:
  void guess_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<int>("mood");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("matched");
    const QStringList angry{QStringLiteral("дурак4")};
    QTest::newRow("after the first character, mood 1 takes the keyword's")
        << "Сам дурак" << angry << 1 << Draws{} << 4 << true;
    QTest::newRow("at the very start it does not count") << "дурак ты" << angry << 1 << Draws{} << 1 << false;
    QTest::newRow("agreeing mood: no change") << "Ну весело" << QStringList{"весело3"} << 3 << Draws{} << 3 << true;
    // Mood 3 against 5 costs one draw: 0.999 gives 8, the top of the range, as 0.0 in the next row
    // gives 1, the bottom.
    QTest::newRow("disagreeing mood: random")
        << "Ну весело" << QStringList{"весело5"} << 3 << Draws{0.999} << 8 << true;
    // The first keyword turns mood 1 into 4 without a draw; the second then meets 4, not 1, so its
    // 6 disagrees and spends the draw.
    QTest::newRow("two keywords act one after the other")
        << "Ну дурак, ух ты" << QStringList{"дурак4", "ух ты6"} << 1 << Draws{0.0} << 1 << true;
    QTest::newRow("case matters") << "Ну ДУРАК" << angry << 1 << Draws{} << 1 << false;
    QTest::newRow("a digit alone is the empty keyword, never counts")
        << "Ну да" << QStringList{"5"} << 1 << Draws{} << 1 << false;
    // The entry does contain "да" past its start, so the digit alone rules these lines out.
    QTest::newRow("empty lines and lines without a mood 1..8 are skipped")
        << "Ну да" << QStringList{"", "да", "да0", "да9"} << 1 << Draws{} << 1 << false;
  }

  void guess() {
    QFETCH(QString, entry);
    QFETCH(QStringList, keywords);
    QFETCH(int, mood);
    QFETCH(Draws, draws);
    QFETCH(int, expected);
    QFETCH(bool, matched);
    ScriptedRandom random;
    for (double d : draws) random.push(d);
    const KeywordGuess guess = guess_mood_from_keywords(entry, keywords, mood, random);
    QCOMPARE(random.remaining(), 0);
    QCOMPARE(guess.mood, expected);
    QCOMPARE(guess.matched, matched);
  }
};

QTEST_GUILESS_MAIN(KeywordMoodTest)
#include "tst_keyword_mood.moc"
