#pragma once
// Every text stays readable on its ground, enabled or disabled: at least the
// contrast of 4.5:1 that the accessibility guidelines ask of body text. The
// classic style greys disabled texts out until they vanish on a grey or a
// coloured ground; here they fade only as far as they stay legible.
#include <QColor>
#include <QPalette>

class QWidget;

namespace talven::look {

inline constexpr double kLegibleContrast = 4.5;

// The contrast ratio of two colours, 1 (the same) to 21 (black on white).
double contrast_ratio(const QColor& a, const QColor& b);

// The palette roles a text is drawn in and the role of the ground under it.
struct TextOnGround {
  QPalette::ColorRole text;
  QPalette::ColorRole ground;
};
inline constexpr TextOnGround kTextOnGround[] = {
    {QPalette::WindowText, QPalette::Window},
    {QPalette::Text, QPalette::Base},
    {QPalette::ButtonText, QPalette::Button},
};

// A disabled text on `ground`: from `text` towards the ground, as faint as it
// stays legible; black or white, whichever reads better, when `text` itself does not.
QColor faded_text(const QColor& text, const QColor& ground);

// Gives every disabled text of `widget` and of everything in it that would
// not be legible on its ground a colour that is.
void keep_legible(QWidget* widget);

}  // namespace talven::look
