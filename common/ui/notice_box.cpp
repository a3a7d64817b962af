#include "common/ui/notice_box.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>

#include "common/ui/focus_mark.h"
#include "common/ui/legibility.h"
#include "common/ui/look.h"

namespace talven {
namespace {

constexpr QChar kBreak(0x200B);  // zero width space: a place to break, nothing drawn
constexpr int kGap = 8;

bool starts_path(const QString& text, qsizetype i) {
  if (i > 0 && !text.at(i - 1).isSpace()) return false;
  return text.at(i) == u'/' || (text.at(i) == u'~' && i + 1 < text.size() && text.at(i + 1) == u'/');
}

}  // namespace

QString breakable_paths(const QString& text) {
  QString out;
  out.reserve(text.size() + text.size() / 8);
  bool in_path = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c.isSpace())
      in_path = false;
    else if (starts_path(text, i))
      in_path = true;
    out += c;
    if (in_path && c == u'/' && i + 1 < text.size() && !text.at(i + 1).isSpace()) out += kBreak;
  }
  return out;
}

QRect place_clear_of(const QSize& size, const QRect& avoid, const QRect& area) {
  const QPoint centre = avoid.center();
  const QRect candidates[] = {
      QRect(QPoint(centre.x() - size.width() / 2, avoid.bottom() + 1 + kGap), size),
      QRect(QPoint(centre.x() - size.width() / 2, avoid.top() - kGap - size.height()), size),
      QRect(QPoint(avoid.right() + 1 + kGap, centre.y() - size.height() / 2), size),
      QRect(QPoint(avoid.left() - kGap - size.width(), centre.y() - size.height() / 2), size),
  };
  for (QRect r : candidates) {
    // Slid along its side into the area, when that is all it takes.
    if (r.left() < area.left()) r.moveLeft(area.left());
    if (r.right() > area.right()) r.moveRight(area.right());
    if (r.top() < area.top()) r.moveTop(area.top());
    if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
    if (area.contains(r) && !r.intersects(avoid)) return r;
  }
  return {};
}

NoticeBox::NoticeBox(const QString& title, const QString& designer_name, const QString& accessible_name, QWidget* owner)
    : QMessageBox(QMessageBox::Information, title, QString(), QMessageBox::Ok, owner) {
  look::name_control(this, designer_name, accessible_name);
  // The modality first: setting it makes the box a plain dialog again.
  setWindowModality(Qt::NonModal);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setTextFormat(Qt::PlainText);
  setEscapeButton(QMessageBox::Ok);
  setDefaultButton(QMessageBox::Ok);
  // Qt's Russian keeps "OK" in Latin letters; the persona's own word is friendlier.
  button(QMessageBox::Ok)->setText(QStringLiteral("Понятно"));
  look::keep_legible(this);
  look::mark_focus(this);
}

void NoticeBox::add(const QStringList& messages) {
  if (messages.isEmpty()) return;
  const QString fresh = messages.join(QLatin1Char('\n'));
  messages_ = isVisible() && !messages_.isEmpty() ? messages_ + QLatin1Char('\n') + fresh : fresh;
  setText(breakable_paths(messages_));
  setEnabled(true);
  const bool was_open = isVisible();
  // The box takes its size as it is shown; only then is there something to place.
  show();
  if (!was_open) place();
  take_focus();
}

void NoticeBox::take_focus() {
  if (!isVisible()) return;
  raise();
  activateWindow();
  if (QAbstractButton* ok = button(QMessageBox::Ok)) ok->setFocus();
}

void NoticeBox::place() {
  QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
  if (!owner || !owner->isVisible()) return;
  QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // The box's frame is taken to be as wide as its window's, or a usual one for a window without.
  QMargins frame(owner->geometry().left() - owner->frameGeometry().left(),
                 owner->geometry().top() - owner->frameGeometry().top(),
                 owner->frameGeometry().right() - owner->geometry().right(),
                 owner->frameGeometry().bottom() - owner->geometry().bottom());
  if (frame.isNull()) frame = QMargins(4, 24, 4, 4);
  const QSize outer = size().grownBy(frame);
  QRect spot = place_clear_of(outer, owner->frameGeometry(), area);
  if (spot.isNull()) {
    if (QWidget* focus = owner->focusWidget())
      spot = place_clear_of(outer, QRect(focus->mapToGlobal(QPoint(0, 0)), focus->size()), area);
  }
  if (spot.isNull()) return;
  // Until the window manager has framed the box its position is that of what the frame holds.
  const bool framed = frameGeometry() != geometry();
  move(framed ? spot.topLeft() : spot.topLeft() + QPoint(frame.left(), frame.top()));
}

}  // namespace talven
