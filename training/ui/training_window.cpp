#include "training/ui/training_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "common/handover_file.h"
#include "common/mood.h"
#include "common/text.h"
#include "training/normalize_phrase.h"
#include "training/phrase_record.h"
#include "training/training_base.h"
#include "training/ui/training_widgets.h"
#include "training/vocabulary_analysis.h"

// The pictures live in a static library; nothing else would pull them in.
static void load_pictures() { Q_INIT_RESOURCE(pictures); }

namespace talven {

using namespace training_ui;

namespace {

const QString kNotReady = QStringLiteral("Отсутствие готовности к вводу ответа");
const QString kReady = QStringLiteral("Готовность к вводу ответа");
const QString kRepliesHeld = QStringLiteral("Имеется уже готовых ответов: ");
const QString kToggleCaption = QStringLiteral("Удаление ответов (выборочно)");
const QString kToggleCancelCaption = QStringLiteral("Отмена удаления ответов");
const QString kToggleAfterLastCaption = QStringLiteral("Удаление ответов (на выбор)");
const QString kAnalyseCaption = QStringLiteral("Начать анализ");
const QString kAnalysingCaption = QStringLiteral("Идет анализ");

// A record never holds more replies than the window's list has room for.
constexpr int kProgressWidth = 5000;

enum Light { kRedLight, kGreenLight, kYellowLight };

const QString kSmileyTips[kMoodCount] = {QStringLiteral("Нейтральное состояние"),
                                         QStringLiteral("Радость"),
                                         QStringLiteral("Бурное веселье"),
                                         QStringLiteral("Злоба и обида"),
                                         QStringLiteral("Ухмылка"),
                                         QStringLiteral("Реакция на неожиданность"),
                                         QStringLiteral("Поддразнивание"),
                                         QStringLiteral("Грусть и печаль")};

QString phrase_or_blank(const QString& trimmed) { return trimmed.isEmpty() ? QStringLiteral(" ") : trimmed; }

template <typename W>
W* place(QWidget* parent, const QString& designer_name, const QString& accessible_name, QRect geometry) {
  auto* widget = new W(parent);
  name_control(widget, designer_name, accessible_name);
  widget->setGeometry(geometry);
  return widget;
}

QLabel* label(QWidget* parent, const QString& designer_name, const QString& caption, QRect geometry,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
  auto* l = place<QLabel>(parent, designer_name, caption, geometry);
  l->setText(caption);
  l->setAlignment(alignment);
  l->setWordWrap(true);
  return l;
}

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
  box->setTabChangesFocus(true);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->document()->setDocumentMargin(1);
  return box;
}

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

QString smiley_picture(int mood, bool pressed) {
  return QStringLiteral("smiley_%1_%2.png").arg(pressed ? QStringLiteral("green") : QStringLiteral("red")).arg(mood);
}

// The reply face of a MoodCode: a mood on its green ground, or END for 0.
QString face_picture(int mood) { return mood == 0 ? QStringLiteral("end_green.png") : smiley_picture(mood, true); }

}  // namespace

TrainingWindow::TrainingWindow(Mode mode, const QString& root, QWidget* parent)
    : QWidget(parent), mode_(mode), root_(root) {
  load_pictures();
  name_control(this, QStringLiteral("Obuchenie"), QStringLiteral("Обучение"));
  if (mode_ == Mode::InTalven3) {
    // Frameless, and a tool window so that it stays out of the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(px(8025), px(8325));
  } else {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(px(8025), px(8100));
  }
  setWindowTitle(QStringLiteral("Обучение"));
  setFont(sans_font(8.25));
  setAutoFillBackground(true);
  set_colour(this, QPalette::Window, kWindowColour);
  QPalette palette = this->palette();
  // Disabled texts stay dark enough to read on the blue ground.
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x40, 0x40, 0x60));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x40, 0x40, 0x40));
  setPalette(palette);
  build();
  look::use_classic_style(this, message_);
  start_fresh();
}

TrainingWindow::~TrainingWindow() = default;

void TrainingWindow::build() {
  const bool school = mode_ == Mode::School;
  label13_ = label(this, QStringLiteral("Label13"), QStringLiteral("Обучение"), twips_rect(120, 45, 2295, 255),
                   Qt::AlignHCenter | Qt::AlignTop);
  label13_->setFont(sans_font(8.25, true));

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1);
  connect(timer1_, &QTimer::timeout, this, &TrainingWindow::HandOver);

  frame1_ = frame(this, QStringLiteral("Frame1"), QStringLiteral("Начальная фраза"),
                  twips_rect(50, school ? 0 : 240, 7915, 2515));
  frame2_ =
      frame(this, QStringLiteral("Frame2"), QStringLiteral("Ответы"), twips_rect(40, school ? 2520 : 2760, 7915, 3975));
  frame3_ = frame(this, QStringLiteral("Frame3"), QStringLiteral("Удаление"),
                  twips_rect(40, school ? 6600 : 6750, 7915, 615));
  frame4_ = frame(this, QStringLiteral("Frame4"), QStringLiteral("Анализ словарного запаса"),
                  twips_rect(40, school ? 7320 : 7440, 7915, 735));
  build_phrase_frame();
  build_reply_frame();
  build_deletion_frame();
  build_analysis_frame();

  if (!school) {
    command12_ =
        button(this, QStringLiteral("Command12"), QStringLiteral("Закрыть"), twips_rect(7680, 80, 255, 195), QColor());
    command12_->setText(QStringLiteral("Х"));
    command12_->setFocusPolicy(Qt::NoFocus);
    connect(command12_, &QPushButton::clicked, this, &QWidget::close);
  } else {
    // The title bar carries the title; the label stays where it was, under the frame.
    label13_->lower();
  }

  message_ = new QMessageBox(QMessageBox::Information, QStringLiteral("Обучение"), QString(), QMessageBox::Ok, this);
  name_control(message_, QStringLiteral("Message"), QStringLiteral("Сообщение"));
  message_->setWindowModality(Qt::NonModal);
}

void TrainingWindow::build_phrase_frame() {
  QWidget* f = frame1_;
  label(f, QStringLiteral("Label1"), QStringLiteral("Поле ввода начальной фразы"), twips_rect(120, 240, 5055, 255),
        Qt::AlignHCenter | Qt::AlignTop);
  text1_ = text_box(f, QStringLiteral("Text1"), QStringLiteral("Поле ввода начальной фразы"),
                    twips_rect(120, 480, 4995, 1095));
  const QString order_caption = QStringLiteral("Обязателен ли именно такой порядок слов в фразе?");
  const QString self_caption = QStringLiteral("Можно программе самой обрашаться с этой фразой?");
  label(f, QStringLiteral("Label3"), order_caption, twips_rect(5160, 480, 2415, 495))->setFrameShape(QFrame::Box);
  check1_ = place<QCheckBox>(f, QStringLiteral("Check1"), order_caption, twips_rect(7600, 480, 255, 375));
  label(f, QStringLiteral("Label2"), self_caption, twips_rect(5160, 1080, 2415, 495))->setFrameShape(QFrame::Box);
  check3_ = place<QCheckBox>(f, QStringLiteral("Check3"), self_caption, twips_rect(7600, 1200, 255, 255));
  connect(check1_, &QCheckBox::toggled, this, &TrainingWindow::OrderBoxChanged);
  label(f, QStringLiteral("Label4"), QStringLiteral("Укажи смайлик, который соответствует фразе:"),
        twips_rect(360, 1680, 3735, 375));

  for (int m = 1; m <= kMoodCount; ++m) {
    // Released on a red ground, pressed on a green one.
    QIcon icon;
    const QString red = picture_path(smiley_picture(m, false));
    const QString green = picture_path(smiley_picture(m, true));
    // The chosen mood stays readable while the phrase frame is disabled.
    for (auto mode : {QIcon::Normal, QIcon::Disabled}) {
      if (!red.isEmpty()) icon.addFile(red, QSize(), mode, QIcon::Off);
      if (!green.isEmpty()) icon.addFile(green, QSize(), mode, QIcon::On);
    }
    auto* b = picture_button(f, QStringLiteral("Check%1").arg(11 + m), kSmileyTips[m - 1],
                             twips_rect(240 + 480 * (m - 1), 2040, 420, 400), icon, QSize(24, 24), QString::number(m));
    b->setCheckable(true);
    b->setToolTip(kSmileyTips[m - 1]);
    connect(b, &QToolButton::clicked, this, [this, m](bool) { PhraseMoodChosen(m); });
    smileys_[m - 1] = b;
  }

  command1_ =
      button(f, QStringLiteral("Command1"), QStringLiteral("Нажми эту кнопку, когда начальная фраза будет готова"),
             twips_rect(4800, 2010, 2895, 450), QColor());
  connect(command1_, &QPushButton::clicked, this, &TrainingWindow::AcceptPhrase);
}

void TrainingWindow::build_reply_frame() {
  QWidget* f = frame2_;
  auto* label8 = label(f, QStringLiteral("Label8"), QStringLiteral("Выбери смайлик"), twips_rect(120, 240, 735, 375),
                       Qt::AlignHCenter | Qt::AlignTop);
  label8->setFont(courier_font(8.25));
  set_colour(label8, QPalette::WindowText, kNavyColour);

  // The face is drawn under the two arrow buttons that overlap it.
  image1_ = new PictureBox(true, f);
  name_control(image1_, QStringLiteral("Image1"), QStringLiteral("Смайлик ответа"));
  image1_->setGeometry(twips_rect(120, 840, 705, 645));
  image1_->setFrameShape(QFrame::Box);
  command4_ = picture_button(f, QStringLiteral("Command4"), QStringLiteral("Следующее настроение ответа"),
                             twips_rect(120, 650, 705, 245), picture(QStringLiteral("arrow_up.png")), QSize(35, 10),
                             QStringLiteral("▲"));
  command5_ = picture_button(f, QStringLiteral("Command5"), QStringLiteral("Предыдущее настроение ответа"),
                             twips_rect(120, 1440, 705, 225), picture(QStringLiteral("arrow_down.png")), QSize(35, 10),
                             QStringLiteral("▼"));
  connect(command4_, &QToolButton::clicked, this, &TrainingWindow::ReplyMoodUp);
  connect(command5_, &QToolButton::clicked, this, &TrainingWindow::ReplyMoodDown);

  picture3_ = new PictureBox(false, f);
  name_control(picture3_, QStringLiteral("Picture3"), QString());
  picture3_->setGeometry(twips_rect(3480, 160, 420, 400));
  picture3_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picture3_->setLineWidth(2);
  label7_ = label(f, QStringLiteral("Label7"), kNotReady, twips_rect(4200, 240, 3015, 255));
  label(f, QStringLiteral("Label6"), QStringLiteral("Поле ввода ответа"), twips_rect(2760, 600, 1575, 255));
  text2_ = text_box(f, QStringLiteral("Text2"), QStringLiteral("Поле ввода ответа"), twips_rect(840, 840, 5175, 615));
  command3_ = button(f, QStringLiteral("Command3"), QStringLiteral("Отмена ввода ответа (ввод новой фразы)"),
                     twips_rect(6240, 480, 1575, 615), kPinkColour);
  command2_ = button(f, QStringLiteral("Command2"), QStringLiteral("Нажми эту кнопку, когда ответ будет готов"),
                     twips_rect(6240, 1140, 1575, 615), kScrollBarColour);
  connect(command3_, &QPushButton::clicked, this, &TrainingWindow::BackToPhraseEntry);
  connect(command2_, &QPushButton::clicked, this, &TrainingWindow::AcceptReply);

  auto* line1 = place<QFrame>(f, QStringLiteral("Line1"), QStringLiteral("Черта над списком ответов"),
                              QRect(px(120), px(1800), px(7800) - px(120), 1));
  line1->setAutoFillBackground(true);
  set_colour(line1, QPalette::Window, Qt::black);
  label(f, QStringLiteral("Label9"), QStringLiteral("Ответ"), twips_rect(2160, 1800, 2655, 255),
        Qt::AlignHCenter | Qt::AlignTop);
  label(f, QStringLiteral("Label10"), QStringLiteral("Настроение"), twips_rect(6000, 1800, 1695, 255),
        Qt::AlignHCenter | Qt::AlignTop);

  const int tops[3] = {2040, 2640, 3240};
  const char* numbers[3] = {"Text13", "Text14", "Text15"};
  const char* replies[3] = {"Text3", "Text7", "Text9"};
  const char* moods[3] = {"Text6", "Text8", "Text10"};
  const char* removers[3] = {"Command8", "Command9", "Command10"};
  for (int r = 0; r < 3; ++r) {
    const QString n = QString::number(r + 1);
    Row& row = rows_[r];
    row.number = line_box(f, QLatin1String(numbers[r]), QStringLiteral("Номер ответа в строке ") + n,
                          twips_rect(360, tops[r], 495, 615));
    row.number->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    row.reply = text_box(f, QLatin1String(replies[r]), QStringLiteral("Ответ в строке ") + n,
                         twips_rect(840, tops[r], 5175, 615));
    row.reply->setReadOnly(true);
    set_colour(row.reply, QPalette::Text, kNavyColour);
    row.mood = line_box(f, QLatin1String(moods[r]), QStringLiteral("Настроение ответа в строке ") + n,
                        twips_rect(6000, tops[r], 1575, 615));
    // A mood box shows the name of the digit it is given.
    QLineEdit* mood_box = row.mood;
    connect(mood_box, &QLineEdit::textChanged, this, [mood_box](const QString& text) {
      if (text.size() == 1 && text.at(0) >= u'0' && text.at(0) <= u'8')
        mood_box->setText(mood_caption(mood_value(text.at(0))));
    });
    row.remove = button(f, QLatin1String(removers[r]), QStringLiteral("Удалить ответ в строке ") + n,
                        twips_rect(100, tops[r] + 240, 215, 195), kRedColour);
    row.remove->setText(QString());
    row.remove->hide();
    connect(row.remove, &QPushButton::clicked, this, [this, r] { DeleteReply(r); });
  }

  vscroll1_ = place<QScrollBar>(f, QStringLiteral("VScroll1"), QStringLiteral("Прокрутка списка ответов"),
                                twips_rect(7560, 2040, 255, 1815));
  vscroll1_->setOrientation(Qt::Vertical);
  vscroll1_->setRange(1, 1);
  vscroll1_->setPageStep(1);
  connect(vscroll1_, &QScrollBar::valueChanged, this, &TrainingWindow::ScrollChanged);
}

void TrainingWindow::build_deletion_frame() {
  command6_ = button(frame3_, QStringLiteral("Command6"), QStringLiteral("Удаление начальной фразы"),
                     twips_rect(120, 200, 3735, 365), kRedColour);
  command7_ = button(frame3_, QStringLiteral("Command7"), kToggleCaption, twips_rect(3960, 200, 3855, 365), kRedColour);
  connect(command6_, &QPushButton::clicked, this, &TrainingWindow::DeletePhrase);
  connect(command7_, &QPushButton::clicked, this, &TrainingWindow::DeletionModeToggle);
}

void TrainingWindow::build_analysis_frame() {
  command11_ =
      button(frame4_, QStringLiteral("Command11"), kAnalyseCaption, twips_rect(120, 190, 1215, 495), kCyanColour);
  connect(command11_, &QPushButton::clicked, this, &TrainingWindow::StartAnalysis);
  picture5_ = new ProgressBox(kProgressWidth, frame4_);
  name_control(picture5_, QStringLiteral("Picture5"), QStringLiteral("Ход анализа"));
  picture5_->setGeometry(twips_rect(1440, 240, kProgressWidth, 375));
  label12_ = label(frame4_, QStringLiteral("Label12"), QStringLiteral("Анализ закончен"),
                   twips_rect(6600, 220, 1215, 400), Qt::AlignHCenter | Qt::AlignTop);
  label12_->setAutoFillBackground(true);
  set_colour(label12_, QPalette::Window, kDoneLabelColour);
  set_colour(label12_, QPalette::WindowText, kPurpleColour);
}

// The opening state: phrase entry with an empty phrase box.
void TrainingWindow::start_fresh() {
  state_ = TrainingWindowState();
  timer1_->stop();
  text1_->clear();
  check1_->setChecked(true);
  check3_->setChecked(false);
  for (auto* b : smileys_) b->setChecked(false);
  frame1_->setEnabled(true);
  frame2_->setEnabled(false);
  frame3_->setEnabled(true);
  frame4_->setEnabled(true);
  set_reply_controls_enabled(true);
  command6_->setEnabled(false);
  command7_->setEnabled(false);
  style_toggle(kToggleCaption, kRedColour);
  text2_->clear();
  set_box_locked(text2_, true);
  set_box_locked(text1_, false);
  vscroll1_->setRange(1, 1);
  vscroll1_->setValue(1);
  empty_reply_view();
  set_light(kRedLight);
  set_status(kNotReady);
  show_reply_face();
  picture5_->clear(kLockedColour);
  label12_->hide();
  style_analysis_button(false);
  message_->hide();
  message_->setText(QString());
}

void TrainingWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (open_) return;
  open_ = true;
  start_fresh();
  look::centre_on_screen(this);
  // The main window disables itself before it shows this window; a window is
  // its own master here, whoever its parent is.
  if (!isEnabled()) setEnabled(true);
  text1_->setFocus();
  if (mode_ == Mode::InTalven3) timer1_->start();
}

void TrainingWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Disabled only along with the main window that owns it: stay usable.
  if (event->type() == QEvent::EnabledChange && open_ && !isEnabled() && !testAttribute(Qt::WA_ForceDisabled))
    setEnabled(true);
}

void TrainingWindow::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (!event->isAccepted()) return;
  open_ = false;
  timer1_->stop();
  message_->hide();
  emit closed();
}

void TrainingWindow::show_messages(const QStringList& messages) {
  if (messages.isEmpty()) return;
  const QString text = messages.join(QLatin1Char('\n'));
  message_->setText(message_->isVisible() && !message_->text().isEmpty() ? message_->text() + QLatin1Char('\n') + text
                                                                         : text);
  message_->show();
  message_->raise();
}

void TrainingWindow::show_problems() { show_messages(problems_.take_new()); }

// ---- Phrase entry ----

void TrainingWindow::HandOver() {
  timer1_->stop();
  const std::optional<Handover> handover = take_handover(root_, &problems_);
  if (handover) {
    const QString& code = handover->code;
    const auto at = [&code](int i) { return i < code.size() ? code.at(i) : QChar(); };
    // Only a 1 ticks a box; 0, another digit or no digit leaves it unticked.
    check1_->setChecked(at(0) == u'1');
    check3_->setChecked(at(1) == u'1');
    const int mood = mood_value(at(2));
    if (is_mood(mood)) {
      smileys_[mood - 1]->setChecked(true);
      PhraseMoodChosen(mood);
    }
    text1_->setPlainText(handover->text);
  }
  show_problems();
}

void TrainingWindow::OrderBoxChanged(bool ticked) {
  if (ticked) return;
  text1_->setPlainText(NormalizePhrase(text1_->toPlainText().toLower()));
}

void TrainingWindow::PhraseMoodChosen(int mood) {
  QToolButton* pressed = smileys_[mood - 1];
  // Releasing the pressed smiley keeps the mood it chose.
  if (!pressed->isChecked()) return;
  state_.phrase_mood_choice = mood;
  for (auto* b : smileys_)
    if (b != pressed) b->setChecked(false);
}

QString TrainingWindow::trimmed_phrase_box() const { return phrase_or_blank(trim_blanks(text1_->toPlainText())); }

QString TrainingWindow::phrase_key() const {
  return build_key(check1_->isChecked(), check3_->isChecked(), state_.key_mood, trimmed_phrase_box());
}

void TrainingWindow::AcceptPhrase() {
  if (text1_->toPlainText().isEmpty()) {
    text1_->setFocus();
    return;
  }
  QString why;
  const std::optional<QString> typed = clean_typed_text(text1_->toPlainText(), &why);
  if (!typed) {
    show_messages({QStringLiteral("Фраза не принята: ") + why});
    text1_->setFocus();
    return;
  }
  if (*typed != text1_->toPlainText()) text1_->setPlainText(*typed);

  if (std::none_of(smileys_.begin(), smileys_.end(), [](QToolButton* b) { return b->isChecked(); })) {
    smileys_[0]->setChecked(true);
    PhraseMoodChosen(1);
  }
  if (!check1_->isChecked()) text1_->setPlainText(NormalizePhrase(text1_->toPlainText()));
  state_.current_phrase = trimmed_phrase_box();
  if (mode_ == Mode::School && trim_blanks(text1_->toPlainText()).isEmpty()) text1_->setPlainText(QStringLiteral(" "));
  state_.key_mood = state_.phrase_mood_choice;

  ensure_training_base(root_, &problems_);
  state_.reply_list.clear();
  if (const std::optional<QStringList> items = find_replies(root_, phrase_key(), &problems_)) {
    state_.reply_list = *items;
    fill_rows(1);
    command7_->setEnabled(true);
  }

  set_light(kGreenLight);
  frame1_->setEnabled(false);
  frame2_->setEnabled(true);
  command6_->setEnabled(true);
  set_status(kReady);
  if (state_.reply_count() > 0) {
    set_status(kRepliesHeld + QString::number(state_.reply_count()));
    vscroll1_->setMinimum(1);
    set_scroll_maximum();
    vscroll1_->setValue(1);
  }
  state_.reply_mood_choice = 1;
  show_reply_face();
  if (state_.reply_count() > 0) set_light(kYellowLight);
  set_box_locked(text1_, true);
  set_box_locked(text2_, false);
  text2_->setFocus();
  show_problems();
}

// ---- Reply entry ----

void TrainingWindow::ReplyMoodUp() {
  int& m = state_.reply_mood_choice;
  m = m == kMoodCount ? 0 : m + 1;
  show_reply_face();
}

void TrainingWindow::ReplyMoodDown() {
  int& m = state_.reply_mood_choice;
  m = m == 0 ? kMoodCount : m - 1;
  show_reply_face();
}

void TrainingWindow::AcceptReply() {
  if (text2_->toPlainText().isEmpty()) {
    text2_->setFocus();
    return;
  }
  QString why;
  const std::optional<QString> typed = clean_typed_text(text2_->toPlainText(), &why);
  if (!typed) {
    show_messages({QStringLiteral("Ответ не принят: ") + why});
    text2_->setFocus();
    return;
  }
  const QString reply = phrase_or_blank(trim_blanks(*typed));
  if (reply != text2_->toPlainText()) text2_->setPlainText(reply);

  label12_->hide();
  picture5_->clear(kLockedColour);
  state_.reply_list.clear();
  state_.current_phrase = trimmed_phrase_box();
  state_.key_mood = state_.phrase_mood_choice;
  const QString key = phrase_key();

  ensure_training_base(root_, &problems_);
  if (const std::optional<QStringList> items = find_replies(root_, key, &problems_)) {
    state_.reply_list = *items;
    fill_rows(1);
  }

  const QString item = reply + mood_code(state_.reply_mood_choice);
  bool duplicate = state_.reply_list.contains(item);
  if (!duplicate) {
    switch (add_reply(root_, key, item, &problems_)) {
      case AddReplyResult::Added:
        state_.reply_list.prepend(item);
        set_scroll_maximum();
        fill_rows(1);
        break;
      case AddReplyResult::Duplicate: duplicate = true; break;
      case AddReplyResult::Failed: show_problems(); return;
    }
  }
  if (duplicate) {
    text2_->clear();
    text2_->setFocus();
  }

  if (state_.reply_count() > 0) {
    set_light(kYellowLight);
    set_status(kRepliesHeld + QString::number(state_.reply_count()));
    command7_->setEnabled(true);
  }
  if (text2_->toPlainText().isEmpty()) text2_->setFocus();
  show_problems();
}

void TrainingWindow::BackToPhraseEntry() { enter_phrase_entry(true); }

void TrainingWindow::enter_phrase_entry(bool disable_deletion_buttons) {
  set_light(kRedLight);
  frame2_->setEnabled(false);
  frame1_->setEnabled(true);
  if (disable_deletion_buttons) {
    command6_->setEnabled(false);
    command7_->setEnabled(false);
  }
  set_status(kNotReady);
  text2_->clear();
  set_box_locked(text2_, true);
  state_.reply_list.clear();
  set_box_locked(text1_, false);
  text1_->setFocus();
  empty_reply_view();
}

// ---- The reply view ----

void TrainingWindow::empty_reply_view() {
  for (Row& row : rows_) {
    row.number->clear();
    row.reply->clear();
    row.mood->clear();
    for (QWidget* box :
         {static_cast<QWidget*>(row.number), static_cast<QWidget*>(row.reply), static_cast<QWidget*>(row.mood)})
      set_colour(box, QPalette::Base, kLockedColour);
    // A delete button left over an empty row would delete another phrase's reply.
    row.remove->hide();
  }
}

void TrainingWindow::fill_rows(int position) {
  state_.row_position = position;
  const int count = state_.reply_count();
  for (int r = 0; r < 3; ++r) {
    Row& row = rows_[r];
    const int index = position + r;
    const bool shown = count > r && index >= 1 && index <= count;
    QColor colour = kLockedColour;
    if (shown) {
      const QString& item = state_.reply_list.at(index - 1);
      row.number->setText(QString::number(index));
      row.reply->setPlainText(reply_text(item));
      row.mood->setText(item.isEmpty() ? QString() : QString(item.back()));
      colour = kFilledRowColour;
    } else {
      row.number->clear();
      row.reply->clear();
      row.mood->clear();
    }
    for (QWidget* box :
         {static_cast<QWidget*>(row.number), static_cast<QWidget*>(row.reply), static_cast<QWidget*>(row.mood)})
      set_colour(box, QPalette::Base, colour);
    row.remove->setVisible(shown && in_deletion_mode());
  }
}

void TrainingWindow::set_scroll_maximum() {
  // A position above the new maximum moves down to it: a scroll change.
  vscroll1_->setMaximum(std::max(1, state_.reply_count() - 2));
}

void TrainingWindow::ScrollChanged(int position) { fill_rows(position); }

bool TrainingWindow::in_deletion_mode() const { return !command6_->isEnabledTo(frame3_) && frame2_->isEnabledTo(this); }

void TrainingWindow::set_reply_controls_enabled(bool enabled) {
  for (QWidget* w :
       {static_cast<QWidget*>(command2_), static_cast<QWidget*>(command3_), static_cast<QWidget*>(command4_),
        static_cast<QWidget*>(command5_), static_cast<QWidget*>(text2_), static_cast<QWidget*>(command6_)})
    w->setEnabled(enabled);
}

void TrainingWindow::style_toggle(const QString& caption, const QColor& colour) {
  set_caption(command7_, caption);
  set_colour(command7_, QPalette::Button, colour);
}

void TrainingWindow::style_analysis_button(bool running) {
  set_caption(command11_, running ? kAnalysingCaption : kAnalyseCaption);
  set_colour(command11_, QPalette::Button, running ? kPinkColour : kCyanColour);
}

void TrainingWindow::DeletionModeToggle() {
  if (command6_->isEnabledTo(frame3_)) {
    set_reply_controls_enabled(false);
    for (int r = 0; r < 3; ++r)
      rows_[r].remove->setVisible(state_.reply_count() > r && !rows_[r].number->text().isEmpty());
    style_toggle(kToggleCancelCaption, kPinkColour);
  } else {
    set_reply_controls_enabled(true);
    for (Row& row : rows_) row.remove->hide();
    style_toggle(kToggleCaption, kRedColour);
  }
}

void TrainingWindow::DeleteReply(int row) {
  const int k = state_.row_position + row;
  if (k < 1 || k > state_.reply_count()) return;
  const QString key = phrase_key();
  const QString item = state_.reply_list.at(k - 1);
  empty_reply_view();
  state_.reply_list.removeAt(k - 1);
  set_status(kRepliesHeld + QString::number(state_.reply_count()));
  if (state_.reply_count() == 0) {
    set_status(kReady);
    set_light(kGreenLight);
    set_reply_controls_enabled(true);
    style_toggle(kToggleAfterLastCaption, kRedColour);
  }
  // The base is edited as it is now, not rewritten from this window's list:
  // school and talven3 may both be teaching this phrase.
  remove_reply(root_, key, item, &problems_);
  set_scroll_maximum();
  fill_rows(vscroll1_->value());
  show_problems();
}

void TrainingWindow::DeletePhrase() {
  if (text1_->toPlainText().isEmpty()) return;
  remove_record(root_, phrase_key(), &problems_);
  enter_phrase_entry(false);
  show_problems();
}

// ---- The analysis ----

void TrainingWindow::StartAnalysis() {
  frame1_->setEnabled(false);
  frame2_->setEnabled(false);
  frame3_->setEnabled(false);
  style_analysis_button(true);
  picture5_->clear(free_colour());
  repaint();

  ensure_training_base(root_, &problems_);
  const AnalysisResult result = AnalyseVocabulary(
      root_,
      [this](qsizetype pass, qsizetype line_count) {
        // An empty base has no passes to share the bar: its one drawing fills it.
        const double step = line_count > 0 ? 50.0 * (100.0 / static_cast<double>(line_count) + 1.0) : kProgressWidth;
        picture5_->fill_to(static_cast<double>(pass) * step, kProgressColour);
      },
      &problems_);

  enter_phrase_entry(false);
  text1_->clear();
  frame3_->setEnabled(true);
  style_analysis_button(false);
  // A failed analysis does not call itself finished.
  label12_->setVisible(result.ok);
  show_problems();
}

// ---- Pictures ----

void TrainingWindow::set_light(int light) {
  static const char* names[] = {"light_red.png", "light_green.png", "light_yellow.png"};
  static const QString captions[] = {QStringLiteral("Красный свет: нет готовности к вводу ответа"),
                                     QStringLiteral("Зелёный свет: готовность к вводу ответа, ответов нет"),
                                     QStringLiteral("Жёлтый свет: ответы уже есть")};
  static const QColor colours[] = {Qt::red, Qt::green, Qt::yellow};
  picture3_->setAccessibleName(captions[light]);
  const QIcon icon = picture(QLatin1String(names[light]));
  picture3_->set_picture(icon.isNull() ? QPixmap() : icon.pixmap(QSize(24, 24), devicePixelRatioF()), QString(),
                         colours[light]);
}

void TrainingWindow::set_status(const QString& text) {
  label7_->setText(text);
  label7_->setAccessibleName(text);
}

void TrainingWindow::show_reply_face() {
  const int mood = state_.reply_mood_choice;
  image1_->setAccessibleName(QStringLiteral("Смайлик ответа: ") + mood_caption(mood));
  const QIcon icon = picture(face_picture(mood));
  image1_->set_picture(icon.isNull() ? QPixmap() : icon.pixmap(QSize(24, 24), 2.0), mood_caption(mood));
}

void TrainingWindow::set_box_locked(QPlainTextEdit* box, bool locked) {
  box->setReadOnly(locked);
  set_colour(box, QPalette::Base, locked ? kLockedColour : free_colour());
}

}  // namespace talven
