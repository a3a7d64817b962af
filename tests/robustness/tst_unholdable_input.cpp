// Text the files cannot hold as typed: "|", line breaks, characters without a
// Windows-1251 form, 100,000 characters, nothing but punctuation. talven3
// takes every entry and logs it on one line; school refuses what a record
// cannot hold and says why; where text is changed on its way into a file the
// person is told once.
#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <random>

#include "common/handover_file.h"
#include "common/paths.h"
#include "common/settings_file.h"
#include "engine/take_turn.h"
#include "support/recording_timers.h"
#include "support/temp_persona.h"
#include "training/phrase_record.h"
#include "training/ui/training_window.h"

using namespace talven;
using talven::testing::RecordingTimers;
using talven::testing::TempPersona;

namespace {

// Each test builds a fresh temporary persona, pushes difficult text through a program path and
// compares the resulting file content with what the row expects. The entry test drives OnEntryKey
// directly on a Context made of plain state, a screen model, recording timers and seeded draws, so
// it needs no window. The school test clicks through a real TrainingWindow, while the last test
// calls the settings and hand-over writers themselves. Messages are collected in Problems or read
// from the window's message box.
class SeededRandom final : public Random {
 public:
  double Rnd() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  // The fixed seed makes every row start from the same draws, so a failing row fails again on the
  // next run.
  std::mt19937_64 engine_{7};
};

// Built by the same function the program has for this message, so a change of wording does not
// break the rows.
const QString kLossyLog = lossy_file_message(paths::kDialogueLog);

// The bytes of lines as a file holds them.
QByteArray crlf(const QStringList& lines) { return testing::cp1251_lines(lines); }

}  // namespace

class UnholdableInputTest : public QObject {
  Q_OBJECT

 private slots:
  // In each row, logged is the text expected after the person's prefix in the log, and message is
  // the one notice expected, or an empty string for none.
  void talven3_takes_every_entry_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<QString>("message");
    const QString long_word(100000, u'а');
    QString many_words;
    // The words repeat after fifty, "слово0" to "слово49", and each brings a trailing blank that
    // the trim below takes off the end.
    for (int i = 0; i < 10000; ++i) many_words += QStringLiteral("слово%1 ").arg(i % 50);
    many_words = many_words.trimmed();
    QTest::newRow("bar") << "да|нет"
                         << "да|нет" << QString();
    QTest::newRow("line feed") << "раз\nдва"
                               << "раз два" << QString();
    // The pair CR LF counts as one break and leaves one blank, not two.
    QTest::newRow("CR LF") << "раз\r\nдва"
                           << "раз два" << QString();
    // The emoji takes two UTF-16 units in a QString but must come out as a single question mark.
    QTest::newRow("emoji") << "Привет 😀!"
                           << "Привет ?!" << kLossyLog;
    QTest::newRow("Chinese") << "你好"
                             << "??" << kLossyLog;
    QTest::newRow("100000 characters") << long_word << long_word << QString();
    QTest::newRow("10000 words") << many_words << many_words << QString();
    QTest::newRow("dots") << "..."
                          << "..." << QString();
    QTest::newRow("?!") << "?!"
                        << "?!" << QString();
    // The long dash has a Windows-1251 form, so it is kept and no notice is due.
    QTest::newRow("dashes and commas") << "—, —; -"
                                       << "—, —; -" << QString();
  }
  void talven3_takes_every_entry() {
    QFETCH(QString, entry);
    QFETCH(QString, logged);
    QFETCH(QString, message);
    TempPersona persona;
    persona.copy_bundled();
    DialogueState state;
    ScreenModel screen;
    RecordingTimers timers;
    SeededRandom random;
    Problems problems;
    Context ctx{state, screen, timers, random, persona.root(), &problems};
    state.match_threshold = 55;
    state.talk_chance = 75;
    // Twice, so the message is seen to come once.
    for (int turn = 0; turn < 2; ++turn) {
      screen.text1 = entry;
      OnEntryKey(ctx, kEnterKey);
    }
    const QStringList log = persona.lines(paths::kDialogueLog);
    // The count compares whole lines, so an entry that was cut, or split over two lines, would not
    // be found. Two turns must give two equal lines.
    QCOMPARE(log.count(QStringLiteral("Человек: ") + logged), 2);
    // A break that slipped through would leave a line starting with neither prefix.
    for (const QString& line : log)
      QVERIFY(line.startsWith(QStringLiteral("Человек: ")) || line.startsWith(QStringLiteral("TALVEN:  ")));
    const QStringList said = problems.take_new();
    // With no notice expected, message is empty and the count of empty strings must be 0;
    // otherwise two lossy turns must still give exactly one notice.
    QCOMPARE(said.count(message), message.isEmpty() ? 0 : 1);
    // Other notices are let through only if they name something under Person/.
    for (const QString& m : said) QVERIFY2(m == message || m.contains(QStringLiteral("Person/")), qPrintable(m));
  }

  void school_refuses_what_a_record_cannot_hold_data() {
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("stored");  // the record line, or "" when nothing may be stored
    QTest::addColumn<QString>("message");
    const QString long_text(100000, u'я');
    QTest::newRow("bar in the phrase") << "да|нет"
                                       << "ответ" << QString() << "Фраза не принята";
    QTest::newRow("bar in the reply") << "вопрос"
                                      << "да|нет" << QString() << "Ответ не принят";
    QTest::newRow("emoji in the phrase") << "Привет 😀"
                                         << "ответ" << QString() << "Windows-1251";
    QTest::newRow("Chinese in the reply") << "вопрос"
                                          << "你好" << QString() << "Windows-1251";
    // The break becomes a blank before the record is put together, so "раз", break, "два" with the
    // reply "ответ" gives one line, "101раз два||ответ1".
    QTest::newRow("line break in the phrase") << "раз\nдва"
                                              << "ответ"
                                              << "101раз два||ответ1" << QString();
    QTest::newRow("100000 characters") << long_text << long_text << "101" + long_text + "||" + long_text + "1"
                                       << QString();
    QTest::newRow("only punctuation") << "?!"
                                      << "!!!"
                                      << "101?!||!!!1" << QString();
  }
  // Command1 takes the phrase and Command2 the reply, so the phrase must be entered and clicked
  // first. A refusal at either step has to leave the file as it was.
  void school_refuses_what_a_record_cannot_hold() {
    QFETCH(QString, phrase);
    QFETCH(QString, reply);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    TempPersona persona;
    persona.write_lines(paths::base(0), {QStringLiteral("101привет||Привет!2")});
    // Taken before the window opens, so that any write by the window shows up in the comparison.
    const QByteArray before = persona.bytes(paths::base(0));
    TrainingWindow window(TrainingWindow::Mode::School, persona.root());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* phrase_box = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    auto* reply_box = window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    QVERIFY(phrase_box && reply_box);
    // Pasted, as a line break or an emoji would come in.
    phrase_box->setPlainText(phrase);
    window.findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    reply_box->selectAll();
    QTest::keyClick(reply_box, Qt::Key_Delete);
    reply_box->setPlainText(reply);
    window.findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();

    auto* box = window.findChild<QMessageBox*>(QStringLiteral("Message"));
    // The box may not exist or may be hidden; both count as no message.
    const QString shown = box && box->isVisible() ? box->text() : QString();
    if (stored.isEmpty()) {
      QCOMPARE(persona.bytes(paths::base(0)), before);
      QVERIFY2(shown.contains(message), qPrintable(shown));
    } else {
      // The new record goes after the old one, whose bytes must not change.
      QCOMPARE(persona.bytes(paths::base(0)), before + crlf({stored}));
      QVERIFY2(shown.isEmpty(), qPrintable(shown));
    }
  }

  // The settings are written twice with the same lossy name and the hand-over once, yet the final
  // list holds one notice per file, in the order of writing.
  void run_files_say_once_when_text_went_in_as_question_marks() {
    TempPersona persona;
    Problems problems;
    for (int i = 0; i < 2; ++i) QVERIFY(write_settings(persona.root(), {0, QStringLiteral("Маша 🌸")}, &problems));
    QCOMPARE(persona.bytes(paths::kSettings), crlf({QStringLiteral(" 0 "), QStringLiteral("Маша ?")}));
    QVERIFY(write_handover(persona.root(), QStringLiteral("101"), QStringLiteral("Человек: Ура 🎉\nещё"), &problems));
    // The "Человек: " prefix is dropped, the emoji turns into one question mark and the line feed
    // into a blank.
    QCOMPARE(persona.bytes(paths::kHandover), crlf({QStringLiteral("101"), QStringLiteral("Ура ? ещё")}));
    QCOMPARE(problems.take_new(),
             (QStringList{lossy_file_message(paths::kSettings), lossy_file_message(paths::kHandover)}));
  }
};

QTEST_MAIN(UnholdableInputTest)
#include "tst_unholdable_input.moc"
