#pragma once
// A main window over a throw-away persona, with its timers stopped so that a
// test runs each tick itself, scripted draws and a fixed date.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

#include "common/clock.h"
#include "common/line_file.h"
#include "common/paths.h"
#include "shell/ui/main_window.h"
#include "support/scripted_random.h"
#include "support/temp_persona.h"
#include "support/typing.h"

namespace talven::testing {

inline const QDateTime kFixedNow(QDate(2026, 3, 14), QTime(15, 0));

// Any number of draws, all the same: for tests that do not count them.
class SteadyRandom final : public Random {
 public:
  double Rnd() override { return 0.5; }
};

// A persona that always talks and never ends the conversation: one opening
// remark, two stock answers, no taught phrases; pictures from the bundle.
inline void write_small_persona(const TempPersona& persona) {
  QStringList character;
  for (int w : {0, 300, 260, 90, 25, 80, 70, 90, 25}) character << number_item_text(w);
  for (int p : {0, -1, 100, 50}) character << number_item_text(p);
  character << QStringLiteral("14.02.24") << number_item_text(0) << number_item_text(0);
  persona.write_lines(paths::kCharacter, character);
  persona.write_numbers(paths::kHistory, QList<int>(16, 0));
  for (int n : {0, 1, 3, 4, 5, 7, 8}) persona.write_lines(paths::base(n), {});
  persona.write_lines(paths::base(2), {QStringLiteral("Привет!1")});
  persona.write_lines(paths::base(6), {QStringLiteral("Понятно.1"), QStringLiteral("Здорово!2")});
  persona.write_lines(paths::kCard,
                      {QStringLiteral("Знакомься"), QStringLiteral("Я TALVEN."), QStringLiteral("Привет!")});
  const QString bundle = QStringLiteral(TALVEN_SOURCE_DIR "/persona/");
  QFile::copy(bundle + paths::kBackground, persona.path(paths::kBackground));
  for (int mood = 1; mood <= 8; ++mood) {
    QFile::copy(bundle + paths::person_face(mood), persona.path(paths::person_face(mood)));
    QFile::copy(bundle + paths::persona_face(mood), persona.path(paths::persona_face(mood)));
  }
}

struct ShellFixture {
  TempPersona persona;
  SteadyRandom steady;
  FixedClock clock{kFixedNow};
  Random* random = &steady;
  std::unique_ptr<MainWindow> window;

  explicit ShellFixture(int mode = 0, const QString& name = QStringLiteral("Маша")) {
    write_small_persona(persona);
    settings(mode, name);
  }

  void settings(int mode, const QString& name) const {
    persona.write_lines(paths::kSettings, {number_item_text(mode), name});
  }

  MainWindow& open() {
    window = std::make_unique<MainWindow>(persona.root(), random, &clock, false);
    window->show();
    return *window;
  }

  template <typename T = QWidget>
  T* get(const QString& name) const {
    T* control = window->findChild<T*>(name);
    if (!control) qFatal("no control %s of that kind", qPrintable(name));
    return control;
  }
  QAction* action(const QString& name) const { return get<QAction>(name); }

  void click(QWidget* w) const { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }
  void click(const QString& name) const { click(get(name)); }

  // Types into the entry box one key at a time; "\n" is the Enter key.
  void type(const QString& text) const { type_into(get(QStringLiteral("Text1")), text); }

  QString text(const QString& name) const {
    if (auto* line = window->findChild<QLineEdit*>(name)) return line->text();
    if (auto* box = window->findChild<QPlainTextEdit*>(name)) return box->toPlainText();
    if (auto* label = window->findChild<QLabel*>(name)) return label->text();
    qFatal("no text control %s", qPrintable(name));
  }
  // The person closes the notice about files, if one is open: the persona waits while it is.
  void read_notice() const {
    if (window->notice()->isVisible()) QTest::keyClick(window->notice(), Qt::Key_Escape);
  }

  QStringList log() const { return persona.lines(paths::kDialogueLog); }
  bool shown(const QString& name) const { return get(name)->isVisibleTo(window.get()); }
};

}  // namespace talven::testing
