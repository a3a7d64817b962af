// Every window of both programs, as the person and assistive technology meet
// it: every text legible on its ground, enabled or disabled; every label and
// box that shows text gives it to assistive technology and every button has a
// Russian name; windows of a fixed size offer no maximise button; the windows
// over form1 close with Escape; Qt's own words are Russian.
#include <QAccessible>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <memory>

#include "common/ui/qt_translation.h"
#include "emotion/ui/mood_chart_window.h"
#include "shell/ui/about_window.h"
#include "shell/ui/card_window.h"
#include "shell/ui/missed_window.h"
#include "shell/ui/name_prompt.h"
#include "shell/ui/why_window.h"
#include "shell_fixture.h"
#include "training/ui/training_window.h"

using namespace talven;
using namespace talven::testing;

namespace {

// WCAG 2's relative luminance and contrast ratio, written out here again.
double luminance(const QColor& c) {
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}
double contrast(const QColor& a, const QColor& b) {
  const double x = luminance(a), y = luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

struct Pair {
  QPalette::ColorRole text, ground;
};

// The roles a control draws its text and its ground in; none for a control without text.
QList<Pair> text_pairs(QWidget* w) {
  if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text().isEmpty()) return {};
    return {{l->foregroundRole(), l->backgroundRole()}};
  }
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return {{QPalette::Text, QPalette::Base}};
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    if (g->title().isEmpty()) return {};
    return {{QPalette::WindowText, QPalette::Window}};
  }
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    if (b->text().isEmpty()) return {};
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
      return {{QPalette::WindowText, QPalette::Window}};
    return {{QPalette::ButtonText, QPalette::Button}};
  }
  if (qobject_cast<QMenuBar*>(w))
    return {{QPalette::ButtonText, QPalette::Button}, {QPalette::WindowText, QPalette::Window}};
  return {};
}

// The controls of `window` itself, not of the windows it owns.
QList<QWidget*> controls_of(QWidget* window) {
  QList<QWidget*> out{window};
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->window() == window) out << w;
  return out;
}

bool has_cyrillic(const QString& text) { return text.contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]"))); }

// What a label shows, whole: an elided one keeps the whole in its tip.
QString shown_text(const QLabel* label) {
  return label->text().contains(QChar(0x2026)) && !label->toolTip().isEmpty() ? label->toolTip() : label->text();
}

// Every window of both programs, open as a person would have them, with
// texts in their boxes and the notices open.
struct EveryWindow {
  ShellFixture shell;
  SteadyRandom random;
  FixedClock clock{kFixedNow};
  std::unique_ptr<AboutWindow> about;
  std::unique_ptr<CardWindow> card;
  std::unique_ptr<NamePrompt> prompt;
  std::unique_ptr<MoodChartWindow> chart;
  std::unique_ptr<TrainingWindow> training;
  std::unique_ptr<TrainingWindow> school;
  LessonUndo lessons{shell.persona.root()};
  std::unique_ptr<MissedWindow> missed;
  std::unique_ptr<WhyWindow> why;

  EveryWindow() {
    shell.persona.remove(paths::kSettings);
    shell.persona.write_lines(paths::base(0), {QStringLiteral("101как дела?||Хорошо!2|Так себе.1")});
    MainWindow& w = shell.open();
    w.tick(TimerId::Timer4);
    w.tick(TimerId::Timer1);
    shell.type(QStringLiteral("Привет\n"));
    shell.type(QStringLiteral("кракозябра\n"));

    about = std::make_unique<AboutWindow>(shell.persona.root(), QStringLiteral(TALVEN_SOURCE_DIR "/persona"));
    card = std::make_unique<CardWindow>(shell.persona.root(), nullptr);
    prompt = std::make_unique<NamePrompt>(shell.persona.root(), nullptr);
    chart = std::make_unique<MoodChartWindow>(shell.persona.root(), clock);
    shell.persona.write_lines(paths::kHandover, {QStringLiteral("101"), QStringLiteral("как дела?")});
    training = std::make_unique<TrainingWindow>(TrainingWindow::Mode::InTalven3, shell.persona.root());
    school = std::make_unique<TrainingWindow>(TrainingWindow::Mode::School, shell.persona.root());
    missed = std::make_unique<MissedWindow>(shell.persona.root(), lessons, nullptr);
    why = std::make_unique<WhyWindow>(w.last_line());
    for (QWidget* window : windows()) window->show();
    if (!QTest::qWaitFor([this] { return !missed->checking(); }, 10000)) qFatal("the check of the misses hangs");
    auto* handover = training->findChild<QTimer*>(QStringLiteral("Timer1"));
    if (!QTest::qWaitFor([handover] { return !handover->isActive(); }, 2000)) qFatal("no hand-over");
    // A phrase with its replies, in deletion mode: the rows, their delete buttons.
    training->findChild<QAbstractButton*>(QStringLiteral("Command1"))->click();
    training->findChild<QAbstractButton*>(QStringLiteral("Command7"))->click();
    school->show_messages({QStringLiteral("Файл /home/маша/.local/share/talven3/Person/base0.tv3 повреждён.")});
  }

  QList<QWidget*> windows() const {
    return {shell.window.get(), about.get(),  card.get(),   prompt.get(), chart.get(),
            training.get(),     school.get(), missed.get(), why.get()};
  }
  // The windows and the message boxes open over them.
  QList<QWidget*> all() const {
    QList<QWidget*> out = windows();
    out << shell.window->notice() << school->findChild<QMessageBox*>(QStringLiteral("Message"));
    return out;
  }
};

void walk(QAccessibleInterface* node, QStringList& failures) {
  if (!node) return;
  QWidget* w = qobject_cast<QWidget*>(node->object());
  if (w && w->isVisible()) {
    const QString name = node->text(QAccessible::Name);
    const QString where = w->window()->objectName() + QLatin1Char('/') + w->objectName();
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
      if (!name.contains(shown_text(label)))
        failures << QStringLiteral("%1 shows «%2», is read as «%3»").arg(where, shown_text(label), name);
    } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
      const QString text = qobject_cast<QLineEdit*>(w) ? static_cast<QLineEdit*>(w)->text()
                                                       : static_cast<QPlainTextEdit*>(w)->toPlainText();
      if (!node->text(QAccessible::Value).contains(text) && !name.contains(text))
        failures << QStringLiteral("%1 holds «%2», gives «%3»").arg(where, text, node->text(QAccessible::Value));
    } else if (qobject_cast<QAbstractButton*>(w) && !has_cyrillic(name)) {
      failures << QStringLiteral("button %1 is named «%2»").arg(where, name);
    }
  }
  for (int i = 0; i < node->childCount(); ++i) walk(node->child(i), failures);
}

}  // namespace

class EveryWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(look::install_qt_translation(qApp)); }

  void every_text_is_legible_enabled_or_disabled() {
    EveryWindow every;
    QStringList failures;
    int checked = 0;
    for (QWidget* window : every.all()) {
      for (QWidget* w : controls_of(window)) {
        for (const Pair& p : text_pairs(w)) {
          for (auto group : {QPalette::Active, QPalette::Disabled}) {
            const double ratio = contrast(w->palette().color(group, p.text), w->palette().color(group, p.ground));
            ++checked;
            if (ratio < 4.5)
              failures << QStringLiteral("%1/%2 %3: %4")
                              .arg(window->objectName(), w->objectName(),
                                   group == QPalette::Active ? "enabled" : "disabled", QString::number(ratio, 'f', 2));
          }
        }
      }
    }
    QVERIFY2(checked > 200, qPrintable(QString::number(checked)));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
  }

  void assistive_technology_reads_every_text_and_button() {
    EveryWindow every;
    QStringList failures;
    for (QWidget* window : every.all()) walk(QAccessible::queryAccessibleInterface(window), failures);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    // A value of the charts says what it is the value of.
    auto* value = every.chart->findChild<QLabel*>(QStringLiteral("chart1_value_3"));
    QCOMPARE(QAccessible::queryAccessibleInterface(value)->text(QAccessible::Name),
             QStringLiteral("Вероятность эмоций по характеру, Радость: ") + value->text());
    // A delete button says which reply it deletes.
    auto* remove = every.training->findChild<QAbstractButton*>(QStringLiteral("Command8"));
    QVERIFY(remove->isVisible());
    QCOMPARE(remove->accessibleName(), QStringLiteral("Удалить ответ 1: «Хорошо!»"));
    QCOMPARE(remove->toolTip(), remove->accessibleName());
    QVERIFY(!remove->icon().isNull());
  }

  void fixed_windows_offer_no_maximise_button() {
    EveryWindow every;
    for (QWidget* window : every.all()) {
      const Qt::WindowFlags flags = window->windowFlags();
      const QString name = window->objectName();
      QVERIFY2(window->minimumSize() == window->maximumSize(), qPrintable(name));
      QVERIFY2(!(flags & Qt::WindowMaximizeButtonHint), qPrintable(name));
      // Without the hint the platform's default buttons would come back.
      QVERIFY2((flags & Qt::FramelessWindowHint) || (flags & Qt::CustomizeWindowHint), qPrintable(name));
    }
  }

  // school's message came over the reply box just as the person typed a reply.
  void messages_stand_clear_of_the_control_with_the_focus() {
    EveryWindow every;
    for (QWidget* owner :
         {static_cast<QWidget*>(every.shell.window.get()), static_cast<QWidget*>(every.school.get())}) {
      auto* box = owner == every.school.get() ? every.school->findChild<QMessageBox*>(QStringLiteral("Message"))
                                              : every.shell.window->notice();
      QVERIFY(box->isVisible());
      QWidget* focus = owner->focusWidget();
      QVERIFY(focus);
      QVERIFY2(!box->frameGeometry().intersects(QRect(focus->mapToGlobal(QPoint(0, 0)), focus->size())),
               qPrintable(owner->objectName()));
    }
  }

  void windows_over_form1_close_with_escape() {
    EveryWindow every;
    const QByteArray settings = every.shell.persona.bytes(paths::kSettings);
    every.prompt->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("Иван"));
    for (QWidget* window : {static_cast<QWidget*>(every.about.get()), static_cast<QWidget*>(every.card.get()),
                            static_cast<QWidget*>(every.prompt.get()), static_cast<QWidget*>(every.chart.get()),
                            static_cast<QWidget*>(every.training.get()), static_cast<QWidget*>(every.missed.get()),
                            static_cast<QWidget*>(every.why.get())}) {
      QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
      QTest::keyClick(focus, Qt::Key_Escape);
      QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }
    // The name prompt closed without saving.
    QCOMPARE(every.shell.persona.bytes(paths::kSettings), settings);
    // school's window is the program: Escape does not end it.
    QTest::keyClick(every.school.get(), Qt::Key_Escape);
    QVERIFY(every.school->isVisible());
  }

  void qt_speaks_russian() {
    EveryWindow every;
    std::unique_ptr<QMenu> menu(every.shell.get<QLineEdit>(QStringLiteral("Text1"))->createStandardContextMenu());
    for (QAction* action : menu->actions())
      if (!action->isSeparator()) QVERIFY2(has_cyrillic(action->text()), qPrintable(action->text()));
  }
};

QTEST_MAIN(EveryWindowTest)
#include "tst_every_window.moc"
