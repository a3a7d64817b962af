#pragma once
// The main window's own decisions, apart from any widget: the start-up step,
// the display modes, a new dialogue, the pulse, handing a transcript line to
// the training window, and the disabling around child windows. The window
// calls these and then draws the screen model and the layout.
#include <QString>
#include <QtGlobal>
#include <optional>

#include "common/clock.h"
#include "common/one_based.h"
#include "engine/context.h"
#include "training/lesson_undo.h"

namespace talven {

enum class Layout { Normal, TextOnly };

// Display mode 0 is the normal layout, 1 text only; any other value keeps the
// present layout.
std::optional<Layout> layout_for_mode(qint32 text_only);

// The pulse indicator's colours (0xRRGGBB), lightest green first.
inline constexpr quint32 kPulseColours[5] = {0xC0FFC0, 0x80FF80, 0x00FF00, 0x00C000, 0x008000};
// The colour after `colour`; a colour outside the cycle stays.
quint32 next_pulse_colour(quint32 colour);

// The texts the window shows in the speech box and the transcript boxes.
struct ShownDialogue {
  QString speech;
  OneBased<QString, 8> transcript;
};

class DialogueShell {
 public:
  explicit DialogueShell(Context& ctx) : ctx_(ctx), lessons_(ctx.root) {}

  // Timer4: settings, display mode, empty log, every used mark cleared; the
  // window loads the background picture afresh after it.
  void StartUp();
  // Timer1: the mood probabilities now, then every minute.
  void MoodTick(const Clock& clock);
  // Menu "Режим диалога".
  void ToggleDisplayMode();
  // Menu "Понимать опечатки": the switch kept in talven3.opt.
  bool understands_typos() const;
  void SetUnderstandTypos(bool on);
  // Menu "Держаться темы": the second switch of talven3.opt.
  bool keeps_to_topic() const;
  void SetKeepToTopic(bool on);
  // Menu "Новый диалог".
  void NewDialogue();
  // Timer6.
  void PulseStep() { pulse_colour_ = next_pulse_colour(pulse_colour_); }
  // A click on transcript box `line` (1 = Text2 .. 8 = Text9). True when the
  // hand-over file is written and the training window is to be shown; the
  // main window is then disabled.
  bool TeachLine(int line);
  // The same road for a line from elsewhere (what the persona missed, the
  // line an answer is explained for): `code` as a transcript line's, `text`
  // without the speaker's prefix.
  bool TeachText(const QString& code, const QString& text);
  // The last lesson of this run, which "Отменить последний урок" takes back.
  LessonUndo& lessons() { return lessons_; }

  // Around every child window.
  void ChildOpening() { ctx_.screen.window_enabled = false; }
  void ChildClosed() { ctx_.screen.window_enabled = true; }

  // While the person reads a message the persona waits, as it does while a
  // child window is open, and neither a key in the entry box nor a smiley
  // takes a turn. Unlike a child window a message leaves what is typed in the
  // entry box alone: the person is reading, not keeping silent.
  void set_message_open(bool open) { message_open_ = open; }
  bool persona_waits() const { return message_open_; }
  // Timer3 and Timer5.
  void OpeningTimer();
  void SilenceTimer();
  // A key in the entry box and a smiley; false when the persona waits and nothing happened.
  bool EntryKey(int code);
  bool Smiley(int mood);

  // What the person reads for the screen model's texts (see shown_text.h).
  // Notes the line the conversation ended with, the first time it is asked after the end.
  ShownDialogue Shown();

  Layout layout() const { return layout_; }
  quint32 pulse_colour() const { return pulse_colour_; }
  void set_pulse_colour(quint32 colour) { pulse_colour_ = colour; }

  static constexpr int kMoodIntervalMs = 60000;

 private:
  void apply_display_mode(qint32 text_only);
  bool hand_over(const QString& code, const QString& line);

  Context& ctx_;
  LessonUndo lessons_;
  Layout layout_ = Layout::Normal;
  quint32 pulse_colour_ = kPulseColours[0];
  bool message_open_ = false;
  bool ended_ = false;
  QString farewell_;
};

}  // namespace talven
