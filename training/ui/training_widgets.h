#pragma once
// Small pieces the training window is drawn with: the twip geometry of the
// layout tables, colours, word-wrapping buttons, picture boxes and the
// progress bar.
#include <QColor>
#include <QFrame>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include "common/ui/look.h"
#include "common/ui/pictures.h"

class QAbstractButton;
class QFont;

namespace talven::training_ui {

using look::kTwipsPerPixel;
using look::name_control;
using look::picture;
using look::picture_path;
using look::px;
using look::set_colour;
using look::twips_rect;

inline const QColor kWindowColour{0x80, 0x80, 0xFF};
inline const QColor kLockedColour{0xC0, 0xC0, 0xC0};     // the classic inactive-border colour
inline const QColor kScrollBarColour{0xC8, 0xC8, 0xC8};  // the classic scroll-bar colour
inline const QColor kFilledRowColour{0xC0, 0xFF, 0xC0};
inline const QColor kPinkColour{0xFF, 0x80, 0xFF};
inline const QColor kRedColour{0xFF, 0x00, 0x00};
inline const QColor kCyanColour{0x80, 0xFF, 0xFF};
inline const QColor kNavyColour{0x00, 0x00, 0x80};
inline const QColor kPurpleColour{0x80, 0x00, 0x80};
inline const QColor kDoneLabelColour{0xC0, 0xC0, 0xFF};
inline const QColor kProgressColour{0x00, 0x80, 0x00};
// The system window-background colour: white on most desktops.
QColor free_colour();

inline QFont sans_font(double points, bool bold = false) { return look::typeface(look::Face::Sans, points, bold); }
inline QFont courier_font(double points) { return look::typeface(look::Face::Mono, points); }

// The picture of smiley `mood`: on its green ground when pressed, else on red.
QString smiley_picture(int mood, bool pressed);
// A white cross, the mark of the reply rows' delete buttons, 9 × 9 and twice that.
QIcon delete_mark();
// Sets the caption and the accessible name with it.
void set_caption(QAbstractButton* button, const QString& caption);

// A push button whose caption wraps over several lines, as the window's long
// captions need in their small buttons. text() stays the caption.
class WrapButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A picture box: a picture drawn at its top left or stretched over it, drawn
// the same whether the box is enabled or not; a text in its place when the
// picture is missing.
class PictureBox : public QFrame {
 public:
  explicit PictureBox(bool stretched, QWidget* parent = nullptr);

  void set_picture(const QPixmap& picture, const QString& fallback_text, const QColor& fallback_ground = QColor());
  const QPixmap& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool stretched_;
  QPixmap picture_;
  QString fallback_text_;
  QColor fallback_ground_;
};

// The analysis progress bar: a ground colour with a green band from the left
// edge, measured in twips like the rest of the layout.
class ProgressBox : public QWidget {
 public:
  explicit ProgressBox(int width_twips, QWidget* parent = nullptr);

  // The ground, and the band up to `filled_twips`; drawing beyond the box is clipped.
  void show_fill(const QColor& ground, double filled_twips);

  QColor ground() const { return ground_; }
  double filled_twips() const { return filled_twips_; }
  bool full() const { return filled_twips_ >= width_twips_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int width_twips_;
  QColor ground_;
  double filled_twips_ = 0;
};

}  // namespace talven::training_ui
