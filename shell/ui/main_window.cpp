/*
 * Turns keys, clicks, menu items and timer ticks into calls on the dialogue shell and then brings
 * the widgets in line with the result. A handler that takes part in the conversation first checks
 * that input is being taken, copies the entry box into the screen model, calls the shell and
 * draws. Turns that need the phrase base go through TurnWait, which may run them later. Child
 * windows open after the shell has been told and the main window redrawn; their closing comes back
 * through child_closed().
 */
#include "shell/ui/main_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QToolButton>

#include "common/mood.h"
#include "common/paths.h"
#include "common/persona_location.h"
#include "common/ui/look.h"
#include "common/ui/pictures.h"
#include "emotion/ui/mood_chart_window.h"
#include "engine/take_turn.h"
#include "shell/ui/about_window.h"
#include "shell/ui/card_window.h"
#include "shell/ui/missed_window.h"
#include "shell/ui/name_prompt.h"
#include "shell/ui/why_window.h"
#include "training/ui/training_window.h"

namespace talven {

using namespace look;

namespace {

// Sizes are in twips, which px() and twips_rect() turn into pixels. Text boxes start at 120, so
// narrow ones end at 4215, left of the divider at 4440, and wide ones at 7280, inside the client
// width of 7380.
constexpr int kClientWidth = 7380;
constexpr int kClientHeight = 5205;
constexpr int kNarrowText = 4095;
constexpr int kWideText = 7160;

const QColor kFormColour(192, 192, 255);

// A line of a hand-edited file can be megabytes long, and laying it out would
// freeze the window for seconds at every draw: a box shows the start of it,
// far more than fits. The log and the hand-over file keep it whole.
constexpr qsizetype kShownCharacters = 4000;
QString shown_part(const QString& text) { return text.size() > kShownCharacters ? text.left(kShownCharacters) : text; }

QLabel* image(QWidget* parent, const QString& name, const QString& accessible, const QRect& place, bool framed) {
  auto* label = new QLabel(parent);
  name_control(label, name, accessible);
  label->setGeometry(place);
  // The picture is stretched to the label's place, whatever its own proportions.
  label->setScaledContents(true);
  if (framed) {
    label->setFrameStyle(QFrame::Box | QFrame::Plain);
    label->setLineWidth(1);
  }
  return label;
}

QFrame* picture_box(QWidget* parent, const QString& name, const QString& accessible, const QRect& place,
                    const QColor& colour) {
  auto* box = new QFrame(parent);
  name_control(box, name, accessible);
  box->setGeometry(place);
  fill(box, colour);
  return box;
}

void set_width(QWidget* widget, int twips) { widget->resize(px(twips), widget->height()); }

}  // namespace

// A random source or clock passed in is kept by reference and must outlive the window. The context
// binds references to members and dereferences timers_, so those members have to be declared
// before ctx_, and ctx_ before shell_.
MainWindow::MainWindow(const QString& root, Random* random, const Clock* clock, bool live_timers, QWidget* parent)
    : QMainWindow(parent),
      root_(root),
      random_(random ? *random : static_cast<Random&>(system_random_)),
      clock_(clock ? *clock : static_cast<const Clock&>(system_clock_)),
      timers_(new QtTimers(this)),
      ctx_{state_, screen_, *timers_, random_, root_, &problems_, &trace_, &bases_, &clock_, &last_line_},
      shell_(ctx_) {
  look::register_pictures();
  build();
  turn_wait_ = new TurnWait(this, bases_, root_, problems_, *timers_);
  turn_wait_->set_tick([this](TimerId id) { tick(id); });
  connect(timers_, &QtTimers::fired, this, &MainWindow::tick);
  // Timers go live last, when the widgets and turn_wait_, which tick() uses, exist.
  timers_->set_live(live_timers);
}

// Qt would delete these children in the base class destructor, after this class's members are
// gone, so both are deleted by hand while the members still live. Deleting a null child_ does
// nothing.
MainWindow::~MainWindow() {
  // The chart window holds a reference to the clock; it goes first. A read
  // in the background uses the bases and the messages: it ends before they go.
  delete child_.data();
  delete turn_wait_;
}

// Creates the widgets once. Siblings made later lie above earlier ones, so the order of creation
// is also the stacking order. The closing draw() touches nearly all of them and must stay at the
// end.
void MainWindow::build() {
  name_control(this, QStringLiteral("form1"), QStringLiteral("TALVEN3, окно беседы"));
  setWindowTitle(QStringLiteral(" TALVEN3"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFont(typeface(Face::Sans, 8.25));

  backdrop_ = new Backdrop(kFormColour, this);
  name_control(backdrop_, QStringLiteral("client"), QStringLiteral("Фон окна беседы"));
  backdrop_->setFixedSize(px(kClientWidth), px(kClientHeight));
  setCentralWidget(backdrop_);
  QWidget* c = backdrop_;

  // Pictures and labels lie under the boxes and buttons, as they would on a
  // form; the wide text boxes of the text-only mode cover the face titles.
  image3_ =
      image(c, QStringLiteral("Image3"), QStringLiteral("Пустая картинка"), twips_rect(4440, 240, 255, 255), false);
  image3_->hide();
  image10_ =
      image(c, QStringLiteral("Image10"), QStringLiteral("Лицо TALVEN"), twips_rect(4800, 240, 2295, 1935), true);
  image1_ = image(c, QStringLiteral("Image1"), QStringLiteral("Твоё лицо"), twips_rect(4800, 3120, 2295, 1935), true);
  image2_ = image(c, QStringLiteral("Image2"), QStringLiteral("Лицо вместо реплики"),
                  twips_rect(1440, 2520, 1455, 1215), false);
  image2_->hide();

  const QFont title_font = typeface(Face::Sans, 13.5, true);
  label1_ = new QLabel(QStringLiteral("Это TALVEN"), c);
  name_control(label1_, QStringLiteral("Label1"), QStringLiteral("Это TALVEN"));
  label1_->setGeometry(twips_rect(4920, 240, 2055, 375));
  label2_ = new QLabel(QStringLiteral("А это ты"), c);
  name_control(label2_, QStringLiteral("Label2"), QStringLiteral("А это ты"));
  label2_->setGeometry(twips_rect(4920, 4680, 2055, 375));
  for (QLabel* title : {label1_, label2_}) {
    title->setFont(title_font);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }

  picture7_ = picture_box(c, QStringLiteral("Picture7"), QStringLiteral("Разделитель"), twips_rect(4440, 240, 15, 4935),
                          QColor(64, 64, 64));

  for (int i = 0; i < 8; ++i) {
    const QString name = QStringLiteral("Строка разговора %1").arg(i + 1);
    auto* box = new TranscriptBox(name, c);
    name_control(box, QStringLiteral("Text%1").arg(i + 2), name);
    box->setGeometry(twips_rect(120, 240 + 240 * i, kNarrowText, 285));
    // Tab reaches it, with its mark; a click only teaches, the typing stays in the entry box.
    box->setFocusPolicy(Qt::TabFocus);
    set_colour(box, QPalette::Base, QColor(192, 192, 192));
    connect(box, &TranscriptBox::clicked, this, [this, i] { TranscriptClicked(i + 1); });
    transcript_[i] = box;
  }

  text10_ = new QPlainTextEdit(c);
  name_control(text10_, QStringLiteral("Text10"), QStringLiteral("Текущая реплика"));
  text10_->setGeometry(twips_rect(120, 2400, kNarrowText, 1455));
  text10_->setReadOnly(true);
  text10_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text10_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text10_->setFocusPolicy(Qt::TabFocus);
  text10_->setTabChangesFocus(true);
  set_colour(text10_, QPalette::Base, QColor(224, 224, 224));

  // Moods count from 1, the array from 0. Mood 8 sits at 240 + 480 * 7 = 3600 and ends at 4020.
  // The array holds eight buttons, so kMoodCount must not exceed that.
  for (int mood = 1; mood <= kMoodCount; ++mood) {
    auto* button = new QToolButton(c);
    name_control(button, QStringLiteral("Command%1").arg(mood), mood_caption(mood));
    button->setToolTip(mood_caption(mood));
    button->setGeometry(twips_rect(240 + 480 * (mood - 1), 3960, 420, 400));
    const QString picture = QStringLiteral(":/pictures/smiley_green_%1.png").arg(mood);
    // Without its picture a button has no icon but keeps its tool tip and accessible name.
    if (QFileInfo::exists(picture)) button->setIcon(QIcon(picture));
    button->setIconSize(QSize(24, 24));
    // A click leaves the typing in the entry box; Tab still reaches the buttons.
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QToolButton::clicked, this, [this, mood] { Smiley(mood); });
    smileys_[mood - 1] = button;
  }

  text1_ = new EntryBox(c);
  name_control(text1_, QStringLiteral("Text1"), QStringLiteral("Поле ввода"));
  text1_->setGeometry(twips_rect(120, 4440, kNarrowText, 735));
  text1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  connect(text1_, &EntryBox::typed, this, &MainWindow::EntryKey);

  picture1_ = picture_box(c, QStringLiteral("Picture1"), QStringLiteral("Индикатор пульса"),
                          twips_rect(7220, 80, 135, 135), rgb(kPulseColours[0]));
  for (int i = 0; i < 5; ++i) {
    QFrame* holder = picture_box(c, QStringLiteral("Picture%1").arg(i + 2), QStringLiteral("Цвет пульса %1").arg(i + 1),
                                 twips_rect(7200, 240 + 240 * i, 135, 135), rgb(kPulseColours[i]));
    holder->hide();
  }

  build_menus();
  // The window takes its size from its contents, the menu bar and the fixed backdrop, and cannot
  // be resized by hand.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  finish_window(this);

  // Where the eye goes: the transcript from the top, the speech, the smileys, the entry box.
  QList<QWidget*> order(transcript_.begin(), transcript_.end());
  order << text10_;
  for (QToolButton* b : smileys_) order << b;
  order << text1_;
  // Each call puts the second widget right after the first, so the pairs must be linked from the
  // start of the list onwards.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  text1_->setFocus();
  draw();
}

// Runs one timer's handler. A tick that turn_wait_ holds goes no further here. The entry text is
// copied first because the shell works on the model and draw() writes the model's text back into
// the box.
void MainWindow::tick(TimerId id) {
  if (turn_wait_->hold(id)) return;
  sync_entry();
  switch (id) {
    case TimerId::Timer4:
      shell_.StartUp();
      // Comes before draw(), whose last step shows a report about an unreadable background.
      load_background();
      draw();
      break;
    case TimerId::Timer1:
      shell_.MoodTick(clock_);
      show_new_problems();
      break;
    case TimerId::Timer3:
      shell_.OpeningTimer();
      draw();
      break;
    case TimerId::Timer5:
      shell_.SilenceTimer();
      draw();
      break;
    case TimerId::Timer6:
      shell_.PulseStep();
      // A pulse step repaints just the indicator; a full draw() would read the picture files again
      // at each step.
      draw_pulse();
      show_new_problems();
      break;
    case TimerId::Timer2: Exit(); break;
  }
}

// Stores the whole list before showing anything, so the notice gets the messages together.
void MainWindow::report_problems(const QStringList& messages) {
  for (const QString& message : messages) problems_.report(message);
  show_new_problems();
}

// Runs while the entry box is still handling the key, before the character is in its text. A
// letter the shell refuses is therefore still typed into the box, and the next sync_entry() picks
// it up.
void MainWindow::EntryKey(int code) {
  if (!taking_input()) return;
  sync_entry();
  // Captures the code by value, since turn_wait_ may run this after the function has returned.
  auto key = [this, code] {
    if (!shell_.EntryKey(code)) {
      // Enter meant for the notice closes it once the notice has the focus again.
      if (code == kEnterKey) notice()->take_focus();
      return;
    }
    // Enter reads the pictures again; other keys reload one only when its name changed, which
    // keeps typing off the disk.
    draw(code == kEnterKey);
  };
  // A turn on a phrase base that changed waits for it without freezing the window.
  if (code == kEnterKey && !shell_.persona_waits())
    turn_wait_->then(key);
  else
    key();
}

// Follows the path of Enter in EntryKey(): the turn may wait for the phrase base, and a refused
// one hands the focus to the notice.
void MainWindow::Smiley(int mood) {
  if (!taking_input()) return;
  sync_entry();
  auto smiley = [this, mood] {
    if (!shell_.Smiley(mood)) {
      notice()->take_focus();
      return;
    }
    draw();
  };
  // While the persona waits, the call goes straight to the shell without starting a wait for the
  // base.
  if (!shell_.persona_waits())
    turn_wait_->then(smiley);
  else
    smiley();
}

void MainWindow::TranscriptClicked(int line) {
  if (!taking_input()) return;
  sync_entry();
  if (!shell_.TeachLine(line)) {
    draw(false);
    return;
  }
  draw(false);
  open_training();
}

void MainWindow::open_training() {
  auto* training = new TrainingWindow(TrainingWindow::Mode::InTalven3, root_, this);
  // The training window gets pointers into this object; the destructor deletes an open child
  // before the members they point to.
  training->set_lesson_undo(&shell_.lessons());
  training->set_problems(&problems_);
  show_child(training);
}

void MainWindow::TeachFromChild(const QString& code, const QString& text) {
  // Closing comes first because the main window is disabled while a child is open, and
  // taking_input() would refuse the lesson. The child is removed with deleteLater(), so the sender
  // of this signal outlives the call.
  if (child_) child_->close();
  if (!taking_input()) return;
  sync_entry();
  const bool handed = shell_.TeachText(code, text);
  draw(false);
  if (handed) open_training();
}

void MainWindow::OpenMissed() {
  if (!taking_input()) return;
  begin_child();
  auto* missed = new MissedWindow(root_, shell_.lessons(), &problems_, this);
  connect(missed, &MissedWindow::teach, this, &MainWindow::TeachFromChild);
  show_child(missed);
}

void MainWindow::OpenWhy() {
  if (!taking_input()) return;
  begin_child();
  // Takes last_line_ rather than trace_, so a remark that showed nothing does not replace the
  // explanation of the line on screen.
  auto* why = new WhyWindow(last_line_, this);
  connect(why, &WhyWindow::teach, this, &MainWindow::TeachFromChild);
  show_child(why);
}

void MainWindow::NewDialogue() {
  if (!taking_input()) return;
  sync_entry();
  shell_.NewDialogue();
  draw();
}

// The click has already flipped the mark. The shell is given the new value and then asked for the
// one in force, so the mark follows the shell even if the change did not take.
void MainWindow::ToggleTypos() {
  shell_.SetUnderstandTypos(understand_typos_->isChecked());
  understand_typos_->setChecked(shell_.understands_typos());
  show_new_problems();
}

void MainWindow::ToggleTopics() {
  shell_.SetKeepToTopic(keep_to_topic_->isChecked());
  keep_to_topic_->setChecked(shell_.keeps_to_topic());
  show_new_problems();
}

void MainWindow::ToggleDisplayMode() {
  if (!taking_input()) return;
  sync_entry();
  shell_.ToggleDisplayMode();
  // The faces may appear or vanish here, but their files are not read again unless a name changed.
  draw(false);
}

// A template so that the closed signal can be connected through the window's own type. Its body is
// in this file, so callers must be here too.
template <typename Window>
void MainWindow::show_child(Window* window) {
  child_ = window;
  connect(window, &Window::closed, this, &MainWindow::child_closed);
  // The main window is disabled by now, which would leave its new child disabled as well.
  window->setEnabled(true);
  window->show();
  window->raise();
  window->activateWindow();
  // Shows what the child reported while it was being built.
  show_new_problems();
}

// Call before building a child: the shell learns of it with the current entry text, and draw()
// applies the window state it sets.
void MainWindow::begin_child() {
  sync_entry();
  shell_.ChildOpening();
  draw(false);
}

void MainWindow::OpenNamePrompt() {
  if (!taking_input()) return;
  begin_child();
  show_child(new NamePrompt(root_, &problems_, this));
}

void MainWindow::OpenCard() {
  if (!taking_input()) return;
  begin_child();
  show_child(new CardWindow(root_, &problems_, this));
}

void MainWindow::OpenMoodChart() {
  if (!taking_input()) return;
  begin_child();
  auto* chart = new MoodChartWindow(root_, clock_, this);
  chart->set_problems(&problems_);
  show_child(chart);
}

void MainWindow::OpenAbout() {
  if (!taking_input()) return;
  begin_child();
  show_child(new AboutWindow(root_, bundled_persona(), this));
}

// Runs inside the child's own signal, hence deleteLater() and not delete. child_ is cleared before
// the shell and draw() run, and the focus is set after draw(), because a disabled box cannot take
// it.
void MainWindow::child_closed() {
  if (child_) child_->deleteLater();
  child_ = nullptr;
  sync_entry();
  shell_.ChildClosed();
  draw(false);
  if (!isHidden()) {
    activateWindow();
    text1_->setFocus();
  }
}

void MainWindow::Exit() { close(); }

// Without this, draw() would see a difference between box and model and put the older text over
// what was typed.
void MainWindow::sync_entry() { screen_.text1 = text1_->text(); }

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Centred at the first showing; later ones leave the window where the user put it.
  if (placed_) return;
  placed_ = true;
  centre_on_screen(this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (child_) child_->close();
  // Comes after the child's closing, whose handler calls the shell once more.
  timers_->set_live(false);
  if (notice_) notice_->hide();
  QMainWindow::closeEvent(event);
}

void MainWindow::load_background() {
  const QPixmap picture = load_picture(paths::in(root_, paths::kBackground));
  // A null picture is passed on too: the backdrop then shows its plain colour.
  backdrop_->set_picture(picture);
  if (picture.isNull()) report_unshown_picture(paths::kBackground);
}

// A file that exists but gave no picture is reported as damaged, any other as missing.
void MainWindow::report_unshown_picture(const QString& name) {
  report(&problems_, QFileInfo::exists(paths::in(root_, name))
                         ? damaged_file_message(name, QStringLiteral("картинка не читается, её место пусто"))
                         : missing_file_message(name));
}

void MainWindow::draw_picture(QLabel* label, const QString& name, QString& drawn, bool reload) {
  if (!reload && name == drawn) return;
  // The name is recorded even if loading fails, so draws without a reload do not try and report
  // the same file at every key. An empty name clears the label without a report.
  drawn = name;
  show_picture(label, name.isEmpty() ? QString() : paths::in(root_, name));
  if (!name.isEmpty() && label->pixmap().isNull()) report_unshown_picture(name);
}

void MainWindow::draw(bool reload_pictures) {
  const ScreenModel& s = screen_;
  const ShownDialogue shown = shell_.Shown();
  // The shell's transcript counts from 1, the array of boxes from 0.
  for (int i = 1; i <= 8; ++i) transcript_[i - 1]->show_line(shown_part(shown.transcript[i]));
  const QString speech = shown_part(shown.speech);
  // Text is replaced only when it differs, since setting it would reset the scroll position here
  // and the cursor in the entry box below.
  if (text10_->toPlainText() != speech) text10_->setPlainText(speech);
  text10_->setVisible(s.text10_visible);
  draw_picture(image2_, s.image2_picture, drawn_image2_, reload_pictures);
  image2_->setVisible(s.image2_visible);
  draw_picture(image1_, s.image1_picture, drawn_image1_, reload_pictures);
  draw_picture(image10_, s.image10_picture, drawn_image10_, reload_pictures);
  if (text1_->text() != s.text1) text1_->setText(s.text1);
  text1_->setEnabled(s.text1_enabled);
  apply_layout();

  if (isEnabled() != s.window_enabled) {
    setEnabled(s.window_enabled);
    // Disabling a window disables its child windows with it; those stay usable.
    if (!s.window_enabled) {
      if (child_) child_->setEnabled(true);
      if (notice_) notice_->setEnabled(true);
    }
  }
  draw_pulse();
  show_new_problems();
}

// Without faces the text boxes widen from 4095 to 7160 and cover the two titles, which are
// therefore not hidden. The new width makes each transcript box cut its line again.
void MainWindow::apply_layout() {
  const bool faces = shell_.layout() == Layout::Normal;
  for (QWidget* w : {static_cast<QWidget*>(image1_), static_cast<QWidget*>(image10_), static_cast<QWidget*>(picture7_)})
    w->setVisible(faces);
  for (QToolButton* b : smileys_) b->setVisible(faces);
  const int width = faces ? kNarrowText : kWideText;
  set_width(text1_, width);
  set_width(text10_, width);
  for (TranscriptBox* box : transcript_) set_width(box, width);
}

void MainWindow::draw_pulse() { fill(picture1_, rgb(shell_.pulse_colour())); }

NoticeBox* MainWindow::notice() {
  if (!notice_) {
    notice_ =
        new NoticeBox(QStringLiteral("TALVEN3"), QStringLiteral("notice"), QStringLiteral("Сообщения о файлах"), this);
    connect(notice_, &QMessageBox::finished, this, &MainWindow::notice_closed);
  }
  return notice_;
}

void MainWindow::show_new_problems() {
  if (!problems_.has_new()) return;
  // Set before the notice receives the messages, so the persona is already waiting when it opens.
  shell_.set_message_open(true);
  notice()->add(problems_.take_new());
}

void MainWindow::notice_closed() {
  shell_.set_message_open(false);
  // The persona resumes in any case, but the focus is left alone when the window is hidden or a
  // child is open.
  if (isHidden() || child_) return;
  activateWindow();
  text1_->setFocus();
}

}  // namespace talven
