#include "shell/ui/card_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include "common/arithmetic.h"
#include "common/line_file.h"
#include "common/paths.h"
#include "common/ui/look.h"
#include "training/training_base.h"

namespace talven {

using namespace look;

QString training_base_caption(qsizetype lines) {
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

  frame1_ = new QFrame(this);
  name_control(frame1_, QStringLiteral("Frame1"), QStringLiteral("Карточка TALVEN"));
  frame1_->setGeometry(twips_rect(120, 120, 5415, 3735));
  frame1_->setFrameStyle(QFrame::Box | QFrame::Sunken);

  image1_ = new QLabel(frame1_);
  name_control(image1_, QStringLiteral("Image1"), QStringLiteral("Лицо TALVEN"));
  image1_->setGeometry(twips_rect(120, 240, 1695, 1575));
  image1_->setFrameStyle(QFrame::Box | QFrame::Plain);
  image1_->setScaledContents(true);

  struct Place {
    int left, top, width, height;
    Qt::Alignment align;
    QFont font;
  };
  const Place places[4] = {
      {2040, 120, 3135, 615, Qt::AlignHCenter | Qt::AlignTop, typeface(Face::Sans, 9.75)},
      {1920, 840, 3375, 2775, Qt::AlignLeft | Qt::AlignTop, typeface(Face::Sans, 8.25)},
      {120, 2040, 1695, 975, Qt::AlignHCenter | Qt::AlignTop, typeface(Face::Garamond, 12, true, true)},
      {120, 3120, 1695, 495, Qt::AlignHCenter | Qt::AlignTop, typeface(Face::Sans, 8.25)},
  };
  for (int i = 0; i < 4; ++i) {
    const Place& p = places[i];
    auto* label = new QLabel(frame1_);
    label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    label->setAccessibleDescription(label->objectName());
    label->setGeometry(twips_rect(p.left, p.top, p.width, p.height));
    label->setAlignment(p.align);
    label->setWordWrap(true);
    label->setFont(p.font);
    label->setTextFormat(Qt::PlainText);
    labels_[i] = label;
  }
  set_colour(labels_[3], QPalette::WindowText, QColor(0, 0, 128));

  // Clicks on the frame, the face and the texts reach the window and close
  // it; only the count keeps its clicks to itself.
  labels_[3]->installEventFilter(this);
  use_classic_style(this);

  FillCard();
}

void CardWindow::FillCard() {
  show_picture(image1_, paths::in(root_, paths::persona_face(1)));

  LineReader reader = LineReader::open(root_, paths::kCard, problems_);
  int read = 0;
  for (int i = 0; i < 3; ++i) {
    if (!reader.at_end()) ++read;
    const QString line = reader.read_line();
    labels_[i]->setText(line);
    labels_[i]->setAccessibleName(line);
  }
  if (reader.exists() && read < 3)
    report(problems_, damaged_file_message(paths::kCard, QStringLiteral("меньше трёх строк")));
  if (reader.binary()) report(problems_, damaged_file_message(paths::kCard, binary_file_what()));

  const QString count = training_base_caption(count_training_lines(root_));
  labels_[3]->setText(count);
  labels_[3]->setAccessibleName(count);
}

bool CardWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == labels_[3] &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
       event->type() == QEvent::MouseButtonDblClick))
    return true;
  return QWidget::eventFilter(watched, event);
}

}  // namespace talven
