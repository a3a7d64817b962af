// talven3.opt: the switches of the tolerant search and of the topic step, beside talven3.cfg.
#include <QTest>

#include "common/options_file.h"
#include "common/settings_file.h"
#include "support/temp_persona.h"

using namespace talven;
using talven::testing::TempPersona;

// The checks share one pattern: a fresh TempPersona is the directory, Problems collects what would
// be said, and read_options must return usable switches whatever the file holds.
class OptionsFileTest : public QObject {
  Q_OBJECT

 private slots:
  void round_trip_in_the_files_own_format() {
    TempPersona dir;
    Problems problems;
    QVERIFY(write_options(dir.root(), Options{false, true}, &problems));
    // The first line is understand_typos and the second keep_to_topic, each a digit between blanks
    // and ended by CR LF. The second write swaps both values, so a reader that mixed up the lines
    // would be caught.
    QCOMPARE(dir.bytes("talven3.opt"), QByteArray(" 0 \r\n 1 \r\n"));
    QCOMPARE(read_options(dir.root(), &problems).understand_typos, false);
    QCOMPARE(read_options(dir.root(), &problems).keep_to_topic, true);
    QVERIFY(write_options(dir.root(), Options{true, false}, &problems));
    QCOMPARE(dir.bytes("talven3.opt"), QByteArray(" 1 \r\n 0 \r\n"));
    QCOMPARE(read_options(dir.root(), &problems).understand_typos, true);
    QCOMPARE(read_options(dir.root(), &problems).keep_to_topic, false);
    QVERIFY(!problems.has_new());
    // No temporary file may stay behind after a write, whether its name was formed by adding to
    // the full name or by replacing the extension.
    QVERIFY(!dir.exists("talven3.opt.tmp"));
    QVERIFY(!dir.exists("talven3.tmp"));
  }

  void a_missing_file_means_on_without_a_word() {
    TempPersona dir;
    Problems problems;
    QVERIFY(read_options(dir.root(), &problems).understand_typos);
    QVERIFY(read_options(dir.root(), &problems).keep_to_topic);
    // A file written before the topic switch keeps its first and has the second on.
    dir.write_bytes("talven3.opt", " 0 \r\n");
    QVERIFY(!read_options(dir.root(), &problems).understand_typos);
    QVERIFY(read_options(dir.root(), &problems).keep_to_topic);
    // An absent second line is an older format and not damage, so it must not be reported either.
    QVERIFY(!problems.has_new());
  }

  void a_damaged_file_means_on_and_is_named_once_data() {
    QTest::addColumn<QByteArray>("bytes");
    // An empty file counts as damaged and is reported, unlike a missing one.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a word") << QByteArray("да\r\n");
    QTest::newRow("out of range") << QByteArray(" 7 \r\n");
    // The length is given because the bytes contain a NUL, where the constructor would otherwise
    // stop.
    QTest::newRow("binary") << QByteArray("\x01\x02\x00\x05", 4);
    QTest::newRow("second out of range") << QByteArray(" 1 \r\n 5 \r\n");
    QTest::newRow("second a word") << QByteArray(" 1 \r\nнет\r\n");
  }
  void a_damaged_file_means_on_and_is_named_once() {
    QFETCH(QByteArray, bytes);
    TempPersona dir;
    dir.write_bytes("talven3.opt", bytes);
    Problems problems;
    // Three reads share one Problems, so the repeats must collapse into the single message checked
    // below.
    for (int i = 0; i < 3; ++i) {
      const Options options = read_options(dir.root(), &problems);
      QVERIFY(options.understand_typos);
      QVERIFY(options.keep_to_topic);
    }
    const QStringList messages = problems.take_new();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(QStringLiteral("talven3.opt")));
  }

  void the_settings_file_keeps_its_two_lines() {
    TempPersona dir;
    QVERIFY(write_settings(dir.root(), {1, QStringLiteral("Маша")}, nullptr));
    // The bytes are taken before write_options and compared after it: saving the switches must
    // leave the settings file untouched.
    const QByteArray settings = dir.bytes("talven3.cfg");
    QVERIFY(write_options(dir.root(), Options{false}, nullptr));
    QCOMPARE(dir.bytes("talven3.cfg"), settings);
    QCOMPARE(dir.lines("talven3.cfg").size(), 2);
  }
};

QTEST_GUILESS_MAIN(OptionsFileTest)
#include "tst_options_file.moc"
