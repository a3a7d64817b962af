/*
 * Checks how enter_persona_directory picks the directory to work in, makes it current and fills it
 * when needed. A Person folder in the start directory wins; otherwise the person's own directory
 * under XDG_DATA_HOME is used, and is filled from the first bundle that has a Person folder. The
 * tests build these places inside one temporary directory, call the function, then compare the
 * returned path, the current directory, the file trees and the messages. Both the current
 * directory and XDG_DATA_HOME belong to the whole process, so init() sets them before a test and
 * cleanup() puts them back.
 */
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "common/persona_location.h"

using namespace talven;

namespace {

// Creates the parent folders and replaces old content. It aborts through qFatal because a QVERIFY
// in a helper would only leave the helper and let the test run on without its file.
void write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
  file.write(bytes);
}

// The marker keeps a file that can't be opened apart from an empty one, which matters because the
// bundle's base0.tv3 is empty.
QByteArray read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file below `root` with its bytes, by relative path.
QMap<QString, QByteArray> tree(const QString& root) {
  // The map makes two trees comparable whatever order the iterator visits them in. Hidden files
  // count, so a stray one shows up as a difference; folders without files do not appear.
  QMap<QString, QByteArray> out;
  QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    out.insert(QDir(root).relativeFilePath(path), read(path));
  }
  return out;
}

// Resolves links, so that a temporary directory reached through a link still equals what
// QDir::currentPath() reports. A path that does not exist gives an empty string.
QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

}  // namespace

// A bundle, an empty start directory and a data directory standing in for ~/.local/share.
class PersonaLocationTest : public QObject {
  Q_OBJECT

  QTemporaryDir tmp_;
  // start_ is the current directory at the call, data_ the value of XDG_DATA_HOME, and own_ the
  // talven3 folder below data_ where the person's copy belongs. The old_ fields hold the process
  // state to restore.
  QString start_, data_, bundle_, own_, old_cwd_;
  QByteArray old_xdg_;

  QString at(const QString& relative) const { return tmp_.path() + QLatin1Char('/') + relative; }

 private slots:
  // Runs before each test and each data row. The temporary directory lives as long as the test
  // object, so it is emptied here first. Only start_ and the bundle are then created: data_ stays
  // a mere path, so the code under test has to make it.
  void init() {
    QVERIFY(tmp_.isValid());
    for (const QString& name : QDir(tmp_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
      QVERIFY(QFileInfo(at(name)).isDir() ? QDir(at(name)).removeRecursively() : QFile::remove(at(name)));
    start_ = at("start");
    data_ = at("data");
    bundle_ = at("bundle");
    own_ = data_ + "/talven3";
    QVERIFY(QDir().mkpath(start_));
    write(bundle_ + "/talven3.cfg", " 0 \r\n\r\n");
    write(bundle_ + "/fon.gif", "GIF89a");
    write(bundle_ + "/Person/char.tv3", " 10 \r\n");
    write(bundle_ + "/Person/base0.tv3", "");
    // Must be read before the directory and the variable are changed below, or cleanup() would
    // restore the test's own values.
    old_cwd_ = QDir::currentPath();
    old_xdg_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data_.toLocal8Bit());
    QVERIFY(QDir::setCurrent(start_));
  }
  void cleanup() {
    // Leaves the temporary tree, so the next init() does not remove the directory the process
    // stands in.
    QDir::setCurrent(old_cwd_);
    qputenv("XDG_DATA_HOME", old_xdg_);
  }

  void directory_holding_a_persona_is_used_as_it_is() {
    write(start_ + "/Person/char.tv3", " 99 \r\n");
    Problems problems;
    QCOMPARE(canonical(enter_persona_directory(&problems, {bundle_})), canonical(start_));
    QCOMPARE(canonical(QDir::currentPath()), canonical(start_));
    QCOMPARE(read(start_ + "/Person/char.tv3"), QByteArray(" 99 \r\n"));
    // With a persona at hand the own directory must not even be created, although a usable bundle
    // is offered.
    QVERIFY(!QFileInfo::exists(own_));
    QVERIFY(!problems.has_new());
  }

  void first_start_copies_the_bundle_and_says_so_once() {
    // Installed bundles are read-only; the person's copy must stay writable.
    for (const QString& f : tree(bundle_).keys()) QFile::setPermissions(bundle_ + "/" + f, QFileDevice::ReadOwner);
    // Taken before the call, so one snapshot proves both that the copy is complete and that the
    // bundle was not altered.
    const auto bundled = tree(bundle_);
    Problems problems;
    const QString chosen = enter_persona_directory(&problems, {bundle_});
    QCOMPARE(canonical(chosen), canonical(own_));
    QCOMPARE(canonical(QDir::currentPath()), canonical(own_));
    QCOMPARE(tree(own_), bundled);
    QCOMPARE(tree(bundle_), bundled);
    QVERIFY(QFile::permissions(own_ + "/Person/char.tv3") & QFileDevice::WriteOwner);
    const QStringList messages = problems.take_new();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(own_), qPrintable(messages.first()));

    // The persona has lived a while; the next start keeps it and says nothing.
    write(own_ + "/Person/char.tv3", " 42 \r\n");
    // A file the person deleted must stay deleted: once the own directory holds a persona, it is
    // no longer filled from the bundle.
    QFile::remove(own_ + "/fon.gif");
    QVERIFY(QDir::setCurrent(start_));
    // A new Problems is used because the first one could hold back a repeated message and so hide
    // that it was reported again.
    Problems again;
    QCOMPARE(canonical(enter_persona_directory(&again, {bundle_})), canonical(own_));
    QCOMPARE(read(own_ + "/Person/char.tv3"), QByteArray(" 42 \r\n"));
    QVERIFY(!QFileInfo::exists(own_ + "/fon.gif"));
    QVERIFY(!again.has_new());
  }

  void filling_keeps_what_is_there_and_finishes_a_cut_short_copy() {
    // The own directory exists here but has no Person, only a Person.part from an interrupted
    // copy. Filling must keep the existing settings, replace the half-written char.tv3, and not
    // carry stray.tv3 over into Person.
    write(own_ + "/talven3.cfg", " 1 \r\nМаша\r\n");
    write(own_ + "/Person.part/char.tv3", "half");
    write(own_ + "/Person.part/stray.tv3", "left over");
    Problems problems;
    const QString chosen = enter_persona_directory(&problems, {bundle_});
    QCOMPARE(canonical(chosen), canonical(own_));
    QCOMPARE(read(own_ + "/talven3.cfg"), QByteArray(" 1 \r\nМаша\r\n"));
    QCOMPARE(tree(own_ + "/Person"), tree(bundle_ + "/Person"));
    QVERIFY(!QFileInfo::exists(own_ + "/Person.part"));
  }

  void first_place_holding_a_persona_is_the_bundle() {
    write(at("empty/talven3.cfg"), " 1 \r\n\r\n");  // no Person folder: not a bundle
    // The places are tried in order. The first does not exist and the second has settings but no
    // Person folder, so the third is taken.
    enter_persona_directory(nullptr, {at("missing"), at("empty"), bundle_, at("other")});
    QCOMPARE(tree(own_), tree(bundle_));
  }

  // case_ selects what is set up, enters_own tells whether the own directory still becomes
  // current, and named is the path the message must contain, relative to the temporary directory.
  void failures_name_the_directory_data() {
    QTest::addColumn<QString>("case_");
    QTest::addColumn<bool>("enters_own");
    QTest::addColumn<QString>("named");
    QTest::newRow("no bundle anywhere") << "no bundle" << true << "missing";
    // A file where the data directory should be means the own directory can't be made, so the
    // program stays where it was started.
    QTest::newRow("data directory is a file") << "data file" << false << "data/talven3";
    QTest::newRow("Person taken by a file") << "person file" << true << "data/talven3/Person";
  }
  void failures_name_the_directory() {
    QFETCH(QString, case_);
    QFETCH(bool, enters_own);
    QFETCH(QString, named);
    QStringList bundles{bundle_};
    if (case_ == "no bundle") bundles = {at("missing")};
    if (case_ == "data file") write(data_, "not a directory");
    if (case_ == "person file") write(own_ + "/Person", "not a directory");
    Problems problems;
    const QString chosen = enter_persona_directory(&problems, bundles);
    const QString expected = enters_own ? own_ : start_;
    QCOMPARE(canonical(chosen), canonical(expected));
    QCOMPARE(canonical(QDir::currentPath()), canonical(expected));
    const QStringList messages = problems.take_new();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(at(named)), qPrintable(messages.first()));
    QVERIFY(!QFileInfo::exists(own_ + "/Person.part"));
    // A failed copy must leave no Person folder, since a later start would take a partial one for
    // a complete persona.
    QVERIFY(!QFileInfo(own_ + "/Person").isDir());
  }

  // Said, and the person's own persona taken, rather than switching silently.
  void unusable_person_here_is_said_data() {
    QTest::addColumn<QString>("case_");
    QTest::addColumn<QString>("why");
    // The second column is a piece of the message itself, so rewording a reason in the program
    // needs the same change here.
    QTest::newRow("a file") << "file"
                            << "это файл, а не папка";
    QTest::newRow("a link to nothing") << "link"
                                       << "это ссылка на то, чего нет";
    QTest::newRow("not readable") << "unreadable"
                                  << "нет прав на чтение этой папки";
  }
  void unusable_person_here_is_said() {
    QFETCH(QString, case_);
    QFETCH(QString, why);
    const QString person = start_ + "/Person";
    if (case_ == "file") write(person, "not a directory");
    if (case_ == "link") QVERIFY(QFile::link(at("nowhere"), person));
    if (case_ == "unreadable") {
      // Permission bits do not stop root from reading, so this case can't be produced there.
      if (::geteuid() == 0) QSKIP("root reads every folder");
      QVERIFY(QDir().mkpath(person));
      QVERIFY(QFile::setPermissions(person, QFileDevice::WriteOwner));
    }
    Problems problems;
    const QString chosen = enter_persona_directory(&problems, {bundle_});
    QCOMPARE(canonical(chosen), canonical(own_));
    // Gives the rights back so that the next init() can list and remove the folder.
    if (case_ == "unreadable")
      QFile::setPermissions(person, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QStringList messages = problems.take_new();
    QCOMPARE(messages.size(), 2);  // then the own persona is made
    // Order matters: the first message names the start directory, the reason and the directory
    // used instead; the one about the new copy follows.
    QVERIFY2(messages.first().contains(start_) && messages.first().contains(why) && messages.first().contains(own_),
             qPrintable(messages.first()));
    QCOMPARE(tree(own_ + "/Person"), tree(bundle_ + "/Person"));
  }

  void program_in_the_build_tree_takes_the_repository_persona() {
    const QString repo = QStringLiteral(TALVEN_SOURCE_DIR "/persona");
    QVERIFY(bundled_persona_places().contains(repo));
    // The repository's persona is compared again at the end, because a start from the build tree
    // must copy it and never write into it.
    const auto bundled = tree(repo);
    enter_persona_directory(nullptr);
    QCOMPARE(tree(own_ + "/Person"), tree(repo + "/Person"));
    QCOMPARE(tree(repo), bundled);
  }
};

QTEST_GUILESS_MAIN(PersonaLocationTest)
#include "tst_persona_location.moc"
