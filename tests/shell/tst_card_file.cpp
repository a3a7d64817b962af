// Person/pers.tv3 read as the card shows it, whole or damaged.
#include <QTest>

#include "common/line_file.h"
#include "common/paths.h"
#include "shell/card_file.h"
#include "support/temp_persona.h"

using namespace talven;
using talven::testing::TempPersona;

// Each row puts given bytes, or no file at all, into a temporary persona, calls read_card and
// compares both the three returned strings and the exact list of messages. Reading always yields
// three strings: absent lines come back empty and damage is reported beside whatever text could be
// read.
class CardFileTest : public QObject {
  Q_OBJECT

 private slots:
  void reads_three_lines_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("messages");

    const QString short_card = damaged_file_message(paths::kCard, QStringLiteral("меньше трёх строк"));
    // The first line is Windows-1251, the blank second line keeps its place, and the fourth line
    // is ignored without a message.
    QTest::newRow("whole") << true << QByteArray("\xc7\xed\xe0\xea\xee\xec\xfc\xf1\xff\r\n\r\nHi!\r\nmore\r\n")
                           << QStringList{"Знакомься", "", "Hi!"} << QStringList{};
    QTest::newRow("missing") << false << QByteArray() << QStringList{"", "", ""}
                             << QStringList{missing_file_message(paths::kCard)};
    // The last line counts although no line break ends it.
    QTest::newRow("two lines") << true << QByteArray("a\r\nb") << QStringList{"a", "b", ""} << QStringList{short_card};
    QTest::newRow("empty") << true << QByteArray() << QStringList{"", "", ""} << QStringList{short_card};
    // Control characters bring a message, but the lines are still returned unchanged.
    QTest::newRow("binary") << true << QByteArray("GIF89a\x01\x02\r\nb\r\nc\r\n")
                            << QStringList{"GIF89a\x01\x02", "b", "c"}
                            << QStringList{damaged_file_message(paths::kCard, binary_file_what())};
  }
  void reads_three_lines() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, messages);
    TempPersona persona;
    // Skipping the write keeps a missing file distinct from an empty one, which gets a different
    // message.
    if (exists) persona.write_bytes(paths::kCard, bytes);
    Problems problems;
    const std::array<QString, 3> card = read_card(persona.root(), &problems);
    QCOMPARE((QStringList{card[0], card[1], card[2]}), lines);
    QCOMPARE(problems.take_new(), messages);
  }
};

QTEST_APPLESS_MAIN(CardFileTest)
#include "tst_card_file.moc"
