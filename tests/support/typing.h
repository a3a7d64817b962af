#pragma once
// Types into a widget one key press and release per character, Cyrillic too
// (QTest::keyClicks turns it into Latin-1); "\n" is Enter.
#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace talven::testing {

inline void type_into(QWidget* box, const QString& text) {
  for (const QChar c : text) {
    if (c == u'\n') {
      QTest::keyClick(box, Qt::Key_Return);
      continue;
    }
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
  }
}

}  // namespace talven::testing
