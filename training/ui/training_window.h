#pragma once
// The training window Obuchenie: a phrase with its flags and mood, its replies
// three at a time, deletion of replies and phrases, and the vocabulary
// analysis. talven3 opens it frameless from a clicked transcript line, handed
// over through talven.tmp; school shows it as its only window.
//
// Every event goes to the TeachingWorkflow, which decides; the window draws
// the TeachingScreen it returns into the controls of training_layout. On a
// large training base a lesson, a deletion, a look-up and the analysis run
// off the window's thread: the window shows it is busy and keeps painting
// (the progress bar moves), takes no input meanwhile, and draws the screen
// when the work is done.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <functional>

#include "common/background_job.h"
#include "common/ui/busy_window.h"
#include "training/teaching_workflow.h"
#include "training/ui/training_layout.h"

namespace talven {

class TrainingWindow : public QWidget {
  Q_OBJECT

 public:
  using Mode = TrainingProgram;

  // `root` is the persona directory. In talven3 the hand-over step runs 1 ms
  // after the window is shown; every showing starts afresh.
  TrainingWindow(Mode mode, const QString& root, QWidget* parent = nullptr);
  ~TrainingWindow() override;

  Mode mode() const { return mode_; }
  const TeachingState& state() const { return workflow_.state(); }

  // Shows messages to the person without blocking the window.
  void show_messages(const QStringList& messages);
  // Where every change to the training base keeps the base as it was, to be undone.
  void set_lesson_undo(LessonUndo* undo) { workflow_.set_lesson_undo(undo); }
  // What the analysis on closing has to say goes here (the main window's
  // list), and the window closes; without it the window stays open once to say it.
  void set_problems(Problems* problems) { closing_problems_ = problems; }

  // Work is running in the background.
  bool busy() const;
  // From this size of the training base on; for tests.
  void set_background_from(qint64 bytes) { workflow_.set_large_base_bytes(bytes); }

 signals:
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void connect_controls();
  void Analyse();
  // Runs a step of the workflow, in the background when the base is large.
  void run(const std::function<const TeachingScreen&()>& step);
  void begin_background();
  void end_background();

  void draw(const TeachingScreen& screen);
  void draw_phrase_frame(const TeachingScreen& screen);
  void draw_reply_frame(const TeachingScreen& screen);
  void draw_rows(const TeachingScreen& screen);
  void draw_light(Light light);
  void draw_reply_face(int mood);
  void draw_progress(Ground ground, double filled_twips);

  const Mode mode_;
  TeachingWorkflow workflow_;
  training_ui::TrainingControls controls_;
  bool open_ = false;
  Problems* closing_problems_ = nullptr;
  // The analysis on closing had something to say and said it: the next close closes.
  bool close_failure_said_ = false;
  BusyWindow* busy_ = nullptr;
  BackgroundJob* job_ = nullptr;  // after workflow_: it waits for the work before the workflow goes
  bool close_when_done_ = false;
  // The analysis on closing a large base ran in the background and said this.
  bool close_analysed_ = false;
  QStringList close_said_;
  // The analysis's latest progress, drawn once per pass of the event loop.
  std::atomic<double> progress_{0};
  std::atomic<bool> progress_posted_{false};
};

}  // namespace talven
