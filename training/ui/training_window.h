#pragma once
// The training window Obuchenie: a phrase with its flags and mood, its replies
// three at a time, deletion of replies and phrases, and the vocabulary
// analysis. talven3 opens it frameless from a clicked transcript line, handed
// over through talven.tmp; school shows it as its only window.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

#include "common/problems.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolButton;

namespace talven {

namespace training_ui {
class PictureBox;
class ProgressBox;
}  // namespace training_ui

// What the window remembers between two events; everything else is in the
// training base. Each opening starts from a fresh one.
struct TrainingWindowState {
  int phrase_mood_choice = 1;
  int reply_mood_choice = 1;
  // The phrase mood of the last accepted phrase or reply: the deletion key's.
  int key_mood = 1;
  QString current_phrase;
  QStringList reply_list;  // newest first, as in the file; its size is reply_count
  int row_position = 1;    // the item shown in the first row
  int reply_count() const { return static_cast<int>(reply_list.size()); }
};

class TrainingWindow : public QWidget {
  Q_OBJECT

 public:
  enum class Mode { InTalven3, School };

  // `root` is the persona directory. In talven3 the hand-over step runs 1 ms
  // after the window is shown; every showing starts afresh.
  TrainingWindow(Mode mode, const QString& root, QWidget* parent = nullptr);
  ~TrainingWindow() override;

  Mode mode() const { return mode_; }
  const TrainingWindowState& state() const { return state_; }

  // Shows messages to the person without blocking the window.
  void show_messages(const QStringList& messages);

 signals:
  void closed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  struct Row {
    QLineEdit* number = nullptr;
    QPlainTextEdit* reply = nullptr;
    QLineEdit* mood = nullptr;
    QPushButton* remove = nullptr;
  };

  void build();
  void build_phrase_frame();
  void build_reply_frame();
  void build_deletion_frame();
  void build_analysis_frame();
  void start_fresh();

  // Events.
  void HandOver();
  void OrderBoxChanged(bool ticked);
  void PhraseMoodChosen(int mood);
  void AcceptPhrase();
  void ReplyMoodUp();
  void ReplyMoodDown();
  void AcceptReply();
  void BackToPhraseEntry();
  void ScrollChanged(int position);
  void DeletionModeToggle();
  void DeleteReply(int row);
  void DeletePhrase();
  void StartAnalysis();

  // Steps the events share.
  QString phrase_key() const;
  QString trimmed_phrase_box() const;
  void enter_phrase_entry(bool disable_deletion_buttons);
  void empty_reply_view();
  void fill_rows(int position);
  void set_scroll_maximum();
  void set_light(int light);
  void set_status(const QString& text);
  void show_reply_face();
  void set_box_locked(QPlainTextEdit* box, bool locked);
  void set_reply_controls_enabled(bool enabled);
  void style_toggle(const QString& caption, const QColor& colour);
  void style_analysis_button(bool running);
  bool in_deletion_mode() const;
  void show_problems();

  const Mode mode_;
  const QString root_;
  Problems problems_;
  TrainingWindowState state_;

  QTimer* timer1_ = nullptr;
  QLabel* label13_ = nullptr;
  QPushButton* command12_ = nullptr;
  QGroupBox* frame1_ = nullptr;
  QGroupBox* frame2_ = nullptr;
  QGroupBox* frame3_ = nullptr;
  QGroupBox* frame4_ = nullptr;

  QPlainTextEdit* text1_ = nullptr;
  QCheckBox* check1_ = nullptr;
  QCheckBox* check3_ = nullptr;
  std::array<QToolButton*, 8> smileys_{};
  QPushButton* command1_ = nullptr;

  QToolButton* command4_ = nullptr;
  training_ui::PictureBox* image1_ = nullptr;
  QToolButton* command5_ = nullptr;
  training_ui::PictureBox* picture3_ = nullptr;
  QLabel* label7_ = nullptr;
  QPlainTextEdit* text2_ = nullptr;
  QPushButton* command3_ = nullptr;
  QPushButton* command2_ = nullptr;
  std::array<Row, 3> rows_{};
  QScrollBar* vscroll1_ = nullptr;

  QPushButton* command6_ = nullptr;
  QPushButton* command7_ = nullptr;

  QPushButton* command11_ = nullptr;
  training_ui::ProgressBox* picture5_ = nullptr;
  QLabel* label12_ = nullptr;

  QMessageBox* message_ = nullptr;
  bool open_ = false;
};

}  // namespace talven
