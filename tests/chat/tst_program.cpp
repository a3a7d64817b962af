// talven-chat as a person or a script runs it: through pipes and through a
// pseudo-terminal, on a small persona whose answers can be foreseen.
#include <grp.h>
#include <unistd.h>

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "chat_fixture.h"
#include "pty_process.h"

using namespace talven;
using namespace talven::testing;

namespace {

// TALVEN_CHAT_PROGRAM has to be defined as a string literal when this file is compiled, because
// QStringLiteral takes nothing else.
const QString kProgram = QStringLiteral(TALVEN_CHAT_PROGRAM);
// Seed, date and hour are given by hand so that the clock and chance do not differ from one run to
// the next. Where several taught answers fit, the checks still accept each of them by pattern.
const QStringList kFixed = {"--seed", "1", "--date", "14.03.26", "--hour", "15"};
// LC_ALL outranks LANG and the other LC_ variables, and INPUTRC=/dev/null keeps a person's own
// readline key bindings from changing what the typed keys do.
const QStringList kUtf8 = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "INPUTRC=/dev/null", "TERM=xterm"};

// What one run left behind. The status stays -1 when the program did not start, ran out of time or
// crashed, so it can never be taken for one of the exit codes compared below.
struct Run {
  int status = -1;
  QStringList out;
  QString err;
};

// One run with `input` on standard input; `as_nobody` drops root's rights,
// which ignore file modes.
Run run(const QString& dir, const QStringList& args, const QByteArray& input, bool as_nobody = false) {
  // The folder is the working directory, and that is how the program finds its persona in the runs
  // that pass no --persona.
  QProcess chat;
  chat.setWorkingDirectory(dir);
  if (as_nobody && ::geteuid() == 0) {
    // The modifier runs in the child between fork and exec, so it makes system calls only. The
    // order matters: groups and group id go first, since after setuid the process no longer has
    // the right to change them.
    chat.setChildProcessModifier([] {
      ::setgroups(0, nullptr);
      // Code 125 comes back as the run's status and differs from the 0, 1 and 2 the tests expect,
      // so a run that kept root's rights cannot pass. _exit leaves the handlers and buffers copied
      // from the test program alone.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(125);
    });
  }
  chat.start(kProgram, args);
  if (!chat.waitForStarted()) return {};
  chat.write(input);
  // Closing the channel gives the program its end of input. Without it, a run whose input holds no
  // farewell would wait for more until the time limit.
  chat.closeWriteChannel();
  // On a timeout the caller gets the default Run, and the destructor of QProcess kills the child
  // that is still running.
  if (!chat.waitForFinished(30000)) return {};
  Run r;
  // exitCode() means nothing after a crash, so a crash is turned into -1.
  r.status = chat.exitStatus() == QProcess::NormalExit ? chat.exitCode() : -1;
  // Every line ends in a line feed, so a plain split would add an empty last element and spoil the
  // counts. Blank lines in the middle of the output are dropped as well and cannot be tested
  // through `out`.
  r.out = QString::fromUtf8(chat.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  r.err = QString::fromUtf8(chat.readAllStandardError());
  return r;
}

// Maps each file's full path to its bytes, so comparing two snapshots finds added, removed and
// changed files. Modes, times, empty folders and hidden files are not compared.
QMap<QString, QByteArray> snapshot(const QString& root) {
  QMap<QString, QByteArray> files;
  QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    // A file that cannot be opened is entered as "?", so it still counts as present and differs
    // from an empty one.
    files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
  }
  return files;
}

// The pattern may match anywhere in the line unless it carries its own ^ and $. A failing QVERIFY2
// returns from this helper only: the test is marked as failed, but the calling slot runs on.
void verify_matches(const QString& line, const QString& pattern) {
  QVERIFY2(QRegularExpression(pattern).match(line).hasMatch(), qPrintable(line + "  !~  " + pattern));
}

}  // namespace

// Qt Test calls the private slots one after another. A slot that talks to a persona builds a
// TempPersona of its own, so the log lines written by one test cannot reach the next.
class ChatProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void one_answer_per_line_through_a_pipe() {
    TempPersona persona;
    write_chat_persona(persona);
    // Seven lines go in. The fourth is refused for its bar and the seventh comes after the
    // farewell, so five are said. The fifth ends in CR LF, and its CR must not become part of the
    // phrase.
    const QByteArray input = "Привет\nПривет\nабракадабра\nда|нет\nкак дела?\r\nпока\nещё\n";
    const Run r = run(persona.root(), kFixed + QStringList{"--opening", "--explain"}, input);
    QCOMPARE(r.status, 0);
    // The greeting and the five accepted lines give one line each, and --explain adds one below
    // each: 6 * 2 = 12. The refusal goes to standard error and takes no place here.
    QCOMPARE(r.out.size(), 12);
    verify_matches(r.out[0], "^TALVEN \\(.+\\): Привет! Я TALVEN\\.$");
    QCOMPARE(r.out[1], "  [откуда: приветствие из Person/base2.tv3, строка 1]");
    QCOMPARE(r.out[2], "TALVEN: *слушает*");
    verify_matches(r.out[4], "^TALVEN \\(радость\\): (Привет, Маша!|Здравствуй!)$");
    QCOMPARE(r.out[5], "  [откуда: выученная фраза «привет» (та же фраза без учёта больших и маленьких букв)]");
    verify_matches(r.out[6], "^TALVEN \\(.+\\): Вот как\\d\\.$");
    verify_matches(
        r.out[7],
        "^  \\[откуда: ни одна выученная фраза не подошла: запасной ответ из Person/base6.tv3, строка \\d\\]$");
    QCOMPARE(r.out[8], "TALVEN (радость): Хорошо!");
    QCOMPARE(r.out[10], "TALVEN (прощание): До встречи! *уходит*");
    QCOMPARE(r.out[11], "  [откуда: выученная фраза «пока» (точно та же фраза), ответ-прощание]");
    QVERIFY2(r.err.contains("talven-chat: Фраза не принята: Символ «|»"), qPrintable(r.err));
    // The refused line and the one after the farewell were never said.
    const QStringList log = persona.lines(paths::kDialogueLog);
    QCOMPARE(log.count(QStringLiteral("Человек: абракадабра")), 1);
    QVERIFY(!log.join(u'\n').contains(QStringLiteral("да|нет")));
    QCOMPARE(log.last(), QStringLiteral("До встречи! end"));
    // Five of the seven input lines: neither the refused one nor the one after the farewell may be
    // logged.
    QCOMPARE(log.filter(QStringLiteral("Человек: ")).size(), 5);
  }

  void json_objects_one_per_line() {
    TempPersona persona;
    write_chat_persona(persona);
    // Without --opening there is no greeting, so the first «Привет» gets a taught answer at once,
    // where the test above had it merely listened to. Each of the four lines yields one object,
    // the refused one included.
    const Run r = run(persona.root(), kFixed + QStringList{"--json"}, "Привет\nабракадабра\nда|нет\nпока\n");
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out.size(), 4);
    QList<QJsonObject> objects;
    for (const QString& line : r.out) {
      QJsonParseError error;
      // Text that does not parse gives an empty object, whose values would all read as empty or 0.
      // The error is therefore compared before any value is looked at.
      objects << QJsonDocument::fromJson(line.toUtf8(), &error).object();
      QCOMPARE(error.error, QJsonParseError::NoError);
    }
    QCOMPARE(objects[0].value("entry").toString(), QStringLiteral("Привет"));
    QCOMPARE(objects[0].value("mood").toInt(), 2);
    QCOMPARE(objects[0].value("how").toObject().value("source").toString(), QStringLiteral("taught"));
    QCOMPARE(objects[1].value("how").toObject().value("source").toString(), QStringLiteral("stock"));
    QCOMPARE(objects[2].value("kind").toString(), QStringLiteral("refused"));
    QVERIFY(objects[2].value("message").toString().startsWith(QStringLiteral("Фраза не принята")));
    QCOMPARE(objects[3].value("ended").toBool(), true);
    QCOMPARE(objects[3].value("answer").toString(), QStringLiteral("До встречи!"));
    // With --json the refusal is an object on standard output, so standard error has to stay
    // empty.
    QVERIFY(r.err.isEmpty());
  }

  void input_not_utf8_stops_before_the_line() {
    TempPersona persona;
    write_chat_persona(persona);
    // 0xCF opens a two-byte sequence in UTF-8 and 0xF0 cannot continue one, so the second line is
    // broken from its first byte.
    const Run r = run(persona.root(), kFixed, "Привет\n\xcf\xf0\xe8\xe2\xe5\xf2\nкак дела?\n");
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains("строка 2 ввода не в кодировке UTF-8"), qPrintable(r.err));
    // The line before the broken one has been answered, and the good line after it is never
    // reached. The log below must show the same single phrase.
    QCOMPARE(r.out.size(), 1);
    const QStringList log = persona.lines(paths::kDialogueLog);
    QCOMPARE(log.filter(QStringLiteral("Человек: ")), QStringList{QStringLiteral("Человек: Привет")});
    QVERIFY(whole_lines(persona.bytes(paths::kDialogueLog)));
  }

  void closed_output_touches_nothing() {
    TempPersona persona;
    write_chat_persona(persona);
    const auto before = snapshot(persona.root());
    QProcess shell;
    shell.setWorkingDirectory(persona.root());
    // After -c and its script, sh takes the next argument as $0 and the rest as "$@", so no name
    // needs quoting inside the script. >&- closes standard output, and exec puts the program in
    // the shell's place, which makes the exit code its own.
    shell.start(QStringLiteral("/bin/sh"), QStringList{"-c", "exec \"$0\" \"$@\" >&-", kProgram} + kFixed);
    QVERIFY(shell.waitForStarted());
    shell.write("Привет\n");
    shell.closeWriteChannel();
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.exitCode(), 2);
    const QString err = QString::fromUtf8(shell.readAllStandardError());
    QVERIFY2(err.contains("стандартный вывод закрыт"), qPrintable(err));
    // The whole persona is compared, so the closed output has to be noticed before even a log is
    // begun.
    QCOMPARE(snapshot(persona.root()), before);
  }

  void persona_missing_or_read_only() {
    const Run missing = run(QDir::tempPath(), {"--persona", "/nonexistent/talven"}, "Привет\n");
    QCOMPARE(missing.status, 2);
    QVERIFY2(missing.err.contains("Не найден собеседник: в папке /nonexistent/talven нет папки Person."),
             qPrintable(missing.err));

    TempPersona persona;
    write_chat_persona(persona);
    // Folders keep their execute bits, without which nobody could enter them. The bits for others
    // count when the test runs as root, because the child is then a user who owns none of these
    // files.
    const QFileDevice::Permissions read_only = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                               QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QDirIterator files(persona.root(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) QFile::setPermissions(files.next(), QFileDevice::ReadOwner | QFileDevice::ReadOther);
    // The folders lose their write bits too: creating, renaming and removing files depends on the
    // folder's mode, not on that of the file.
    QFile::setPermissions(persona.path(paths::kPersonDir), read_only);
    QFile::setPermissions(persona.root(), read_only);
    const auto before = snapshot(persona.root());
    const Run r = run(persona.root(), kFixed, "Привет\n", true);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains("только для чтения"), qPrintable(r.err));
    QCOMPARE(snapshot(persona.root()), before);

    // A check works on a copy, so a persona that cannot be written is checked all the same.
    QTemporaryDir dir;
    QFile file(dir.filePath("ok.chat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("> как дела?\n< Хорошо!\n");
    file.close();
    // A temporary folder is open to its owner alone, so the bits for others are also what lets the
    // child reach ok.chat.
    QFile::setPermissions(dir.path(), read_only);
    QFile::setPermissions(file.fileName(), QFileDevice::ReadOwner | QFileDevice::ReadOther);
    const Run check = run(dir.path(), {"--check", file.fileName(), "--persona", persona.root()}, {}, true);
    QCOMPARE(check.status, 0);
    // The owner gets the write bit back on the folders, since the temporary folders could not
    // otherwise be emptied and removed at the end.
    QFile::setPermissions(persona.path(paths::kPersonDir), read_only | QFileDevice::WriteOwner);
    QFile::setPermissions(persona.root(), read_only | QFileDevice::WriteOwner);
    QFile::setPermissions(dir.path(), read_only | QFileDevice::WriteOwner);
  }

  void check_file_passes_fails_and_changes_nothing() {
    TempPersona persona;
    write_chat_persona(persona);
    QTemporaryDir dir;
    const auto write = [&dir](const QString& name, const QByteArray& text) {
      QFile file(dir.filePath(name));
      if (file.open(QIODevice::WriteOnly)) file.write(text);
      return file.fileName();
    };
    // A line with > is said, and a line with < states what the answer must be. Here there are four
    // of the first and eight of the second, the opening greeting among them, and the summary must
    // give the same numbers.
    const QString good = write("good.chat",
                               "# the greeting, the line it listens to, then taught answers\n"
                               "< Привет! Я TALVEN.\n"
                               "> Привет\n<none\n"
                               "> Привет\n<taught\n<mood 2\n< /^(Привет, Маша!|Здравствуй!)$/\n"
                               "> абракадабра\n<stock\n"
                               "> пока\n< До встречи!\n<end\n");
    const QString bad = write("bad.chat", "> как дела?\n< Отлично!\n> абракадабра\n<taught\n> пока\n<end\n> ещё\n");
    // The second line begins with neither > nor <, so the file cannot be read as a check at all.
    // That ends in status 2, where an answer that differs gives 1.
    const QString broken = write("broken.chat", "> как дела?\nХорошо!\n");
    const auto before = snapshot(persona.root());

    const Run passed = run(dir.path(), {"--check", good, "--persona", persona.root()}, {});
    QCOMPARE(passed.status, 0);
    QCOMPARE(passed.out, QStringList{good + ": всё совпало (реплик: 4, ожиданий: 8)."});

    const Run failed = run(dir.path(), {"--check", bad, "--persona", persona.root()}, {});
    QCOMPARE(failed.status, 1);
    QCOMPARE(failed.out.size(), 4);
    QCOMPARE(
        failed.out[0],
        "строка 2: ожидалось «Отлично!», ответ «Хорошо!» (радость; выученная фраза «как дела?» (точно та же фраза))");
    verify_matches(failed.out[1],
                   "^строка 4: ожидалось выученный ответ, ответ «Вот как\\d\\.» \\(.+; ни одна выученная фраза не "
                   "подошла: запасной ответ");
    QCOMPARE(failed.out[2], "строка 7: реплика не принята (TALVEN уже закончил разговор.)");
    QCOMPARE(failed.out[3], bad + ": расхождений: 3 (реплик: 4, ожиданий: 3).");

    const Run unread = run(dir.path(), {"--check", broken, "--persona", persona.root()}, {});
    QCOMPARE(unread.status, 2);
    QVERIFY2(unread.err.contains("строка 2: непонятная строка «Хорошо!»"), qPrintable(unread.err));
    // One snapshot covers all three checks, so neither phrases nor farewells spoken during a check
    // may leave a trace in the persona.
    QCOMPARE(snapshot(persona.root()), before);
  }

  void help_in_both_languages() {
    const Run r = run(QDir::tempPath(), {"--help"}, {});
    QCOMPARE(r.status, 0);
    const QString text = r.out.join(u'\n');
    QVERIFY(text.contains("Использование: talven-chat"));
    QVERIFY(text.contains("Usage: talven-chat"));
    // --seed without its value is a mistake in the call: status 2 and a pointer to --help.
    const Run wrong = run(QDir::tempPath(), {"--seed"}, {});
    QCOMPARE(wrong.status, 2);
    QVERIFY(wrong.err.contains("--help"));
  }

  // At a terminal: the greeting after five seconds, a Cyrillic line it listens
  // to, a remark in the silence above a half-typed line that stays, the rest of
  // that line answered, and a farewell that ends the program.
  void a_conversation_at_a_terminal() {
    TempPersona persona;
    write_chat_persona(persona);
    PtyProcess chat(kProgram, kFixed, persona.root(), kUtf8);
    QVERIFY(chat.started());
    QVERIFY2(chat.wait_for("Ты: ", 5000), chat.output.constData());
    // The greeting is due after five seconds, so nine leave four to spare on a slow machine.
    QVERIFY2(chat.wait_for("Привет! Я TALVEN.", 9000), chat.output.constData());
    QVERIFY(chat.wait_for("Ты: ", 2000));
    // The Enter key sends a carriage return to a terminal, not a line feed.
    chat.type("Привет\r");
    QVERIFY2(chat.wait_for("TALVEN: *слушает*", 3000), chat.output.constData());
    chat.type("как де");
    // Each key put the silence off by ten to twelve seconds.
    QVERIFY2(chat.wait_for("ты любишь собак?", 16000), chat.output.constData());
    // The remark is printed where the person was typing, so the prompt and the unfinished text
    // have to be drawn again beneath it.
    QVERIFY2(chat.wait_for("Ты: как де", 2000), chat.output.constData());
    chat.type("ла?\r");
    QVERIFY2(chat.wait_for("TALVEN (радость): Хорошо!", 3000), chat.output.constData());
    chat.type("пока\r");
    QVERIFY2(chat.wait_for("До встречи! *уходит*", 3000), chat.output.constData());
    QCOMPARE(chat.wait_exit(6000), 0);
    // «как дела?» stands in the log as one phrase though it was typed in two pieces around the
    // remark. What is shown between asterisks on the screen, listening and leaving, is not logged.
    QCOMPARE(persona.lines(paths::kDialogueLog),
             (QStringList{"TALVEN:  Привет! Я TALVEN.", "Человек: Привет", "TALVEN:  ты любишь собак?",
                          "Человек: как дела?", "TALVEN:  Хорошо!", "Человек: пока", "До встречи! end"}));
  }

  void a_terminal_refuses_a_bar_and_stops_at_bytes_not_utf8() {
    TempPersona persona;
    write_chat_persona(persona);
    PtyProcess chat(kProgram, kFixed, persona.root(), kUtf8);
    QVERIFY(chat.wait_for("Ты: ", 5000));
    chat.type("да|нет\r");
    QVERIFY2(chat.wait_for("Фраза не принята: Символ «|»", 3000), chat.output.constData());
    // The line starts with valid Cyrillic letters. Then 0xE2 opens a three-byte sequence that 0xE5
    // cannot continue, so the fault lies in the middle of a line being edited.
    chat.type("при\xe2\xe5\xf2\r");
    QCOMPARE(chat.wait_exit(5000), 2);
    QVERIFY2(chat.output.contains("ввод не в кодировке UTF-8"), chat.output.constData());
    // The log is empty only if the program also ends before its greeting, due after five seconds,
    // since that would be logged.
    QCOMPARE(persona.lines(paths::kDialogueLog), QStringList());
  }

  void a_terminal_not_in_utf8_is_refused_and_ctrl_d_leaves() {
    TempPersona persona;
    write_chat_persona(persona);
    PtyProcess latin(kProgram, kFixed, persona.root(), {"LANG=C", "LC_ALL=C", "TERM=xterm"});
    QCOMPARE(latin.wait_exit(5000), 2);
    QVERIFY2(latin.output.contains("не в UTF-8"), latin.output.constData());
    // The refusal has to come before the log is created, not merely before something is written to
    // it.
    QVERIFY(!persona.exists(paths::kDialogueLog));

    PtyProcess chat(kProgram, kFixed, persona.root(), kUtf8);
    QVERIFY(chat.wait_for("Ты: ", 5000));
    // Byte 4 is Ctrl-D, which means end of input on an empty line. Leaving that way counts as
    // success.
    chat.type("\x04");
    QCOMPARE(chat.wait_exit(3000), 0);
  }
};

QTEST_GUILESS_MAIN(ChatProgramTest)
#include "tst_program.moc"
