// The teaching workflow without a window: from the phrase typed to the base
// written, through deletion mode, phrase deletion and the analysis.
#include <QDir>
#include <QTest>

#include "common/paths.h"
#include "support/temp_persona.h"
#include "training/teaching_workflow.h"

using namespace talven;
using talven::testing::TempPersona;

namespace {

const QString kBase0 = paths::base(0);
const QString kPhrase = QStringLiteral("Как дела?");
const QString kKey = QStringLiteral("101Как дела?");
// Its key starts with the other's: editing one must leave the other alone.
const QString kLonger = QStringLiteral("101Как дела? А у тебя?||z1");
const QString kHeld = QStringLiteral("Имеется уже готовых ответов: ");
const QString kReady = QStringLiteral("Готовность к вводу ответа");
const QString kNotReady = QStringLiteral("Отсутствие готовности к вводу ответа");

// A persona with a training base and the workflow working on it.
struct Desk {
  explicit Desk(const QStringList& base = {}, TrainingProgram program = TrainingProgram::InTalven3)
      : w(program, persona.root()) {
    persona.write_lines(kBase0, base);
  }

  const TeachingScreen& accept_phrase(const QString& phrase, int mood = 0) {
    w.set_phrase_box(phrase);
    if (mood > 0) w.PhraseMoodChosen(mood, true);
    return w.AcceptPhrase();
  }
  const TeachingScreen& accept_reply(const QString& reply) {
    w.set_reply_box(reply);
    return w.AcceptReply();
  }
  // Accepts kPhrase over a base holding it with `replies`.
  void open_on(const QString& replies) {
    persona.write_lines(kBase0, {kLonger, QString(), kKey + "||" + replies});
    accept_phrase(kPhrase, 1);
  }

  QStringList base() const { return persona.lines(kBase0); }
  // The three rows as "number reply mood" texts, empty rows as "".
  QStringList rows() const {
    QStringList out;
    for (const ReplyRow& row : w.screen().rows)
      out << (row.number.isEmpty() ? QString() : QStringList{row.number, row.reply, row.mood}.join(u' '));
    return out;
  }
  QList<bool> remove_buttons() const {
    QList<bool> out;
    for (const ReplyRow& row : w.screen().rows) out << row.remove_shown;
    return out;
  }

  TempPersona persona;
  TeachingWorkflow w;
};

}  // namespace

class TeachingWorkflowTest : public QObject {
  Q_OBJECT

 private slots:
  void teaches_a_phrase_and_its_replies();
  void accepted_phrase_data();
  void accepted_phrase();
  void refuses_what_a_record_cannot_hold_data();
  void refuses_what_a_record_cannot_hold();
  void controls_that_are_off_do_nothing();
  void hands_over_a_transcript_line();
  void deletion_mode_follows_the_scroll_bar();
  void deletes_a_reply_data();
  void deletes_a_reply();
  void deletes_the_phrase();
  void a_failed_edit_shows_what_the_base_holds();
  void analyses_the_base();
  void analysis_edges_data();
  void analysis_edges();
  void analysis_in_deletion_mode_keeps_the_deletion_buttons();
};

void TeachingWorkflowTest::teaches_a_phrase_and_its_replies() {
  Desk d({"101привет||a1", ""});
  const TeachingScreen& s = d.accept_phrase(kPhrase, 2);
  QVERIFY(!s.phrase_frame_enabled);
  QVERIFY(s.phrase_locked);
  QVERIFY(s.reply_frame_enabled);
  QVERIFY(!s.reply_locked);
  QCOMPARE(s.focus, Focus::ReplyBox);
  QCOMPARE(s.light, Light::Green);
  QCOMPARE(s.status, kReady);
  QVERIFY(s.delete_phrase_enabled);
  QVERIFY(!s.toggle_enabled);
  QCOMPARE(d.rows(), (QStringList{"", "", ""}));
  QCOMPARE(d.w.state().current_phrase, kPhrase);
  QCOMPARE(d.w.state().key_mood, 2);

  QCOMPARE(d.accept_reply("  Хорошо ").edit, BaseEdit::Saved);
  QCOMPARE(d.base(), (QStringList{"101привет||a1", "", "102Как дела?||Хорошо1"}));
  QCOMPARE(s.reply_text, "Хорошо");
  QCOMPARE(s.light, Light::Yellow);
  QCOMPARE(s.status, kHeld + "1");
  QVERIFY(s.toggle_enabled);
  QCOMPARE(d.rows(), (QStringList{"1 Хорошо Нормально", "", ""}));
  QVERIFY(s.rows[0].filled);

  // Accepted again at once: the same text and mood is a duplicate.
  const QByteArray before = d.persona.bytes(kBase0);
  QCOMPARE(d.w.AcceptReply().edit, BaseEdit::Duplicate);
  QCOMPARE(d.persona.bytes(kBase0), before);
  QCOMPARE(s.reply_text, QString());
  QCOMPARE(s.focus, Focus::ReplyBox);

  // Another mood is another reply, put in front.
  QCOMPARE(d.w.ReplyMoodUp().reply_face, 2);
  d.accept_reply("Хорошо");
  QCOMPARE(d.base().last(), "102Как дела?||Хорошо2|Хорошо1");
  QCOMPARE(d.rows(), (QStringList{"1 Хорошо Радость", "2 Хорошо Нормально", ""}));

  // Back to phrase entry with the phrase kept; accepted again, it shows its replies.
  d.w.BackToPhraseEntry();
  QCOMPARE(s.light, Light::Red);
  QCOMPARE(s.status, kNotReady);
  QVERIFY(s.phrase_frame_enabled && !s.reply_frame_enabled);
  QVERIFY(!s.delete_phrase_enabled && !s.toggle_enabled);
  QCOMPARE(s.phrase_text, kPhrase);
  QCOMPARE(s.focus, Focus::PhraseBox);
  QCOMPARE(d.rows(), (QStringList{"", "", ""}));
  QCOMPARE(d.w.state().reply_count(), 0);
  d.w.AcceptPhrase();
  QCOMPARE(d.rows(), (QStringList{"1 Хорошо Радость", "2 Хорошо Нормально", ""}));
  QCOMPARE(s.reply_face, 1);
}

void TeachingWorkflowTest::accepted_phrase_data() {
  QTest::addColumn<bool>("school");
  QTest::addColumn<QString>("order_box");  // when it is unticked
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("smiley");
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("record");

  QTest::newRow("as typed") << false << ""
                            << "Ты кто такой?" << 0 << "Ты кто такой?"
                            << "101Ты кто такой?||да1";
  QTest::newRow("smiley chosen") << false << ""
                                 << "Привет" << 6 << "Привет"
                                 << "106Привет||да1";
  // Sorted on acceptance without lower-casing.
  QTest::newRow("unticked before typing") << false << "before"
                                          << "кто Ты такой?" << 0 << "Ты кто такой?"
                                          << "001Ты кто такой?||да1";
  QTest::newRow("unticked after typing") << false << "after"
                                         << "Ты кто такой?" << 0 << "кто такой ты?"
                                         << "001кто такой ты?||да1";
  QTest::newRow("line break") << false << ""
                              << "Как\nдела?" << 0 << "Как дела?"
                              << "101Как дела?||да1";
  QTest::newRow("talven3 keeps the blanks") << false << ""
                                            << "   " << 0 << "   "
                                            << "101 ||да1";
  QTest::newRow("school shows one space") << true << ""
                                          << "   " << 0 << " "
                                          << "101 ||да1";
  QTest::newRow("trimmed in the key only") << true << ""
                                           << " Привет " << 0 << " Привет "
                                           << "101Привет||да1";
}

void TeachingWorkflowTest::accepted_phrase() {
  QFETCH(bool, school);
  QFETCH(QString, order_box);
  QFETCH(QString, typed);
  QFETCH(int, smiley);
  QFETCH(QString, box);
  QFETCH(QString, record);

  Desk d({}, school ? TrainingProgram::School : TrainingProgram::InTalven3);
  if (order_box == "before") d.w.OrderBoxChanged(false);
  d.w.set_phrase_box(typed);
  if (order_box == "after") d.w.OrderBoxChanged(false);
  if (smiley > 0) d.w.PhraseMoodChosen(smiley, true);
  const TeachingScreen& s = d.w.AcceptPhrase();
  QCOMPARE(s.phrase_text, box);
  // No smiley pressed: the first one is, with mood 1.
  QCOMPARE(s.pressed_smiley, smiley > 0 ? smiley : 1);
  d.accept_reply("да");
  QCOMPARE(d.base(), QStringList{record});
}

void TeachingWorkflowTest::refuses_what_a_record_cannot_hold_data() {
  QTest::addColumn<QString>("phrase");
  QTest::addColumn<QString>("reply");
  QTest::addColumn<QString>("message");
  QTest::newRow("bar in the phrase") << "а|б"
                                     << ""
                                     << "Фраза не принята: ";
  QTest::newRow("bar in the reply") << "Привет"
                                    << "да|нет"
                                    << "Ответ не принят: ";
  QTest::newRow("no Windows-1251 form") << "Привет"
                                        << "да 🙂"
                                        << "Ответ не принят: ";
}

void TeachingWorkflowTest::refuses_what_a_record_cannot_hold() {
  QFETCH(QString, phrase);
  QFETCH(QString, reply);
  QFETCH(QString, message);
  Desk d;
  const TeachingScreen& s = d.accept_phrase(phrase);
  if (!reply.isEmpty()) d.accept_reply(reply);

  QCOMPARE(d.base(), QStringList{});
  QCOMPARE(s.messages.size(), 1);
  QVERIFY2(s.messages.first().startsWith(message), qPrintable(s.messages.first()));
  // The text stays in its box for the person to mend.
  if (reply.isEmpty()) {
    QCOMPARE(s.phrase_text, phrase);
    QVERIFY(s.phrase_frame_enabled);
    QCOMPARE(s.focus, Focus::PhraseBox);
  } else {
    QCOMPARE(s.reply_text, reply);
    QCOMPARE(s.light, Light::Green);
    QCOMPARE(s.focus, Focus::ReplyBox);
  }
}

void TeachingWorkflowTest::controls_that_are_off_do_nothing() {
  Desk d({kKey + "||a1"});
  // Empty boxes only move the focus.
  QCOMPARE(d.w.AcceptPhrase().focus, Focus::PhraseBox);
  QVERIFY(d.w.screen().phrase_frame_enabled);

  // In phrase entry the reply and deletion controls are off.
  d.w.set_phrase_box(kPhrase);
  d.w.set_reply_box("б");
  d.w.AcceptReply();
  d.w.ReplyMoodUp();
  d.w.DeletePhrase();
  d.w.DeletionModeToggle();
  d.w.DeleteReply(0);
  QCOMPARE(d.base(), QStringList{kKey + "||a1"});
  QCOMPARE(d.w.state().reply_mood_choice, 1);
  QCOMPARE(d.w.screen().toggle_caption, "Удаление ответов (выборочно)");
  QVERIFY(d.w.screen().phrase_frame_enabled);

  // In reply entry the phrase controls are.
  d.w.AcceptPhrase();
  d.w.OrderBoxChanged(false);
  d.w.PhraseMoodChosen(3, true);
  QVERIFY(d.w.screen().order_ticked);
  QCOMPARE(d.w.screen().phrase_text, kPhrase);
  QCOMPARE(d.w.screen().pressed_smiley, 1);
  d.w.set_reply_box(QString());
  QCOMPARE(d.w.AcceptReply().focus, Focus::ReplyBox);
  QCOMPARE(d.base(), QStringList{kKey + "||a1"});
}

void TeachingWorkflowTest::hands_over_a_transcript_line() {
  Desk d;
  d.persona.write_lines(paths::kHandover, {"016", "кто Ты такой?"});
  const TeachingScreen& s = d.w.HandOver();
  QVERIFY(!d.persona.exists(paths::kHandover));
  QVERIFY(!s.order_ticked);
  QVERIFY(s.self_use_ticked);
  QCOMPARE(s.pressed_smiley, 6);
  // As it was said, put in free order without lower-casing when accepted.
  QCOMPARE(s.phrase_text, "кто Ты такой?");
  d.w.AcceptPhrase();
  d.accept_reply("TALVEN");
  QCOMPARE(d.base(), QStringList{"016Ты кто такой?||TALVEN1"});

  // No file: plain phrase entry, and the person is told.
  Desk none;
  const TeachingScreen& plain = none.w.HandOver();
  QVERIFY(plain.order_ticked);
  QCOMPARE(plain.pressed_smiley, 0);
  QCOMPARE(plain.messages.size(), 1);
  QVERIFY(plain.messages.first().contains(paths::kHandover));
}

void TeachingWorkflowTest::deletion_mode_follows_the_scroll_bar() {
  Desk d;
  d.open_on("a1|b2|c0|d4|ex");
  const TeachingScreen& s = d.w.screen();
  QCOMPARE(s.scroll_maximum, 3);
  QCOMPARE(d.remove_buttons(), QList<bool>(3, false));

  d.w.DeletionModeToggle();
  QVERIFY(d.w.in_deletion_mode());
  QVERIFY(!s.reply_controls_enabled);
  QVERIFY(!s.delete_phrase_enabled);
  QCOMPARE(s.toggle_caption, "Отмена удаления ответов");
  QCOMPARE(s.toggle_colour, 0xFF80FFu);
  QCOMPARE(d.remove_buttons(), QList<bool>(3, true));

  // A mood box shows the name of its digit, and another character as it is.
  d.w.ScrollChanged(3);
  QCOMPARE(d.rows(), (QStringList{"3 c Конец (выход)", "4 d Злоба и обида", "5 e x"}));
  QCOMPARE(d.remove_buttons(), QList<bool>(3, true));

  // Item 3 goes; the position falls to the new maximum and the rows follow it.
  QCOMPARE(d.w.DeleteReply(0).edit, BaseEdit::Saved);
  QCOMPARE(d.base().last(), kKey + "||a1|b2|d4|ex");
  QCOMPARE(s.scroll_maximum, 2);
  QCOMPARE(s.scroll_value, 2);
  QCOMPARE(d.rows(), (QStringList{"2 b Радость", "3 d Злоба и обида", "4 e x"}));
  QVERIFY(d.w.in_deletion_mode());

  d.w.DeletionModeToggle();
  QVERIFY(!d.w.in_deletion_mode());
  QVERIFY(s.reply_controls_enabled && s.delete_phrase_enabled);
  QCOMPARE(s.toggle_caption, "Удаление ответов (выборочно)");
  QCOMPARE(s.toggle_colour, 0xFF0000u);
  QCOMPARE(d.remove_buttons(), QList<bool>(3, false));
  // A button no longer shown deletes nothing.
  d.w.DeleteReply(0);
  QCOMPARE(d.base().last(), kKey + "||a1|b2|d4|ex");
}

void TeachingWorkflowTest::deletes_a_reply_data() {
  QTest::addColumn<QString>("replies");
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("record");  // empty: the record is gone
  QTest::addColumn<int>("scroll_after");
  QTest::addColumn<QStringList>("rows");

  QTest::newRow("item 4 of four at position 2") << "a1|b2|c3|d4" << 2 << 2 << kKey + "||a1|b2|c3" << 1
                                                << QStringList{"1 a Нормально", "2 b Радость", "3 c Бурное веселье"};
  QTest::newRow("middle of three") << "a1|b2|c3" << 1 << 1 << kKey + "||a1|c3" << 1
                                   << QStringList{"1 a Нормально", "2 c Бурное веселье", ""};
  QTest::newRow("last of three") << "a1|b2|c3" << 1 << 2 << kKey + "||a1|b2" << 1
                                 << QStringList{"1 a Нормально", "2 b Радость", ""};
  QTest::newRow("first of two") << "a1|b0" << 1 << 0 << kKey + "||b0" << 1 << QStringList{"1 b Конец (выход)", "", ""};
  QTest::newRow("the only reply") << "a1" << 1 << 0 << QString() << 1 << QStringList{"", "", ""};
}

void TeachingWorkflowTest::deletes_a_reply() {
  QFETCH(QString, replies);
  QFETCH(int, position);
  QFETCH(int, row);
  QFETCH(QString, record);
  QFETCH(int, scroll_after);
  QFETCH(QStringList, rows);

  Desk d;
  d.open_on(replies);
  d.w.ScrollChanged(position);
  d.w.DeletionModeToggle();
  const TeachingScreen& s = d.w.DeleteReply(row);

  QStringList expected{kLonger, ""};
  if (!record.isEmpty()) expected << record;
  QCOMPARE(d.base(), expected);
  QCOMPARE(s.edit, BaseEdit::Saved);
  QCOMPARE(s.scroll_value, scroll_after);
  QCOMPARE(d.rows(), rows);
  if (!record.isEmpty()) {
    // Still in deletion mode: every filled row keeps its delete button.
    QVERIFY(d.w.in_deletion_mode());
    QCOMPARE(s.status, kHeld + QString::number(d.w.state().reply_count()));
    QCOMPARE(s.light, Light::Yellow);
    QList<bool> filled;
    for (const QString& shown : rows) filled << !shown.isEmpty();
    QCOMPARE(d.remove_buttons(), filled);
    return;
  }
  // No reply left: out of deletion mode, ready for a first reply again.
  QVERIFY(!d.w.in_deletion_mode());
  QCOMPARE(s.status, kReady);
  QCOMPARE(s.light, Light::Green);
  QVERIFY(s.reply_controls_enabled && s.delete_phrase_enabled && s.toggle_enabled);
  QCOMPARE(s.toggle_caption, "Удаление ответов (на выбор)");
  QCOMPARE(s.toggle_colour, 0xFF0000u);
  // The toggle enters deletion mode as usual, with no rows to delete.
  d.w.DeletionModeToggle();
  QVERIFY(d.w.in_deletion_mode());
  QCOMPARE(d.remove_buttons(), QList<bool>(3, false));
}

void TeachingWorkflowTest::deletes_the_phrase() {
  Desk d;
  d.open_on("a1|b2");
  const TeachingScreen& s = d.w.DeletePhrase();
  QCOMPARE(s.edit, BaseEdit::Saved);
  QCOMPARE(d.base(), (QStringList{kLonger, ""}));
  QCOMPARE(s.light, Light::Red);
  QCOMPARE(s.status, kNotReady);
  QVERIFY(s.phrase_frame_enabled && !s.phrase_locked && !s.reply_frame_enabled);
  QCOMPARE(s.phrase_text, kPhrase);
  QCOMPARE(s.focus, Focus::PhraseBox);
  QCOMPARE(d.rows(), (QStringList{"", "", ""}));
  // Unlike a return to phrase entry, both deletion buttons stay enabled.
  QVERIFY(s.delete_phrase_enabled && s.toggle_enabled);

  // The toggle left enabled locks the reply controls and frees them again,
  // but there is no reply to delete and no deletion mode.
  d.w.DeletionModeToggle();
  QVERIFY(!s.reply_controls_enabled && !s.delete_phrase_enabled);
  QVERIFY(!d.w.in_deletion_mode());
  d.w.DeletionModeToggle();
  QVERIFY(s.reply_controls_enabled && s.delete_phrase_enabled);

  // Accepted again, the phrase has no record left.
  d.w.AcceptPhrase();
  QCOMPARE(s.light, Light::Green);
  QCOMPARE(d.w.state().reply_count(), 0);
}

// A directory in the work file's place makes every write of the base fail.
void TeachingWorkflowTest::a_failed_edit_shows_what_the_base_holds() {
  Desk d;
  d.open_on("a1|b2");
  const QByteArray before = d.persona.bytes(kBase0);
  QVERIFY(QDir(d.persona.path(paths::kPersonDir)).mkdir(QStringLiteral("base0.tmp")));
  const TeachingScreen& s = d.w.screen();
  const QStringList rows = d.rows();

  QCOMPARE(d.accept_reply("новый").edit, BaseEdit::Failed);
  QCOMPARE(s.messages.size(), 1);
  QVERIFY(s.messages.first().contains(kBase0));
  QCOMPARE(d.rows(), rows);

  d.w.DeletionModeToggle();
  QCOMPARE(d.w.DeleteReply(1).edit, BaseEdit::Failed);
  QCOMPARE(d.rows(), rows);
  QCOMPARE(s.status, kHeld + "2");
  QCOMPARE(d.remove_buttons(), (QList<bool>{true, true, false}));
  QVERIFY(d.w.in_deletion_mode());

  d.w.DeletionModeToggle();
  QCOMPARE(d.w.DeletePhrase().edit, BaseEdit::Failed);
  QVERIFY(s.reply_frame_enabled);
  QCOMPARE(d.rows(), rows);
  QCOMPARE(d.persona.bytes(kBase0), before);
}

void TeachingWorkflowTest::analyses_the_base() {
  Desk d({"101привет||a1", "011как дела?||b1", "111привет||c1", "001привет||d1", "016кто такой ты?||e1"});
  d.accept_phrase("привет", 1);

  const TeachingScreen& s = d.w.StartAnalysis();
  QVERIFY(!s.phrase_frame_enabled && !s.reply_frame_enabled && !s.deletion_frame_enabled);
  QCOMPARE(s.analysis_caption, "Идет анализ");
  QCOMPARE(s.analysis_colour, 0xFF80FFu);
  QCOMPARE(s.progress_ground, Ground::Free);
  QCOMPARE(s.progress_twips, 0.0);

  // Five lines: 1050 twips a pass, the fifth pass and the closing drawing clipped.
  QList<double> drawn;
  d.w.RunAnalysis([&drawn](double filled) { drawn << filled; });
  QCOMPARE(drawn, (QList<double>{1050, 2100, 3150, 4200, 5000, 5000}));
  QCOMPARE(d.persona.lines(paths::base(1)), (QStringList{"016кто такой ты?||e1", "011как дела?||b1", "101привет||a1",
                                                         "111привет||c1", "001привет||d1"}));
  QCOMPARE(d.persona.lines(paths::base(3)), (QStringList{"016кто такой ты?||e1", "011как дела?||b1", "111привет||c1"}));

  // Back in phrase entry with an empty phrase box.
  QVERIFY(s.analysis_done_shown);
  QCOMPARE(s.analysis_caption, "Начать анализ");
  QCOMPARE(s.analysis_colour, 0x80FFFFu);
  QCOMPARE(s.phrase_text, QString());
  QCOMPARE(s.status, kNotReady);
  QCOMPARE(s.light, Light::Red);
  QVERIFY(s.phrase_frame_enabled && !s.reply_frame_enabled && s.deletion_frame_enabled);
  QCOMPARE(d.w.state().reply_count(), 0);
  QCOMPARE(d.rows(), (QStringList{"", "", ""}));

  // The next accepted reply clears the bar and its label.
  d.accept_phrase("привет");
  d.accept_reply("новый");
  QVERIFY(!s.analysis_done_shown);
  QCOMPARE(s.progress_ground, Ground::Locked);
  QCOMPARE(s.progress_twips, 0.0);
}

void TeachingWorkflowTest::analysis_edges_data() {
  QTest::addColumn<QStringList>("lines");
  QTest::addColumn<bool>("unwritable");
  QTest::addColumn<QList<double>>("drawn");
  QTest::newRow("empty base") << QStringList{} << false << QList<double>{5000};
  QTest::newRow("one record") << QStringList{"101привет||a1"} << false << QList<double>{5000, 5000};
  QTest::newRow("sorted base cannot be written") << QStringList{"101привет||a1"} << true << QList<double>{5000, 5000};
}

void TeachingWorkflowTest::analysis_edges() {
  QFETCH(QStringList, lines);
  QFETCH(bool, unwritable);
  QFETCH(QList<double>, drawn);
  Desk d(lines, TrainingProgram::School);
  if (unwritable) QVERIFY(QDir().mkpath(d.persona.path(paths::base(1))));
  QList<double> seen;
  const TeachingScreen& s = d.w.RunAnalysis([&seen](double filled) { seen << filled; });

  QCOMPARE(seen, drawn);
  QCOMPARE(d.base(), lines);
  // A failed analysis is not reported as finished, and the person is told why.
  QCOMPARE(s.analysis_done_shown, !unwritable);
  QCOMPARE(s.messages.isEmpty(), !unwritable);
  if (unwritable) QVERIFY(s.messages.first().contains(paths::base(1)));
  QVERIFY(s.phrase_frame_enabled && s.deletion_frame_enabled);
}

void TeachingWorkflowTest::analysis_in_deletion_mode_keeps_the_deletion_buttons() {
  Desk d({"101Пока||x1", kKey + "||a1|b2|c3"});
  d.accept_phrase(kPhrase, 1);
  d.w.DeletionModeToggle();
  d.w.StartAnalysis();
  const TeachingScreen& s = d.w.RunAnalysis();
  QVERIFY(!d.w.in_deletion_mode());
  QVERIFY(!s.delete_phrase_enabled && !s.reply_controls_enabled);
  QCOMPARE(s.toggle_caption, "Отмена удаления ответов");
  QCOMPARE(d.remove_buttons(), QList<bool>(3, false));
  // The toggle left behind frees the reply controls.
  d.w.DeletionModeToggle();
  QVERIFY(s.reply_controls_enabled && s.delete_phrase_enabled);
  QCOMPARE(s.toggle_caption, "Удаление ответов (выборочно)");

  // A phrase with one reply shows no delete button: it would delete that reply.
  d.accept_phrase("Пока");
  QCOMPARE(d.w.state().reply_count(), 1);
  QCOMPARE(d.remove_buttons(), QList<bool>(3, false));
}

QTEST_APPLESS_MAIN(TeachingWorkflowTest)
#include "tst_teaching_workflow.moc"
