#pragma once
// form1, talven3's main window.
//   MainWindow owns DialogueState + ScreenModel + QtTimers + Random + Clock + Problems; a Context binds them.
//   Each event becomes one call on the DialogueShell: keys, smileys and the remark timers (which go on to
//   OnEntryKey / OnSmiley in the engine and OpeningRemark / IdleRemark in initiative), start-up, modes,
//   typos switch, new dialogue, pulse, teaching, mood tick via RunMoodTimer.
//   The turns keep the bases in memory per version (PersonaBases) and say how they answered (AnswerTrace);
//   a turn on a large phrase base that changed waits for it in the background (TurnWait).
//   After the call draw() copies the shell's Shown texts, the ScreenModel and the Layout into the widgets.
//   Child windows (Form2..Form5, Obuchenie, what it missed, why it answered so) open once the window is
//   disabled; closing one enables it again.
//   The notice about files takes the focus; while it is open the persona waits (DialogueShell).
//   The controls of their own kind are in main_widgets, the menus in main_menus.cpp.
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>

#include "common/clock.h"
#include "common/dialogue_state.h"
#include "common/problems.h"
#include "common/random.h"
#include "common/ui/notice_box.h"
#include "engine/answer_trace.h"
#include "engine/context.h"
#include "engine/persona_bases.h"
#include "engine/screen_model.h"
#include "shell/dialogue_shell.h"
#include "shell/qt_timers.h"
#include "shell/ui/main_widgets.h"
#include "shell/ui/turn_wait.h"

class QAction;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace talven {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `root` is the persona directory. Without `random` and `clock` the window
  // uses the system's; with `live_timers` false no timer ever fires and tests
  // run the handlers through tick().
  explicit MainWindow(const QString& root, Random* random = nullptr, const Clock* clock = nullptr,
                      bool live_timers = true, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The handler of a timer's tick.
  void tick(TimerId id);
  // Messages gathered before the window existed (the persona's location).
  void report_problems(const QStringList& messages);

  DialogueState& state() { return state_; }
  const ScreenModel& screen() const { return screen_; }
  QtTimers& timers() { return *timers_; }
  DialogueShell& shell() { return shell_; }
  Problems& problems() { return problems_; }
  // How the persona found what it said last.
  const AnswerTrace& trace() const { return trace_; }
  // The same for its last line: a remark that showed nothing leaves it.
  const AnswerTrace& last_line() const { return last_line_; }
  // A turn after the phrase base changed waits for it without freezing.
  TurnWait& turn_wait() { return *turn_wait_; }
  // The open child window, if any.
  QWidget* child_window() const { return child_; }
  // The box that shows the file messages; made when first needed, which keeps
  // it off the start-up path. While it is open the persona waits.
  NoticeBox* notice();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void build();
  void build_menus();
  QAction* add_item(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                    void (MainWindow::*handler)());

  // Events.
  void EntryKey(int code);
  void Smiley(int mood);
  void TranscriptClicked(int line);
  void NewDialogue();
  void ToggleDisplayMode();
  void ToggleTypos();
  void ToggleTopics();
  void OpenNamePrompt();
  void OpenCard();
  void OpenMoodChart();
  void OpenAbout();
  void OpenMissed();
  void OpenWhy();
  // "Научить" in a child window: that window closes and the training window opens on the line.
  void TeachFromChild(const QString& code, const QString& text);
  void open_training();
  void Exit();

  bool taking_input() const { return screen_.window_enabled; }
  void begin_child();
  template <typename Window>
  void show_child(Window* window);
  void child_closed();
  void load_background();
  // The entry box's text into the screen model, before every handler.
  void sync_entry();

  // Copies the screen model and the layout into the widgets; pictures are
  // read from their files again when `reload_pictures` or their name changed.
  void draw(bool reload_pictures = true);
  void draw_picture(QLabel* label, const QString& name, QString& drawn, bool reload);
  // A picture named by the persona that is missing or cannot be read: its place stays empty.
  void report_unshown_picture(const QString& name);
  void apply_layout();
  void draw_pulse();
  void show_new_problems();
  void notice_closed();

  const QString root_;
  SystemRandom system_random_;
  SystemClock system_clock_;
  Random& random_;
  const Clock& clock_;
  Problems problems_;
  DialogueState state_;
  ScreenModel screen_;
  QtTimers* timers_ = nullptr;
  AnswerTrace trace_;
  AnswerTrace last_line_;
  PersonaBases bases_;
  Context ctx_;
  DialogueShell shell_;
  TurnWait* turn_wait_ = nullptr;

  Backdrop* backdrop_ = nullptr;
  EntryBox* text1_ = nullptr;
  std::array<TranscriptBox*, 8> transcript_{};  // Text2..Text9
  QPlainTextEdit* text10_ = nullptr;
  QLabel* image1_ = nullptr;
  QLabel* image2_ = nullptr;
  QLabel* image3_ = nullptr;
  QLabel* image10_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  std::array<QToolButton*, 8> smileys_{};  // Command1..Command8
  QFrame* picture1_ = nullptr;
  QFrame* picture7_ = nullptr;
  QAction* understand_typos_ = nullptr;
  QAction* keep_to_topic_ = nullptr;
  NoticeBox* notice_ = nullptr;
  QPointer<QWidget> child_;
  bool placed_ = false;

  QString drawn_image1_, drawn_image2_, drawn_image10_;
};

}  // namespace talven
