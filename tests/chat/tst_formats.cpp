// What talven-chat reads and writes apart from the persona: terminal bytes as
// key presses, input lines, refusals, the printed lines and JSON, the options
// and the check file.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "chat/chat_input.h"
#include "chat/chat_options.h"
#include "chat/chat_output.h"
#include "chat/check_file.h"
#include "engine/explain_answer.h"

using namespace talven;

namespace {

// "K<code>" per key, "E" for Enter, "!" for a byte that is not UTF-8.
QString keys_of(const QByteArray& bytes) {
  // One counter takes all the bytes because it keeps its place inside a character or an escape
  // sequence between calls. The two bytes D0 96 of "Ж" give one key, K1046, once the second has
  // been fed.
  KeyCounter counter;
  QStringList out;
  for (const char c : bytes) {
    switch (counter.feed(static_cast<unsigned char>(c))) {
      case KeyCounter::Result::Key: out << QStringLiteral("K%1").arg(counter.code()); break;
      case KeyCounter::Result::Enter: out << QStringLiteral("E"); break;
      case KeyCounter::Result::Invalid: out << QStringLiteral("!"); break;
      // The byte completes nothing by itself: it is part of a longer character or of a sequence
      // that counts as no key.
      case KeyCounter::Result::None: break;
    }
  }
  return out.join(u' ');
}

// Sets only words and mood. The other fields keep their defaults, under which the reaction counts
// as an answered turn: the printed line shows its words and the JSON gives its kind as "turn".
Reaction said(const QString& words, int mood) {
  Reaction r;
  r.words = words;
  r.mood = mood;
  return r;
}

}  // namespace

// Lets Reaction be a column type for QTest::addColumn and QFETCH. The macro has to stand at global
// scope, with the qualified name, and before the first use of the type as a column.
Q_DECLARE_METATYPE(talven::Reaction)

class ChatFormatsTest : public QObject {
  Q_OBJECT

 private slots:
  void terminal_bytes_as_keys_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("keys");
    QTest::newRow("latin") << QByteArray("ab") << "K97 K98";
    QTest::newRow("cyrillic") << QByteArray("Жё") << "K1046 K1105";
    // The code is the whole code point, U+1F600, and not a pair of UTF-16 surrogates, so one emoji
    // is one key.
    QTest::newRow("emoji, four bytes") << QByteArray("😀") << "K128512";
    QTest::newRow("enter, CR and LF") << QByteArray("a\rb\n") << "K97 E K98 E";
    QTest::newRow("backspace and Ctrl+D count") << QByteArray("\x7f\x04") << "K127 K4";
    QTest::newRow("arrows count none") << QByteArray("\x1b[A\x1b[D") << "";
    // The "x" after the sequence shows that the counter is back to plain text once the H has ended
    // it; only the "x", code 120, counts.
    QTest::newRow("Home in SS3 form") << QByteArray(
                                             "\x1bOH"
                                             "x")
                                      << "K120";
    // The parameter and the closing "~" belong to the sequence. Were it taken to end early, they
    // would show up as K51 and K126.
    QTest::newRow("Delete with a parameter") << QByteArray("\x1b[3~") << "";
    QTest::newRow("bracketed paste: the text counts") << QByteArray("\x1b[200~да\x1b[201~") << "K1076 K1072";
    // The literal is split because a hex escape takes every hex digit that follows: "\x1bf" would
    // be read as a single escape and not as ESC and the letter f.
    QTest::newRow("Alt with a key: the key") << QByteArray(
                                                    "\x1b"
                                                    "f")
                                             << "K102";
    // E9 opens a three-byte character in UTF-8, and "t" cannot continue it.
    QTest::newRow("Latin-1 byte") << QByteArray("\xe9t") << "!";
    QTest::newRow("lone continuation") << QByteArray("\x80") << "!";
    // C0 AF would decode to "/", which has a one-byte form; UTF-8 forbids the longer spelling.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << "!";
    // ED A0 80 would decode to U+D800, a surrogate, which is not a character of its own.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << "!";
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << "!";
    // D0 needs a continuation byte and "a" is not one. The literal is split for the same reason as
    // above: "a" is a hex digit and would join the escape.
    QTest::newRow("cut short by a new character") << QByteArray(
                                                         "\xd0"
                                                         "a")
                                                  << "!";
  }
  void terminal_bytes_as_keys() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, keys);
    // Bytes after a fault may add more to the string, so a row that expects "!" compares only its
    // start; every other row must match in full.
    const QString got = keys_of(bytes);
    // After the first fault nothing more is read; only the fault matters.
    if (keys.startsWith(u'!'))
      QVERIFY2(got.startsWith(u'!'), qPrintable(got));
    else
      QCOMPARE(got, keys);
  }

  // Lines come out of next() as soon as their end has arrived. A tail without an end stays inside
  // and is joined with the next feed: "тр" and then "и" make "три".
  void lines_from_a_stream() {
    LineSplitter lines;
    lines.feed("раз\r\nдва\nтр");
    QCOMPARE(lines.next(), QByteArray("раз"));
    QCOMPARE(lines.next(), QByteArray("два"));
    QVERIFY(!lines.next());
    lines.feed("и\r");
    // A CR at the end of what has been fed does not finish the line, so next() still gives
    // nothing. At the end of the input rest() hands the tail over without that CR.
    QVERIFY(!lines.next());
    QCOMPARE(lines.rest(), QByteArray("три"));
    // rest() gives the tail once; after that there is nothing left, which is different from an
    // empty line.
    QVERIFY(!lines.rest());
    QCOMPARE(decode_utf8("Привет"), std::optional<QString>(QStringLiteral("Привет")));
    QVERIFY(!decode_utf8("\xcf\xf0\xe8"));  // Windows-1251
  }

  void refusals_as_the_training_window_gives_them_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("why");
    QTest::newRow("bar") << "да|нет"
                         << "Фраза не принята: Символ «|» нельзя";
    QTest::newRow("line feed") << "раз\nдва"
                               << "Фраза не принята: Фраза или ответ не может содержать перевод строки.";
    QTest::newRow("carriage return") << "раз\rдва"
                                     << "перевод строки";
    QTest::newRow("emoji is taken, as talven3 takes it") << "Привет 😀"
                                                         << "";
    // An empty line is not refused; an empty "why" stands for a line that is taken.
    QTest::newRow("empty") << ""
                           << "";
  }
  void refusals_as_the_training_window_gives_them() {
    QFETCH(QString, line);
    QFETCH(QString, why);
    const QString got = refusal_for(line);
    // "why" may be just a part of the message, as in the carriage return row, so it is searched
    // for and not compared. An accepted line must give an entirely empty string.
    if (why.isEmpty())
      QCOMPARE(got, QString());
    else
      QVERIFY2(got.contains(why), qPrintable(got));
  }

  void printed_lines_data() {
    QTest::addColumn<Reaction>("reaction");
    QTest::addColumn<bool>("emoji");
    QTest::addColumn<QString>("text");
    // Reactions that need more than words and a mood are built by hand here. Each sets only the
    // fields its row depends on, so the rows also pin down how the defaults are printed.
    Reaction face;
    face.face_only = true;
    face.mood = 2;
    Reaction listens;
    listens.answered = false;
    Reaction farewell = said(QStringLiteral("Пока!"), 0);
    farewell.ended = true;
    Reaction silent_end;
    silent_end.ended = true;
    Reaction refused;
    refused.kind = ReactionKind::Refused;
    refused.refusal = QStringLiteral("Фраза не принята: ...");
    QTest::newRow("words") << said(QStringLiteral("Привет!"), 2) << false << "TALVEN (радость): Привет!";
    QTest::newRow("two-word mood") << said(QStringLiteral("Ну вот."), 8) << false
                                   << "TALVEN (грусть и печаль): Ну вот.";
    QTest::newRow("emoji") << said(QStringLiteral("Ха!"), 3) << true << "TALVEN 😆: Ха!";
    QTest::newRow("face alone") << face << false << "TALVEN (радость): *молча улыбается*";
    QTest::newRow("listens") << listens << false << "TALVEN: *слушает*";
    // A default reaction counts as answered but has neither words nor a face, which is printed
    // differently from one that only listens.
    QTest::newRow("neither words nor face") << Reaction() << false << "TALVEN: *молчит*";
    QTest::newRow("farewell") << farewell << false << "TALVEN (прощание): Пока! *уходит*";
    QTest::newRow("leaves without a word") << silent_end << true << "TALVEN 👋: *уходит, не прощаясь*";
    // A refusal is printed by itself, without the "TALVEN" prefix, since it is not something the
    // persona said.
    QTest::newRow("refused") << refused << false << "Фраза не принята: ...";
  }
  void printed_lines() {
    QFETCH(Reaction, reaction);
    QFETCH(bool, emoji);
    QFETCH(QString, text);
    QCOMPARE(reaction_text(reaction, emoji), text);
  }

  void every_mood_has_a_word_an_emoji_and_a_face() {
    QSet<QString> faces;
    // Mood 0, the farewell, needs a word and an emoji, but no face is asked of it. The faces of 1
    // to 8 go into a set, so two moods sharing a face would leave fewer than 8 and fail the count
    // below.
    for (int m = 0; m <= 8; ++m) {
      QVERIFY(!mood_word(m).isEmpty());
      QVERIFY(!mood_emoji(m).isEmpty());
      if (m > 0) faces.insert(face_words(m));
    }
    QCOMPARE(faces.size(), 8);
    QCOMPARE(mood_word(4), QStringLiteral("злоба и обида"));
  }

  // The words hold a quote, a backslash, a tab and the control character U+0001, which JSON does
  // not allow raw inside a string. The bytes are checked first and the parsed object after, so
  // both the escaping and the round trip are covered.
  void json_is_one_escaped_object() {
    Reaction r = said(QStringLiteral("Он сказал \"да\"\\нет\tи\x01всё"), 5);
    r.entry = QStringLiteral("ну и?");
    r.how.source = AnswerAccount::Source::Taught;
    r.how.phrases = {QStringLiteral("ну и?")};
    r.chosen_item = 2;
    const QByteArray line = json_line(r);
    // The output must hold no raw line feed, or one reaction would take more than one line.
    QVERIFY(!line.contains('\n'));
    QVERIFY(line.contains("\\\"да\\\"\\\\нет\\tи\\u0001"));
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(line, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(o.value("kind").toString(), QStringLiteral("turn"));
    QCOMPARE(o.value("entry").toString(), r.entry);
    QCOMPARE(o.value("answer").toString(), r.words);
    QCOMPARE(o.value("mood").toInt(), 5);
    QCOMPARE(o.value("mood_word").toString(), QStringLiteral("ухмылка"));
    const QJsonObject how = o.value("how").toObject();
    QCOMPARE(how.value("source").toString(), QStringLiteral("taught"));
    QCOMPARE(how.value("item").toInt(), 2);
    QCOMPARE(how.value("phrases").toArray().first().toString(), QStringLiteral("ну и?"));

    Reaction listens;
    listens.answered = false;
    const QJsonObject none = QJsonDocument::fromJson(json_line(listens)).object();
    // The default passed to toBool is true, so a missing "answered" key fails here instead of
    // passing as false.
    QCOMPARE(none.value("answered").toBool(true), false);
    // For a missing key value() gives Undefined, whose isNull() is false. These checks therefore
    // require the keys to be present and hold null.
    QVERIFY(none.value("answer").isNull());
    QVERIFY(none.value("mood").isNull());
  }

  void options_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");  // part of it; "" when the options are sound
    QTest::newRow("none") << QStringList() << "";
    // Mixes both ways to give a value, "--date=14.03.26" and "--hour" followed by "0", and takes
    // the lowest hour allowed.
    QTest::newRow("all at once") << QStringList{"--explain", "--json",          "--emoji",   "--seed",
                                                "7",         "--date=14.03.26", "--hour",    "0",
                                                "--timers",  "--opening",       "--persona", "/tmp"}
                                 << "";
    QTest::newRow("seed not a number") << QStringList{"--seed", "x"} << "--seed";
    QTest::newRow("negative seed") << QStringList{"--seed=-1"} << "--seed";
    // The shape dd.MM.yy is right here, but the day does not exist, so the date itself has to be
    // checked too.
    QTest::newRow("31 February") << QStringList{"--date", "31.02.26"} << "--date";
    QTest::newRow("four-digit year") << QStringList{"--date", "14.03.2026"} << "--date";
    QTest::newRow("hour 24") << QStringList{"--hour", "24"} << "--hour";
    QTest::newRow("value missing") << QStringList{"--check"} << "не хватает значения";
    QTest::newRow("unknown") << QStringList{"--fast"} << "«--fast»";
  }
  void options() {
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    QString why;
    const std::optional<ChatOptions> o = parse_chat_options(args, &why);
    // Options come back exactly when no error is expected, so a sound row that is refused fails as
    // surely as a bad one that is taken.
    QCOMPARE(o.has_value(), error.isEmpty());
    if (!o) QVERIFY2(why.contains(error), qPrintable(why));
  }

  void options_fix_the_run() {
    QString why;
    const auto o = parse_chat_options({"--check", "a.chat", "--seed", "7", "--date", "29.02.28", "--hour", "23"}, &why);
    QVERIFY(o);
    QCOMPARE(o->mode, ChatOptions::Mode::Check);
    QCOMPARE(o->seed, std::optional<quint32>(7));
    const ChatClock clock(o->date, o->hour);
    // The two-digit year 28 is read as 2028 and not 1928. Both are leap years, so 29 February
    // alone would not tell them apart.
    QCOMPARE(clock.now().date(), QDate(2028, 2, 29));
    QCOMPARE(clock.now().time().hour(), 23);
    // "--help" wins even though "--check" was given before it.
    QCOMPARE(parse_chat_options({"--check", "a.chat", "--help"}, &why)->mode, ChatOptions::Mode::Help);
    FixedSeedRandom a(7), b(7);
    // Only a is reseeded, and it must still give the same draws as b: with a fixed seed, a reseed
    // from the clock must not change the sequence.
    a.reseed_from_clock();
    for (int i = 0; i < 5; ++i) QCOMPARE(a.Rnd(), b.Rnd());
    QVERIFY(chat_help_text().contains(QStringLiteral("Usage: talven-chat")));
  }

  void check_file_is_read() {
    QStringList errors;
    const CheckScript script = parse_check(QStringLiteral("\xFEFF# greeting first\r\n"
                                                          "@seed 3\n@date 14.03.26\n@hour 9\n"
                                                          "<mood 2\n"
                                                          "> Привет\n"
                                                          "<taught\n< /привет|здравствуй/i\n\n"
                                                          "> как дела?\n< Хорошо!\n"
                                                          ">пока\n<end\n"),
                                           &errors);
    QCOMPARE(errors, QStringList());
    QVERIFY(script.opening);
    QCOMPARE(script.seed, std::optional<quint32>(3));
    QCOMPARE(script.date, std::optional<QDate>(QDate(2026, 3, 14)));
    QCOMPARE(script.hour, std::optional<int>(9));
    QCOMPARE(script.steps.size(), 4);
    QCOMPARE(script.steps[0].line, 0);
    QCOMPARE(script.steps[1].said, QStringLiteral("Привет"));
    QCOMPARE(script.steps[1].line, 6);
    QCOMPARE(script.steps[1].expected.size(), 2);
    QCOMPARE(script.steps[1].expected[1].kind, Expectation::Kind::Pattern);
    QCOMPARE(script.steps[1].expected[1].line, 8);
    QCOMPARE(script.steps[2].expected[0].text, QStringLiteral("Хорошо!"));
    QCOMPARE(script.steps[3].said, QStringLiteral("пока"));
  }

  void check_file_faults_name_their_line_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown start") << "> a\nпривет\n"
                                   << "строка 2: непонятная строка «привет»";
    // After "<" a space starts the expected text, while a word right next to it must be a known
    // keyword. A misspelt keyword is therefore a fault and is not taken for text.
    QTest::newRow("unknown keyword") << "> a\n<taugth\n"
                                     << "строка 2: непонятное ожидание «<taugth»";
    QTest::newRow("mood 9") << "> a\n<mood 9\n"
                            << "строка 2: непонятное ожидание";
    QTest::newRow("bad pattern") << "> a\n< /(/\n"
                                 << "строка 2: неверное регулярное выражение /(/";
    QTest::newRow("bad seed") << "@seed x\n"
                              << "строка 1: неверное значение";
    QTest::newRow("unknown directive") << "@name Маша\n"
                                       << "строка 1: непонятная строка «@name Маша»";
  }
  void check_file_faults_name_their_line() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    QStringList errors;
    parse_check(text, &errors);
    // Exactly one error is expected, so a fault must not set off further ones. The message is
    // compared by its start, since some rows give only the beginning of it.
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(error), qPrintable(errors.first()));
  }

  void expectations_met_and_missed_data() {
    QTest::addColumn<QString>("expected");
    QTest::addColumn<Reaction>("reaction");
    QTest::addColumn<QString>("difference");  // "" when met
    Reaction taught = said(QStringLiteral("Привет, Маша!"), 2);
    taught.how.source = AnswerAccount::Source::Taught;
    taught.how.phrases = {QStringLiteral("привет")};
    // how.text is filled in by hand because the difference quotes it after the mood word when an
    // expectation is missed.
    taught.how.text = QStringLiteral("выученная фраза «привет» (точно та же фраза)");
    Reaction stock = said(QStringLiteral("Вот как."), 1);
    stock.how.source = AnswerAccount::Source::Stock;
    stock.how.text = QStringLiteral("ни одна выученная фраза не подошла: запасной ответ из Person/base6.tv3, строка 1");
    Reaction face;
    face.face_only = true;
    face.mood = 6;
    Reaction listens;
    listens.answered = false;
    Reaction farewell = said(QStringLiteral("Пока!"), 0);
    farewell.ended = true;
    QTest::newRow("text") << "< Привет, Маша!" << taught << "";
    QTest::newRow("text differs")
        << "< Привет!" << taught
        << "строка 1: ожидалось «Привет!», ответ «Привет, Маша!» (радость; выученная фраза «привет» (точно та же "
           "фраза))";
    // The pattern is not tied to the start of the answer and ignores case, so /маша/i is found in
    // "Привет, Маша!".
    QTest::newRow("pattern") << "< /маша/i" << taught << "";
    QTest::newRow("pattern on a face") << "< /.*/" << face
                                       << "строка 1: ожидалось /.*/, ответ только лицо (неожиданность)";
    QTest::newRow("taught") << "<taught" << taught << "";
    QTest::newRow("taught, got stock")
        << "<taught" << stock
        << "строка 1: ожидалось выученный ответ, ответ «Вот как.» (нормально; ни одна выученная фраза не "
           "подошла: запасной ответ из Person/base6.tv3, строка 1)";
    QTest::newRow("stock") << "<stock" << stock << "";
    QTest::newRow("face") << "<face" << face << "";
    QTest::newRow("none") << "<none" << listens << "";
    QTest::newRow("none, got words") << "<none" << stock
                                     << "строка 1: ожидалось нет ответа, ответ «Вот как.» (нормально; ни одна "
                                        "выученная фраза не подошла: запасной ответ из Person/base6.tv3, строка 1)";
    QTest::newRow("end") << "<end" << farewell << "";
    QTest::newRow("end, talk goes on") << "<end" << taught
                                       << "строка 1: ожидалось конец разговора, ответ «Привет, Маша!» "
                                          "(радость; выученная фраза «привет» (точно та же фраза))";
    QTest::newRow("mood") << "<mood 6" << face << "";
    QTest::newRow("mood of a farewell") << "<mood 0" << farewell << "";
    // A reaction that only listens has no mood to compare, so an expected mood is missed whatever
    // its number.
    QTest::newRow("mood when listening") << "<mood 1" << listens
                                         << "строка 1: ожидалось настроение 1 (нормально), ответ нет "
                                            "ответа (первую реплику после приветствия TALVEN "
                                            "выслушивает, не отвечая)";
  }
  void expectations_met_and_missed() {
    QFETCH(QString, expected);
    QFETCH(Reaction, reaction);
    QFETCH(QString, difference);
    QStringList errors;
    const CheckScript script = parse_check(expected, &errors);
    QCOMPARE(errors, QStringList());
    if (!reaction.answered) {
      reaction.how.source = AnswerAccount::Source::Listened;
      AnswerTrace listened;
      listened.kind = TraceKind::OpeningExchange;
      // The text for a listened line comes from the engine's own explanation and not from a copy,
      // so only the expected difference spells it out. The fetched reaction is local, so filling
      // it in leaves the table's row alone.
      reaction.how.text = explanation_line(listened);
    }
    QCOMPARE(check_difference(script.steps.first().expected.first(), reaction), difference);
  }
};

QTEST_GUILESS_MAIN(ChatFormatsTest)
#include "tst_formats.moc"
