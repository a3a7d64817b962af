/*
 * Checks the reading and writing of line files in CP1251, in which numbers and texts stand as
 * items separated by commas or line ends. LineWriter gathers bytes with CR LF ends, and LineReader
 * takes decoded text apart again, by item or by whole line. Since all its reads move one shared
 * position, many tests read a following line to show that an item used up its own line end. The
 * last tests cover the encoding, the replacing of a file and the rounding helpers.
 */
#include <QTest>

#include "common/arithmetic.h"
#include "common/cp1251.h"
#include "common/line_file.h"
#include "support/temp_persona.h"

using namespace talven;
using talven::testing::TempPersona;

class LineFileTest : public QObject {
  Q_OBJECT

 private slots:
  void number_items_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("bytes");
    // A number that is not negative has a blank where the minus sign would stand, and each number
    // is followed by one more blank.
    QTest::newRow("zero") << 0 << QByteArray(" 0 \r\n");
    QTest::newRow("17") << 17 << QByteArray(" 17 \r\n");
    QTest::newRow("250") << 250 << QByteArray(" 250 \r\n");
    QTest::newRow("-3") << -3 << QByteArray("-3 \r\n");
    // The smallest int is written as a difference, because 2147483648 by itself does not fit into
    // an int.
    QTest::newRow("int32 min") << int(-2147483647 - 1) << QByteArray("-2147483648 \r\n");
  }
  void number_items() {
    QFETCH(int, value);
    QFETCH(QByteArray, bytes);
    LineWriter writer;
    writer.number(value);
    QCOMPARE(writer.bytes(), bytes);
    // Read back, and the next read starts on the following line.
    LineReader reader(decode_cp1251(bytes + "next\r\n"));
    bool ok = false;
    QCOMPARE(reader.read_number_item(&ok), value);
    QVERIFY(ok);
    QCOMPARE(reader.read_line(), QStringLiteral("next"));
    QVERIFY(reader.at_end());
  }

  void text_items_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("blank inside") << QStringLiteral("Иван Петров") << QStringList{QStringLiteral("Иван Петров")};
    QTest::newRow("comma ends it") << QStringLiteral("Иван, Петров")
                                   << QStringList{QStringLiteral("Иван"), QStringLiteral("Петров")};
    // The comma inside the quotes belongs to the item. What stands between the closing quote and
    // the next comma is dropped, so «и ещё» appears in neither item.
    QTest::newRow("quoted") << QStringLiteral("\"Маша, Даша\" и ещё, хвост")
                            << QStringList{QStringLiteral("Маша, Даша"), QStringLiteral("хвост")};
    QTest::newRow("leading blanks skipped") << QStringLiteral(" \t14.02.24") << QStringList{QStringLiteral("14.02.24")};
    // An empty line holds one empty item, and reading it moves on to the next line.
    QTest::newRow("empty") << QString() << QStringList{QString()};
  }
  void text_items() {
    QFETCH(QString, line);
    QFETCH(QStringList, items);
    LineReader reader(line + QStringLiteral("\r\nnext\r\n"));
    for (const QString& item : items) QCOMPARE(reader.read_text_item(), item);
    QCOMPARE(reader.read_line(), QStringLiteral("next"));
  }

  void numbers_that_are_not() {
    // Four lines give five items: "abc" and "12x" both read as 0, the second not as 12, then come
    // 5 and 6 from one line, and the empty line gives 0 again.
    LineReader reader(QStringLiteral("abc\r\n12x\r\n 5 , 6\r\n\r\n"));
    bool ok = true;
    QCOMPARE(reader.read_number_item(&ok), 0);
    QVERIFY(!ok);
    QCOMPARE(reader.read_number_item(&ok), 0);
    QCOMPARE(reader.read_number_item(), 5);
    QCOMPARE(reader.read_number_item(), 6);
    QCOMPARE(reader.read_number_item(&ok), 0);  // empty line
    QVERIFY(reader.at_end());
    // Past the end: 0 and an empty text, never a crash.
    QCOMPARE(reader.read_number_item(&ok), 0);
    QVERIFY(!ok);
    QCOMPARE(reader.read_text_item(), QString());
    QCOMPARE(reader.read_line(), QString());
  }

  void line_ends_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("last line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("CR only") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("LF only") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("empty lines count") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
    // An empty file has no lines at all, not one empty line, and it is still reported as existing.
    QTest::newRow("empty file") << QByteArray() << QStringList{};
  }
  void line_ends() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    TempPersona dir;
    dir.write_bytes("f.tv3", bytes);
    bool exists = false;
    QCOMPARE(read_lines(dir.path("f.tv3"), &exists), lines);
    QVERIFY(exists);
  }

  void mixed_reads_on_one_file() {
    // The hand-over shape: a code item, then the text as a whole line.
    LineReader reader(decode_cp1251(encode_cp1251(QStringLiteral("102\r\nПривет, мир\r\n"))));
    QCOMPARE(reader.read_text_item(), QStringLiteral("102"));
    // A whole-line read keeps the comma that would have ended a text item.
    QCOMPARE(reader.read_line(), QStringLiteral("Привет, мир"));
    QVERIFY(reader.at_end());
  }

  void cp1251_round_trip() {
    QString alphabet;
    // These are the 64 letters from А to я, without Ё and ё, which lie outside the range. So я has
    // index 63, and the two appended next have 64 and 65.
    for (char16_t c = 0x0410; c <= 0x044F; ++c) alphabet += QChar(c);
    alphabet += QStringLiteral("Ёё№«»–—…");
    const QByteArray bytes = encode_cp1251(alphabet);
    QCOMPARE(bytes.size(), alphabet.size());
    QCOMPARE(static_cast<unsigned char>(bytes.at(0)), 0xC0);   // А
    QCOMPARE(static_cast<unsigned char>(bytes.at(63)), 0xFF);  // я
    QCOMPARE(static_cast<unsigned char>(bytes.at(64)), 0xA8);  // Ё
    QCOMPARE(static_cast<unsigned char>(bytes.at(65)), 0xB8);  // ё
    QCOMPARE(decode_cp1251(bytes), alphabet);
    // Every byte decodes and encodes back to itself.
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    QCOMPARE(encode_cp1251(decode_cp1251(all)), all);
  }

  void characters_without_a_form() {
    LineWriter writer;
    // The emoji takes two UTF-16 units but must become a single question mark, as the one-unit
    // character at the end does.
    writer.text(QStringLiteral("Привет 😀 мир 中"));
    QVERIFY(writer.lossy());
    QCOMPARE(writer.bytes(), encode_cp1251(QStringLiteral("Привет ? мир ?")) + "\r\n");
  }

  void replace_keeps_one_whole_file() {
    TempPersona dir;
    const QString target = dir.path("Person/base0.tv3");
    dir.write_lines("Person/base0.tv3", {"old"});
    QString error;
    QVERIFY(replace_file(target, "new\r\n", &error));
    QCOMPARE(dir.bytes("Person/base0.tv3"), QByteArray("new\r\n"));
    QVERIFY(!dir.exists("Person/base0.tmp"));
    QCOMPARE(work_file_for(target), dir.path("Person/base0.tmp"));
    // A name without a folder works the same way: only the ending is exchanged.
    QCOMPARE(work_file_for(QStringLiteral("talven3.cfg")), QStringLiteral("talven3.tmp"));
    // A directory that cannot take the work file fails and leaves the old file.
    QVERIFY(!replace_file(dir.path("missing/x.tv3"), "x", &error));
    QVERIFY(!error.isEmpty());
  }

  void rounding() {
    QCOMPARE(Near(31046.25), 31046);
    // Exact halves go to the even neighbour: 730.5 gives 730, 2191.5 gives 2192 and -2.5 gives -2.
    QCOMPARE(Near(730.5), 730);
    QCOMPARE(Near(2191.5), 2192);
    QCOMPARE(Near(-2.5), -2);
    // Int rounds down and does not cut off towards zero, so -0.5 becomes -1.
    QCOMPARE(Int(-0.5), -1);
    QCOMPARE(share(10, 10, 1000), 1000);
    // A whole of zero gives a share of 0 instead of a division by zero.
    QCOMPARE(share(1, 0, 1000), 0);
  }
};

QTEST_GUILESS_MAIN(LineFileTest)
#include "tst_line_file.moc"
