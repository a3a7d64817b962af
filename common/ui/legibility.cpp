/*
 * Disabled text colours are checked against their ground by contrast ratio, and those that fail
 * are replaced. keep_legible() walks the widgets, and faded_text() searches for the faintest mix
 * of text and ground that still reads.
 */
#include "common/ui/legibility.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace talven::look {
namespace {

// A little above the limit, so that rounding to whole colour values never falls below it.
constexpr double kTarget = kLegibleContrast + 0.1;

double linear(double channel) {
  return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
  const QColor rgb = c.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

QColor mix(const QColor& from, const QColor& to, double t) {
  auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

void keep_own_legible(QWidget* widget) {
  QPalette palette = widget->palette();
  bool changed = false;
  for (const TextOnGround& pair : kTextOnGround) {
    const QColor ground = palette.color(QPalette::Disabled, pair.ground);
    if (contrast_ratio(palette.color(QPalette::Disabled, pair.text), ground) >= kLegibleContrast) continue;
    palette.setColor(QPalette::Disabled, pair.text, faded_text(palette.color(QPalette::Active, pair.text), ground));
    changed = true;
  }
  if (changed) widget->setPalette(palette);
}

}  // namespace

// The lighter colour goes on top, so the order of the arguments does not matter; black and white
// give 1.05 / 0.05 = 21.
double contrast_ratio(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor faded_text(const QColor& text, const QColor& ground) {
  QColor start = text.toRgb();
  if (contrast_ratio(start, ground) < kTarget) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    start = contrast_ratio(black, ground) >= contrast_ratio(white, ground) ? black : white;
    // The better of black and white reaches at least about 4.58 on any ground: perhaps short of
    // kTarget, but above kLegibleContrast.
    if (contrast_ratio(start, ground) < kTarget) return start;
  }
  // The share of the way to the ground that still reads: the contrast falls as it grows.
  double legible = 0.0;
  // `legible` only takes shares that passed the test, starting from 0, which passed above, so the
  // result holds wherever the halving stops.
  double faint = 1.0;
  for (int i = 0; i < 20; ++i) {
    const double t = (legible + faint) / 2;
    (contrast_ratio(mix(start, ground, t), ground) >= kTarget ? legible : faint) = t;
  }
  // Black on white ends at grey 117, with a contrast of about 4.61; grey 118 gives only 4.54.
  return mix(start, ground, legible);
}

void keep_legible(QWidget* widget) {
  keep_own_legible(widget);
  for (QWidget* child : widget->findChildren<QWidget*>()) keep_own_legible(child);
}

}  // namespace talven::look
