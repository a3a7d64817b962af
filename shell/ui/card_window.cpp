/*
 * Shows the persona's card: its face, the three lines of the card file and the size of the
 * training base. The constructor lays out empty widgets, then FillCard() reads the files and puts
 * their contents in. Mouse presses on the count are swallowed by eventFilter(), while those on the
 * other labels pass up to the window.
 */
#include "shell/ui/card_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "common/arithmetic.h"
#include "common/line_file.h"
#include "common/paths.h"
#include "common/ui/look.h"
#include "shell/card_file.h"
#include "training/training_base.h"

namespace talven {

using namespace look;

QString training_base_caption(qsizetype lines) {
  // The last character of the number text is dropped, because the next literal brings its own
  // blank. None is added after "В базе", so a gap there has to come from number_item_text(). The
  // clamp keeps a count beyond 32 bits at the limit instead of letting it wrap.
  const QString number = number_item_text(clamp_to_int32(static_cast<double>(lines)));
  return QStringLiteral("В базе") + number.chopped(1) + QStringLiteral(" выражений.");
}

CardWindow::CardWindow(const QString& root, Problems* problems, QWidget* parent)
    : ChildWindow(parent), root_(root), problems_(problems) {
  name_control(this, QStringLiteral("Form3"), QStringLiteral("Характер TALVEN"));
  setWindowTitle(QStringLiteral("Характер TALVEN"));
  setFixedSize(px(5655), px(3990));
  fill(this, QColor(192, 255, 192));
  setFont(typeface(Face::Sans, 8.25));

  card_ = new QFrame(this);
  name_control(card_, QStringLiteral("Frame1"), QStringLiteral("Карточка TALVEN"));
  card_->setGeometry(twips_rect(120, 120, 5415, 3735));
  card_->setFrameStyle(QFrame::Box | QFrame::Sunken);

  face_ = new QLabel(card_);
  name_control(face_, QStringLiteral("Image1"), QStringLiteral("Лицо TALVEN"));
  face_->setGeometry(twips_rect(120, 240, 1695, 1575));
  face_->setFrameStyle(QFrame::Box | QFrame::Plain);
  face_->setScaledContents(true);

  struct Place {
    int left, top, width, height;
    Qt::Alignment align;
    QFont font;
  };
  // The order carries meaning: the first three places take the card's lines in file order, the
  // fourth the count. Moving a row moves its text to another place.
  const Place places[4] = {
      {2040, 120, 3135, 615, Qt::AlignHCenter | Qt::AlignTop, typeface(Face::Sans, 9.75)},
      {1920, 840, 3375, 2775, Qt::AlignLeft | Qt::AlignTop, typeface(Face::Sans, 8.25)},
      {120, 2040, 1695, 975, Qt::AlignHCenter | Qt::AlignTop, typeface(Face::Garamond, 12, true, true)},
      {120, 3120, 1695, 495, Qt::AlignHCenter | Qt::AlignTop, typeface(Face::Sans, 8.25)},
  };
  QLabel* labels[4] = {};
  for (int i = 0; i < 4; ++i) {
    const Place& p = places[i];
    auto* label = new QLabel(card_);
    // Names count from 1, so places[0] becomes Label1 and the count Label4.
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    label->setAccessibleDescription(label->objectName());
    label->setGeometry(twips_rect(p.left, p.top, p.width, p.height));
    label->setAlignment(p.align);
    label->setWordWrap(true);
    label->setFont(p.font);
    // The card is a file anyone may edit; plain text shows tags in it literally.
    label->setTextFormat(Qt::PlainText);
    labels[i] = label;
  }
  // Copies labels 0 to 2, the end pointer being exclusive; labels[3] is kept apart as base_size_.
  std::copy(labels, labels + 3, lines_);
  base_size_ = labels[3];
  set_colour(base_size_, QPalette::WindowText, QColor(0, 0, 128));

  // Clicks on the frame, the face and the texts reach the window and close
  // it; only the count keeps its clicks to itself.
  base_size_->installEventFilter(this);
  finish_window(this);

  // Last, because it writes to face_, lines_ and base_size_, which must exist by now.
  FillCard();
}

// Reads the picture, the card and the base again on each call and overwrites what was shown.
// Missing card lines come as empty strings, so they clear their labels.
void CardWindow::FillCard() {
  show_picture(face_, paths::in(root_, paths::persona_face(1)));
  const std::array<QString, 3> card = read_card(root_, problems_);
  for (int i = 0; i < 3; ++i) {
    lines_[i]->setText(card[i]);
    // The accessible name is set along with the text, or a screen reader would keep the previous
    // contents.
    lines_[i]->setAccessibleName(card[i]);
  }
  const QString count = training_base_caption(count_training_lines(root_));
  base_size_->setText(count);
  base_size_->setAccessibleName(count);
}

// Returning true ends the event at the label. Otherwise QLabel would ignore the press and Qt would
// offer it to the parent widgets, up to the window. Press, release and double click are all held
// back, as each arrives as an event of its own.
bool CardWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == base_size_ &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
       event->type() == QEvent::MouseButtonDblClick))
    return true;
  return QWidget::eventFilter(watched, event);
}

}  // namespace talven
