#pragma once
// The training window's controls at their places, in both programs' layouts.
// Each keeps its designer name as object name; the captions that change are
// drawn by the window.
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolButton;
class QWidget;

namespace talven {
class NoticeBox;
}

namespace talven::training_ui {

class PictureBox;
class ProgressBox;

struct ReplyRowControls {
  QLineEdit* number = nullptr;
  QPlainTextEdit* reply = nullptr;
  QLineEdit* mood = nullptr;
  QPushButton* remove = nullptr;
};

struct TrainingControls {
  QTimer* handover_timer = nullptr;
  QLabel* title = nullptr;
  QPushButton* close_button = nullptr;  // talven3 only
  QGroupBox* phrase_frame = nullptr;
  QGroupBox* reply_frame = nullptr;
  QGroupBox* deletion_frame = nullptr;
  QGroupBox* analysis_frame = nullptr;

  QPlainTextEdit* phrase_box = nullptr;
  QCheckBox* order_box = nullptr;
  QCheckBox* self_use_box = nullptr;
  std::array<QToolButton*, 8> smileys{};  // moods 1..8
  QPushButton* accept_phrase = nullptr;

  QToolButton* mood_up = nullptr;
  PictureBox* reply_face = nullptr;
  QToolButton* mood_down = nullptr;
  PictureBox* light = nullptr;
  QLabel* status = nullptr;
  QPlainTextEdit* reply_box = nullptr;
  QPushButton* back_to_phrase = nullptr;
  QPushButton* accept_reply = nullptr;
  std::array<ReplyRowControls, 3> rows{};
  QScrollBar* scroll = nullptr;

  QPushButton* delete_phrase = nullptr;
  QPushButton* deletion_toggle = nullptr;

  QPushButton* analyse = nullptr;
  ProgressBox* progress = nullptr;
  QLabel* analysis_done = nullptr;

  NoticeBox* message = nullptr;
};

// Builds the controls inside `window`, which gets its size and frame; connects nothing.
TrainingControls build_training_layout(QWidget* window, bool school);

}  // namespace talven::training_ui
