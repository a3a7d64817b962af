// talven3 and school on a persona directory where a file's name holds a
// FIFO, a link to a device, a read-only file, a link out of the directory or
// a link where a work file goes: neither program freezes, each says what it
// found, every file stays whole and no taught record is lost.
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "common/clock.h"
#include "common/paths.h"
#include "shell/ui/main_window.h"
#include "support/hostile_files.h"
#include "support/temp_persona.h"
#include "support/typing.h"
#include "training/ui/training_window.h"

using namespace talven;
using namespace talven::testing;

namespace {

// The kind travels through the data table as an int. The test switches on it twice: before the run
// to set the file up, after it to check what became of it.
enum class Kind { Fifo, DeviceLink, ReadOnly, LinkOut, LinkedWorkFile };

// lstat looks at the link itself, where stat would report the file behind it. A missing path gives
// 0, which fails S_ISREG, S_ISLNK and S_ISFIFO alike.
mode_t mode_of(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// A fixed cycle in place of chance, so each run takes the same course: from 1 the state goes to 0,
// 3, 4, 1, which gives 0.0, 0.3, 0.4, 0.1 and round again.
class Draws final : public Random {
 public:
  double Rnd() override { return (next_ = (next_ * 7 + 3) % 10) / 10.0; }

 private:
  int next_ = 1;
};

// A box that is absent or hidden gives an empty string, so only text a person could see at that
// moment counts as said.
QString box_text(QWidget* window, const char* name) {
  auto* box = window->findChild<QMessageBox*>(QLatin1String(name));
  return box && box->isVisible() ? box->text() : QString();
}

// A failed QVERIFY2 here returns from this helper alone: the failure is recorded and the caller
// goes on.
void click(QWidget* window, const char* name) {
  auto* button = window->findChild<QAbstractButton*>(QLatin1String(name));
  QVERIFY2(button, name);
  button->click();
}

// The box is emptied first, so that text left from an earlier entry does not run into the new one.
void type_box(QWidget* window, const char* name, const QString& text) {
  auto* box = window->findChild<QPlainTextEdit*>(QLatin1String(name));
  QVERIFY2(box, name);
  box->setPlainText(QString());
  box->setFocus();
  type_into(box, text);
}

void teach(QWidget* window, const QString& phrase, const QString& reply) {
  type_box(window, "Text1", phrase);
  click(window, "Command1");
  type_box(window, "Text2", reply);
  click(window, "Command2");
}

// What both programs say while a person talks, teaches through a transcript
// line, toggles the mode, and teaches and analyses in school.
void run_both(const TempPersona& persona, QStringList& said) {
  // The window holds pointers to the draws and the clock, so both are declared outside its block
  // and outlive it.
  Draws draws;
  const FixedClock clock(QDateTime(QDate(2026, 12, 22), QTime(21, 0)));
  {
    MainWindow form1(persona.root(), &draws, &clock, false);
    form1.show();
    // The timers are ticked by hand, so the start of the talk does not wait for real time to pass.
    for (TimerId id : {TimerId::Timer4, TimerId::Timer1, TimerId::Timer3}) form1.tick(id);
    auto* entry = form1.findChild<QWidget*>(QStringLiteral("Text1"));
    for (const QString& line : {QStringLiteral("Привет"), QStringLiteral("как дела?"), QStringLiteral("Пока")})
      if (entry->isEnabled()) type_into(entry, line + u'\n');
    form1.tick(TimerId::Timer5);
    for (int i = 0; i < 2; ++i) form1.findChild<QAction*>(QStringLiteral("still"))->trigger();
    auto* line1 = form1.findChild<QWidget*>(QStringLiteral("Text2"));
    QTest::mouseClick(line1, Qt::LeftButton, Qt::NoModifier, line1->rect().center());
    // With no training window the transcript lesson is skipped here without a failure; the search
    // for "Принято" in the base at the end of the test notices it.
    if (QWidget* training = form1.child_window()) {
      auto* timer = training->findChild<QTimer*>(QStringLiteral("Timer1"));
      QVERIFY(QTest::qWaitFor([timer] { return !timer->isActive(); }, 5000));
      teach(training, QStringLiteral("Переданная фраза"), QStringLiteral("Принято"));
      said << box_text(training, "Message");
      training->close();
      QCoreApplication::processEvents();
    }
    // Read before the block ends, as the problems go with the window. School opens only after
    // that, so the two take turns on the files.
    said << form1.problems().all().values();
  }
  TrainingWindow school(TrainingWindow::Mode::School, persona.root());
  school.show();
  teach(&school, QStringLiteral("Проверка связи"), QStringLiteral("Связь есть"));
  said << box_text(&school, "Message");
  click(&school, "Command11");
  said << box_text(&school, "Message");
}

}  // namespace

class HostilePersonaTest : public QObject {
  Q_OBJECT

 private slots:
  // The third column must turn up in the messages: the file's own name for a FIFO or a device, a
  // set phrase for a read-only file or a link. It is empty for work files, which turns that check
  // off.
  void nothing_freezes_nothing_is_lost_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("said");  // in what is said about the file
    for (const char* file : {"Person/hist.tv3", "Person/base1.tv3", "talven3.cfg", "Person/base0.tv3", "talven.tmp",
                             "Person/base3.tv3", "Person/char.tv3", "temp.tv3", "fon.gif", "Person/face1c.gif"})
      QTest::addRow("FIFO %s", file) << int(Kind::Fifo) << file << file;
    for (const char* file : {"Person/base1.tv3", "Person/base0.tv3", "Person/hist.tv3", "temp.tv3"})
      QTest::addRow("%s -> /dev/zero", file) << int(Kind::DeviceLink) << file << file;
    for (const char* file : {"Person/hist.tv3", "talven3.cfg", "Person/base0.tv3", "temp.tv3", "Person/base1.tv3"})
      QTest::addRow("read-only %s", file) << int(Kind::ReadOnly) << file << "защищён от записи";
    for (const char* file : {"Person/base0.tv3", "Person/hist.tv3", "talven.tmp", "temp.tv3"})
      QTest::addRow("%s linked out", file) << int(Kind::LinkOut) << file << "был ссылкой";
    for (const char* work :
         {"Person/base0.tmp", "talven.tmp.tmp", "temp.tmp", "Person/hist.tmp", "talven3.tmp", "Person/base1.tmp"})
      QTest::addRow("work file %s linked", work) << int(Kind::LinkedWorkFile) << work << QString();
  }
  void nothing_freezes_nothing_is_lost() {
    QFETCH(int, kind);
    QFETCH(QString, file);
    QFETCH(QString, said);
    TempPersona persona;
    persona.copy_bundled();
    // Both are read while the files are still ordinary. Once base 0 is a FIFO or a link to
    // /dev/zero, a plain read could wait for a writer or never reach an end.
    const QStringList taught = persona.lines(paths::base(0));
    const QByteArray card = persona.bytes(paths::kCard);
    const QString path = persona.path(file);
    const QString outside = persona.path("elsewhere/" + QFileInfo(file).fileName());
    QByteArray kept;  // what the hostile file or the file behind it holds
    switch (static_cast<Kind>(kind)) {
      case Kind::Fifo:
        // The bundled copy may already hold this name, and neither a FIFO nor a link can be made
        // over an existing file.
        QFile::remove(path);
        QVERIFY(make_fifo(path));
        break;
      case Kind::DeviceLink:
        QFile::remove(path);
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        break;
      case Kind::ReadOnly:
        // A file the bundled persona lacks is written first, so that chmod has something to act on
        // and there are bytes to compare later.
        if (!persona.exists(file)) persona.write_lines(file, {QStringLiteral("Человек: старый разговор")});
        kept = persona.bytes(file);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        break;
      case Kind::LinkOut:
        // The content moves behind the link, so the program meets its usual data through it. A
        // file that does not exist yet gets two short CRLF lines.
        persona.write_bytes("elsewhere/" + QFileInfo(file).fileName(),
                            persona.exists(file) ? persona.bytes(file) : QByteArray("102\r\nПривет\r\n"));
        kept = persona.bytes("elsewhere/" + QFileInfo(file).fileName());
        QFile::remove(path);
        QVERIFY(QFile::link(outside, path));
        break;
      // The link leads to the persona's card, so a program that wrote through its work file's name
      // would spoil the card. The comparison of the card after the run shows that.
      case Kind::LinkedWorkFile: QVERIFY(QFile::link(persona.path(paths::kCard), path)); break;
    }

    QStringList messages;
    QVERIFY(finishes_without_blocking(
        persona.root(), [&] { run_both(persona, messages); }, 20));
    const QString all = messages.join(u'\n');
    if (!said.isEmpty()) QVERIFY2(all.contains(said) && all.contains(file), qPrintable(all));

    // The hostile thing is as it was, or a link replaced after saying so.
    switch (static_cast<Kind>(kind)) {
      case Kind::Fifo: QVERIFY(S_ISFIFO(mode_of(path))); break;
      case Kind::DeviceLink: QVERIFY(S_ISLNK(mode_of(path)) || all.contains("был ссылкой")); break;
      case Kind::ReadOnly:
        // Renaming a new file over this one needs rights on the directory only, so a read-only
        // mode does not by itself prevent it. Bytes and mode together show that it did not happen.
        QCOMPARE(persona.bytes(file), kept);
        // The mask drops the file type and keeps the permission bits: 0100444 becomes 0444.
        QCOMPARE(mode_of(path) & 07777, mode_t(0444));
        break;
      // Only the file behind the link must be unchanged; the link may have been replaced by a
      // regular file.
      case Kind::LinkOut: QCOMPARE(persona.bytes("elsewhere/" + QFileInfo(file).fileName()), kept); break;
      // QFileInfo::exists follows links, and the card is still there, so a link left in place
      // counts as existing and fails the second half.
      case Kind::LinkedWorkFile: QVERIFY(!QFileInfo::exists(path) || !S_ISLNK(mode_of(path))); break;
    }
    QCOMPARE(persona.bytes(paths::kCard), card);

    // No taught record is lost; what was taught reached the base where it could.
    if (file != paths::base(0) || static_cast<Kind>(kind) == Kind::LinkOut) {
      // A base 0 that is a FIFO, a device or read-only cannot take the lesson and is passed over;
      // one that was linked out still has to hold old and new records.
      const QStringList now = persona.lines(paths::base(0));
      for (const QString& line : taught) QVERIFY2(now.contains(line), qPrintable(line));
      QVERIFY(now.join(u'\n').contains(QStringLiteral("Связь есть")));
      // Taught through a transcript line, unless the hand-over file could not carry it.
      if (file != paths::kHandover) QVERIFY(now.join(u'\n').contains(QStringLiteral("Принято")));
    }
    for (const QString& written :
         {paths::kDialogueLog, paths::kSettings, paths::kHistory, paths::base(0), paths::base(1), paths::base(3)}) {
      // Only regular files are read here. This passes over missing files, and also FIFOs and
      // device links, whose reading might not end.
      if (S_ISREG(mode_of(persona.path(written)))) QVERIFY2(whole_lines(persona.bytes(written)), qPrintable(written));
    }
  }
};

QTEST_MAIN(HostilePersonaTest)
#include "tst_hostile_persona.moc"
