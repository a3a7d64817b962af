/*
 * Paints the training window's wrapping buttons, picture boxes and progress bar, and makes the
 * small pictures and captions used with them. The two boxes work alike: a setter stores what to
 * show and asks for a redraw, and paintEvent() draws from the stored state. The bar's setter
 * leaves out redraws that would not move the band by a pixel.
 */
#include "training/ui/training_widgets.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>

namespace talven::training_ui {

QColor free_colour() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }

QString smiley_picture(int mood, bool pressed) {
  return QStringLiteral("smiley_%1_%2.png").arg(pressed ? QStringLiteral("green") : QStringLiteral("red")).arg(mood);
}

// At scale 1 the strokes run from 1.5 to 7.5 in a 9-pixel square, at scale 2 from 3 to 15 in 18.
// The margin keeps the round pen ends inside the picture.
QIcon delete_mark() {
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap cross(9 * scale, 9 * scale);
    cross.fill(Qt::transparent);
    QPainter painter(&cross);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2.0 * scale, Qt::SolidLine, Qt::RoundCap));
    const qreal a = 1.5 * scale;
    const qreal b = 9 * scale - a;
    painter.drawLine(QPointF(a, a), QPointF(b, b));
    painter.drawLine(QPointF(a, b), QPointF(b, a));
    painter.end();
    icon.addPixmap(cross);
  }
  return icon;
}

void set_caption(QAbstractButton* button, const QString& caption) {
  button->setText(caption);
  button->setAccessibleName(caption);
}

void WrapButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  option.text.clear();
  // With the text taken out of the option the style draws the button alone; otherwise the caption
  // would appear twice.
  style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
  if (caption.isEmpty()) return;
  // Active is used even when the window is in the background, so the caption changes colour only
  // with the button's enabled state.
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(palette().color(group, QPalette::ButtonText));
  painter.setFont(font());
  const QRect inside = rect().adjusted(3, 1, -3, -1);
  painter.drawText(inside, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

PictureBox::PictureBox(bool stretched, QWidget* parent) : QFrame(parent), stretched_(stretched) {}

void PictureBox::set_picture(const QPixmap& picture, const QString& fallback_text, const QColor& fallback_ground) {
  picture_ = picture;
  fallback_text_ = fallback_text;
  fallback_ground_ = fallback_ground;
  update();
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect inside = contentsRect();
  if (picture_.isNull()) {
    if (fallback_ground_.isValid()) painter.fillRect(inside, fallback_ground_);
    painter.setPen(palette().color(QPalette::Active, QPalette::WindowText));
    painter.drawText(inside, Qt::AlignCenter | Qt::TextWordWrap, fallback_text_);
    return;
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (stretched_) {
    painter.drawPixmap(inside, picture_);
  } else {
    // The target is in logical pixels and the source in device pixels: a 48 × 48 pixmap of ratio 2
    // covers 24 × 24 here.
    const QSizeF size = picture_.deviceIndependentSize();
    painter.drawPixmap(QRectF(inside.topLeft(), size), picture_, QRectF(picture_.rect()));
  }
}

ProgressBox::ProgressBox(int width_twips, QWidget* parent)
    : QWidget(parent), width_twips_(width_twips), ground_(kLockedColour) {}

void ProgressBox::show_fill(const QColor& ground, double filled_twips) {
  // An infinite or NaN amount counts as a full bar; std::clamp would let NaN through.
  const double filled = std::isfinite(filled_twips) ? std::clamp<double>(filled_twips, 0, width_twips_) : width_twips_;
  // Whole pixels are compared, not twips, so many tiny steps still add up: the step that crosses
  // into the next pixel draws them all.
  const int before = px(static_cast<int>(filled_twips_));
  const bool grown = filled > filled_twips_;
  if (ground == ground_ && filled == filled_twips_) return;
  const bool new_ground = ground != ground_;
  ground_ = ground;
  filled_twips_ = filled;
  // The analysis takes no input while it runs, so a growing band is drawn at
  // once; only when it has grown by a pixel, or a big base would repaint for nothing.
  if (new_ground || !grown) {
    update();
  } else if (px(static_cast<int>(filled_twips_)) != before) {
    repaint();
  }
}

void ProgressBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ground_);
  if (filled_twips_ <= 0) return;
  // A band above zero implies width_twips_ above zero, as show_fill() limits the one by the other,
  // so the division is defined. The share fits the band to the widget's real width.
  const double share = filled_twips_ / width_twips_;
  painter.fillRect(QRectF(0, 0, width() * share, height()), kProgressColour);
}

}  // namespace talven::training_ui
