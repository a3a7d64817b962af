// A second talven3 on a persona one is already talking on: it says so, the
// first window comes forward, and it leaves every file of the persona as it
// was, the first one's dialogue log above all. school beside it is allowed.
#include <QDateTime>
#include <QDirIterator>
#include <QLocalSocket>
#include <QProcess>
#include <QTest>
#include <memory>

#include "shell/single_instance.h"
#include "support/temp_persona.h"

using namespace talven;
using talven::testing::TempPersona;

namespace {

// Every file below the persona directory, with its bytes and its time.
QMap<QString, QPair<QByteArray, qint64>> snapshot(const TempPersona& dir) {
  QMap<QString, QPair<QByteArray, qint64>> files;
  QDirIterator it(dir.root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = QDir(dir.root()).relativeFilePath(path);
    files.insert(relative, {dir.bytes(relative), it.fileInfo().lastModified().toMSecsSinceEpoch()});
  }
  return files;
}

std::unique_ptr<QProcess> start(const char* program, const TempPersona& dir) {
  auto child = std::make_unique<QProcess>();
  child->setWorkingDirectory(dir.root());
  child->start(QString::fromUtf8(program), {});
  if (!child->waitForStarted()) qFatal("cannot start %s", program);
  return child;
}

bool listening(const QString& name) {
  QLocalSocket probe;
  probe.connectToServer(name);
  const bool up = probe.waitForConnected(200);
  probe.abort();
  return up;
}

}  // namespace

class SecondTalven3Test : public QObject {
  Q_OBJECT

 private slots:
  void second_one_says_so_and_touches_no_file() {
    TempPersona dir;
    dir.copy_bundled();
    auto first = start(TALVEN3_PROGRAM, dir);
    const QString name = SingleInstance::server_name(dir.root());
    QTRY_VERIFY_WITH_TIMEOUT(listening(name), 20000);
    // The opening remark (words or the face alone) comes 5 s after the
    // window; the next remark is 8 s or more after it.
    QTest::qWait(6000);
    const auto before = snapshot(dir);

    auto second = start(TALVEN3_PROGRAM, dir);
    QVERIFY(second->waitForFinished(20000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    const QString said = QString::fromLocal8Bit(second->readAllStandardError());
    QVERIFY2(said.contains(SingleInstance::already_talking_text(true)), qPrintable(said));
    QCOMPARE(snapshot(dir), before);
    QCOMPARE(first->state(), QProcess::Running);

    // school is the training window alone: it runs beside talven3.
    auto school = start(SCHOOL_PROGRAM, dir);
    QVERIFY(!school->waitForFinished(1500));
    school->kill();
    school->waitForFinished();
    first->kill();
    first->waitForFinished();
  }
};

QTEST_GUILESS_MAIN(SecondTalven3Test)
#include "tst_slow_second_talven3.moc"
