/*
 * Runs the training window: signals from the controls become calls to the workflow, and draw()
 * puts the TeachingScreen that comes back onto the controls. Steps that can take long go through
 * run() or Analyse(), which move them to a background job when the base is large; end_background()
 * then draws the workflow's current screen. Closing goes through the workflow too, and
 * closeEvent() may be entered several times before the window really closes. Drawing sets controls
 * that send signals themselves, so the choice of signal and the blocking in draw_reply_frame()
 * keep it from calling itself.
 */
#include "training/ui/training_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include "common/mood.h"
#include "common/ui/notice_box.h"
#include "training/ui/training_widgets.h"

namespace talven {

using namespace training_ui;

namespace {

// A text that does change also resets the undo history and, for the phrase and reply boxes, comes
// back to the workflow through textChanged.
void set_text(QPlainTextEdit* box, const QString& text) {
  // Setting the same text again would move the cursor to the start.
  if (box->toPlainText() != text) box->setPlainText(text);
}

void set_text(QLineEdit* box, const QString& text) {
  if (box->text() != text) box->setText(text);
}

// Locked means read-only on a grey ground, which is separate from disabled: the text can still be
// selected and copied.
void set_box_locked(QPlainTextEdit* box, bool locked) {
  box->setReadOnly(locked);
  set_colour(box, QPalette::Base, locked ? kLockedColour : free_colour());
}

QColor ground_colour(Ground ground) { return ground == Ground::Free ? free_colour() : kLockedColour; }

}  // namespace

TrainingWindow::TrainingWindow(Mode mode, const QString& root, QWidget* parent)
    : QWidget(parent), mode_(mode), workflow_(mode, root) {
  look::register_pictures();
  controls_ = build_training_layout(this, mode_ == Mode::School);
  // The message box keeps the desktop's own look.
  look::finish_window(this, controls_.message);
  busy_ = new BusyWindow(this);
  job_ = new BackgroundJob(this);
  // Connected only after busy_ and job_ exist, since handlers ask busy(), which reads job_. The
  // first draw() follows, so texts it sets already reach the workflow.
  connect_controls();
  draw(workflow_.Start());
}

// The job goes first: it waits for work that uses the workflow.
TrainingWindow::~TrainingWindow() { delete job_; }

bool TrainingWindow::busy() const { return job_->running(); }

void TrainingWindow::connect_controls() {
  const TrainingControls& c = controls_;
  connect(c.handover_timer, &QTimer::timeout, this, [this] {
    if (busy()) return;  // comes again
    controls_.handover_timer->stop();
    draw(workflow_.HandOver());
  });
  if (c.close_button) connect(c.close_button, &QPushButton::clicked, this, &QWidget::close);

  // What the person types is the workflow's at once; nothing is drawn for it.
  connect(c.phrase_box, &QPlainTextEdit::textChanged, this,
          [this] { workflow_.set_phrase_box(controls_.phrase_box->toPlainText()); });
  connect(c.reply_box, &QPlainTextEdit::textChanged, this,
          [this] { workflow_.set_reply_box(controls_.reply_box->toPlainText()); });
  connect(c.self_use_box, &QCheckBox::toggled, this, [this](bool ticked) { workflow_.set_self_use_box(ticked); });

  // clicked, unlike toggled, is not sent by setChecked(), so draw() can set this box without
  // starting another draw(). The self-use box above can use toggled because its handler only
  // stores the value.
  connect(c.order_box, &QCheckBox::clicked, this, [this](bool ticked) { draw(workflow_.OrderBoxChanged(ticked)); });
  for (int m = 1; m <= kMoodCount; ++m) {
    // Mood m sits at index m - 1. The flag is the button's state after the click; draw() then sets
    // the whole row from pressed_smiley.
    connect(c.smileys[m - 1], &QToolButton::clicked, this,
            [this, m](bool pressed) { draw(workflow_.PhraseMoodChosen(m, pressed)); });
  }
  // The written return type matters here and in the other steps: without it the lambda would
  // return a copy, and the std::function would hand out a reference to a dead temporary.
  connect(c.accept_phrase, &QPushButton::clicked, this,
          [this] { run([this]() -> const TeachingScreen& { return workflow_.AcceptPhrase(); }); });
  connect(c.mood_up, &QToolButton::clicked, this, [this] { draw(workflow_.ReplyMoodUp()); });
  connect(c.mood_down, &QToolButton::clicked, this, [this] { draw(workflow_.ReplyMoodDown()); });
  connect(c.accept_reply, &QPushButton::clicked, this,
          [this] { run([this]() -> const TeachingScreen& { return workflow_.AcceptReply(); }); });
  connect(c.back_to_phrase, &QPushButton::clicked, this, [this] { draw(workflow_.BackToPhraseEntry()); });
  // valueChanged also comes when code moves the bar, which is why draw_reply_frame() blocks its
  // signals.
  connect(c.scroll, &QScrollBar::valueChanged, this, [this](int position) { draw(workflow_.ScrollChanged(position)); });
  for (int r = 0; r < 3; ++r) {
    connect(c.rows[r].remove, &QPushButton::clicked, this,
            [this, r] { run([this, r]() -> const TeachingScreen& { return workflow_.DeleteReply(r); }); });
  }
  connect(c.delete_phrase, &QPushButton::clicked, this,
          [this] { run([this]() -> const TeachingScreen& { return workflow_.DeletePhrase(); }); });
  connect(c.deletion_toggle, &QPushButton::clicked, this, [this] { draw(workflow_.DeletionModeToggle()); });
  connect(c.analyse, &QPushButton::clicked, this, &TrainingWindow::Analyse);
  // Back to the control the person was working in once the message is read.
  connect(c.message, &QMessageBox::finished, this, [this] {
    if (isVisible()) activateWindow();
  });
}

void TrainingWindow::Analyse() {
  if (busy()) return;
  draw(workflow_.StartAnalysis());
  if (!workflow_.large_base()) {
    // The event loop does not run again until the analysis returns, so the screen of
    // StartAnalysis() has to be painted now.
    repaint();
    // A small base is done in a moment; only the bar is drawn meanwhile.
    draw(workflow_.RunAnalysis([this](double filled) { draw_progress(Ground::Free, filled); }));
    return;
  }
  begin_background();
  // The first function runs the analysis and must not touch widgets; it hands progress over by
  // post(). The screen RunAnalysis() returns is dropped, as end_background() draws the current
  // one.
  job_->start(
      [this] {
        workflow_.RunAnalysis([this](double filled) {
          progress_ = filled;
          // At most one drawing waits at a time. If 100, 200 and 300 arrive before it is handled,
          // one post is made and it draws 300.
          if (progress_posted_.exchange(true)) return;
          job_->post([this] {
            // Cleared before progress_ is read, so a value stored after the reading makes a new
            // post and is not lost.
            progress_posted_ = false;
            // A post handled after the job has ended must not paint over the final screen.
            if (busy()) draw_progress(Ground::Free, progress_);
          });
        });
      },
      [this] { end_background(); });
}

// Does nothing while a job is running. A small base is handled on the spot and drawn from the
// returned screen; for a large one the result is ignored and end_background() draws.
void TrainingWindow::run(const std::function<const TeachingScreen&()>& step) {
  if (busy()) return;
  if (!workflow_.large_base()) {
    draw(step());
    return;
  }
  begin_background();
  // The step is copied into the job, because the caller's function object is gone once run()
  // returns.
  job_->start([step] { step(); }, [this] { end_background(); });
}

// Pairs with end_background(), which must follow each call, or the busy window and the description
// for screen readers would stay.
void TrainingWindow::begin_background() {
  busy_->begin();
  controls_.status->setAccessibleDescription(QStringLiteral("Подожди немного, я работаю с большой базой"));
}

void TrainingWindow::end_background() {
  controls_.status->setAccessibleDescription(QString());
  busy_->end();
  draw(workflow_.screen());
  if (close_when_done_) {
    // Reset before close(), which enters closeEvent() again and may set it anew.
    close_when_done_ = false;
    close();
  }
}

// ---- Opening and closing ----

void TrainingWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A show event also comes when a minimised window is restored; that must not start the teaching
  // over. closeEvent() clears the flag.
  if (open_) return;
  open_ = true;
  controls_.handover_timer->stop();
  controls_.message->hide();
  draw(workflow_.Start());
  look::centre_on_screen(this);
  // The main window disables itself before it shows this window; a window is
  // its own master here, whoever its parent is.
  if (!isEnabled()) setEnabled(true);
  // Last of the set-up, since a disabled window cannot take the focus and draw() may have put it
  // elsewhere.
  controls_.phrase_box->setFocus();
  if (mode_ == Mode::InTalven3) controls_.handover_timer->start();
}

// Setting the window enabled sends another EnabledChange, which ends here because isEnabled() is
// then true. WA_ForceDisabled marks a window that was disabled itself, and that is respected.
void TrainingWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Disabled only along with the main window that owns it: stay usable.
  if (event->type() == QEvent::EnabledChange && open_ && !isEnabled() && !testAttribute(Qt::WA_ForceDisabled))
    setEnabled(true);
}

void TrainingWindow::closeEvent(QCloseEvent* event) {
  // Work in the background finishes first; then the window closes.
  if (busy()) {
    close_when_done_ = true;
    event->ignore();
    return;
  }
  // What was taught works in the next turn. A failure keeps the window open
  // once, so that the person reads it.
  if (!close_failure_said_) {
    // First pass for a large base: this close is refused, Close() runs in the job, and close() is
    // called again with close_analysed_ set, so the second pass takes the stored messages instead
    // of analysing again.
    if (!close_analysed_ && workflow_.taught_since_analysis() && workflow_.large_base()) {
      // A large base is analysed in the background; the window closes after it.
      event->ignore();
      begin_background();
      job_->start([this] { close_said_ = workflow_.Close(); },
                  [this] {
                    // Set before end_background(), which may call close() itself if closing was
                    // asked for meanwhile; closeEvent() must then find the result ready.
                    close_analysed_ = true;
                    end_background();
                    close();
                  });
      return;
    }
    QStringList said = close_analysed_ ? close_said_ : workflow_.Close();
    // The stored result serves one pass only, so a later closing does its own work.
    close_analysed_ = false;
    close_said_.clear();
    if (workflow_.taught_since_analysis())
      said << QStringLiteral("Выученное заработает после кнопки «Начать анализ» в окне обучения.");
    // With a reporter set, the problems go there and the window closes at once. Without one they
    // are shown here and this close is refused; the next attempt skips the whole block and gets
    // through.
    if (closing_problems_ && !said.isEmpty()) {
      for (const QString& message : said) closing_problems_->report(message, Said::EveryTime);
    } else if (!said.isEmpty()) {
      close_failure_said_ = true;
      show_messages(said + QStringList{QStringLiteral("Окно можно закрыть ещё раз.")});
      event->ignore();
      return;
    }
  }
  close_failure_said_ = false;
  QWidget::closeEvent(event);
  if (!event->isAccepted()) return;
  // From here the next showEvent() starts afresh, and changeEvent() no longer enables the window
  // again.
  open_ = false;
  controls_.handover_timer->stop();
  controls_.message->hide();
  emit closed();
}

void TrainingWindow::show_messages(const QStringList& messages) { controls_.message->add(messages); }

// In talven3 the window has no title bar; Escape closes it as it closes the other windows over form1.
void TrainingWindow::keyPressEvent(QKeyEvent* event) {
  if (mode_ == Mode::InTalven3 && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// ---- Drawing ----

void TrainingWindow::draw(const TeachingScreen& s) {
  const TrainingControls& c = controls_;
  // A disabled frame disables its children too, so the separate flags for controls inside count
  // only while their frame is enabled.
  c.phrase_frame->setEnabled(s.phrase_frame_enabled);
  c.reply_frame->setEnabled(s.reply_frame_enabled);
  c.deletion_frame->setEnabled(s.deletion_frame_enabled);
  draw_phrase_frame(s);
  draw_reply_frame(s);

  c.delete_phrase->setEnabled(s.delete_phrase_enabled);
  c.deletion_toggle->setEnabled(s.toggle_enabled);
  set_caption(c.deletion_toggle, s.toggle_caption);
  set_colour(c.deletion_toggle, QPalette::Button, look::rgb(s.toggle_colour));

  set_caption(c.analyse, s.analysis_caption);
  set_colour(c.analyse, QPalette::Button, look::rgb(s.analysis_colour));
  draw_progress(s.progress_ground, s.progress_twips);
  c.analysis_done->setVisible(s.analysis_done_shown);

  // The focus comes after the frames and boxes are enabled, because a disabled box would not take
  // it.
  if (s.focus == Focus::PhraseBox) c.phrase_box->setFocus();
  if (s.focus == Focus::ReplyBox) c.reply_box->setFocus();
  show_messages(s.messages);
}

void TrainingWindow::draw_phrase_frame(const TeachingScreen& s) {
  const TrainingControls& c = controls_;
  set_text(c.phrase_box, s.phrase_text);
  set_box_locked(c.phrase_box, s.phrase_locked);
  c.order_box->setChecked(s.order_ticked);
  c.self_use_box->setChecked(s.self_use_ticked);
  // With pressed_smiley 3, smileys[2] is checked and the others are unchecked.
  for (int m = 1; m <= kMoodCount; ++m) c.smileys[m - 1]->setChecked(m == s.pressed_smiley);
}

void TrainingWindow::draw_reply_frame(const TeachingScreen& s) {
  const TrainingControls& c = controls_;
  draw_reply_face(s.reply_face);
  draw_light(s.light);
  c.status->setText(s.status);
  c.status->setAccessibleName(s.status);
  set_text(c.reply_box, s.reply_text);
  set_box_locked(c.reply_box, s.reply_locked);
  for (QWidget* w :
       {static_cast<QWidget*>(c.accept_reply), static_cast<QWidget*>(c.back_to_phrase),
        static_cast<QWidget*>(c.mood_up), static_cast<QWidget*>(c.mood_down), static_cast<QWidget*>(c.reply_box)})
    w->setEnabled(s.reply_controls_enabled);
  draw_rows(s);
  // The workflow has filled the rows for this position already.
  const QSignalBlocker quiet(c.scroll);
  // The range goes first because setValue() is held to the current one: with an old maximum of 3,
  // a new position of 5 would end at 3. Both calls can change the value, so both need the blocker.
  c.scroll->setRange(1, s.scroll_maximum);
  c.scroll->setValue(s.scroll_value);
}

void TrainingWindow::draw_rows(const TeachingScreen& s) {
  for (int r = 0; r < 3; ++r) {
    const ReplyRowControls& row = controls_.rows[r];
    const ReplyRow& shown = s.rows[r];
    set_text(row.number, shown.number);
    set_text(row.reply, shown.reply);
    set_text(row.mood, shown.mood);
    for (QWidget* box :
         {static_cast<QWidget*>(row.number), static_cast<QWidget*>(row.reply), static_cast<QWidget*>(row.mood)})
      set_colour(box, QPalette::Base, shown.filled ? kFilledRowColour : kLockedColour);
    row.remove->setVisible(shown.remove_shown);
    // An empty row is named by its place, 1 to 3 for r 0 to 2; a filled one by the reply's own
    // number and text, so that a screen reader tells the buttons apart.
    const QString what = shown.number.isEmpty()
                             ? QStringLiteral("Удалить ответ в строке %1").arg(r + 1)
                             : QStringLiteral("Удалить ответ %1: «%2»").arg(shown.number, shown.reply);
    row.remove->setAccessibleName(what);
    row.remove->setToolTip(what);
  }
}

void TrainingWindow::draw_light(Light light) {
  static const char* names[] = {"light_red.png", "light_green.png", "light_yellow.png"};
  static const QString captions[] = {QStringLiteral("Красный свет: нет готовности к вводу ответа"),
                                     QStringLiteral("Зелёный свет: готовность к вводу ответа, ответов нет"),
                                     QStringLiteral("Жёлтый свет: ответы уже есть")};
  static const QColor colours[] = {Qt::red, Qt::green, Qt::yellow};
  // The value indexes all three tables, so Light must keep the order red, green, yellow from 0,
  // and a new light needs an entry in each.
  const int i = static_cast<int>(light);
  controls_.light->setAccessibleName(captions[i]);
  const QIcon icon = picture(QLatin1String(names[i]));
  // Without the picture the box gets a null pixmap and an empty text, and shows the light as a
  // plain field of its colour.
  controls_.light->set_picture(icon.isNull() ? QPixmap() : icon.pixmap(QSize(24, 24), devicePixelRatioF()), QString(),
                               colours[i]);
}

// The reply face of a MoodCode: a mood on its green ground, or END for 0.
void TrainingWindow::draw_reply_face(int mood) {
  PictureBox* face = controls_.reply_face;
  face->setAccessibleName(QStringLiteral("Смайлик ответа: ") + mood_caption(mood));
  const QIcon icon = picture(mood == 0 ? QStringLiteral("end_green.png") : smiley_picture(mood, true));
  // Asks for 24 × 24 at a fixed ratio of 2, up to 48 device pixels a side. If the picture is
  // missing, the mood's caption stands in the box with no ground of its own.
  face->set_picture(icon.isNull() ? QPixmap() : icon.pixmap(QSize(24, 24), 2.0), mood_caption(mood));
}

// Touches the bar alone, so the running analysis can call it often without a full draw().
void TrainingWindow::draw_progress(Ground ground, double filled_twips) {
  controls_.progress->show_fill(ground_colour(ground), filled_twips);
}

}  // namespace talven
