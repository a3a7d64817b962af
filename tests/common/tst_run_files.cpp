/*
 * Checks three small files in the persona directory by writing and reading them in a temporary
 * one. The settings hold a mode and a name and are read back as written. The dialogue log is
 * emptied and then grows line by line. The handover file carries a code and a text, and taking it
 * also removes it. Reading settings and handovers goes by items, so a comma ends an item just as a
 * line end does.
 */
#include <QTest>

#include "common/dialogue_log.h"
#include "common/handover_file.h"
#include "common/settings_file.h"
#include "support/temp_persona.h"

using namespace talven;
using talven::testing::TempPersona;

class RunFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void settings_round_trip_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The mode stands between blanks and the name takes one byte a letter, so the four letters of
    // Маша give four bytes before the line end.
    QTest::newRow("Маша") << 1 << QStringLiteral("Маша") << QByteArray(" 1 \r\n\xCC\xE0\xF8\xE0\r\n");
    // An empty name still gets its own empty line.
    QTest::newRow("empty name") << 0 << QString() << QByteArray(" 0 \r\n\r\n");
    // Empty bytes here mean that the file's content is not compared, only what is read back.
    QTest::newRow("blank inside") << 0 << QStringLiteral("Иван Петров") << QByteArray();
  }
  void settings_round_trip() {
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    TempPersona dir;
    Problems problems;
    QVERIFY(write_settings(dir.root(), {mode, name}, &problems));
    if (!bytes.isEmpty()) QCOMPARE(dir.bytes("talven3.cfg"), bytes);
    const Settings back = read_settings(dir.root(), &problems);
    QCOMPARE(back.text_only, mode);
    QCOMPARE(back.user_name, name);
    QVERIFY(!problems.has_new());
  }

  void settings_name_with_comma_reads_to_comma() {
    TempPersona dir;
    dir.write_lines("talven3.cfg", {" 0 ", "Иван, Петров"});
    // Only the part before the comma is the name; the rest of the line is not joined to it.
    QCOMPARE(read_settings(dir.root(), nullptr).user_name, QStringLiteral("Иван"));
  }

  void missing_settings_give_defaults_and_one_message() {
    TempPersona dir;
    Problems problems;
    // The repeated reads share one Problems, so the missing file is named once while each read
    // still gives the defaults.
    for (int i = 0; i < 3; ++i) {
      const Settings s = read_settings(dir.root(), &problems);
      QCOMPARE(s.text_only, 0);
      QCOMPARE(s.user_name, QString());
    }
    const QStringList messages = problems.take_new();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(QStringLiteral("talven3.cfg")));
  }

  void dialogue_log_is_emptied_then_appended() {
    TempPersona dir;
    dir.write_lines("temp.tv3", {"old dialogue"});
    clear_dialogue_log(dir.root(), nullptr);
    // Clearing leaves an empty file in place and does not delete it.
    QVERIFY(dir.exists("temp.tv3"));
    QCOMPARE(dir.bytes("temp.tv3"), QByteArray());
    append_dialogue_log(dir.root(), QStringLiteral("Человек: Привет"), nullptr);
    append_dialogue_log(dir.root(), QStringLiteral("TALVEN:  Здравствуй"), nullptr);
    QCOMPARE(dir.lines("temp.tv3"), (QStringList{"Человек: Привет", "TALVEN:  Здравствуй"}));
  }

  void handover_of_a_person_line() {
    TempPersona dir;
    QVERIFY(write_handover(dir.root(), QStringLiteral("102"), QStringLiteral("Человек: Привет"), nullptr));
    // The speaker's prefix "Человек: " is cut off while writing, so the reader gets the bare line.
    QCOMPARE(dir.lines("talven.tmp"), (QStringList{"102", "Привет"}));
    const auto h = take_handover(dir.root(), nullptr);
    QVERIFY(h);
    QCOMPARE(h->code, QStringLiteral("102"));
    QCOMPARE(h->text, QStringLiteral("Привет"));
    // A handover is used once: taking it deletes the file, so a later start can't read it again.
    QVERIFY(!dir.exists("talven.tmp"));
  }

  void handover_code_with_comma() {
    TempPersona dir;
    dir.write_lines("talven.tmp", {"12,Пока2", "Ладно"});
    const auto h = take_handover(dir.root(), nullptr);
    QCOMPARE(h->code, QStringLiteral("12"));
    // The comma already supplies the second item, so the text is "Пока2" and the following line
    // "Ладно" is not reached.
    QCOMPARE(h->text, QStringLiteral("Пока2"));
  }

  void missing_handover() {
    TempPersona dir;
    Problems problems;
    // Without a file the result is empty, which is how a caller tells an ordinary start from a
    // handover.
    QVERIFY(!take_handover(dir.root(), &problems));
  }
};

QTEST_GUILESS_MAIN(RunFilesTest)
#include "tst_run_files.moc"
