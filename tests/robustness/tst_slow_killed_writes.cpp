// Kills a writer at many moments during each kind of file replacement and
// checks that the file is always whole: the old content or the new, never a
// torn mix, and nothing taught before the writer started is lost. The small
// writer kill_child is killed at random; the real talven3 and school the
// moment a work file of theirs appears.
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <csignal>
#include <memory>

#include "common/line_file.h"
#include "support/temp_persona.h"
#include "training/phrase_record.h"
#include "training/vocabulary_analysis.h"

using namespace talven;
using talven::testing::TempPersona;
using talven::testing::whole_lines;

namespace {

constexpr int kKillsPerKind = 260;

QStringList taught_before() {
  QStringList lines;
  for (int i = 0; i < 300; ++i)
    lines << QStringLiteral("1%1%2выученная фраза %3||ответ %3 первый2|ответ %3 второй%4")
                 .arg(i % 2)
                 .arg(1 + i % 8)
                 .arg(i)
                 .arg(i % 9);
  lines << QString() << QStringLiteral("x");  // a blank and a short line pass through edits
  return lines;
}

// Starts the writer, lets it run for a random moment and kills it. Counts the
// kills that caught a replacement under way, between opening the work file
// and renaming it: the work file is then left behind.
void run_and_kill(const QString& mode, const TempPersona& dir, const QString& work_file, QRandomGenerator& random,
                  int* mid_write) {
  dir.remove(work_file);
  QProcess child;
  child.start(QStringLiteral(KILL_CHILD), {mode, dir.root()});
  QVERIFY(child.waitForStarted());
  QVERIFY(child.waitForReadyRead(10000));
  QThread::usleep(random.bounded(200, 15000));
  ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
  QVERIFY(child.waitForFinished(10000));
  if (dir.exists(work_file)) ++*mid_write;
}

// Tells the moment a file appears in a directory.
class CreationWatch {
 public:
  CreationWatch() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~CreationWatch() { ::close(fd_); }
  bool watch(const QString& dir) {
    return ::inotify_add_watch(fd_, QFile::encodeName(dir).constData(), IN_CREATE | IN_MOVED_TO) >= 0;
  }
  // Waits until an entry named `name` is created in a watched directory.
  bool wait_for(const QString& name, int timeout_ms) {
    QElapsedTimer waited;
    waited.start();
    alignas(inotify_event) char buffer[4096];
    while (waited.elapsed() < timeout_ms) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->len > 0 && QFile::decodeName(event->name) == name) return true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return false;
  }

 private:
  int fd_;
};

std::unique_ptr<QProcess> start_program(const char* program, const QString& dir, const QByteArray& data_home = {}) {
  auto child = std::make_unique<QProcess>();
  child->setWorkingDirectory(dir);
  if (!data_home.isEmpty()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromLocal8Bit(data_home));
    child->setProcessEnvironment(env);
  }
  child->start(QString::fromUtf8(program), {});
  return child;
}

void kill_now(QProcess& child) {
  ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
  child.waitForFinished(10000);
}

// Every file below `root` and its bytes.
QMap<QString, QByteArray> tree(const QString& root) {
  QMap<QString, QByteArray> files;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    files.insert(QDir(root).relativeFilePath(path), file.open(QIODevice::ReadOnly) ? file.readAll() : "<unread>");
  }
  return files;
}

// Enough kills must land inside a write for the test to show anything.
void check_mid_write(const char* kind, int mid_write) {
  qInfo("%s: %d of %d kills inside a replacement", kind, mid_write, kKillsPerKind);
  QVERIFY(mid_write >= kKillsPerKind / 20);
}

}  // namespace

class KilledWritesTest : public QObject {
  Q_OBJECT

 private slots:
  void training_base_edits_keep_every_taught_record() {
    TempPersona dir;
    const QStringList before = taught_before();
    dir.write_lines("Person/base0.tv3", before);
    QRandomGenerator random(7);
    int mid_write = 0;
    for (int kill = 0; kill < kKillsPerKind; ++kill) {
      run_and_kill(QStringLiteral("teach"), dir, "Person/base0.tmp", random, &mid_write);
      const QByteArray bytes = dir.bytes("Person/base0.tv3");
      QVERIFY2(whole_lines(bytes), qPrintable(QStringLiteral("torn base after kill %1").arg(kill)));
      const QStringList lines = dir.lines("Person/base0.tv3");
      QVERIFY(lines.size() >= before.size());
      for (int i = 0; i < before.size(); ++i) QCOMPARE(lines.at(i), before.at(i));
      for (int i = before.size(); i < lines.size(); ++i) QVERIFY(split_record(lines.at(i)).has_value());
    }
    check_mid_write("training base", mid_write);
  }

  void analysis_leaves_whole_derived_bases() {
    TempPersona dir;
    dir.write_lines("Person/base0.tv3", taught_before());
    QVERIFY(AnalyseVocabulary(dir.root(), {}, nullptr).ok);
    const QByteArray sorted = dir.bytes("Person/base1.tv3");
    const QByteArray self_use = dir.bytes("Person/base3.tv3");
    QRandomGenerator random(11);
    int mid_write = 0;
    for (int kill = 0; kill < kKillsPerKind; ++kill) {
      run_and_kill(QStringLiteral("analyse"), dir, "Person/base1.tmp", random, &mid_write);
      QCOMPARE(dir.bytes("Person/base1.tv3"), sorted);
      QCOMPARE(dir.bytes("Person/base3.tv3"), self_use);
      QCOMPARE(dir.lines("Person/base0.tv3"), taught_before());
    }
    check_mid_write("analysis", mid_write);
  }

  void settings_are_always_two_whole_lines() {
    TempPersona dir;
    dir.write_lines("talven3.cfg", {" 0 ", "Имя"});
    QRandomGenerator random(13);
    int mid_write = 0;
    for (int kill = 0; kill < kKillsPerKind; ++kill) {
      run_and_kill(QStringLiteral("settings"), dir, "talven3.tmp", random, &mid_write);
      const QStringList lines = dir.lines("talven3.cfg");
      QCOMPARE(lines.size(), 2);
      QVERIFY(lines.at(0) == QLatin1String(" 0 ") || lines.at(0) == QLatin1String(" 1 "));
      QVERIFY(lines.at(1).startsWith(QStringLiteral("Имя")));
    }
    check_mid_write("settings", mid_write);
  }

  void history_is_always_sixteen_numbers() {
    TempPersona dir;
    dir.write_numbers("Person/hist.tv3", {4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0});
    QRandomGenerator random(17);
    qint64 last_sum = 32;
    int mid_write = 0;
    for (int kill = 0; kill < kKillsPerKind; ++kill) {
      run_and_kill(QStringLiteral("history"), dir, "Person/hist.tmp", random, &mid_write);
      const QStringList lines = dir.lines("Person/hist.tv3");
      QCOMPARE(lines.size(), 16);
      qint64 sum = 0;
      for (int i = 0; i < 8; ++i) {
        LineReader reader(lines.at(i));
        bool ok = false;
        sum += reader.read_number_item(&ok);
        QVERIFY(ok);
      }
      QVERIFY(sum >= last_sum);  // counts only grow: no update was lost to a torn write
      last_sum = sum;
    }
    check_mid_write("history", mid_write);
  }

  // talven3 killed as its start-up empties the log, and as its opening
  // remark counts the mood: the log and the history are old or new, whole,
  // and the next start cleans up after the killed one.
  void talven3_killed_while_writing() {
    TempPersona dir;
    dir.copy_bundled();
    const QStringList old_log = {"Человек: Привет", "TALVEN:  Здравствуй"};
    int mid_write = 0;
    constexpr int kStarts = 10;
    for (int kill = 0; kill < kStarts + 2; ++kill) {
      const bool opening = kill >= kStarts;
      dir.write_lines("temp.tv3", old_log);
      QMap<QString, QByteArray> before = tree(dir.root());
      CreationWatch watch;
      QVERIFY(watch.watch(dir.root()) && watch.watch(dir.path("Person")));
      auto talven3 = start_program(TALVEN3_PROGRAM, dir.root());
      QVERIFY(talven3->waitForStarted());
      if (opening) {
        // The opening remark comes 5 s after the start: its history count,
        // unless the persona only shows its face (then it writes nothing).
        QVERIFY(watch.wait_for("temp.tmp", 20000));
        watch.wait_for("hist.tmp", 8000);
      } else {
        QVERIFY(watch.wait_for("temp.tmp", 20000));
      }
      kill_now(*talven3);
      const QString work = opening ? "Person/hist.tmp" : "temp.tmp";
      if (dir.exists(work)) ++mid_write;
      QMap<QString, QByteArray> after = tree(dir.root());
      // Work files: a killed start before left one, which this one removed first.
      for (auto* files : {&before, &after}) files->removeIf([](auto it) { return it.key().endsWith(".tmp"); });
      const QByteArray log = after.take("temp.tv3");
      QVERIFY2(whole_lines(log), log.constData());
      if (!opening) QVERIFY(log.isEmpty() || log == before.value("temp.tv3"));
      before.remove("temp.tv3");
      if (opening) {
        const QStringList history = QString::fromLatin1(after.take("Person/hist.tv3")).split("\r\n");
        QCOMPARE(history.size(), 17);
        before.remove("Person/hist.tv3");
      }
      QCOMPARE(after.keys(), before.keys());
      for (const QString& file : before.keys()) QVERIFY2(after.value(file) == before.value(file), qPrintable(file));
    }
    qInfo("talven3: %d of %d kills inside a replacement", mid_write, kStarts + 2);
    QVERIFY(mid_write >= 1);
    // Started again, it removes what the killed one left and empties the log.
    CreationWatch watch;
    QVERIFY(watch.watch(dir.root()));
    auto talven3 = start_program(TALVEN3_PROGRAM, dir.root());
    QVERIFY(watch.wait_for("temp.tmp", 20000));
    QTRY_VERIFY(!dir.exists("temp.tmp"));
    kill_now(*talven3);
    QCOMPARE(dir.bytes("temp.tv3"), QByteArray());
  }

  // school killed while it copies the bundled persona for the person: the
  // next start finds no persona or a whole one, never a part.
  void school_killed_while_making_the_persona() {
    TempPersona place;
    const QString start = place.path("start");
    const QString data = place.path("data");
    QVERIFY(QDir().mkpath(start) && QDir().mkpath(data));
    const QMap<QString, QByteArray> bundled = tree(QStringLiteral(TALVEN_SOURCE_DIR "/persona/Person"));
    QRandomGenerator random(19);
    int mid_copy = 0;
    constexpr int kKills = 8;
    for (int kill = 0; kill < kKills; ++kill) {
      QDir(data + "/talven3").removeRecursively();
      CreationWatch outer;
      QVERIFY(outer.watch(data));
      auto school = start_program(SCHOOL_PROGRAM, start, QFile::encodeName(data));
      QVERIFY(school->waitForStarted());
      QVERIFY(outer.wait_for("talven3", 20000));
      CreationWatch inner;
      QVERIFY(inner.watch(data + "/talven3"));
      // The work folder may have come before the watch did, or gone already.
      const bool begun =
          QFileInfo::exists(data + "/talven3/Person.part") || QFileInfo::exists(data + "/talven3/Person");
      if (!begun) QVERIFY(inner.wait_for("Person.part", 20000));
      QThread::usleep(random.bounded(0, 3000));
      kill_now(*school);
      if (QFileInfo::exists(data + "/talven3/Person.part")) ++mid_copy;
      if (QFileInfo::exists(data + "/talven3/Person")) QCOMPARE(tree(data + "/talven3/Person"), bundled);
      // Started again, it makes the persona whole.
      auto again = start_program(SCHOOL_PROGRAM, start, QFile::encodeName(data));
      QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(data + "/talven3/Person"), 20000);
      QTRY_VERIFY(!QFileInfo::exists(data + "/talven3/Person.part"));
      kill_now(*again);
      QCOMPARE(tree(data + "/talven3/Person"), bundled);
    }
    qInfo("school: %d of %d kills inside the copy", mid_copy, kKills);
    QVERIFY(mid_copy >= 1);
  }
};

QTEST_GUILESS_MAIN(KilledWritesTest)
#include "tst_slow_killed_writes.moc"
