// Both programs on a disk with no space left, a real small tmpfs where the
// test may mount one and the line-file layer's injected failure always:
// every lesson and saved setting that fails is said, the turns' own
// failures once, the window shows nothing the files do not hold, and every
// file stays whole.
#include <QAbstractButton>
#include <QAction>
#include <QDirIterator>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

#include "common/paths.h"
#include "common/settings_file.h"
#include "shell/shell_fixture.h"
#include "support/hostile_files.h"
#include "training/ui/training_window.h"

using namespace talven;
using namespace talven::testing;

namespace {

void copy_small_persona(const QString& root) {
  TempPersona small;
  write_small_persona(small);
  small.write_lines(paths::base(0),
                    {QStringLiteral("101привет||Привет!2|Здравствуй!1"), QStringLiteral("011как дела?||Хорошо1")});
  QDirIterator it(small.root(), QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = root + QLatin1Char('/') + QDir(small.root()).relativeFilePath(file);
    QDir().mkpath(QFileInfo(target).path());
    QFile::copy(file, target);
  }
}

QByteArray bytes_of(const QString& root, const QString& file) {
  QFile f(root + QLatin1Char('/') + file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString shown_message(QWidget* window) {
  auto* box = window->findChild<QMessageBox*>(QStringLiteral("Message"));
  return box && box->isVisible() ? box->text() : QString();
}

void type_box(QWidget* window, const char* name, const QString& text) {
  auto* box = window->findChild<QPlainTextEdit*>(QLatin1String(name));
  box->setPlainText(QString());
  box->setFocus();
  type_into(box, text);
}

void click(QWidget* window, const char* name) { window->findChild<QAbstractButton*>(QLatin1String(name))->click(); }

}  // namespace

class FullDiskTest : public QObject {
  Q_OBJECT

 private slots:
  void both_programs_on_a_full_disk_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("tmpfs") << int(SmallDisk::Kind::Tmpfs);
    QTest::newRow("injected") << int(SmallDisk::Kind::Injected);
  }
  void both_programs_on_a_full_disk() {
    QFETCH(int, kind);
    SmallDisk disk(static_cast<SmallDisk::Kind>(kind), 2);
    if (!disk.ready()) QSKIP("no tmpfs can be mounted here");
    const QString root = disk.root();
    copy_small_persona(root);
    QVERIFY(write_settings(root, {0, QStringLiteral("Маша")}, nullptr));

    SteadyRandom draws;
    const FixedClock clock(kFixedNow);
    MainWindow form1(root, &draws, &clock, false);
    form1.show();
    for (TimerId id : {TimerId::Timer4, TimerId::Timer1, TimerId::Timer3}) form1.tick(id);
    const QByteArray log = bytes_of(root, paths::kDialogueLog);
    const QByteArray history = bytes_of(root, paths::kHistory);
    const QByteArray settings = bytes_of(root, paths::kSettings);
    QVERIFY(!log.isEmpty());

    disk.fill(0);
    auto* entry = form1.findChild<QWidget*>(QStringLiteral("Text1"));
    // The persona waits while the notice is open: the person reads what it says and closes it.
    QStringList said;
    auto read_notice = [&] {
      if (!form1.notice()->isVisible()) return;
      said += form1.notice()->messages().split(u'\n');
      QTest::keyClick(form1.notice(), Qt::Key_Escape);
    };
    for (int turn = 0; turn < 12; ++turn) {
      read_notice();
      type_into(entry, QStringLiteral("Привет, как дела?\n"));
    }
    auto* toggle = form1.findChild<QAction*>(QStringLiteral("still"));
    toggle->trigger();
    toggle->trigger();
    read_notice();
    QVERIFY(form1.findChild<QWidget*>(QStringLiteral("Image1"))->isVisibleTo(&form1));  // no mode the file lacks
    // A real disk may still take a few lines in the log's last block: whole ones.
    QVERIFY(whole_lines(bytes_of(root, paths::kDialogueLog)));
    QVERIFY(bytes_of(root, paths::kDialogueLog).startsWith(log));
    QCOMPARE(bytes_of(root, paths::kHistory), history);
    QCOMPARE(bytes_of(root, paths::kSettings), settings);
    QCOMPARE(said.filter(paths::kHistory).size(), 1);
    QVERIFY(said.filter(paths::kDialogueLog).size() <= 1);
    QCOMPARE(said.filter(paths::kSettings).size(), 2);

    // Every lesson that cannot be stored is said, the second one as the first.
    TrainingWindow school(TrainingWindow::Mode::School, root);
    school.show();
    const QByteArray taught = bytes_of(root, paths::base(0));
    type_box(&school, "Text1", QStringLiteral("привет"));
    click(&school, "Command1");
    for (const QString& reply : {QStringLiteral("Хай!"), QStringLiteral("Салют!")}) {
      type_box(&school, "Text2", reply);
      click(&school, "Command2");
      QVERIFY2(shown_message(&school).contains(paths::base(0)), qPrintable(reply));
      school.findChild<QMessageBox*>(QStringLiteral("Message"))->hide();
      QCOMPARE(bytes_of(root, paths::base(0)), taught);
    }
    QCOMPARE(school.state().reply_count(), 2);  // the two the base holds

    // A deletion that cannot be stored leaves the rows as the base holds them.
    click(&school, "Command7");
    for (int attempt = 0; attempt < 2; ++attempt) {
      click(&school, "Command8");
      QVERIFY2(shown_message(&school).contains(paths::base(0)), "deletion said");
      school.findChild<QMessageBox*>(QStringLiteral("Message"))->hide();
      QCOMPARE(school.state().reply_count(), 2);
      QVERIFY(!school.findChild<QPlainTextEdit*>(QStringLiteral("Text7"))->toPlainText().isEmpty());
      QCOMPARE(bytes_of(root, paths::base(0)), taught);
    }
    click(&school, "Command7");
    click(&school, "Command6");
    QVERIFY(shown_message(&school).contains(paths::base(0)));
    QVERIFY(school.findChild<QWidget*>(QStringLiteral("Frame2"))->isEnabled());  // still on the phrase
    QCOMPARE(bytes_of(root, paths::base(0)), taught);

    disk.free();
    type_box(&school, "Text2", QStringLiteral("Салют!"));
    click(&school, "Command2");
    QVERIFY(bytes_of(root, paths::base(0)).contains("\xD1\xE0\xEB\xFE\xF2!"));  // Салют!
    type_into(entry, QStringLiteral("Ещё раз\n"));
    QVERIFY(whole_lines(bytes_of(root, paths::kDialogueLog)));
    QVERIFY(bytes_of(root, paths::kDialogueLog).startsWith(log));
    QVERIFY(bytes_of(root, paths::kDialogueLog).size() > log.size());
  }
};

QTEST_MAIN(FullDiskTest)
#include "tst_full_disk.moc"
