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
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text.at(i) == u'\n') {
      QTest::keyClick(box, Qt::Key_Return);
      continue;
    }
    // A character beyond the first plane (an emoji) is one key with two halves.
    const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString key = text.mid(i, width);
    i += width - 1;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
  }
}

}  // namespace talven::testing
