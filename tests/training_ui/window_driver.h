#pragma once
// Drives the training window as a person would: clicks and typed keys on the
// controls found by their designer names, over a throw-away persona.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>

#include "common/handover_file.h"
#include "common/paths.h"
#include "support/temp_persona.h"
#include "training/ui/training_window.h"

namespace talven::testing {

inline const QString kBase0 = paths::base(0);

class WindowDriver {
 public:
  using Mode = TrainingWindow::Mode;

  explicit WindowDriver(Mode mode = Mode::InTalven3, bool with_base = true) : mode_(mode) {
    if (with_base) persona.write_lines(kBase0, {});
  }

  // The main window writes the hand-over file before it opens the window.
  void hand_over(const QString& code, const QString& text) const {
    persona.write_lines(paths::kHandover, {code, text});
  }

  // Shows the window and lets its start-up timer run.
  bool open() {
    if (!window) window = std::make_unique<TrainingWindow>(mode_, persona.root());
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return false;
    auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    if (!timer) return false;
    return QTest::qWaitFor([timer] { return !timer->isActive(); }, 2000);
  }

  template <typename T = QWidget>
  T* get(const QString& name) const {
    T* control = window->findChild<T*>(name);
    if (!control) qFatal("no control %s of that kind", qPrintable(name));
    return control;
  }

  void click(const QString& name) const {
    QWidget* w = get(name);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
  }

  // Types at the end of a box, one key at a time; "\n" is the Enter key.
  void type(const QString& name, const QString& text) const {
    QWidget* box = get(name);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    for (const QChar c : text) {
      if (c == u'\n') {
        QTest::keyClick(box, Qt::Key_Return);
      } else {
        const Qt::Key key = c == u' ' ? Qt::Key_Space : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, box, key, QString(c), Qt::NoModifier);
      }
    }
  }

  // What a control shows: a box's text, a label's or a button's caption.
  QString text(const QString& name) const {
    QWidget* w = get(name);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->toPlainText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    qFatal("%s shows no text", qPrintable(name));
  }

  bool enabled(const QString& name) const { return get(name)->isEnabled(); }
  bool pressed(const QString& name) const { return get<QAbstractButton>(name)->isChecked(); }
  bool visible(const QString& name) const { return get(name)->isVisible(); }
  // The control that has the focus within the window, active or not.
  bool focused(const QString& name) const { return window->focusWidget() == get(name); }
  QString light() const { return get(QStringLiteral("Picture3"))->accessibleName().section(u' ', 0, 0); }
  QScrollBar* scroll() const { return get<QScrollBar>(QStringLiteral("VScroll1")); }
  QColor ground(const QString& name) const { return get(name)->palette().color(QPalette::Base); }

  // The three rows as "number reply mood" texts, empty rows as "".
  QStringList rows() const {
    const char* cells[3][3] = {
        {"Text13", "Text3", "Text6"}, {"Text14", "Text7", "Text8"}, {"Text15", "Text9", "Text10"}};
    QStringList out;
    for (const auto& row : cells) {
      const QString shown =
          QStringList{text(QLatin1String(row[0])), text(QLatin1String(row[1])), text(QLatin1String(row[2]))}.join(u' ');
      out << (shown.trimmed().isEmpty() ? QString() : shown);
    }
    return out;
  }

  void write_base(const QStringList& lines) const { persona.write_lines(kBase0, lines); }
  QStringList base() const { return persona.lines(kBase0); }

  // Types a phrase, presses the smiley of `mood` (0: none) and accepts it.
  void accept_phrase(const QString& phrase, int mood = 0) const {
    type(QStringLiteral("Text1"), phrase);
    if (mood > 0) click(QStringLiteral("Check%1").arg(11 + mood));
    click(QStringLiteral("Command1"));
  }

  // Types a reply into the emptied reply box and accepts it.
  void accept_reply(const QString& reply) const {
    QWidget* box = get(QStringLiteral("Text2"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    type(QStringLiteral("Text2"), reply);
    click(QStringLiteral("Command2"));
  }

  TempPersona persona;
  std::unique_ptr<TrainingWindow> window;

 private:
  Mode mode_;
};

}  // namespace talven::testing
