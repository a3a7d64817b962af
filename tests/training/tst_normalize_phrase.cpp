/*
 * Checks how a phrase is brought to one fixed form: it is cut into words, the words are sorted by
 * character code and joined by single spaces, and a closing mark is put back at the end. A table
 * pairs each input with the expected text, and Qt Test runs the comparison once per row. A
 * separate test walks a range of character codes to pin down which ones may stand in a word, since
 * that rule decides where the table's phrases are cut.
 */
#include <QTest>

#include "training/normalize_phrase.h"

using namespace talven;

class NormalizePhraseTest : public QObject {
  Q_OBJECT

 private slots:
  void normalizes_data();
  void normalizes();
  void word_characters();
};

void NormalizePhraseTest::normalizes_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  // The caller lower-cases first where the window asks for it.
  QTest::newRow("lower-cased question") << QStringLiteral("ты кто такой?") << QStringLiteral("кто такой ты?");
  // К is 0x41A and т is 0x442, so a capital letter comes before the small ones.
  QTest::newRow("upper case stays, sorts first") << QStringLiteral("ты Кто такой?") << QStringLiteral("Кто такой ты?");
  // ё is 0x451, just past the range а to я, so it ends the word "ещ" and is dropped like a space.
  QTest::newRow("ё splits a word and vanishes") << QStringLiteral("ещё раз") << QStringLiteral("ещ раз");
  QTest::newRow("Ё as well") << QStringLiteral("Ёлка") << QStringLiteral("лка");
  QTest::newRow("three dots") << QStringLiteral("ну и что...") << QStringLiteral("и ну что...");
  QTest::newRow("?!") << QStringLiteral("что это?!") << QStringLiteral("что это?!");
  QTest::newRow("!?") << QStringLiteral("что это!?") << QStringLiteral("что это!?");
  QTest::newRow("two ! keep one") << QStringLiteral("ура ура!!") << QStringLiteral("ура ура!");
  QTest::newRow("two dots keep one") << QStringLiteral("б а..") << QStringLiteral("а б.");
  QTest::newRow("lone ?") << QStringLiteral("?") << QStringLiteral("?");
  // The hyphen counts as a word character and so survives as a word by itself, while the comma and
  // semicolon vanish.
  QTest::newRow("only punctuation and a hyphen") << QStringLiteral(", - ;?") << QStringLiteral("-?");
  QTest::newRow("lone ?!") << QStringLiteral("?!") << QStringLiteral("?!");
  QTest::newRow("hyphenated word stays whole") << QStringLiteral("что-то было") << QStringLiteral("было что-то");
  QTest::newRow("digits are word characters") << QStringLiteral("в 10 часов 2") << QStringLiteral("10 2 в часов");
  QTest::newRow("codes 91..96 join words") << QStringLiteral("b_a a[b") << QStringLiteral("a[b b_a");
  QTest::newRow("prefix first") << QStringLiteral("привета привет") << QStringLiteral("привет привета");
  QTest::newRow("Latin before Cyrillic") << QStringLiteral("да yes Да") << QStringLiteral("yes Да да");
  QTest::newRow("separators collapse") << QStringLiteral("  а,,  б \t в  ") << QStringLiteral("а б в");
  QTest::newRow("no Windows-1251 form separates") << QStringLiteral("да😀нет") << QStringLiteral("да нет");
  QTest::newRow("end mark not at the end is a separator") << QStringLiteral("да? нет") << QStringLiteral("да нет");
  QTest::newRow("empty") << QString() << QString();
  // All sixty repeats must come back: duplicates are kept, and the sixty-first word, "а", moves to
  // the front.
  QTest::newRow("more than fifty words") << QStringLiteral("я ").repeated(60).trimmed() + QStringLiteral(" а")
                                         << QStringLiteral("а ") + QStringLiteral("я ").repeated(60).trimmed();
}

void NormalizePhraseTest::normalizes() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  QCOMPARE(NormalizePhrase(text), expected);
}

void NormalizePhraseTest::word_characters() {
  // The range runs through 0x4FF, which takes in Latin and the whole basic Cyrillic block, so
  // letters next to а to я are tested as well.
  for (int code = 0; code < 0x500; ++code) {
    const QChar c(static_cast<char16_t>(code));
    // 45 is the hyphen and 48 to 57 are the digits. The span 65 to 122 is unbroken, so the signs
    // between Z and a count too, as in "a[b".
    const bool expected =
        code == 45 || (code >= 48 && code <= 57) || (code >= 65 && code <= 122) || (code >= 0x410 && code <= 0x44F);
    QCOMPARE(is_phrase_word_character(c), expected);
  }
  QVERIFY(!is_phrase_word_character(QChar(u'ё')));
  QVERIFY(!is_phrase_word_character(QChar(u'Ё')));
}

QTEST_APPLESS_MAIN(NormalizePhraseTest)
#include "tst_normalize_phrase.moc"
