// The last lesson taken back, byte for byte, and only while the training base
// is what that lesson left; and what the training window taught analysed as
// it closes, so that it works in the next turn.
#include <QDir>
#include <QTest>

#include "common/cp1251.h"
#include "common/paths.h"
#include "support/temp_persona.h"
#include "training/lesson_undo.h"
#include "training/teaching_workflow.h"
#include "training/training_base.h"

using namespace talven;
using talven::testing::TempPersona;

namespace {

const QString kBase0 = paths::base(0);
// Hand-edited: a blank line, a line that is no record, an LF line end.
const QByteArray kOld =
    encode_cp1251(QStringLiteral("101привет||Привет!2\r\n\r\nзаметка\r\n011дела как||Хорошо1|Плохо8\n"));

// Declaration order matters here. The persona comes first because undo and w take its root as they
// are built, and undo stands before w so that it outlives the window that is given its address.
struct Lessons {
  TempPersona persona;
  LessonUndo undo{persona.root()};
  TeachingWorkflow w{TrainingProgram::InTalven3, persona.root()};
  Problems problems;

  // The base must be on disk before a lesson is taught, since kOld is the state an undo has to
  // bring back. Until set_lesson_undo is called the window knows nothing of undo.
  Lessons() {
    persona.write_bytes(kBase0, kOld);
    w.set_lesson_undo(&undo);
  }
  // Goes through the window's own steps: each box is filled before its Accept call, and the phrase
  // is accepted before its reply. With the form left as it starts, "раз" and "один" give the line
  // "101раз||один1".
  void teach(const QString& phrase, const QString& reply) {
    w.set_phrase_box(phrase);
    w.AcceptPhrase();
    w.set_reply_box(reply);
    w.AcceptReply();
  }
};

}  // namespace

// Each test builds its own Lessons, so neither the base nor the kept copy carries over from one
// test to the next.
class LessonUndoTest : public QObject {
  Q_OBJECT

 private slots:
  // The number in a row selects the case in the test's switch, so a new row needs a case of its
  // own.
  void every_kind_of_lesson_is_taken_back_byte_for_byte_data() {
    QTest::addColumn<int>("lesson");
    QTest::newRow("a new phrase") << 0;
    QTest::newRow("a reply to a known phrase") << 1;
    QTest::newRow("a reply deleted") << 2;
    QTest::newRow("a phrase deleted") << 3;
  }
  void every_kind_of_lesson_is_taken_back_byte_for_byte() {
    QFETCH(int, lesson);
    Lessons l;
    // A fresh persona has the base but no lesson behind it, so there is nothing to take back yet.
    QVERIFY(!l.undo.available());
    switch (lesson) {
      case 0: l.teach(QStringLiteral("как тебя зовут?"), QStringLiteral("TALVEN")); break;
      case 1: l.teach(QStringLiteral("привет"), QStringLiteral("Здравствуй!")); break;
      // The form has to spell the key of the record before AcceptPhrase can find it: free order
      // gives 0, self-use gives 1, mood 1 gives 1, hence "011дела как" from kOld.
      case 2:
        l.w.PhraseMoodChosen(1, true);
        l.w.OrderBoxChanged(false);
        l.w.set_self_use_box(true);
        l.w.set_phrase_box(QStringLiteral("дела как"));
        l.w.AcceptPhrase();
        l.w.DeletionModeToggle();
        l.w.DeleteReply(1);
        break;
      // The form's starting settings already match the flags of "101привет", so only the phrase
      // has to be entered.
      case 3:
        l.w.set_phrase_box(QStringLiteral("привет"));
        l.w.AcceptPhrase();
        l.w.DeletePhrase();
        break;
    }
    QCOMPARE(l.w.screen().edit, BaseEdit::Saved);
    // Without this check a lesson that changed nothing would pass the comparison after the undo.
    QVERIFY(l.persona.bytes(kBase0) != kOld);
    // The kept copy is the whole base as it stood before the lesson, with its blank line, the line
    // that is no record and the lone LF.
    QCOMPARE(l.persona.bytes(paths::kLessonUndo), kOld);
    QVERIFY(l.undo.available());
    QCOMPARE(l.undo.Undo(&l.problems), LessonUndo::Result::Undone);
    QCOMPARE(l.persona.bytes(kBase0), kOld);
    // One lesson back, no further.
    QCOMPARE(l.undo.Undo(&l.problems), LessonUndo::Result::NothingToUndo);
    // Neither Undo call may leave a message: finding nothing to undo is an ordinary result, not a
    // problem.
    QVERIFY(!l.problems.has_new());
  }

  // The second lesson replaces the kept copy of the first, so one undo leads to the state between
  // the two and "раз" stays taught.
  void only_the_last_lesson_goes() {
    Lessons l;
    l.teach(QStringLiteral("раз"), QStringLiteral("один"));
    const QByteArray after_first = l.persona.bytes(kBase0);
    l.teach(QStringLiteral("два"), QStringLiteral("двое"));
    QCOMPARE(l.undo.Undo(&l.problems), LessonUndo::Result::Undone);
    QCOMPARE(l.persona.bytes(kBase0), after_first);
  }

  // add_reply edits the base directly, past the window, so the file no longer matches what the
  // lesson left. Undo must then refuse, because putting the old bytes back would drop "первый1" as
  // well.
  void a_change_made_since_is_never_lost() {
    Lessons l;
    l.teach(QStringLiteral("раз"), QStringLiteral("один"));
    // school, or a person with a text editor.
    QCOMPARE(add_reply(l.persona.root(), QStringLiteral("101раз"), QStringLiteral("первый1"), nullptr),
             AddReplyResult::Added);
    // Taken after the outside edit, so the comparison below shows that a refused undo writes
    // nothing to the base.
    const QByteArray now = l.persona.bytes(kBase0);
    QCOMPARE(l.undo.Undo(&l.problems), LessonUndo::Result::ChangedSince);
    QCOMPARE(l.persona.bytes(kBase0), now);
  }

  // Here the base is untouched and the kept copy is the one altered. The result is Failed, not
  // ChangedSince, and the message has to name the file at fault.
  void a_kept_base_changed_by_hand_is_not_put_back() {
    Lessons l;
    l.teach(QStringLiteral("раз"), QStringLiteral("один"));
    const QByteArray now = l.persona.bytes(kBase0);
    l.persona.write_lines(paths::kLessonUndo, {QStringLiteral("что-то другое")});
    QCOMPARE(l.undo.Undo(&l.problems), LessonUndo::Result::Failed);
    QCOMPARE(l.persona.bytes(kBase0), now);
    QVERIFY(l.problems.take_new().join(u'\n').contains(paths::kLessonUndo));
  }

  void a_base_that_cannot_be_kept_still_learns_the_lesson() {
    Lessons l;
    // A folder in the place of the kept file makes writing it fail. The lesson must still be
    // saved, with a message naming the path and no undo on offer.
    QVERIFY(QDir().mkpath(l.persona.path(paths::kLessonUndo)));
    l.teach(QStringLiteral("раз"), QStringLiteral("один"));
    QCOMPARE(l.w.screen().edit, BaseEdit::Saved);
    QVERIFY(l.w.screen().messages.join(u'\n').contains(paths::kLessonUndo));
    QVERIFY(!l.undo.available());
    QVERIFY(l.persona.lines(kBase0).contains(QStringLiteral("101раз||один1")));
  }

  // Closing the window analyses what was taught since the last analysis, and only then.
  void closing_analyses_what_was_taught() {
    // Close returns its messages, so an empty list means it had nothing to report. With no lesson
    // taught it must not even create the sorted base.
    Lessons l;
    QVERIFY(l.w.Close().isEmpty());
    QVERIFY(!l.persona.exists(paths::base(1)));
    l.teach(QStringLiteral("раз"), QStringLiteral("один"));
    QVERIFY(l.w.taught_since_analysis());
    QVERIFY(l.w.Close().isEmpty());
    QVERIFY(l.persona.lines(paths::base(1)).contains(QStringLiteral("101раз||один1")));
    QVERIFY(!l.w.taught_since_analysis());
    // "Начать анализ" counts as the analysis too.
    l.teach(QStringLiteral("два"), QStringLiteral("двое"));
    l.w.RunAnalysis();
    // The marker line stands in for the analysed base. Had Close run the analysis again it would
    // have been overwritten, so its survival proves that RunAnalysis cleared the pending state.
    l.persona.write_lines(paths::base(1), {QStringLiteral("метка")});
    QVERIFY(l.w.Close().isEmpty());
    QCOMPARE(l.persona.lines(paths::base(1)), QStringList{"метка"});
  }

  void a_failed_analysis_on_closing_is_said_every_time() {
    Lessons l;
    l.teach(QStringLiteral("раз"), QStringLiteral("один"));
    // A folder where the sorted base belongs keeps the analysis from writing its result. The
    // lesson then stays marked as not analysed, which is why the second Close tries again and
    // reports the same path.
    QVERIFY(QDir().mkpath(l.persona.path(paths::base(1))));
    for (int attempt = 0; attempt < 2; ++attempt) {
      const QStringList said = l.w.Close();
      QVERIFY2(said.join(u'\n').contains(paths::base(1)), qPrintable(said.join(u'\n')));
      QVERIFY(l.w.taught_since_analysis());
    }
  }
};

QTEST_GUILESS_MAIN(LessonUndoTest)
#include "tst_lesson_undo.moc"
