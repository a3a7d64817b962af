#pragma once
// What the windows of both programs share: twips to pixels, the fonts standing in for
// the designer's, colours, names for assistive technology, and pictures
// loaded by file name that leave their place empty when missing.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

class QLabel;
class QPixmap;
class QObject;
class QWidget;

namespace talven::look {

// 1440 twips to the inch: 15 to a device-independent pixel.
inline constexpr int kTwipsPerPixel = 15;
int px(int twips);
QRect twips_rect(int left, int top, int width, int height);

enum class Face { Sans, Mono, Serif, Garamond, Gothic };
// The named face, else the free one a person would take for it.
QFont typeface(Face face, double points, bool bold = false, bool italic = false);

inline QColor rgb(quint32 hex) { return QColor::fromRgb(static_cast<QRgb>(hex)); }
// The colour for `role` in every colour group, so that a disabled control
// keeps the colour the window chose for it; its disabled texts stay legible.
void set_colour(QWidget* widget, QPalette::ColorRole role, const QColor& colour);
void fill(QWidget* widget, const QColor& colour);

// The designer name as object name and accessible description, and a
// Russian name that says what the control is or shows.
void name_control(QObject* object, const QString& designer_name, const QString& accessible_name);

// A persona picture read as every persona file is (a FIFO or a device under
// its name is never opened to block), or a ":/pictures/" resource; a null
// pixmap when it cannot be had.
QPixmap load_picture(const QString& file);

// Loads the file into the label (see load_picture); a missing or unreadable
// file leaves it empty. An empty name clears.
void show_picture(QLabel* label, const QString& file);

// The flat, bevelled look the windows' colours and frames were chosen for,
// for the window and every control in it but `except` and what it holds.
void use_classic_style(QWidget* window, QWidget* except = nullptr);

// What every window gets once its controls are in place: the classic style
// (not for `except` and what it holds), texts legible when disabled too, and
// a visible mark on the control that has the focus.
void finish_window(QWidget* window, QWidget* except = nullptr);

// Centres a top-level window on its screen.
void centre_on_screen(QWidget* window);

}  // namespace talven::look
