/*
 * Helpers that windows call while they are built: sizes, fonts and colours first, finish_window()
 * last. Colour changes go through set_colour(), which checks the disabled texts again each time.
 * finish_window() reaches only the controls that exist when it is called, so it has to follow
 * their creation.
 */
#include "common/ui/look.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <cmath>

#include "common/file_store.h"
#include "common/ui/focus_mark.h"
#include "common/ui/legibility.h"

namespace talven::look {

int px(int twips) { return static_cast<int>(std::lround(twips / static_cast<double>(kTwipsPerPixel))); }

// Each value is rounded on its own, so edges may be a pixel off: left 100 and width 100 give 7 + 7
// = 14, while px(200) is 13.
QRect twips_rect(int left, int top, int width, int height) { return QRect(px(left), px(top), px(width), px(height)); }

// Qt tries the families in order; the style hint counts only when none of them is installed.
QFont typeface(Face face, double points, bool bold, bool italic) {
  QFont f;
  switch (face) {
    case Face::Sans:
      f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                     QStringLiteral("DejaVu Sans")});
      f.setStyleHint(QFont::SansSerif);
      break;
    case Face::Mono:
      f.setFamilies(
          {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
      f.setStyleHint(QFont::Monospace);
      break;
    case Face::Serif:
      f.setFamilies(
          {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
      f.setStyleHint(QFont::Serif);
      break;
    case Face::Garamond:
      f.setFamilies({QStringLiteral("Garamond"), QStringLiteral("EB Garamond"), QStringLiteral("Liberation Serif")});
      f.setStyleHint(QFont::Serif);
      break;
    case Face::Gothic:
      f.setFamilies({QStringLiteral("Century Gothic"), QStringLiteral("URW Gothic"), QStringLiteral("DejaVu Sans")});
      f.setStyleHint(QFont::SansSerif);
      break;
  }
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

void set_colour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, colour);
  widget->setPalette(palette);
  // The new colour may be the ground of disabled texts here or in children that inherit the
  // palette, so the check comes after setPalette().
  keep_legible(widget);
}

void fill(QWidget* widget, const QColor& colour) {
  // Without this a child widget does not paint its Window colour, and its parent shows through.
  widget->setAutoFillBackground(true);
  set_colour(widget, QPalette::Window, colour);
}

void name_control(QObject* object, const QString& designer_name, const QString& accessible_name) {
  object->setObjectName(designer_name);
  // Objects that are not widgets, such as actions, get the object name alone.
  if (auto* widget = qobject_cast<QWidget*>(object)) {
    widget->setAccessibleDescription(designer_name);
    widget->setAccessibleName(accessible_name);
  }
}

QPixmap load_picture(const QString& file) {
  QPixmap picture;
  if (file.startsWith(QStringLiteral(":/"))) {
    picture.load(file);
    return picture;
  }
  QByteArray bytes;
  // An empty name, a failed read and bytes that are no picture all leave the pixmap null.
  if (!file.isEmpty() && read_file(file, &bytes) == ReadStatus::Read) picture.loadFromData(bytes);
  return picture;
}

void show_picture(QLabel* label, const QString& file) {
  const QPixmap picture = load_picture(file);
  if (picture.isNull())
    label->clear();
  else
    label->setPixmap(picture);
}

void use_classic_style(QWidget* window, QWidget* except) {
  // One style serves all windows. setStyle() does not take ownership, so the application becomes
  // its parent; the first call must therefore come after the application is created.
  static QStyle* classic = [] {
    QStyle* style = QStyleFactory::create(QStringLiteral("Windows"));
    if (style) style->setParent(QCoreApplication::instance());
    return style;
  }();
  if (!classic) return;
  window->setStyle(classic);
  // A style set on a widget is not passed on to its children, so each one gets it here.
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!except || (w != except && !except->isAncestorOf(w))) w->setStyle(classic);
  }
}

void finish_window(QWidget* window, QWidget* except) {
  use_classic_style(window, except);
  keep_legible(window);
  mark_focus(window);
}

void centre_on_screen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // On a free area of 1920 by 1040 at 0, 0 a window of 400 by 300 goes to 759, 369. Its size must
  // be settled before the call.
  window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}

}  // namespace talven::look
