// The damage matrix: what the four tst_damaged_* programs share, compiled once.
#include "damage_matrix.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <memory>
#include <random>

#include "common/cp1251.h"
#include "common/line_file.h"
#include "emotion/history_file.h"
#include "shell/ui/main_window.h"
#include "support/temp_persona.h"
#include "support/typing.h"
#include "training/ui/training_window.h"

namespace talven::testing {
namespace damage {

// Builds a persona directory, damages one entry of it, drives the real windows over it and then
// checks what was said and what was written. check_damage does this for one row: damaged() turns
// good bytes into bad ones, Run plays the person at the windows and gathers their messages, and
// detectable() decides whether a message must name the file. Run's steps share the directory, so
// their order matters: talven3, then the hand-over in its own row, then school. The constant below
// is a row's label, compared as a string and expanded by damaged_files, not a path to open.
const QString kFaces = QStringLiteral("Person/face*.gif");

namespace {

const char* damage_name(Damage d) {
  switch (d) {
    case Damage::Missing: return "missing";
    case Damage::Empty: return "empty";
    case Damage::Truncated: return "truncated mid-line";
    case Damage::Garbage: return "binary garbage";
    case Damage::HugeLine: return "10 MB line";
    case Damage::Utf8: return "UTF-8";
    case Damage::LfOnly: return "LF only";
  }
  return "";
}

QStringList damaged_files(const QString& file) {
  if (file != kFaces) return {file};
  QStringList faces;
  for (int mood = 1; mood <= 8; ++mood) faces << paths::person_face(mood) << paths::persona_face(mood);
  return faces;
}

QByteArray damaged(const QByteArray& good, Damage damage, const QString& file) {
  switch (damage) {
    case Damage::Missing:
    case Damage::Empty: return {};
    case Damage::Truncated: {
      // The cut moves on from the middle until it has at least one character of a line before it
      // and one after. For "ab\r\ncd\r\n" it starts at 4, just behind a line end, and moves to 5,
      // which leaves "ab\r\nc".
      qsizetype cut = good.size() / 2;
      while (cut < good.size() && (good[cut] == '\r' || good[cut] == '\n' || good[cut - 1] == '\n')) ++cut;
      return good.left(cut);
    }
    case Damage::Garbage: {
      // Seeded from the path and not from a clock, so a failing row can be repeated with the same
      // garbage, while each face draws its own.
      std::mt19937 bytes(static_cast<unsigned>(qHash(file)));
      QByteArray out(4096, Qt::Uninitialized);
      for (char& b : out) b = static_cast<char>(bytes());
      return out;
    }
    case Damage::HugeLine: {
      QByteArray line = good;
      line.replace('\r', ' ').replace('\n', ' ');
      // The size is a divisor below, so an empty file needs a filler.
      if (line.isEmpty()) line = "x";
      // The division rounds down and the added copy carries the result past 10 MB: 1000 bytes are
      // repeated 10486 times, giving 10486000 bytes against 10485760.
      return line.repeated(10 * 1024 * 1024 / line.size() + 1);
    }
    // ASCII bytes stay as they are and Cyrillic letters take two bytes each, so a file of plain
    // ASCII goes through this row unchanged.
    case Damage::Utf8: return decode_cp1251(good).toUtf8();
    case Damage::LfOnly: return QByteArray(good).replace("\r\n", "\n");
  }
  return good;
}

// Where the damage can be seen at all, a message names the file.
bool detectable(const QString& file, Damage damage) {
  // False only waives the demand for a message: check_damage then accepts silence and a message
  // alike.
  const bool numbers = file == paths::kSettings || file == paths::kCharacter || file == paths::kHistory;
  // kFaces ends in .gif as well, so the row for all the faces counts as a picture.
  const bool picture = file.endsWith(QLatin1String(".gif"));
  // The list of misses is missing until the first miss, and says nothing of it;
  // a line cut in its text is a shorter line.
  if (file == paths::kMissed) return damage == Damage::Garbage || damage == Damage::HugeLine;
  switch (damage) {
    // A training base is made the first time something is taught: none yet is nothing to say.
    case Damage::Missing: return file != paths::base(0);
    case Damage::Garbage: return true;
    case Damage::Empty: return numbers || picture || file == paths::kCard || file == paths::kHandover;
    case Damage::HugeLine: return numbers || picture || file == paths::kCard;
    case Damage::Truncated: return file == paths::kCharacter || file == paths::kHistory;
    case Damage::Utf8:
    case Damage::LfOnly: return false;
  }
  return false;
}

// The same draws for every row, and many of them.
class SeededRandom final : public Random {
 public:
  double Rnd() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937_64 engine_{20261222};
};

const QStringList kEntries = {
    QStringLiteral("Привет"),
    QStringLiteral("как дела?"),
    QStringLiteral("кракозябра шмяк"),  // taught nowhere: the list of misses is written
    QStringLiteral("Мне сегодня грустно..."),
    QStringLiteral("Ха-ха, смешно!"),
    QStringLiteral("ты кто такой?"),
    QStringLiteral("Расскажи что-нибудь"),
    QStringLiteral("  "),
    QStringLiteral("Я злюсь на тебя"),
    QStringLiteral("Пока"),
    QStringLiteral("Что ты любишь?"),
};

QString message_box_text(QWidget* window) {
  auto* box = window->findChild<QMessageBox*>(QStringLiteral("Message"));
  return box && box->isVisible() ? box->text() : QString();
}

// Plays one person at both programs over one directory, which must outlive it. Messages pile up in
// messages_ across the steps, and the caller looks through them at the end. A failed QVERIFY
// returns only from the function it stands in, so the caller has to ask after each step whether
// the test has failed.
class Run {
 public:
  explicit Run(const TempPersona& persona) : persona_(persona) {}

  void talven3() {
    start();
    // The opening remark: a line, or the face alone.
    const QStringList opened = persona_.lines(paths::kDialogueLog);
    QVERIFY((opened.size() == 1 && opened.first().startsWith(QStringLiteral("TALVEN:  "))) ||
            (opened.isEmpty() && !window_->screen().image10_picture.isEmpty()));
    for (int turn = 0; turn < 20; ++turn) {
      if (!window_->screen().text1_enabled) start();  // the persona said goodbye: talven3 is started again
      // Twenty turns over eleven entries: each is typed once, then the first nine again.
      const QString entry = kEntries.at(turn % kEntries.size());
      type(entry + QLatin1Char('\n'));
      if (!entry.trimmed().isEmpty()) QVERIFY2(log_has(QStringLiteral("Человек: ") + entry), qPrintable(entry));
    }
    for (int remark = 0; remark < 20; ++remark) {
      if (!window_->screen().text1_enabled) start();
      read_notice();
      window_->tick(TimerId::Timer5);
    }
    for (const char* item : {"character_see", "character_hist", "teach_missed", "why"}) {
      window_->findChild<QAction*>(QLatin1String(item))->trigger();
      QWidget* child = window_->child_window();
      QVERIFY(child);
      // Events are processed before and after closing, so that each child window is shown and its
      // closing handled before the next action opens another.
      QCoreApplication::processEvents();
      child->close();
      QCoreApplication::processEvents();
    }
    window_->findChild<QAction*>(QStringLiteral("still"))->trigger();
    window_->tick(TimerId::Timer6);
    // start() collects only from the window it replaces, so the last window's messages must be
    // fetched here.
    collect();
  }

  void school() {
    TrainingWindow window(TrainingWindow::Mode::School, persona_.root());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    teach(window, QStringLiteral("Проверка связи"), QStringLiteral("Связь есть"));
    messages_ << message_box_text(&window);
    click(window, "Command11");
    messages_ << message_box_text(&window);
    // teach() has already found the reply in the training base; here it must also have reached a
    // derived base, which shows that the analysis ran on the new lesson.
    QVERIFY2(persona_.lines(paths::base(1)).join(u'\n').contains(QStringLiteral("Связь есть")), "analysed");
  }

  // talven3 opens the training window on a clicked transcript line.
  void hand_over() {
    TrainingWindow window(TrainingWindow::Mode::InTalven3, persona_.root());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* timer = window.findChild<QTimer*>(QStringLiteral("Timer1"));
    // The hand-over is taken in while this timer runs, so the checks and the teaching wait for it
    // to stop.
    QVERIFY(timer && QTest::qWaitFor([timer] { return !timer->isActive(); }, 5000));
    QVERIFY(!persona_.exists(paths::kHandover));
    teach(window, QStringLiteral("Переданная фраза"), QStringLiteral("Принято"));
    messages_ << message_box_text(&window);
  }

  const QStringList& messages() const { return messages_; }

 private:
  void start() {
    // Must come first: the assignment below destroys the old window, and its problems go with it.
    // The new window is built before the old one goes, so both exist for a moment.
    collect();
    window_ = std::make_unique<MainWindow>(persona_.root(), &random_, &clock_, false);
    window_->show();
    for (TimerId id : {TimerId::Timer4, TimerId::Timer1, TimerId::Timer3}) {
      read_notice();
      window_->tick(id);
    }
  }

  void collect() {
    if (!window_) return;
    for (const QString& m : window_->problems().all()) messages_ << m;
  }

  // The person reads the notice about the damage and closes it: the persona waits while it is open.
  void read_notice() {
    if (window_->notice()->isVisible()) QTest::keyClick(window_->notice(), Qt::Key_Escape);
  }

  // As a person waits while the busy cursor shows: a large base is read in the background.
  void type(const QString& text) {
    read_notice();
    type_into(window_->findChild<QWidget*>(QStringLiteral("Text1")), text);
    QVERIFY(QTest::qWaitFor([this] { return !window_->turn_wait().waiting(); }, 30000));
  }

  bool log_has(const QString& line) const { return persona_.lines(paths::kDialogueLog).contains(line); }

  static void click(QWidget& window, const char* name) {
    auto* button = window.findChild<QAbstractButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    button->click();
    settle(window);
  }

  static void settle(QWidget& window) {
    auto* training = qobject_cast<TrainingWindow*>(&window);
    if (training) QVERIFY(QTest::qWaitFor([training] { return !training->busy(); }, 30000));
  }

  static void type_box(QWidget& window, const char* name, const QString& text) {
    auto* box = window.findChild<QPlainTextEdit*>(QLatin1String(name));
    QVERIFY2(box, name);
    box->setFocus();
    // The old text is removed by key presses, so the window sees the same edits as from a person.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    type_into(box, text);
  }

  // The phrase has to be entered with Command1 before its reply is typed. The check reads the base
  // from disk, so a reply that is merely shown does not pass.
  void teach(QWidget& window, const QString& phrase, const QString& reply) {
    type_box(window, "Text1", phrase);
    click(window, "Command1");
    type_box(window, "Text2", reply);
    click(window, "Command2");
    QVERIFY2(persona_.lines(paths::base(0)).join(u'\n').contains(reply), qPrintable(reply));
  }

  const TempPersona& persona_;
  // The generator and the clock stand before window_, which holds pointers to them: members are
  // destroyed in reverse order, so the window goes first. As one generator serves all the windows,
  // a restart continues the draws and does not repeat them.
  SeededRandom random_;
  FixedClock clock_{QDateTime(QDate(2026, 12, 22), QTime(21, 0))};
  std::unique_ptr<MainWindow> window_;
  QStringList messages_;
};

}  // namespace
}  // namespace damage

void prefer_memory_tmpdir() {
  // Every turn flushes the history file to disk: in memory the matrix runs twice as fast.
  if (qEnvironmentVariableIsEmpty("TMPDIR") && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
    qputenv("TMPDIR", "/dev/shm");
}

// Gives seven rows for each entry, so five files make 35; kFaces counts as one entry. The damage
// travels as an int and check_damaged_file casts it back.
void add_damage_rows(const QStringList& files) {
  using namespace damage;
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("damage");
  for (const QString& file : files) {
    for (Damage d : {Damage::Missing, Damage::Empty, Damage::Truncated, Damage::Garbage, Damage::HugeLine, Damage::Utf8,
                     Damage::LfOnly})
      QTest::addRow("%s %s", qPrintable(file), damage_name(d)) << file << static_cast<int>(d);
  }
}

void check_damage(const QString& file, damage::Damage kind) {
  using namespace damage;
  TempPersona persona;
  persona.copy_bundled();
  // Both files are written before the damage is done, so that their own rows have content to
  // spoil.
  persona.write_lines(paths::kHandover, {QStringLiteral("102"), QStringLiteral("Привет")});
  persona.write_lines(paths::kMissed, {QStringLiteral("3|21.12.2026 15:04:07|1|Как дела, друг?"),
                                       QStringLiteral("1|21.12.2026 15:05:00|4|кракозябра")});
  // The directory is a case of its own: it is removed whole, and the loop below leaves at once
  // whatever the kind.
  if (file == paths::kPersonDir) QDir(persona.path(file)).removeRecursively();
  for (const QString& f : damaged_files(file)) {
    if (file == paths::kPersonDir) break;
    if (kind == Damage::Missing)
      persona.remove(f);
    else
      persona.write_bytes(f, damaged(persona.bytes(f), kind, f));
  }

  Run run(persona);
  run.talven3();
  if (QTest::currentTestFailed()) return;
  if (file == paths::kHandover) {
    run.hand_over();
    if (QTest::currentTestFailed()) return;
  }
  // school() starts without a hand-over in every row, including those where hand_over() was not
  // run.
  persona.remove(paths::kHandover);
  run.school();
  if (QTest::currentTestFailed()) return;

  if (detectable(file, kind)) {
    // The label with its asterisk is no real file name, so the common beginning is looked for, and
    // one named face is enough.
    const QString named = file == kFaces ? QStringLiteral("Person/face") : file;
    QVERIFY2(run.messages().join(u'\n').contains(named), qPrintable(run.messages().join(u'\n')));
  }

  // What the programs wrote is whole.
  for (const QString& written : {paths::kDialogueLog, paths::kSettings, paths::kHistory, paths::base(0), paths::base(1),
                                 paths::base(3), paths::kMissed})
    QVERIFY2(whole_lines(persona.bytes(written)), qPrintable(written));
  for (const QString& line : persona.lines(paths::kDialogueLog))
    QVERIFY(line.startsWith(QStringLiteral("Человек: ")) || line.startsWith(QStringLiteral("TALVEN:  ")));
  // Without the Person directory talven3 cannot keep the history, and says so.
  if (file != paths::kPersonDir) {
    // A fresh collector, so a complaint here concerns the history as the programs left it, not the
    // damage they were given.
    Problems history;
    read_history(persona.root(), &history);
    QCOMPARE(persona.lines(paths::kHistory).size(), 16);
    QVERIFY2(history.all().isEmpty(), qPrintable(QStringList(history.all().values()).join(u'\n')));
  } else {
    QVERIFY(run.messages().join(u'\n').contains(unwritable_file_message(paths::kHistory, QString())));
  }
  const QStringList settings = persona.lines(paths::kSettings);
  QCOMPARE(settings.size(), 2);
  // A work file still present would be the trace of a write that was not carried through.
  for (const char* work : {"Person/base0.tmp", "Person/base1.tmp", "Person/base3.tmp", "Person/hist.tmp", "talven3.tmp",
                           "Person/missed.tmp", "Person/undo0.tmp"})
    QVERIFY2(!persona.exists(QLatin1String(work)), work);
}

void check_damaged_file() {
  // The names fetched here must match the columns that add_damage_rows declares.
  QFETCH(QString, file);
  QFETCH(int, damage);
  check_damage(file, static_cast<damage::Damage>(damage));
}

}  // namespace talven::testing
