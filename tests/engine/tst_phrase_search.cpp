// The learned-phrase search as a function: which pass accepts which record,
// with which reply items, and exactly which draws it makes on the way.
#include <QTest>

#include "engine/persona_fixture.h"
#include "engine/phrase_search.h"

using namespace talven;
using namespace talven::testing;

using Draws = QList<double>;

namespace {

// Parentheses matter here: Draws(n, v) is n copies of v, whereas braces would make a list of the
// two numbers.
Draws times(double v, int n) { return Draws(n, v); }

// Both ends are included: words(4, 13) gives ten words. A from above to gives an empty string.
QString words(int from, int to) {
  QStringList out;
  for (int i = from; i <= to; ++i) out.append(QStringLiteral("слово%1").arg(i));
  return out.join(QLatin1Char(' '));
}

}  // namespace

// Runs the phrase search without a turn around it. A row gives the threshold, mood, entry and base
// lines with the exact draws, and expects the accepting pass, or 0, and the reply items. The text
// passes come first, with a gate draw for each one that is not skipped; the word-set passes then
// draw per record. Since the queue must end empty, a change in the order or number of draws fails
// a row even when the answer is right. A second table covers the tokens that the word-set passes
// compare.
class PhraseSearchTest : public QObject {
  Q_OBJECT

 private slots:
  void passes_data() {
    QTest::addColumn<int>("threshold");
    QTest::addColumn<int>("mood");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("base");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<int>("pass");
    QTest::addColumn<QStringList>("replies");

    const QString entry20 = QStringLiteral("Абвгдеёжзийклмнопрст");
    // The phrase has 12 of the entry's 20 characters, exactly 60 percent, and 0.605 makes a gate
    // value of 60. Both equal the threshold, and both are enough.
    QTest::newRow("coverage 60 of 20 characters matches in pass 1")
        << 60 << 1 << entry20 << QStringList{QStringLiteral("101зийклмнопрст||Да1")} << Draws{0.605} << 1
        << QStringList{"Да1"};
    // Eleven of 20 is 55. The search then goes on through seven more gates and the two word-set
    // draws of the single record, all shut.
    QTest::newRow("coverage 55 does not") << 60 << 1 << entry20 << QStringList{QStringLiteral("101ийклмнопрст||Да1")}
                                          << Draws{0.605} + times(kShut, 7) + times(kShut, 2) << 0 << QStringList{};
    // 0.615 makes 61, just over 60, so pass 1 is not tried although its phrase would fit.
    QTest::newRow("a gate above the threshold skips the pass")
        << 60 << 1 << entry20 << QStringList{QStringLiteral("101зийклмнопрст||Да1")}
        << Draws{0.615} + times(kShut, 7) + times(kShut, 2) << 0 << QStringList{};
    QTest::newRow("case differs: pass 3 at threshold 100")
        << 100 << 1 << QStringLiteral("как дела") << QStringList{QStringLiteral("101Как Дела||Норм1")} << times(0, 3)
        << 3 << QStringList{"Норм1"};
    // With the mark the phrase covers 8 of 9 characters, 88.9, too little for 100; pass 5 compares
    // without it.
    QTest::newRow("\"!\" added: pass 5 at threshold 100")
        << 100 << 1 << QStringLiteral("Как дела!") << QStringList{QStringLiteral("101Как дела||Норм1")} << times(0, 5)
        << 5 << QStringList{"Норм1"};
    // Cutting a single dot would leave "Ну..", of which the phrase covers just half.
    QTest::newRow("\"...\" is cut whole")
        << 100 << 1 << QStringLiteral("Ну...") << QStringList{QStringLiteral("101Ну||Что ну?1")} << times(0, 5) << 5
        << QStringList{"Что ну?1"};
    // The entry is 8 of the phrase's 9 characters, 88.9, and would pass 80, so it is the question
    // mark that holds the record back.
    QTest::newRow("phrase asks, entry does not: turned down until pass 6")
        << 80 << 1 << QStringLiteral("Как дела") << QStringList{QStringLiteral("101Как дела?||Хорошо2")} << times(0, 6)
        << 6 << QStringList{"Хорошо2"};
    // Six draws lead to pass 8 because the two skipped passes do not draw for their gates.
    QTest::newRow("entry asks, phrase does not: passes 5 and 6 skipped, pass 8")
        << 80 << 1 << QStringLiteral("Как дела?") << QStringList{QStringLiteral("101Как дела||Хорошо2")} << times(0, 6)
        << 8 << QStringList{"Хорошо2"};
    // Seven gates, then one draw for each of the first two items: 0.0 gives mood 1 and 0.999 gives
    // 8 in place of 3. "Пока" keeps its 5.
    QTest::newRow("other mood: pass 7 draws moods 1..8 for all but the last item")
        << 100 << 1 << QStringLiteral("Привет") << QStringList{QStringLiteral("102Привет||Здравствуй1|Хай3|Пока5")}
        << times(0, 7) + Draws{0.0, 0.999} << 7 << QStringList{"Здравствуй1", "Хай8", "Пока5"};
    // The single item is also the last one, so there is no mood draw and its 0 stays.
    QTest::newRow("other mood: pass 8, a single item keeps its mood")
        << 50 << 1 << QStringLiteral("Привет всем") << QStringList{QStringLiteral("102Привет||Здравствуй0")}
        << times(0, 8) << 8 << QStringList{"Здравствуй0"};
    QTest::newRow("longer phrase first: the sorted base decides")
        << 50 << 1 << QStringLiteral("ну привет тебе")
        << QStringList{QStringLiteral("101привет тебе||Длинный1"), QStringLiteral("101привет||Короткий1")}
        << times(0, 1) << 1 << QStringList{"Длинный1"};

    // Word-set passes: 8 gates, then per record W1, W2 and, from 12 tokens on, s, W3, W4.
    QTest::newRow("W1: free order, own mood, all tokens common")
        << 100 << 1 << QStringLiteral("дела как") << QStringList{QStringLiteral("001Как дела||Норм1|Ок2")}
        << times(0, 8) + Draws{0.0} << kPassW1 << QStringList{"Норм1", "Ок2"};
    // W1 and W2 are both drawn for and both refuse: the first for the flag, the second because the
    // record has the person's own mood.
    QTest::newRow("W1 needs the free order flag")
        << 100 << 1 << QStringLiteral("дела как") << QStringList{QStringLiteral("101Как дела||Норм1")}
        << times(0, 8) + Draws{0.0, 0.0} << 0 << QStringList{};
    // The flag is 1, yet W2 accepts another order. Here 0.0 gives mood 0, where pass 7 gives 1 for
    // the same draw.
    QTest::newRow("W2: other mood, any order; moods 0..8")
        << 100 << 1 << QStringLiteral("дела как") << QStringList{QStringLiteral("102Как дела||А1|Б2|В3")}
        << times(0, 8) + Draws{0.0, 0.0} + Draws{0.0, 0.999} << kPassW1 + 1 << QStringList{"А0", "Б8", "В3"};
    // The entry has five tokens, one of them empty, the phrase four and none empty. A phrase token
    // is emptied once it is matched, which gives the empty one something to pair with.
    QTest::newRow("empty token after \", \" counts with the emptied phrase token")
        << 100 << 1 << QStringLiteral("Привет, как дела") << QStringList{QStringLiteral("001как дела привет||Да1")}
        << times(0, 8) + Draws{0.0} << kPassW1 << QStringList{"Да1"};

    // 10 words, one empty token and the end mark: wn = 12, c = 5, W1 ratio 57.1.
    const QString eleven = QStringLiteral("раз, два три четыре пять шесть семь восемь девять десять");
    const QStringList counted{QStringLiteral("001раз два три||Да1")};
    // The ratio of 57.1 misses 62, so the window has to supply the rest. Five draws follow the
    // gates and all of them must be spent, although W3 is the pass returned.
    QTest::newRow("wn 12: the window from token 1 counts the empty token again, W3")
        << 62 << 1 << eleven << counted << times(0, 8) + Draws{0.0, 0.0, ScriptedRandom::pick(0, 12), 0.0, 0.0}
        << kPassW1 + 2 << QStringList{"Да1"};
    QTest::newRow("wn 12: a window past the last token adds nothing")
        << 62 << 1 << eleven << counted << times(0, 8) + Draws{0.0, 0.0, ScriptedRandom::pick(11, 12), 0.0, 0.0} << 0
        << QStringList{};
    // Nine words, the empty token and the end mark make 11, one short of the length at which the
    // window starts.
    QTest::newRow("wn 11: no window, no more draws")
        << 62 << 1 << QStringLiteral("раз, два три четыре пять шесть семь восемь девять") << counted
        << times(0, 8) + Draws{0.0, 0.0} << 0 << QStringList{};
    // Thirteen words and the end mark make 14 tokens. The last draw sets the mood of "Х": 0.4 of
    // the nine values 0..8 is 3.
    QTest::newRow("W4: a long entry, other mood; moods 0..8")
        << 40 << 1 << QStringLiteral("раз два три ") + words(4, 13)
        << QStringList{QStringLiteral("102раз два три||Х5|Ы6")}
        << times(0, 8) + Draws{0.0, 0.0, 0.0, 0.0, 0.0} + Draws{0.4} << kPassW1 + 3 << QStringList{"Х3", "Ы6"};

    // Lengths in characters: an emoji is one, not its two UTF-16 units (6 of 9 would be 66.7).
    QTest::newRow("an emoji in the entry is one character of the coverage")
        << 70 << 1 << QStringLiteral("привет 😢") << QStringList{QStringLiteral("101привет||Да1")} << Draws{0.0} << 1
        << QStringList{"Да1"};
    // Now the phrase is the longer one, again 6 against 8, which pass 2 accepts.
    QTest::newRow("and in the phrase") << 70 << 1 << QStringLiteral("привет")
                                       << QStringList{QStringLiteral("101привет 😊||Да1")} << Draws{0.0, 0.0} << 2
                                       << QStringList{"Да1"};
    // An empty string is part of every phrase, so at threshold 0 a cut entry would match if it
    // were not turned down. The two draws of 0.999 shut the word-set passes.
    QTest::newRow("an entry cut to nothing matches nothing, even at threshold 0")
        << 0 << 1 << QStringLiteral("...") << QStringList{QStringLiteral("102Привет||Да1")}
        << times(0, 8) + Draws{0.999, 0.999} << 0 << QStringList{};
    // Eight draws and no more: had either line become a record, the word-set passes would have
    // drawn for it.
    QTest::newRow("a line without a phrase is no record")
        << 0 << 1 << QStringLiteral("Привет") << QStringList{QStringLiteral("101||Да1"), QStringLiteral("1|Нет1")}
        << times(0, 8) << 0 << QStringList{};
    QStringList many;
    // The digit runs through 1..8: item 1 ends in 2, item 7 in 8, item 8 in 1.
    for (int i = 1; i <= 150; ++i) many.append(QStringLiteral("Ответ%1").arg(i) + QChar(u'0' + (i % 8 + 1)));
    QTest::newRow("150 reply items, no cap")
        << 100 << 1 << words(1, 119)
        << QStringList{QStringLiteral("001") + words(1, 119) + QStringLiteral("||") + many.join(u'|')} << times(0, 1)
        << 1 << many;
    // Three draws follow the gates, against one in the short W1 row: a long entry costs more draws
    // even when W1 is the pass returned.
    QTest::newRow("120 tokens in another order, W1")
        << 100 << 1 << words(60, 119) + QLatin1Char(' ') + words(1, 59)
        << QStringList{QStringLiteral("001") + words(1, 119) + QStringLiteral("||Да1")}
        << times(0, 8) + Draws{0.0, 0.0, 0.0} << kPassW1 << QStringList{"Да1"};
  }

  void passes() {
    QFETCH(int, threshold);
    QFETCH(int, mood);
    QFETCH(QString, entry);
    QFETCH(QStringList, base);
    QFETCH(Draws, draws);
    QFETCH(int, pass);
    QFETCH(QStringList, replies);
    DialogueState state;
    state.match_threshold = threshold;
    state.human_mood = mood;
    // Starts at 1 so that the 2 expected after a match is a change made by the search, and a miss
    // is seen to leave it alone.
    state.search_state = 1;
    state.entered_text = entry;
    ScriptedRandom random;
    for (double d : draws) random.push(d);
    const PhraseBase records = PhraseBase::from_lines(base);
    QCOMPARE(SearchPhrases(state, entry, records, random), pass);
    QCOMPARE(random.remaining(), 0);
    QCOMPARE(state.search_state, pass ? 2 : 1);
    QCOMPARE(state.reply_parts, replies);
  }

  // Text is lowered and split at separators, and the end mark is appended as the last token. Two
  // separators side by side leave an empty token, which the word-set passes do count.
  void tokens_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::newRow("comma and blank leave one empty token")
        << QStringLiteral("Привет, как дела?") << QStringList{"привет", "", "как", "дела", "?"};
    QTest::newRow("no end mark gives \".\"") << QStringLiteral("Ну да") << QStringList{"ну", "да", "."};
    QTest::newRow("\"...\"") << QStringLiteral("Ну...") << QStringList{"ну", "."};
    QTest::newRow("\"?!\"") << QStringLiteral("Что?!") << QStringList{"что", "?!"};
    QTest::newRow("\"!?\"") << QStringLiteral("Да!?") << QStringList{"да", "!?"};
    // One "!" is dropped and the other separates, which leaves the empty token; the end mark is
    // then ".", not "!".
    QTest::newRow("one \"!\" of two") << QStringLiteral("Hi!!") << QStringList{"hi", "", "."};
    QTest::newRow("Ё separates, \"-\" and \"_\" do not")
        << QStringLiteral("Ёлки-палки_ok") << QStringList{"", "лки-палки_ok", "."};
    QTest::newRow("a blank alone") << QStringLiteral(" ") << QStringList{"", "", "."};
    // The blank and the emoji separate once each, giving two empty tokens; splitting by UTF-16
    // units would give three.
    QTest::newRow("an emoji is one separator, as ☺ is") << QStringLiteral("Ну 😢") << QStringList{"ну", "", "", "."};
    QTest::newRow("☺") << QStringLiteral("Ну ☺") << QStringList{"ну", "", "", "."};
  }

  void tokens() {
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QCOMPARE(tokenise(text), tokens);
  }

  void word_set_passes_leave_the_token_count() {
    PersonaFixture f;
    f.state.match_threshold = 100;
    f.state.human_mood = 1;
    f.state.search_state = 1;
    f.state.entered_text = QStringLiteral("Совсем другое");
    // Eight gates, then W1 and W2 for each of the two records. At 0.0 they are all open, so the
    // word sets are really compared.
    f.repeat(0.0, 8 + 2 * 2);
    const PhraseBase base =
        PhraseBase::from_lines({QStringLiteral("101Как дела||Норм1"), QStringLiteral("002Что||Ничего2")});
    QCOMPARE(SearchPhrases(f.state, f.state.entered_text, base, f.random), 0);
    QCOMPARE(f.random.remaining(), 0);
    QCOMPARE(f.state.work_number, 3);  // the entry's token count
  }
};

QTEST_GUILESS_MAIN(PhraseSearchTest)
#include "tst_phrase_search.moc"
