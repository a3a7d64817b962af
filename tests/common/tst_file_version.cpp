// The version of a file: what a copy kept in memory is keyed on.
#include <QTest>

#include "common/file_version.h"
#include "support/temp_persona.h"

using namespace talven;
using talven::testing::TempPersona;

// The tests set a file's age by hand, because a version can be relied on only once the last write
// lies some way back.
class FileVersionTest : public QObject {
  Q_OBJECT

 private slots:
  void a_settled_file_keeps_its_version() {
    TempPersona dir;
    dir.write_lines("Person/base1.tv3", {"101привет||Привет!2"});
    // Without this hour of age the file would count as just written, and its version would not be
    // known, as the next test shows.
    dir.age("Person/base1.tv3", 3600);
    const FileVersion v = FileVersion::of(dir.path("Person/base1.tv3"));
    QVERIFY(v.known());
    QVERIFY(v.exists());
    QVERIFY(v == FileVersion::of(dir.path("Person/base1.tv3")));
  }

  void a_file_just_written_is_not_trusted() {
    TempPersona dir;
    dir.write_lines("Person/base1.tv3", {"101привет||Привет!2"});
    const FileVersion v = FileVersion::of(dir.path("Person/base1.tv3"));
    QVERIFY(!v.known());
    QVERIFY(v != v);  // matches nothing, so whatever holds a copy reads the file again
  }

  void any_change_makes_another_version_data() {
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<qint64>("age");
    QTest::newRow("same bytes, other time") << QStringList{"101привет||Привет!2"} << qint64{7200};
    QTest::newRow("other size, same time") << QStringList{"101привет||Привет!2", "101пока||Пока!1"} << qint64{3600};
    // One letter differs and the size is the same, so only the time can tell the two apart, here
    // by a single second.
    QTest::newRow("same size, other time") << QStringList{"101превет||Привет!2"} << qint64{3599};
  }
  void any_change_makes_another_version() {
    QFETCH(QStringList, after);
    QFETCH(qint64, age);
    TempPersona dir;
    const QString path = dir.path("Person/base1.tv3");
    dir.write_lines("Person/base1.tv3", {"101привет||Привет!2"});
    dir.age("Person/base1.tv3", 3600);
    const FileVersion before = FileVersion::of(path);
    dir.write_lines("Person/base1.tv3", after);
    // The age is set after the write, which would otherwise leave the current time on the file and
    // make its version unknown.
    dir.age("Person/base1.tv3", age);
    const FileVersion now = FileVersion::of(path);
    QVERIFY(now.known());
    QVERIFY(before != now);
  }

  void a_missing_file_is_a_version_of_its_own() {
    TempPersona dir;
    const FileVersion gone = FileVersion::of(dir.path("Person/base1.tv3"));
    QVERIFY(gone.known());
    QVERIFY(!gone.exists());
    QVERIFY(gone == FileVersion::of(dir.path("Person/base1.tv3")));
    // An empty file is still a file, and must not be taken for a missing one.
    dir.write_lines("Person/base1.tv3", {});
    dir.age("Person/base1.tv3", 3600);
    QVERIFY(gone != FileVersion::of(dir.path("Person/base1.tv3")));
    // An empty path has no known version at all, unlike a path where no file exists.
    QVERIFY(!FileVersion::of(QString()).known());
  }
};

QTEST_GUILESS_MAIN(FileVersionTest)
#include "tst_file_version.moc"
