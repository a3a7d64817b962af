/*
 * Builds the widgets of the training window at fixed places and returns pointers to them in a
 * TrainingControls. build_training_layout sets up the window, creates the title, the timer and
 * four frames, and then calls one function per frame to fill it; small helpers create, name and
 * place the single widgets. Positions are written in twips, relative to the parent widget. No
 * signal is connected here, and texts that change with the TeachingScreen start out empty. The
 * widgets belong to their Qt parents, so the pointers are good only while the window lives.
 * Creation order matters: later siblings lie above earlier ones, and Tab follows it by default.
 */
#include "training/ui/training_layout.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "common/mood.h"
#include "common/ui/notice_box.h"
#include "training/teaching_workflow.h"
#include "training/ui/training_widgets.h"

namespace talven::training_ui {
namespace {

// Indexed by mood - 1, since moods count from 1. Each text serves as the smiley's tool tip and as
// its accessible name.
const QString kSmileyTips[kMoodCount] = {QStringLiteral("Нейтральное состояние"),
                                         QStringLiteral("Радость"),
                                         QStringLiteral("Бурное веселье"),
                                         QStringLiteral("Злоба и обида"),
                                         QStringLiteral("Ухмылка"),
                                         QStringLiteral("Реакция на неожиданность"),
                                         QStringLiteral("Поддразнивание"),
                                         QStringLiteral("Грусть и печаль")};

// W needs a constructor that takes the parent alone. The parent owns the widget, so nothing here
// deletes one. `geometry` is already converted from twips by the caller.
template <typename W>
W* place(QWidget* parent, const QString& designer_name, const QString& accessible_name, QRect geometry) {
  auto* widget = new W(parent);
  name_control(widget, designer_name, accessible_name);
  widget->setGeometry(geometry);
  return widget;
}

// The caption is the accessible name as well; an empty one suits a label that is filled in later.
// Word wrap lets the long questions break into lines inside their rectangle.
QLabel* label(QWidget* parent, const QString& designer_name, const QString& caption, QRect geometry,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
  auto* l = place<QLabel>(parent, designer_name, caption, geometry);
  l->setText(caption);
  l->setAlignment(alignment);
  l->setWordWrap(true);
  return l;
}

// The caption is both the text and the accessible name, so a caller may change the text afterwards
// and keep the name. An invalid colour, QColor(), leaves the button in the colour it inherits.
QPushButton* button(QWidget* parent, const QString& designer_name, const QString& caption, QRect geometry,
                    const QColor& colour) {
  auto* b = place<WrapButton>(parent, designer_name, caption, geometry);
  b->setText(caption);
  b->setFocusPolicy(Qt::StrongFocus);
  if (colour.isValid()) set_colour(b, QPalette::Button, colour);
  return b;
}

QToolButton* picture_button(QWidget* parent, const QString& designer_name, const QString& accessible_name,
                            QRect geometry, const QIcon& icon, QSize icon_size, const QString& fallback) {
  auto* b = place<QToolButton>(parent, designer_name, accessible_name, geometry);
  // Qt draws a tool button that has a text but no icon as text, even in the icon-only style set
  // below, so a missing picture leaves a button that can still be read and used.
  if (icon.isNull()) {
    b->setText(fallback);
  } else {
    b->setIcon(icon);
    b->setIconSize(icon_size);
  }
  b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

QPlainTextEdit* text_box(QWidget* parent, const QString& designer_name, const QString& accessible_name,
                         QRect geometry) {
  auto* box = place<QPlainTextEdit>(parent, designer_name, accessible_name, geometry);
  // Tab moves on to the next control instead of going into the phrase or reply, so the window can
  // be worked from the keyboard.
  box->setTabChangesFocus(true);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // The boxes are only a few lines high, so scroll bars would take up much of them; a longer text
  // still scrolls with the caret. The document margin of 1 replaces Qt's default of 4 for the same
  // reason.
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->document()->setDocumentMargin(1);
  return box;
}

// For cells the program fills: read-only stops typing, while the text can still be selected and
// copied.
QLineEdit* line_box(QWidget* parent, const QString& designer_name, const QString& accessible_name, QRect geometry) {
  auto* box = place<QLineEdit>(parent, designer_name, accessible_name, geometry);
  box->setReadOnly(true);
  box->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  box->setTextMargins(0, 0, 0, 0);
  set_colour(box, QPalette::Base, kLockedColour);
  return box;
}

QGroupBox* frame(QWidget* parent, const QString& designer_name, const QString& caption, QRect geometry) {
  auto* f = place<QGroupBox>(parent, designer_name, caption, geometry);
  f->setTitle(caption);
  // A frame covers what lies under it, as the school title label does.
  f->setAutoFillBackground(true);
  return f;
}

void set_up_window(QWidget* window, bool school) {
  name_control(window, QStringLiteral("Obuchenie"), QStringLiteral("Обучение"));
  if (school) {
    // CustomizeWindowHint switches off the default decorations, so the title bar has only what is
    // listed: the title and the close button. The flags are set before the window is shown,
    // because changing them hides a visible window.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint);
    // The system's title bar replaces the title strip inside the window, which makes this one 225
    // twips lower than the other (8325 - 8100).
    window->setFixedSize(px(8025), px(8100));
  } else {
    // Frameless, and a tool window so that it stays out of the task bar.
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    window->setFixedSize(px(8025), px(8325));
  }
  window->setWindowTitle(QStringLiteral("Обучение"));
  window->setFont(sans_font(8.25));
  window->setAutoFillBackground(true);
  set_colour(window, QPalette::Window, kWindowColour);
  // Copied after set_colour, so that the window colour is still in the palette when it is set back
  // below. The child widgets inherit both this palette and the font.
  QPalette palette = window->palette();
  // Disabled texts stay dark enough to read on the blue ground.
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x40, 0x40, 0x60));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x40, 0x40, 0x40));
  window->setPalette(palette);
}

void build_phrase_frame(TrainingControls& c) {
  QWidget* f = c.phrase_frame;
  label(f, QStringLiteral("Label1"), QStringLiteral("Поле ввода начальной фразы"), twips_rect(120, 240, 5055, 255),
        Qt::AlignHCenter | Qt::AlignTop);
  c.phrase_box = text_box(f, QStringLiteral("Text1"), QStringLiteral("Поле ввода начальной фразы"),
                          twips_rect(120, 480, 4995, 1095));
  const QString order_caption = QStringLiteral("Обязателен ли именно такой порядок слов в фразе?");
  const QString self_caption = QStringLiteral("Можно программе самой обращаться с этой фразой?");
  // The question stands in a framed label, and the check box to its right has no text of its own.
  // The box gets the question as its accessible name, without which a screen reader would announce
  // a nameless box.
  label(f, QStringLiteral("Label3"), order_caption, twips_rect(5160, 480, 2415, 495))->setFrameShape(QFrame::Box);
  c.order_box = place<QCheckBox>(f, QStringLiteral("Check1"), order_caption, twips_rect(7600, 480, 255, 375));
  label(f, QStringLiteral("Label2"), self_caption, twips_rect(5160, 1080, 2415, 495))->setFrameShape(QFrame::Box);
  c.self_use_box = place<QCheckBox>(f, QStringLiteral("Check3"), self_caption, twips_rect(7600, 1200, 255, 255));
  label(f, QStringLiteral("Label4"), QStringLiteral("Укажи смайлик, который соответствует фразе:"),
        twips_rect(360, 1680, 3735, 375));

  // Mood m sits at 240 + 480 * (m - 1): mood 1 at 240, mood 8 at 3600, ending at 4020, well left
  // of the accept button at 4800. The widget names run on from 11 + m, so mood 1 is Check12.
  for (int m = 1; m <= kMoodCount; ++m) {
    // Released on a red ground, pressed on a green one.
    QIcon icon;
    const QString red = picture_path(smiley_picture(m, false));
    const QString green = picture_path(smiley_picture(m, true));
    // The chosen mood stays readable while the phrase frame is disabled.
    for (auto mode : {QIcon::Normal, QIcon::Disabled}) {
      // A picture that is not found is left out. If both are missing, the icon stays null and
      // picture_button shows the mood's number instead.
      if (!red.isEmpty()) icon.addFile(red, QSize(), mode, QIcon::Off);
      if (!green.isEmpty()) icon.addFile(green, QSize(), mode, QIcon::On);
    }
    auto* b = picture_button(f, QStringLiteral("Check%1").arg(11 + m), kSmileyTips[m - 1],
                             twips_rect(240 + 480 * (m - 1), 2040, 420, 400), icon, QSize(24, 24), QString::number(m));
    // The buttons are not an exclusive group: pressing one does not release another, and the
    // pressed one can be released. Which one is down has to be set from
    // TeachingScreen::pressed_smiley.
    b->setCheckable(true);
    b->setToolTip(kSmileyTips[m - 1]);
    c.smileys[m - 1] = b;
  }

  c.accept_phrase =
      button(f, QStringLiteral("Command1"), QStringLiteral("Нажми эту кнопку, когда начальная фраза будет готова"),
             twips_rect(4800, 2010, 2895, 450), QColor());
}

void build_reply_rows(TrainingControls& c) {
  QWidget* f = c.reply_frame;
  // The rows are 600 apart and the cells 615 high, so neighbours share 15 twips and their borders
  // fall together; the columns overlap in the same way (the number cell ends at 855, the reply
  // begins at 840). The scroll bar's 1815 reach from the top of the first row to the bottom of the
  // last, 3240 + 615 = 3855. Change these numbers together.
  const int tops[3] = {2040, 2640, 3240};
  const char* numbers[3] = {"Text13", "Text14", "Text15"};
  const char* replies[3] = {"Text3", "Text7", "Text9"};
  const char* moods[3] = {"Text6", "Text8", "Text10"};
  const char* removers[3] = {"Command8", "Command9", "Command10"};
  for (int r = 0; r < 3; ++r) {
    const QString n = QString::number(r + 1);
    ReplyRowControls& row = c.rows[r];
    row.number = line_box(f, QLatin1String(numbers[r]), QStringLiteral("Номер ответа в строке ") + n,
                          twips_rect(360, tops[r], 495, 615));
    row.number->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    row.reply = text_box(f, QLatin1String(replies[r]), QStringLiteral("Ответ в строке ") + n,
                         twips_rect(840, tops[r], 5175, 615));
    row.reply->setReadOnly(true);
    set_colour(row.reply, QPalette::Text, kNavyColour);
    row.mood = line_box(f, QLatin1String(moods[r]), QStringLiteral("Настроение ответа в строке ") + n,
                        twips_rect(6000, tops[r], 1575, 615));
    // A cross says what the small red button does; its name and tip say which reply it deletes.
    row.remove = button(f, QLatin1String(removers[r]), QStringLiteral("Удалить ответ в строке ") + n,
                        twips_rect(100, tops[r] + 240, 215, 195), kRedColour);
    // button() has put the caption on the face, where it does not fit. Clearing the text leaves
    // the accessible name in place.
    row.remove->setText(QString());
    row.remove->setIcon(delete_mark());
    row.remove->setIconSize(QSize(9, 9));
    // Starts hidden, as ReplyRow::remove_shown is false until the workflow sets it.
    row.remove->hide();
  }

  c.scroll = place<QScrollBar>(f, QStringLiteral("VScroll1"), QStringLiteral("Прокрутка списка ответов"),
                               twips_rect(7560, 2040, 255, 1815));
  c.scroll->setOrientation(Qt::Vertical);
  // Positions count from 1, and a single one means there is nowhere to scroll, as in a fresh
  // TeachingScreen. The page step of 1 makes a click beside the slider move by one reply, as the
  // arrows do; Qt's default is 10.
  c.scroll->setRange(1, 1);
  c.scroll->setPageStep(1);
}

void build_reply_frame(TrainingControls& c) {
  QWidget* f = c.reply_frame;
  auto* label8 = label(f, QStringLiteral("Label8"), QStringLiteral("Выбери смайлик"), twips_rect(120, 240, 735, 375),
                       Qt::AlignHCenter | Qt::AlignTop);
  label8->setFont(courier_font(8.25));
  set_colour(label8, QPalette::WindowText, kNavyColour);

  // The face is drawn under the two arrow buttons that overlap it.
  c.reply_face = new PictureBox(true, f);
  name_control(c.reply_face, QStringLiteral("Image1"), QStringLiteral("Смайлик ответа"));
  c.reply_face->setGeometry(twips_rect(120, 840, 705, 645));
  c.reply_face->setFrameShape(QFrame::Box);
  // The face reaches from 840 to 1485, this button ends at 895 and the lower one begins at 1440,
  // so they cover 55 and 45 twips of it. Both have to be created after the face, or it would lie
  // over their edges.
  c.mood_up = picture_button(f, QStringLiteral("Command4"), QStringLiteral("Следующее настроение ответа"),
                             twips_rect(120, 650, 705, 245), picture(QStringLiteral("arrow_up.png")), QSize(35, 10),
                             QStringLiteral("▲"));
  c.mood_down = picture_button(f, QStringLiteral("Command5"), QStringLiteral("Предыдущее настроение ответа"),
                               twips_rect(120, 1440, 705, 225), picture(QStringLiteral("arrow_down.png")),
                               QSize(35, 10), QStringLiteral("▼"));

  c.light = new PictureBox(false, f);
  // The accessible name stays empty: the light is a colour only, and the words are in the status
  // label beside it.
  name_control(c.light, QStringLiteral("Picture3"), QString());
  c.light->setGeometry(twips_rect(3480, 160, 420, 400));
  c.light->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  c.light->setLineWidth(2);
  c.status = label(f, QStringLiteral("Label7"), QString(), twips_rect(4200, 240, 3015, 255));
  label(f, QStringLiteral("Label6"), QStringLiteral("Поле ввода ответа"), twips_rect(2760, 600, 1575, 255));
  c.reply_box =
      text_box(f, QStringLiteral("Text2"), QStringLiteral("Поле ввода ответа"), twips_rect(840, 840, 5175, 615));
  c.back_to_phrase = button(f, QStringLiteral("Command3"), QStringLiteral("Отмена ввода ответа (ввод новой фразы)"),
                            twips_rect(6240, 480, 1575, 615), kPinkColour);
  c.accept_reply = button(f, QStringLiteral("Command2"), QStringLiteral("Нажми эту кнопку, когда ответ будет готов"),
                          twips_rect(6240, 1140, 1575, 615), kScrollBarColour);

  // The width is the difference of the two converted ends, so the right end falls exactly on
  // px(7800) whatever the rounding. The height is one pixel, not one twip. The frame has no border
  // style; the black line is its filled background, which needs setAutoFillBackground.
  auto* line1 = place<QFrame>(f, QStringLiteral("Line1"), QStringLiteral("Черта над списком ответов"),
                              QRect(px(120), px(1800), px(7800) - px(120), 1));
  line1->setAutoFillBackground(true);
  set_colour(line1, QPalette::Window, Qt::black);
  label(f, QStringLiteral("Label9"), QStringLiteral("Ответ"), twips_rect(2160, 1800, 2655, 255),
        Qt::AlignHCenter | Qt::AlignTop);
  label(f, QStringLiteral("Label10"), QStringLiteral("Настроение"), twips_rect(6000, 1800, 1695, 255),
        Qt::AlignHCenter | Qt::AlignTop);
  build_reply_rows(c);
}

void build_deletion_frame(TrainingControls& c) {
  c.delete_phrase = button(c.deletion_frame, QStringLiteral("Command6"), QStringLiteral("Удаление начальной фразы"),
                           twips_rect(120, 200, 3735, 365), kRedColour);
  // The caption is empty because it depends on the mode: TeachingScreen brings the text in
  // toggle_caption and the colour in toggle_colour, and red is only the first colour.
  c.deletion_toggle =
      button(c.deletion_frame, QStringLiteral("Command7"), QString(), twips_rect(3960, 200, 3855, 365), kRedColour);
}

void build_analysis_frame(TrainingControls& c) {
  QWidget* f = c.analysis_frame;
  c.analyse = button(f, QStringLiteral("Command11"), QString(), twips_rect(120, 190, 1215, 495), kCyanColour);
  // The bar's scale and its width on screen come from the same constant that
  // TeachingScreen::progress_twips is measured against. At 1440 + 5000 = 6440 it ends just before
  // the label at 6600, so a wider bar needs the label moved.
  c.progress = new ProgressBox(kProgressWidth, f);
  name_control(c.progress, QStringLiteral("Picture5"), QStringLiteral("Ход анализа"));
  c.progress->setGeometry(twips_rect(1440, 240, kProgressWidth, 375));
  c.analysis_done = label(f, QStringLiteral("Label12"), QStringLiteral("Анализ закончен"),
                          twips_rect(6600, 220, 1215, 400), Qt::AlignHCenter | Qt::AlignTop);
  // A label paints no background of its own, so without this the colour set in the next line would
  // not show.
  c.analysis_done->setAutoFillBackground(true);
  set_colour(c.analysis_done, QPalette::Window, kDoneLabelColour);
  set_colour(c.analysis_done, QPalette::WindowText, kPurpleColour);
}

}  // namespace

TrainingControls build_training_layout(QWidget* window, bool school) {
  set_up_window(window, school);
  TrainingControls c;
  // The frameless window has no title bar, so this label shows its title. It reaches from 45 to
  // 300, and the phrase frame, created later and starting at 240, covers its lower edge.
  c.title = label(window, QStringLiteral("Label13"), QStringLiteral("Обучение"), twips_rect(120, 45, 2295, 255),
                  Qt::AlignHCenter | Qt::AlignTop);
  c.title->setFont(sans_font(8.25, true));

  // Only prepared here: it is neither started nor connected, and it keeps QTimer's default of
  // repeating.
  c.handover_timer = new QTimer(window);
  c.handover_timer->setObjectName(QStringLiteral("Timer1"));
  c.handover_timer->setInterval(1);

  // The frames follow each other closely: for talven3 they cover 240 to 2755, 2760 to 6735, 6750
  // to 7365 and 7440 to 8175 of a height of 8325. The school tops are not all moved by the same
  // amount (240, 240, 150 and 120), so a frame that grows has to be checked against both columns
  // of numbers.
  c.phrase_frame = frame(window, QStringLiteral("Frame1"), QStringLiteral("Начальная фраза"),
                         twips_rect(50, school ? 0 : 240, 7915, 2515));
  c.reply_frame = frame(window, QStringLiteral("Frame2"), QStringLiteral("Ответы"),
                        twips_rect(40, school ? 2520 : 2760, 7915, 3975));
  c.deletion_frame = frame(window, QStringLiteral("Frame3"), QStringLiteral("Удаление"),
                           twips_rect(40, school ? 6600 : 6750, 7915, 615));
  c.analysis_frame = frame(window, QStringLiteral("Frame4"), QStringLiteral("Анализ словарного запаса"),
                           twips_rect(40, school ? 7320 : 7440, 7915, 735));
  // The frames are filled from top to bottom, which gives Tab the same order: phrase, reply,
  // deletion, analysis.
  build_phrase_frame(c);
  build_reply_frame(c);
  build_deletion_frame(c);
  build_analysis_frame(c);

  if (school) {
    // The title bar carries the title; the label stays where it was, under the frame.
    c.title->lower();
  } else {
    // Only the frameless window needs a close button of its own. It is created after the frames
    // because its lower edge, at 275, reaches over the phrase frame. The accessible name remains
    // the full word when the text becomes one letter, and without focus it is passed over by Tab.
    c.close_button = button(window, QStringLiteral("Command12"), QStringLiteral("Закрыть"),
                            twips_rect(7680, 80, 255, 195), QColor());
    c.close_button->setText(QStringLiteral("Х"));
    c.close_button->setFocusPolicy(Qt::NoFocus);
  }

  c.message = new NoticeBox(QStringLiteral("Обучение"), QStringLiteral("Message"), QStringLiteral("Сообщение"), window);
  return c;
}

}  // namespace talven::training_ui
