/*
 * Builds the whole About window in its constructor: a frame, a picture and a table of labels
 * turned into widgets by one loop. The two directories pass through readable_path() on their way
 * into the table, and fit_one_line() then fits the single-line labels to their width. Every widget
 * has a Qt parent, which deletes it, so no pointers are kept.
 */
#include "shell/ui/about_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include "common/ui/look.h"
#include "common/ui/pictures.h"

namespace talven {

using namespace look;

namespace {

// The home directory written as "~", as a person reads it.
QString readable_path(const QString& path) {
  // Both paths are brought to the same clean form, without "..", doubled or trailing slashes,
  // because they are compared as text.
  const QString clean = QDir::cleanPath(QDir(path).absolutePath());
  const QString home = QDir::cleanPath(QDir::homePath());
  // The slash in the prefix test keeps neighbours apart: with the home /home/a, /home/a/x becomes
  // ~/x, but /home/ab stays whole. A home of "/" is left out, as it would turn "/" itself into
  // "~".
  if (!home.isEmpty() && home != QStringLiteral("/") && (clean == home || clean.startsWith(home + QLatin1Char('/'))))
    return QLatin1Char('~') + clean.mid(home.size());
  return clean;
}

// Shrinks the label's font until its single line fits, down to 7 points;
// what still does not fit is elided in the middle, the whole text in the tip.
void fit_one_line(QLabel* label) {
  const QString text = label->text();
  QFont f = label->font();
  // The size is tested before each half-point step: 12 can go down to exactly 7, while 8.25 passes
  // 7.75 and 7.25 and ends at 6.75.
  while (QFontMetrics(f).horizontalAdvance(text) > label->width() && f.pointSizeF() > 7.0)
    f.setPointSizeF(f.pointSizeF() - 0.5);
  label->setFont(f);
  const QFontMetrics metrics(f);
  if (metrics.horizontalAdvance(text) > label->width()) {
    // Cutting the middle keeps the start of a path and its last directory in view.
    label->setText(metrics.elidedText(text, Qt::ElideMiddle, label->width()));
    label->setToolTip(text);
  }
}

}  // namespace

AboutWindow::AboutWindow(const QString& root, const QString& bundle, QWidget* parent) : ChildWindow(parent) {
  look::register_pictures();
  name_control(this, QStringLiteral("Form2"), QStringLiteral("О программе"));
  setWindowTitle(QStringLiteral("О программе"));
  setFixedSize(px(5895), px(3990));
  fill(this, QColor(255, 255, 192));
  setFont(typeface(Face::Sans, 8.25));

  auto* frame1 = new QFrame(this);
  name_control(frame1, QStringLiteral("Frame1"), QStringLiteral("Рамка"));
  // Margins are part of the sizes: 120 + 5655 + 120 = 5895, the window's width. The picture and
  // the labels are children of the frame, so their places count from its corner, not the window's.
  frame1->setGeometry(twips_rect(120, 120, 5655, 3735));
  frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);

  auto* image1 = new QLabel(frame1);
  name_control(image1, QStringLiteral("Image1"), QStringLiteral("Картинка TALVEN"));
  image1->setGeometry(twips_rect(480, 480, 1800, 1800));
  // Stretches the picture to the label's square, whatever its own size.
  image1->setScaledContents(true);
  show_picture(image1, QStringLiteral(":/pictures/about.png"));

  // One row of the table below. With one_line set the text is shrunk or cut to fit its place;
  // otherwise it wraps.
  struct Text {
    const char* name;
    QRect place;
    QString text;
    QString lead;  // what a bare path is, for assistive technology
    QFont font;
    QColor colour;
    Qt::Alignment align;
    bool one_line;
  };
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
  const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignTop;
  // The designer's red on the yellow ground reads too faintly; a darker red keeps the look.
  const QColor red(192, 0, 0);
  // The rows are in the order the labels are created. An empty `bundle` shows "не найден" instead
  // of going through readable_path(), which would make the current directory of it.
  const Text texts[] = {
      {"Label1", twips_rect(2880, 240, 2655, 255), QStringLiteral("TALVEN"), QString(),
       typeface(Face::Sans, 8.25, true), QColor(0, 0, 255), left, true},
      {"Label2", twips_rect(2880, 480, 2415, 255), QStringLiteral("искусственный собеседник."), QString(),
       typeface(Face::Gothic, 8.25), QColor(0, 0, 192), left, true},
      {"Label3", twips_rect(2880, 960, 2655, 495), QStringLiteral("Программа на C++ и Qt 6\n(Версия от 12.04.2003г.)"),
       QString(), typeface(Face::Sans, 8.25), Qt::black, left, false},
      {"Label4", twips_rect(2880, 1560, 2655, 495), QStringLiteral("Собеседник, поставленный с программой, в папке:"),
       QString(), typeface(Face::Sans, 8.25), Qt::black, left, false},
      {"Label5", twips_rect(3120, 1920, 2175, 375),
       bundle.isEmpty() ? QStringLiteral("не найден") : readable_path(bundle),
       QStringLiteral("Папка собеседника, поставленного с программой: "), typeface(Face::Sans, 12), red, centre, true},
      {"Label7", twips_rect(2880, 2400, 2535, 255), QStringLiteral("Собеседник живёт в папке:"), QString(),
       typeface(Face::Sans, 8.25), Qt::black, left, true},
      {"Label8", twips_rect(2880, 2640, 2655, 375), readable_path(root), QStringLiteral("Папка собеседника: "),
       typeface(Face::Sans, 12), red, centre, true},
      {"Label6", twips_rect(120, 3120, 5415, 495), QStringLiteral("БЕСЕДУЙТЕ НА ЗДОРОВЬЕ! УРА!"), QString(),
       typeface(Face::Serif, 15.75, true), Qt::black, centre, true},
  };
  for (const Text& t : texts) {
    auto* label = new QLabel(t.text, frame1);
    // Takes the text from the table, so assistive technology gets the full path even when
    // fit_one_line() cuts the visible one.
    name_control(label, QString::fromLatin1(t.name), t.lead + t.text);
    label->setGeometry(t.place);
    label->setFont(t.font);
    label->setAlignment(t.align);
    // A directory name may hold characters that look like markup; as plain text they are shown as
    // they are.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(!t.one_line);
    set_colour(label, QPalette::WindowText, t.colour);
    // Comes after the geometry and the font, since the fitting measures with the label's own width
    // and font.
    if (t.one_line) fit_one_line(label);
  }
  finish_window(this);
}

}  // namespace talven
