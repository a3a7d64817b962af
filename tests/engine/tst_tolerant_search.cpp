// The tolerant search: how an entry is read (letters, layout, Latin letters,
// spelling, word forms, fillers), which phrase it then fits, and what it
// leaves alone.
#include <QDir>
#include <QFile>
#include <QTest>

#include "engine/tolerant_search.h"

using namespace talven;

namespace {

// Longest keys first, as the analysis writes the base.
const QStringList kBase = {
    "101как твое настроение?||Отличное!2",
    "101ты любишь собаку?||Очень!2",
    "101что ты умеешь?||Болтать.1",
    "101я люблю кошек||И я!2",
    "001кошек люблю я||Мяу!2",
    "101что делаешь?||Болтаю.1",
    "101здравствуй||Привет!2",
    "101пожалуйста||Не за что.1",
    "111ну спасибо||Это сарказм?6",
    "101у меня кот||Как его зовут?1",
    "101не знаю||Бывает.1",
    "101спасибо||Пожалуйста!2",
    "101хорошо||Отлично!2",
    "101прости||Ничего.1",
    "101кто ты?||Собеседник.1",
    "001да ну||Правда!6",
    "101в 1990||Давно.1",
    "101зима||Холодно!8",
    "101пока||Пока!1",
    "101еще||Еще раз!1",
    "101я рад||И я рад!2",
};

// Built at the first call and kept until the program ends, so the reference that base() hands out
// stays valid. Record numbers found in the tolerant base index this same phrase base, which is how
// taken() turns a number into its phrase.
const PhraseBase& phrases() {
  static const PhraseBase b = PhraseBase::from_lines(kBase);
  return b;
}

const TolerantBase& base() { return phrases().tolerant(); }

// Reads the entry against the base, looks for a fitting record and gives its stored phrase. A
// negative record number becomes an empty string, so an empty expected phrase in the tables below
// means that nothing may fit.
QString taken(const QString& entry, const QString& name = {}, qint32 threshold = 75) {
  const qsizetype at = find_fitting(base(), read_entry(entry, base(), name), threshold);
  return at < 0 ? QString() : phrases().phrase(at);
}

// Lists the changes made while reading, in the form "typed → read". Words taken as they stand
// leave no line, and neither do differing word endings: "рада" meets "рад" without a reading.
QStringList readings(const QString& entry) {
  QStringList out;
  for (const WordReading& r : read_entry(entry, base(), {}).readings) out.append(reading_text(r));
  return out;
}

}  // namespace

class TolerantSearchTest : public QObject {
  Q_OBJECT

 private slots:
  // A letter written three times or more shrinks to one, but a double letter stays, or "ссора"
  // would lose its spelling. A hyphen inside a word holds it together while a leading one is
  // dropped, and punctuation alone yields no words at all.
  void letters() {
    QCOMPARE(normal_letters(u"Приветтт"), QStringLiteral("привет"));
    QCOMPARE(normal_letters(u"ооочень"), QStringLiteral("очень"));
    QCOMPARE(normal_letters(u"ссора"), QStringLiteral("ссора"));
    QCOMPARE(normal_letters(u"Ёлка"), QStringLiteral("елка"));
    QCOMPARE(split_words(u"-что-нибудь,  а?!привет"), (QStringList{"что-нибудь", "а", "привет"}));
    QCOMPARE(split_words(u"?! ... )))"), QStringList{});
  }

  // Costs are counted in half edits: a left out letter, a swap or an exchanged letter costs 2, and
  // a common slip such as о for а costs 1. "харашо" has two such vowels, 1 + 1 = 2, as much as one
  // full edit.
  void edit_costs_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("cost");
    QTest::newRow("an unstressed vowel twice is one edit") << "харашо"
                                                           << "хорошо" << 2;
    QTest::newRow("a soft sign left out is half") << "пишеш"
                                                  << "пишешь" << 1;
    QTest::newRow("a double letter written once is half") << "класный"
                                                          << "классный" << 1;
    QTest::newRow("two neighbours swapped is one") << "привте"
                                                   << "привет" << 2;
    QTest::newRow("a letter left out is one") << "здраствуй"
                                              << "здравствуй" << 2;
    QTest::newRow("two other letters are two") << "пора"
                                               << "пока" << 2;
    // The limit passed below is 4, and whatever lies beyond it is reported as 5, one past the
    // limit, not as its true cost.
    QTest::newRow("past the limit") << "собака"
                                    << "кошка" << 5;
  }
  void edit_costs() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, cost);
    QCOMPARE(edit_cost(a, b, 4), std::min(cost, 5));
    // The cost must not depend on which word was typed and which is stored, so both directions are
    // checked.
    QCOMPARE(edit_cost(b, a, 4), std::min(cost, 5));
  }

  // One row per kind of difference, then what must stay unread.
  void entries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QStringList>("read");
    QTest::newRow("ё") << "как твоё настроение?"
                       << "как твое настроение?" << QStringList{"твоё → твое"};
    QTest::newRow("repeated letters") << "хорошооо!!!"
                                      << "хорошо" << QStringList{"хорошооо → хорошо"};
    QTest::newRow("a chat form") << "чо ты умеешь"
                                 << "что ты умеешь?" << QStringList{"чо → что"};
    // Both short forms are read, but "пожалуйста" then counts as a filler. "ну спасибо" stands
    // earlier in the base, yet its own filler "ну" is not in the entry, so the plain "спасибо" is
    // preferred.
    QTest::newRow("a chat form of a filler") << "спс пжл"
                                             << "спасибо" << QStringList{"спс → спасибо", "пжл → пожалуйста"};
    QTest::newRow("filler before") << "ну здравствуй"
                                   << "здравствуй" << QStringList{};
    QTest::newRow("fillers inside") << "слушай, а что ты умеешь?"
                                    << "что ты умеешь?" << QStringList{};
    // Here "пожалуйста" is set aside as a filler although the base also holds it as a phrase. It
    // is matched as a phrase when it is the whole entry, as in the misspelt row further down.
    QTest::newRow("filler after") << "прости пожалуйста"
                                  << "прости" << QStringList{};
    QTest::newRow("particle after a hyphen") << "что ты умеешь-то"
                                             << "что ты умеешь?" << QStringList{"умеешь-то → умеешь"};
    QTest::newRow("gender and a filler") << "я так рада"
                                         << "я рад" << QStringList{};
    QTest::newRow("case ending") << "ты любишь собак?"
                                 << "ты любишь собаку?" << QStringList{};
    // On the Russian layout these keys give "ещ", which is only the stem of "еще" and not a word,
    // so the entry must not be read as that phrase.
    QTest::newRow("Latin layout reads no bare stem") << "to"
                                                     << "" << QStringList{};
    // The first digit of a record tells whether word order is binding. "101я люблю кошек" comes
    // earlier but demands its order, so this entry falls to "001кошек люблю я".
    QTest::newRow("free order") << "кошек я люблю"
                                << "кошек люблю я" << QStringList{};
    QTest::newRow("typo: a letter left out") << "здраствуй"
                                             << "здравствуй" << QStringList{"здраствуй → здравствуй"};
    QTest::newRow("typo into a filler phrase") << "пожалуста"
                                               << "пожалуйста" << QStringList{"пожалуста → пожалуйста"};
    QTest::newRow("typo: vowels") << "харашо"
                                  << "хорошо" << QStringList{"харашо → хорошо"};
    QTest::newRow("Latin layout") << "gjrf"
                                  << "пока" << QStringList{"gjrf → пока"};
    QTest::newRow("Latin layout, two words") << "xnj ltkftim?"
                                             << "что делаешь?" << QStringList{"xnj → что", "ltkftim → делаешь"};
    // The comma key carries б on the Russian layout, so the layout has to be tried before the
    // comma splits the entry into two words.
    QTest::newRow("Latin layout, б under the comma") << "cgfcb,j"
                                                     << "спасибо" << QStringList{"cgfcb,j → спасибо"};
    QTest::newRow("Latin letters") << "spasibo"
                                   << "спасибо" << QStringList{"spasibo → спасибо"};
    QTest::newRow("Latin letters, y for ы") << "kto ty?"
                                            << "кто ты?" << QStringList{"kto → кто", "ty → ты"};
    QTest::newRow("no ? needed") << "что ты умеешь"
                                 << "что ты умеешь?" << QStringList{};
    // Both phrases with "спасибо" fit. The one whose fillers all occur in the entry wins, so "ну"
    // is not simply thrown away.
    QTest::newRow("its own fillers go first") << "ну спасибо"
                                              << "ну спасибо" << QStringList{};
    QTest::newRow("a phrase of fillers alone") << "ну, да"
                                               << "да ну" << QStringList{};

    QTest::newRow("a negation the phrase lacks") << "я не рад"
                                                 << "" << QStringList{};
    QTest::newRow("a word that changes the matter") << "у меня кот заболел"
                                                    << "" << QStringList{};
    // Three of the five words belong to the phrase, which is 60 and below the threshold of 75.
    QTest::newRow("too few of the entry's words") << "скажи мне что ты умеешь"
                                                  << "" << QStringList{};
    QTest::newRow("order-mandatory words apart") << "настроение как твое"
                                                 << "" << QStringList{};
    // "кот" is one swap away from "кто", but in so short a word one edit easily makes a different
    // word.
    QTest::newRow("three letters are never changed") << "кот ты?"
                                                     << "" << QStringList{};
    // One digit separates this from the stored "в 1990", and a different year is a different
    // matter, not a slip.
    QTest::newRow("numbers are never changed") << "в 1991"
                                               << "" << QStringList{};
    QTest::newRow("an unrelated line") << "в городе перекрыли центральную улицу"
                                       << "" << QStringList{};
    QTest::newRow("fillers alone fit no phrase of words") << "ну вот так"
                                                          << "" << QStringList{};
    QTest::newRow("punctuation alone") << "?!..."
                                       << "" << QStringList{};
  }
  void entries() {
    QFETCH(QString, entry);
    QFETCH(QString, phrase);
    QFETCH(QStringList, read);
    QCOMPARE(taken(entry), phrase);
    // Readings are compared only where a phrase was found. An entry that fits nothing may still
    // have been read in some way, so the third column is not checked for those rows.
    if (!phrase.isEmpty()) QCOMPARE(readings(entry), read);
  }

  // A line of several parts that fits nothing whole is answered by its part
  // of two words or more that fits a phrase of two words or more.
  void a_line_by_one_of_its_parts_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("a greeting and a question") << "привет, что ты умеешь?"
                                               << "что ты умеешь?";
    // Both parts fit a phrase of their own. The order of the base decides, not the order of the
    // parts: "как твое настроение?" is record 0, ahead of "я люблю кошек".
    QTest::newRow("the earlier record of two parts") << "я люблю кошек, как твое настроение?"
                                                     << "как твое настроение?";
    // No punctuation stands here, so "но" itself has to mark where one part ends and the next
    // begins.
    QTest::newRow("parts after «но»") << "день был длинный но ты любишь собаку?"
                                      << "ты любишь собаку?";
    QTest::newRow("a part of one word says too little") << "ну, спасибо, зима"
                                                        << "";
    // The part "пока пока" has two words, but the only phrase it could meet, "пока", has one, so
    // it is not taken.
    QTest::newRow("a phrase of one word takes no part") << "ладно, пока пока"
                                                        << "";
    // The question mark belongs to the part, and the stored phrase is a statement, so the same
    // words do not make them meet.
    QTest::newRow("a part asked is not a phrase told") << "может, я люблю кошек?"
                                                       << "";
    QTest::newRow("the whole line first") << "ну, спасибо"
                                          << "ну спасибо";
  }
  void a_line_by_one_of_its_parts() {
    QFETCH(QString, entry);
    QFETCH(QString, phrase);
    const TolerantFinding found = find_in_clauses(entry, phrases(), {}, 75);
    QCOMPARE(found.record < 0 ? QString() : phrases().phrase(found.record), phrase);
  }

  // A chat form in the base is read as its word too: the person's "что" meets it.
  void a_chat_form_is_read_so_in_the_base_as_well() {
    // The base is normalised for comparing only: phrase() still returns the stored spelling "щас
    // вернусь", although it was met through "сейчас".
    const PhraseBase b = PhraseBase::from_lines({"101щас вернусь||Жду!1", "101и чо?||Ничего.1"});
    for (const auto& [entry, phrase] : {std::pair{"сейчас вернусь", "щас вернусь"}, std::pair{"и что", "и чо?"}}) {
      const TolerantBase& t = b.tolerant();
      const qsizetype at = find_fitting(t, read_entry(QString::fromUtf8(entry), t, {}), 75);
      QCOMPARE(at < 0 ? QString() : b.phrase(at), QString::fromUtf8(phrase));
    }
  }

  // Fillers are set aside, not lost, because the choice between fitting phrases looks at them. The
  // particle cut from "умеешь-то" joins the list as "то", after those that came before it.
  void fillers_are_named() {
    const EntryWords e = read_entry(u"слушай, а что ты умеешь-то?", base(), {});
    QCOMPARE(e.words, (QStringList{"что", "ты", "умеешь"}));
    QCOMPARE(e.fillers, (QStringList{"слушай", "а", "то"}));
  }

  void a_pasted_text_is_read_quickly_past_its_hundredth_word() {
    // A hundred words use up the limit for correcting, so the two behind them stay as typed, which
    // bounds the work on a long text. The last check reads the same "харашо" as second word, where
    // it is corrected.
    QStringList words(100, QStringLiteral("слово"));
    words << QStringLiteral("харашо") << QStringLiteral("gjrf");
    const EntryWords e = read_entry(words.join(u' '), base(), {});
    QCOMPARE(e.words.mid(100), (QStringList{"харашо", "gjrf"}));
    QVERIFY(e.readings.isEmpty());
    QCOMPARE(read_entry(u"слово харашо", base(), {}).words.last(), QStringLiteral("хорошо"));
  }

  void the_persons_name_is_never_changed() {
    // One exchanged letter turns "Дима" into "зима", which is accepted until the name is given.
    // After that the word is left alone and nothing fits.
    QCOMPARE(taken(QStringLiteral("Дима")), QStringLiteral("зима"));
    QCOMPARE(taken(QStringLiteral("Дима"), QStringLiteral("Дима")), QString());
  }

  // Two shares must both reach the threshold: the matching words among all words, and among the
  // words of matter. In the rows with an added word the ordered record "я люблю кошек" is passed
  // over because its words no longer stand together, which leaves "кошек люблю я".
  void the_threshold_holds_for_all_words_and_for_those_of_matter_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("all three at 100") << "я люблю кошек" << 100 << "я люблю кошек";
    // "я" is left out: two of the three words, all of them of matter (66.7).
    QTest::newRow("66.7 at 66") << "я люблю рыжих кошек" << 66 << "кошек люблю я";
    QTest::newRow("66.7 at 67") << "я люблю рыжих кошек" << 67 << "";
    // Two of three words (66.7), but both words of matter (100).
    QTest::newRow("pronouns weigh on all words only") << "ну я люблю своих кошек" << 66 << "кошек люблю я";
    // A full match gives 100, so a threshold of 101 shuts the search off even for a phrase
    // repeated word for word.
    QTest::newRow("above 100 nothing fits") << "я люблю кошек" << 101 << "";
  }
  void the_threshold_holds_for_all_words_and_for_those_of_matter() {
    QFETCH(QString, entry);
    QFETCH(int, threshold);
    QFETCH(QString, phrase);
    QCOMPARE(taken(entry, {}, threshold), phrase);
  }

  // The candidates by the rarest stem hold every phrase that fits: the first
  // fitting one is the one a look at every phrase in order finds, for every
  // line of the test sets, whole and in halves, at several thresholds, on
  // the bundled persona.
  void looking_at_the_candidates_finds_what_looking_at_every_phrase_finds() {
    const PhraseBase bundled = PhraseBase::read(QStringLiteral(TALVEN_SOURCE_DIR "/persona"), nullptr);
    const TolerantBase& b = bundled.tolerant();
    // Guards the comparison below: with a missing or empty persona both searches would agree on
    // finding nothing and the test would prove nothing.
    QVERIFY(b.size() > 1000);
    // The plain reference search: it tries each phrase in order and returns the first whose
    // fillers all occur in the entry, or failing that the first that fits at all. find_fitting
    // must give the same record without visiting every phrase.
    auto in_order = [&b](const EntryWords& e, qint32 threshold) {
      qsizetype first = -1;
      for (qsizetype i = 0; i < b.size(); ++i) {
        if (!phrase_fits(b.phrase(i), e, threshold)) continue;
        QStringList left = e.fillers;
        bool agree = true;
        // Each filler found is taken out of the copy, so a phrase with the same filler twice needs
        // it twice in the entry.
        for (const QString& filler : b.fillers(i)) agree = agree && left.removeOne(filler);
        if (agree) return i;
        if (first < 0) first = i;
      }
      return first;
    };
    QStringList lines;
    const QDir sets(QStringLiteral(TALVEN_SOURCE_DIR "/tests/persona/lines"));
    for (const QString& name : sets.entryList({QStringLiteral("*.txt")}, QDir::Files)) {
      QFile file(sets.filePath(name));
      QVERIFY(file.open(QIODevice::ReadOnly));
      // Half a line often breaks off inside a word, which adds short and damaged entries to the
      // whole ones. Blank lines and those starting with # are skipped.
      for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#')) lines << line << line.left(line.size() / 2);
    }
    QVERIFY(lines.size() > 400);
    int found = 0;
    for (const QString& line : lines) {
      // Reading does not depend on the threshold, so one reading serves all four searches.
      const EntryWords e = read_entry(line, b, QStringLiteral("Маша"));
      for (const qint32 threshold : {0, 50, 75, 100}) {
        const qsizetype want = in_order(e, threshold);
        QCOMPARE(find_fitting(b, e, threshold), want);
        found += want >= 0 ? 1 : 0;
      }
    }
    // Four searches run per line, so this asks for a hit in more than one of eight. Without it,
    // two searches that find nothing would pass as equal.
    QVERIFY(found > lines.size() / 2);
  }

  void accepting_gathers_the_stored_replies() {
    DialogueState state;
    state.match_threshold = 75;
    state.search_state = 1;
    // "ну" is a filler, so one of two words matches, 50 against 75. A miss must leave the state as
    // it was, so that the turn can go on to another answer.
    const auto found = TolerantSearch(state, QStringLiteral("ну спасибо тебе"), phrases());
    QVERIFY(!found);
    QCOMPARE(state.search_state, 1);
    QVERIFY(state.reply_parts.isEmpty());
    const auto hit = TolerantSearch(state, QStringLiteral("харашо"), phrases());
    QVERIFY(hit);
    QCOMPARE(state.search_state, 2);
    // The replies are gathered with their mood digit still attached; the search does not choose
    // among them or strip them.
    QCOMPARE(state.reply_parts, QStringList{"Отлично!2"});
  }

  void damaged_bases_fit_nothing() {
    // These lines lack the separator or the full three digits, have a phrase that is empty or only
    // punctuation, or hold control bytes. Such a phrase has no words, so it must not count as
    // fitting an entry that has none either.
    const QStringList damaged = {"",         "101",          "1||",         "101?!||Да1",
                                 "101...||", "\x01\x02||x1", "101||пусто1", "101кто ты?||"};
    const PhraseBase records = PhraseBase::from_lines(damaged);
    const TolerantBase& b = records.tolerant();
    // Only the last, whole record fits "кто ты?", and its replies are empty.
    const qsizetype who = find_fitting(b, read_entry(u"кто ты?", b, {}), 75);
    QCOMPARE(records.phrase(who), QStringLiteral("кто ты?"));
    QCOMPARE(records.replies(who), QString());
    // "да" occurs here only as a reply, and replies are not searched; the other two entries
    // contain no word.
    for (const QString entry : {"?!", "да", ""}) QCOMPARE(find_fitting(b, read_entry(entry, b, {}), 75), qsizetype{-1});
    const PhraseBase none = PhraseBase::from_lines({});
    QCOMPARE(find_fitting(none.tolerant(), read_entry(u"кто ты?", none.tolerant(), {}), 75), qsizetype{-1});
  }
};

QTEST_GUILESS_MAIN(TolerantSearchTest)
#include "tst_tolerant_search.moc"
