// The file layer on a directory that holds what a person's mistakes or a
// hostile hand put there: FIFOs, devices, links, read-only files, a full
// disk, a lock another program keeps.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "common/cp1251.h"
#include "common/dialogue_log.h"
#include "common/file_store.h"
#include "common/line_file.h"
#include "common/paths.h"
#include "common/settings_file.h"
#include "support/hostile_files.h"
#include "support/temp_persona.h"

using namespace talven;
using talven::testing::cp1251_lines;
using talven::testing::finishes_without_blocking;
using talven::testing::LockHolder;
using talven::testing::make_fifo;
using talven::testing::SmallDisk;
using talven::testing::TempPersona;

namespace {

// lstat describes a link itself and not what it points to. A name that cannot be examined gives 0,
// for which every S_IS... test is false.
mode_t mode_of(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

bool is_link(const QString& path) { return S_ISLNK(mode_of(path)); }

// The result of read_file is not looked at, so a file that cannot be read compares as empty. The
// root is passed as text because the small disk below is no TempPersona.
QByteArray bytes_of(const QString& root, const QString& file) {
  QByteArray bytes;
  read_file(root + "/" + file, &bytes);
  return bytes;
}

}  // namespace

// Each test works in a temporary folder or on a small disk of its own, and most compare bytes
// taken before a step with those found after it. The messages are checked along with the files,
// since a refusal has to name the file concerned.
class FileStoreTest : public QObject {
  Q_OBJECT

 private slots:
  // Each is refused at once, with a reason, and reads as nothing.
  void readers_refuse_what_is_no_file_data() {
    // Each row is a run of its own: `kind` picks what is put in place of the settings file, and
    // `why` is a word that must appear in the message.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("why");
    QTest::newRow("FIFO") << "fifo"
                          << "канал";
    // /dev/zero never reports an end, so a reader that went on until the end of the file would
    // never finish.
    QTest::newRow("link to /dev/zero") << "device"
                                       << "устройство";
    QTest::newRow("folder") << "folder"
                            << "папка";
    QTest::newRow("beyond 512 MB") << "huge"
                                   << "512 МБ";
  }
  void readers_refuse_what_is_no_file() {
    QFETCH(QString, kind);
    QFETCH(QString, why);
    TempPersona dir;
    const QString path = dir.path("talven3.cfg");
    if (kind == "fifo") QVERIFY(make_fifo(path));
    if (kind == "device") QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    if (kind == "folder") QVERIFY(QDir().mkpath(path));
    if (kind == "huge") {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // One byte beyond the limit, the smallest size that must be refused.
      QVERIFY(file.resize(kMaxFileBytes + 1));  // sparse: no disk is used
    }
    Problems problems;
    Settings settings;
    // A plain open of a FIFO for reading waits until someone opens it for writing, hence the guard
    // around the call. The settings must come back with text_only at 0, as if nothing had been
    // read.
    QVERIFY(finishes_without_blocking(dir.root(), [&] { settings = read_settings(dir.root(), &problems); }));
    QCOMPARE(settings.text_only, 0);
    const QStringList messages = problems.take_new();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains("talven3.cfg") && messages.first().contains(why), qPrintable(messages.first()));
    // The text files of the persona, read line by line, the same.
    QVERIFY(finishes_without_blocking(dir.root(), [&] {
      const QStringList lines = read_text_lines(dir.root(), "talven3.cfg", &problems);
      QVERIFY(lines.isEmpty());
    }));
  }

  void a_link_to_a_file_is_read_through() {
    TempPersona dir;
    dir.write_lines("elsewhere.cfg", {" 1 ", "Маша"});
    QVERIFY(QFile::link(dir.path("elsewhere.cfg"), dir.path("talven3.cfg")));
    Problems problems;
    QCOMPARE(read_settings(dir.root(), &problems).user_name, QStringLiteral("Маша"));
    QVERIFY(!problems.has_new());
  }

  // A link standing where the work file goes is removed, never written through.
  void a_linked_work_file_is_never_followed_data() {
    // `file` is what gets replaced, `work` is the name its work file will need, and `linked` is
    // where the link planted at that name leads.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("work");
    QTest::addColumn<QString>("linked");
    // Here the link leads to the very file being replaced, so writing through it would destroy the
    // old contents before the new ones are complete.
    QTest::newRow("base0.tmp -> base0.tv3") << "Person/base0.tv3"
                                            << "Person/base0.tmp"
                                            << "Person/base0.tv3";
    // A file that already ends in .tmp cannot be its own work file, so the ending is added once
    // more.
    QTest::newRow("talven.tmp's work -> the card") << "talven.tmp"
                                                   << "talven.tmp.tmp"
                                                   << "Person/pers.tv3";
    QTest::newRow("temp.tmp -> the card") << "temp.tv3"
                                          << "temp.tmp"
                                          << "Person/pers.tv3";
  }
  void a_linked_work_file_is_never_followed() {
    QFETCH(QString, file);
    QFETCH(QString, work);
    QFETCH(QString, linked);
    TempPersona dir;
    const QStringList records = {"101привет||Привет!2", "011как дела?||Хорошо1"};
    dir.write_lines("Person/base0.tv3", records);
    dir.write_lines("Person/pers.tv3", {"Я TALVEN.", "Мне два года.", "Я люблю поговорить."});
    const QByteArray before = dir.bytes(linked);
    // QFile::link takes the existing file first and the name of the new link second.
    QVERIFY(QFile::link(dir.path(linked), dir.path(work)));
    QVERIFY(is_link(dir.path(work)));
    QVERIFY(replace_file(dir.path(file), "new\r\n", nullptr));
    QCOMPARE(dir.bytes(file), QByteArray("new\r\n"));
    QVERIFY(!is_link(dir.path(file)));
    // Both questions are needed: exists() follows a link and answers no for one that leads
    // nowhere, while is_link sees the link itself.
    QVERIFY(!QFileInfo::exists(dir.path(work)) && !is_link(dir.path(work)));
    // In the first row the link led to the replaced file, which has rightly changed. Only in the
    // other rows must the linked file keep its old bytes.
    if (linked != file) QCOMPARE(dir.bytes(linked), before);
  }

  void a_linked_persona_file_is_written_after_saying_so() {
    TempPersona dir;
    dir.write_lines("shared/hist.tv3", {" 4 "});
    QVERIFY(QFile::link(dir.path("shared/hist.tv3"), dir.path("Person/hist.tv3")));
    Problems problems;
    LineWriter writer;
    writer.number(5);
    QVERIFY(save_lines(dir.root(), paths::kHistory, writer, &problems, Said::Summed));
    const QStringList messages = problems.take_new();
    QCOMPARE(messages.size(), 1);
    // The message has to name both the link and the file behind it, because from now on the two go
    // separate ways: the persona gets 5 in a file of its own, and the shared one keeps 4.
    QVERIFY2(messages.first().contains("Person/hist.tv3") && messages.first().contains(dir.path("shared/hist.tv3")),
             qPrintable(messages.first()));
    QVERIFY(!is_link(dir.path("Person/hist.tv3")));
    QCOMPARE(dir.lines("Person/hist.tv3"), QStringList{" 5 "});
    QCOMPARE(dir.lines("shared/hist.tv3"), QStringList{" 4 "});
  }

  void a_replaced_file_keeps_its_mode_and_a_read_only_one_stays() {
    TempPersona dir;
    const QString path = dir.path("Person/base0.tv3");
    dir.write_lines("Person/base0.tv3", {"old"});
    // 0640 differs from the 0644 that a new file gets under the usual umask, so a mode not carried
    // over to the new file would show.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QVERIFY(replace_file(path, "new\r\n", nullptr));
    QCOMPARE(mode_of(path) & 07777, mode_t(0640));

    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    Problems problems;
    LineWriter writer;
    writer.text("newer");
    // The folder is still writable, so a work file renamed into place would get past mode 0444.
    // The mode of the old file has to be looked at for the save to be refused, and root's rights
    // must not change that.
    QVERIFY(!save_lines(dir.root(), paths::base(0), writer, &problems, Said::EveryTime));
    QCOMPARE(dir.bytes("Person/base0.tv3"), QByteArray("new\r\n"));
    QCOMPARE(mode_of(path) & 07777, mode_t(0444));
    QVERIFY(!dir.exists("Person/base0.tmp"));
    const QStringList messages = problems.take_new();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains("Person/base0.tv3") && messages.first().contains("защищён от записи"),
             qPrintable(messages.first()));
    // Appending is refused the same way.
    dir.write_lines("temp.tv3", {"Человек: Привет"});
    QVERIFY(::chmod(QFile::encodeName(dir.path("temp.tv3")).constData(), 0444) == 0);
    QVERIFY(!append_file(dir.path("temp.tv3"), cp1251_lines({"TALVEN:  Здравствуй"})).ok);
    QCOMPARE(dir.lines("temp.tv3"), QStringList{"Человек: Привет"});
  }

  void a_name_that_is_no_file_is_not_replaced() {
    TempPersona dir;
    QVERIFY(make_fifo(dir.path("talven3.cfg")));
    QVERIFY(QDir().mkpath(dir.path("temp.tv3")));
    // Opening a FIFO for writing waits for a reader, so these calls too are watched for blocking.
    QVERIFY(finishes_without_blocking(dir.root(), [&] {
      QVERIFY(!replace_file(dir.path("talven3.cfg"), " 0 \r\n\r\n", nullptr));
      QVERIFY(!append_file(dir.path("talven3.cfg"), "x\r\n").ok);
      QVERIFY(!append_file(dir.path("temp.tv3"), "x\r\n").ok);
    }));
    // A rename would have put an ordinary file in the FIFO's place without any error, so its type
    // is checked as well.
    QVERIFY(S_ISFIFO(mode_of(dir.path("talven3.cfg"))));
    QVERIFY(QFileInfo(dir.path("temp.tv3")).isDir());
  }

  void the_log_appended_to_stays_whole() {
    TempPersona dir;
    // Cut short by something before: the next line starts on its own.
    dir.write_bytes("temp.tv3", cp1251_lines({"Человек: Привет"}) + encode_cp1251("TALVEN:  Здра"));
    QVERIFY(append_file(dir.path("temp.tv3"), cp1251_lines({"Человек: Ой"})).ok);
    QCOMPARE(dir.lines("temp.tv3"), (QStringList{"Человек: Привет", "TALVEN:  Здра", "Человек: Ой"}));
    // A link is kept as what it named, in a file of the log's own.
    dir.write_lines("other.txt", {"чужой текст"});
    QFile::remove(dir.path("temp.tv3"));
    QVERIFY(QFile::link(dir.path("other.txt"), dir.path("temp.tv3")));
    const WriteResult linked = append_file(dir.path("temp.tv3"), cp1251_lines({"Человек: Да"}));
    QVERIFY(linked.ok);
    QCOMPARE(linked.links.size(), 1);
    QVERIFY(!is_link(dir.path("temp.tv3")));
    // What the link named is copied first and the new line is added to the copy, so earlier text
    // is kept while the linked file stays as it was.
    QCOMPARE(dir.lines("temp.tv3"), (QStringList{"чужой текст", "Человек: Да"}));
    QCOMPARE(dir.lines("other.txt"), QStringList{"чужой текст"});
  }

  // The same on a real small disk (as root) and on the injected failure.
  void a_full_disk_leaves_every_file_whole_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("tmpfs") << int(SmallDisk::Kind::Tmpfs);
    QTest::newRow("injected") << int(SmallDisk::Kind::Injected);
  }
  void a_full_disk_leaves_every_file_whole() {
    QFETCH(int, kind);
    SmallDisk disk(static_cast<SmallDisk::Kind>(kind));
    // Only the row with the real disk is skipped when mounting is not allowed; the injected
    // failure is a row of its own.
    if (!disk.ready()) QSKIP("no tmpfs can be mounted here");
    const QString root = disk.root();
    // Settings and log must be written while there is still room: their bytes are the state that
    // every failure below has to leave behind.
    QVERIFY(write_settings(root, {0, QStringLiteral("Маша")}, nullptr));
    clear_dialogue_log(root, nullptr);
    append_dialogue_log(root, QStringLiteral("Человек: Привет"), nullptr);
    const QByteArray settings = bytes_of(root, "talven3.cfg");
    const QByteArray log = bytes_of(root, "temp.tv3");

    disk.fill(0);
    Problems problems;
    QVERIFY(!write_settings(root, {1, QStringLiteral("Маша")}, &problems));
    QVERIFY(!write_settings(root, {1, QStringLiteral("Маша")}, &problems));
    // Room for part of a line: what fitted is cut off again.
    disk.fill(100);
    // In CP1251 each character takes one byte, so this is 9 + 9000 = 9009 bytes, far beyond the
    // 100 left. It also exceeds a tmpfs page of 4096 bytes, since a short line could still fit
    // into the page the log already has.
    const QString long_line = QStringLiteral("TALVEN:  ") + QString(9000, u'о');
    append_dialogue_log(root, long_line, &problems);
    append_dialogue_log(root, long_line, &problems);
    QCOMPARE(bytes_of(root, "talven3.cfg"), settings);
    QCOMPARE(bytes_of(root, "temp.tv3"), log);
    QVERIFY(!QFileInfo::exists(root + "/talven3.tmp") && !QFileInfo::exists(root + "/temp.tmp"));
    // The saved setting is said both times, the log's failure once.
    const QStringList messages = problems.take_new();
    QCOMPARE(messages.filter("talven3.cfg").size(), 2);
    QCOMPARE(messages.filter("temp.tv3").size(), 1);

    disk.free();
    append_dialogue_log(root, QStringLiteral("Человек: Ещё"), nullptr);
    // The new line follows the old log directly, so nothing of the long lines may have stayed
    // behind, not even a line end.
    QCOMPARE(bytes_of(root, "temp.tv3"), log + encode_cp1251(QStringLiteral("Человек: Ещё")) + "\r\n");
  }

  void a_lock_kept_elsewhere_bounds_the_wait_and_stops_the_step() {
    TempPersona dir;
    dir.write_lines("talven3.cfg", {" 0 ", "Маша"});
    const QByteArray before = dir.bytes("talven3.cfg");
    LockHolder other(dir.path("talven3.cfg"));
    QVERIFY(other.holding());
    QElapsedTimer waited;
    waited.start();
    Problems problems;
    QVERIFY(!write_settings(dir.root(), {1, QStringLiteral("Маша")}, &problems));
    // The lower bound shows that the lock was really waited for, with 50 ms allowed for timer
    // error. The upper one shows that the wait ends, with two seconds to spare for a busy machine.
    QVERIFY(waited.elapsed() >= kLockWaitMs - 50 && waited.elapsed() < kLockWaitMs + 2000);
    QCOMPARE(dir.bytes("talven3.cfg"), before);
    QVERIFY(problems.take_new().first().contains(EditLock::busy_text()));
    // Reading never waits for long and reads all the same.
    QCOMPARE(read_text_lines(dir.root(), "talven3.cfg", nullptr).size(), 2);
  }

  void nested_holders_in_one_program_share_the_lock() {
    TempPersona dir;
    // Both locks are named objects and so stay held to the end of the test. The replacement below
    // happens while this program holds them.
    const EditLock edit(dir.path("Person/base0.tv3"));
    QVERIFY(edit.held());
    const EditLock reader(dir.path("Person/base1.tv3"), EditLock::Mode::Shared);
    QVERIFY(reader.held());
    QElapsedTimer waited;
    waited.start();
    QVERIFY(replace_file(dir.path("Person/base0.tv3"), "x\r\n", nullptr));
    // Had the program's own lock been treated as a stranger's, the call would have waited the full
    // kLockWaitMs. Less than half of that means it did not wait.
    QVERIFY(waited.elapsed() < kLockWaitMs / 2);
  }
};

QTEST_GUILESS_MAIN(FileStoreTest)
#include "tst_file_store.moc"
