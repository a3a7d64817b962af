#pragma once
// The training window's teaching workflow, apart from any widget: phrase
// entry, reply entry, deletion mode and the vocabulary analysis, each change
// written to the training base at once. The window hands every event in and
// draws the TeachingScreen it gets back; it decides nothing itself.
//
// Phrase entry leads to reply entry by AcceptPhrase; the toggle enters
// deletion mode within reply entry and leaves it, as does the deletion of the
// last reply; BackToPhraseEntry, DeletePhrase and the end of an analysis
// return to phrase entry.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

#include "common/background_job.h"
#include "common/problems.h"
#include "training/training_base.h"

namespace talven {

class LessonUndo;

enum class TrainingProgram { InTalven3, School };

// The analysis progress bar's width, in twips.
inline constexpr int kProgressWidth = 5000;

// What the workflow remembers between two events besides what it shows;
// everything else is in the training base. Each opening starts from a fresh one.
struct TeachingState {
  int phrase_mood_choice = 1;
  int reply_mood_choice = 1;
  // The phrase mood of the last accepted phrase or reply: the deletion key's.
  int key_mood = 1;
  QString current_phrase;
  QStringList reply_list;  // newest first, as in the file; its size is reply_count
  int row_position = 1;    // the item shown in the first row
  int reply_count() const { return static_cast<int>(reply_list.size()); }
};

enum class Light { Red, Green, Yellow };
// The locked colour, or the free one (the system's window background).
enum class Ground { Locked, Free };
enum class Focus { Keep, PhraseBox, ReplyBox };
// What the event did to the training base: Failed leaves both the base and the screen as they were.
enum class BaseEdit { None, Saved, Duplicate, Failed };

struct ReplyRow {
  QString number;
  QString reply;
  QString mood;         // the name of the reply's mood digit
  bool filled = false;  // shows a reply, in the filled-row colour
  bool remove_shown = false;
};

// Everything the window shows; a box marked locked is read-only in the locked colour.
struct TeachingScreen {
  bool phrase_frame_enabled = true;
  QString phrase_text;
  bool phrase_locked = false;
  bool order_ticked = true;
  bool self_use_ticked = false;
  int pressed_smiley = 0;  // 1..8, 0 for none

  bool reply_frame_enabled = false;
  int reply_face = 1;  // the MoodCode of the next reply
  Light light = Light::Red;
  QString status;
  QString reply_text;
  bool reply_locked = true;
  // The reply box, its two buttons and the two mood arrows.
  bool reply_controls_enabled = true;
  std::array<ReplyRow, 3> rows{};
  int scroll_maximum = 1;  // the minimum is always 1
  int scroll_value = 1;

  bool deletion_frame_enabled = true;
  bool delete_phrase_enabled = false;
  bool toggle_enabled = false;
  QString toggle_caption;
  quint32 toggle_colour = 0;  // 0xRRGGBB

  QString analysis_caption;
  quint32 analysis_colour = 0;
  Ground progress_ground = Ground::Locked;
  double progress_twips = 0;  // the filled part of the bar, from its left edge
  bool analysis_done_shown = false;

  // What the last event asks for besides: the focus, messages to show, its base edit.
  Focus focus = Focus::Keep;
  QStringList messages;
  BaseEdit edit = BaseEdit::None;
};

class TeachingWorkflow {
 public:
  // `root` is the persona directory.
  TeachingWorkflow(TrainingProgram program, QString root);

  // The opening: phrase entry with an empty phrase box. A message shown
  // before is not shown again.
  const TeachingScreen& Start();
  // talven3's start-up step: the clicked transcript line from talven.tmp.
  const TeachingScreen& HandOver();

  // What the person typed or ticked, as the boxes hold it now; nothing to draw.
  void set_phrase_box(const QString& text) { screen_.phrase_text = text; }
  void set_reply_box(const QString& text) { screen_.reply_text = text; }
  void set_self_use_box(bool ticked) { screen_.self_use_ticked = ticked; }

  const TeachingScreen& OrderBoxChanged(bool ticked);
  // Smiley `mood` pressed, or released when `pressed` is false.
  const TeachingScreen& PhraseMoodChosen(int mood, bool pressed);
  const TeachingScreen& AcceptPhrase();
  const TeachingScreen& ReplyMoodUp();
  const TeachingScreen& ReplyMoodDown();
  const TeachingScreen& AcceptReply();
  const TeachingScreen& BackToPhraseEntry();
  const TeachingScreen& ScrollChanged(int position);
  const TeachingScreen& DeletionModeToggle();
  // The delete button of row 0..2.
  const TeachingScreen& DeleteReply(int row);
  const TeachingScreen& DeletePhrase();
  // The analysis takes two calls, so that the window can draw the running
  // state before the passes: StartAnalysis, then RunAnalysis, which calls
  // `draw_progress` with the bar's filled width after every pass.
  const TeachingScreen& StartAnalysis();
  const TeachingScreen& RunAnalysis(const std::function<void(double filled_twips)>& draw_progress = {});

  // A training base of kLargeBaseBytes or more makes a lesson, a deletion or
  // an analysis long enough for the window to run it off its thread. Any
  // event of the workflow may run on another thread, one at a time.
  bool large_base() const;
  void set_large_base_bytes(qint64 bytes) { large_base_bytes_ = bytes; }

  // Every change to the base keeps the base as it was here, to be undone; null: nowhere.
  void set_lesson_undo(LessonUndo* undo) { undo_ = undo; }
  // The window closes: what was taught since the last analysis is analysed at
  // once, so that it works in the next turn. What to say: a failure, or what
  // the person must know of a success; mostly nothing.
  QStringList Close();
  bool taught_since_analysis() const { return taught_since_analysis_; }

  const TeachingScreen& screen() const { return screen_; }
  const TeachingState& state() const { return state_; }
  bool in_deletion_mode() const { return phase_ == Phase::Deleting; }

 private:
  enum class Phase { PhraseEntry, ReplyEntry, Deleting, Analysing };

  void begin();
  const TeachingScreen& finish();
  QString phrase_key() const;
  bool reply_entry_open() const;
  void change_order_box(bool ticked);
  void choose_phrase_mood(int mood, bool pressed);
  void put_in_free_order(bool lower_first);
  std::optional<QString> typed_text(const QString& text, const QString& refusal, Focus box);
  bool reload_replies();
  void enter_phrase_entry(bool disable_deletion_buttons);
  void set_reply_controls_enabled(bool enabled);
  void set_toggle(const QString& caption, quint32 colour);
  void set_analysis_running(bool running);
  void show_replies_held();
  void empty_rows();
  void fill_rows(int position);
  void set_scroll_maximum();
  void set_scroll_value(int position);

  const TrainingProgram program_;
  const QString root_;
  TrainingBase base_;
  qint64 large_base_bytes_ = kLargeBaseBytes;
  LessonUndo* undo_ = nullptr;
  bool taught_since_analysis_ = false;
  Problems problems_;
  Phase phase_ = Phase::PhraseEntry;
  TeachingState state_;
  TeachingScreen screen_;
};

}  // namespace talven
