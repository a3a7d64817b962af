// Control characters and NUL pasted into every box a person types in: the
// entry box, the name prompt, the training window's phrase and reply boxes.
// Each becomes a blank, as a line break does, so no file calls itself
// damaged on the next read and the analysis keeps the taught line.
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include "common/line_file.h"
#include "common/paths.h"
#include "common/settings_file.h"
#include "shell/shell_fixture.h"
#include "training/ui/training_window.h"

using namespace talven;
using namespace talven::testing;

namespace {

const QString kPasted = QStringLiteral("раз") + QChar(0) + QStringLiteral("два\x1Bтри\aчетыре\x01");
const QString kStored = QStringLiteral("раз два три четыре");

// A paste, as a person makes it: the clipboard, then Ctrl+V.
void paste_into(QWidget* box, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

class TypedControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void the_entry_box_and_the_name_prompt() {
    ShellFixture f;
    MainWindow& w = f.open();
    for (TimerId id : {TimerId::Timer4, TimerId::Timer1, TimerId::Timer3}) w.tick(id);
    auto* entry = f.get<QLineEdit>(QStringLiteral("Text1"));
    paste_into(entry, kPasted);
    QCOMPARE(entry->text(), kPasted);
    QTest::keyClick(entry, Qt::Key_Return);
    QVERIFY2(f.log().contains(QStringLiteral("Человек: ") + kStored), qPrintable(f.log().join(u'\n')));
    QVERIFY(!has_control_bytes(f.persona.bytes(paths::kDialogueLog)));

    f.action(QStringLiteral("firstname"))->trigger();
    QWidget* prompt = w.child_window();
    QVERIFY(prompt);
    auto* name = prompt->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QVERIFY(name);
    name->clear();
    paste_into(name, kPasted);
    QCOMPARE(name->text(), kPasted);
    prompt->findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    Problems problems;
    QCOMPARE(read_settings(f.persona.root(), &problems).user_name, kStored);
    QVERIFY(!has_control_bytes(f.persona.bytes(paths::kSettings)));
  }

  void the_training_boxes_keep_the_line_through_the_analysis() {
    TempPersona persona;
    persona.write_lines(paths::base(0), {QStringLiteral("101привет||Привет!2")});
    TrainingWindow school(TrainingWindow::Mode::School, persona.root());
    school.show();
    auto* phrase = school.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    auto* reply = school.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    paste_into(phrase, kPasted);
    QCOMPARE(phrase->toPlainText(), kPasted);
    school.findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    paste_into(reply, kPasted);
    QCOMPARE(reply->toPlainText(), kPasted);
    school.findChild<QAbstractButton*>(QStringLiteral("Command2"))->click();
    const QString record = QStringLiteral("101") + kStored + QStringLiteral("||") + kStored + QStringLiteral("1");
    QVERIFY2(persona.lines(paths::base(0)).contains(record), qPrintable(persona.lines(paths::base(0)).join(u'\n')));
    QVERIFY(!has_control_bytes(persona.bytes(paths::base(0))));
    school.findChild<QAbstractButton*>(QStringLiteral("Command11"))->click();
    QVERIFY(persona.lines(paths::base(1)).contains(record));
  }
};

QTEST_MAIN(TypedControlsTest)
#include "tst_typed_controls.moc"
