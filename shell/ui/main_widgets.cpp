/*
 * Passes typing and clicks on as signals and paints text and ground to fit the space there is. The
 * entry box lets the menu's keys through and sends each character's code before the character
 * enters its text. A transcript box keeps the whole line and derives from it the shortened text,
 * the tool tip and the accessible name, so a change of width, font or style can cut the line anew.
 */
#include "shell/ui/main_widgets.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "engine/take_turn.h"

namespace talven {
namespace {

const QChar kEllipsis(0x2026);

bool is_menu_key(const QKeyEvent* key) {
  // Ctrl must be the sole modifier: Ctrl+Shift+A stays with the box.
  if (key->modifiers() != Qt::ControlModifier) return false;
  switch (key->key()) {
    case Qt::Key_N:
    case Qt::Key_R:
    case Qt::Key_Y:
    case Qt::Key_Q:
    case Qt::Key_A:
    case Qt::Key_B:
    case Qt::Key_T:
    case Qt::Key_W:
    case Qt::Key_H: return true;
    default: return false;
  }
}

}  // namespace

// With "hello world" and room for "hello wor", the cut falls inside a word; the blank at 5 is past
// 9 / 2 = 4, so the result is "hello…". A first blank too near the start is passed over and the
// word is cut.
QString elide_at_word(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  QString kept = metrics.elidedText(text, Qt::ElideRight, width);
  if (kept.endsWith(kEllipsis)) kept.chop(1);
  // In the middle of a word: back to the blank before it, unless that loses more than half.
  if (kept.size() < text.size() && !text.at(kept.size()).isSpace()) {
    const qsizetype blank = kept.lastIndexOf(u' ');
    if (blank > kept.size() / 2) kept.truncate(blank);
  }
  while (kept.endsWith(u' ')) kept.chop(1);
  return kept + kEllipsis;
}

bool EntryBox::event(QEvent* event) {
  // An accepted ShortcutOverride would give the key to the box as typing. Ignoring it, and keeping
  // it from QLineEdit, lets the menu's shortcut fire.
  if (event->type() == QEvent::ShortcutOverride && is_menu_key(static_cast<QKeyEvent*>(event))) {
    event->ignore();
    return true;
  }
  return QLineEdit::event(event);
}

void EntryBox::keyPressEvent(QKeyEvent* event) {
  int code = 0;
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter)
    code = kEnterKey;
  else if (!event->text().isEmpty())
    code = event->text().at(0).unicode();
  // Sent before QLineEdit inserts the character, so a slot still sees the text without it. Arrows
  // and other keys without text send nothing.
  if (code > 0) emit typed(code);
  if (enter) return;
  QLineEdit::keyPressEvent(event);
}

TranscriptBox::TranscriptBox(const QString& name, QWidget* parent) : QLineEdit(parent), name_(name) {
  setReadOnly(true);
  setAccessibleName(name_);
}

void TranscriptBox::show_line(const QString& line) {
  if (line == line_ && !line.isEmpty()) return;
  line_ = line;
  setAccessibleName(line_.isEmpty() ? name_ : name_ + QStringLiteral(": ") + line_);
  fit();
}

void TranscriptBox::fit() {
  const QString shown = elide_at_word(line_, fontMetrics(), text_width());
  setToolTip(shown == line_ ? QString() : line_);
  if (text() != shown) {
    setText(shown);
    // setText() leaves the cursor at the end, which could scroll the start out of view.
    setCursorPosition(0);
  }
}

int TranscriptBox::text_width() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  // The box keeps two pixels free on each side of its text.
  return contents.marginsRemoved(textMargins()).width() - 4;
}

void TranscriptBox::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) emit clicked();
}

void TranscriptBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    emit clicked();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TranscriptBox::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  fit();
}

void TranscriptBox::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fit();
}

Backdrop::Backdrop(const QColor& colour, QWidget* parent) : QWidget(parent) {
  // The ground is in the palette too, where the controls over it read it.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colour);
  setPalette(palette);
}

void Backdrop::set_picture(const QPixmap& picture) {
  picture_ = picture;
  update();
}

void Backdrop::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The Active colour is used in every state, so a disabled window keeps its ground.
  painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Window));
  if (!picture_.isNull()) painter.drawPixmap(0, 0, picture_);
}

}  // namespace talven
