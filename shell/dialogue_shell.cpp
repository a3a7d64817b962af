/*
 * Turns the window's events into changes of the shared Context: menu choices go to the settings or
 * options file, timer ticks and input to the engine's functions, a line to teach to the hand-over
 * file. Nothing is drawn; the window afterwards reads layout(), the screen model and Shown().
 * OpeningTimer(), SilenceTimer(), EntryKey() and Smiley() do nothing while message_open_ is set,
 * but StartUp() and MoodTick() run regardless. ctx_ is a reference, so the Context must outlive
 * the shell.
 */
#include "shell/dialogue_shell.h"

#include "common/dialogue_log.h"
#include "common/edit_lock.h"
#include "common/handover_file.h"
#include "common/options_file.h"
#include "common/paths.h"
#include "common/settings_file.h"
#include "emotion/mood_probabilities.h"
#include "engine/take_turn.h"
#include "engine/transcript.h"
#include "initiative/remarks.h"
#include "shell/shown_text.h"

namespace talven {

std::optional<Layout> layout_for_mode(qint32 text_only) {
  if (text_only == 0) return Layout::Normal;
  if (text_only == 1) return Layout::TextOnly;
  return std::nullopt;
}

quint32 next_pulse_colour(quint32 colour) {
  constexpr int n = sizeof kPulseColours / sizeof kPulseColours[0];
  for (int i = 0; i < n; ++i) {
    // The remainder closes the cycle: after 0x008000 (i = 4) comes (4 + 1) % 5 = 0, which is
    // 0xC0FFC0.
    if (kPulseColours[i] == colour) return kPulseColours[(i + 1) % n];
  }
  return colour;
}

void DialogueShell::apply_display_mode(qint32 text_only) {
  if (const auto layout = layout_for_mode(text_only)) layout_ = *layout;
}

bool DialogueShell::understands_typos() const { return read_options(ctx_.root, ctx_.problems).understand_typos; }

void DialogueShell::SetUnderstandTypos(bool on) {
  // Both switches are written together, so the options are read first; writing a fresh Options
  // would reset the other switch.
  Options options = read_options(ctx_.root, ctx_.problems);
  options.understand_typos = on;
  write_options(ctx_.root, options, ctx_.problems);
}

bool DialogueShell::keeps_to_topic() const { return read_options(ctx_.root, ctx_.problems).keep_to_topic; }

void DialogueShell::SetKeepToTopic(bool on) {
  Options options = read_options(ctx_.root, ctx_.problems);
  options.keep_to_topic = on;
  write_options(ctx_.root, options, ctx_.problems);
}

void DialogueShell::StartUp() {
  DialogueState& st = ctx_.state;
  // Must precede apply_display_mode(), which takes text_only from the state refreshed here.
  refresh_settings(ctx_);
  apply_display_mode(st.text_only);
  clear_dialogue_log(ctx_.root, ctx_.problems);
  // Makes the start-up step run once; NewDialogue() enables Timer4 to have it run again.
  ctx_.timers.disable(TimerId::Timer4);
  // All of them: a phrase beyond any fixed count could otherwise never be
  // said again in a later dialogue.
  st.clear_used_marks();
}

void DialogueShell::MoodTick(const Clock& clock) {
  RunMoodTimer(ctx_.state, ctx_.root, clock, ctx_.random, ctx_.problems);
  // Setting the interval restarts a running timer's count and adds to its changes(), so it is done
  // only when the value differs.
  if (ctx_.timers.interval(TimerId::Timer1) != kMoodIntervalMs)
    ctx_.timers.set_interval(TimerId::Timer1, kMoodIntervalMs);
}

void DialogueShell::ToggleDisplayMode() {
  DialogueState& st = ctx_.state;
  // A read-modify-write: the name school or a second window saves meanwhile is kept.
  const EditLock lock(paths::in(ctx_.root, paths::kSettings));
  if (!lock.held()) {
    report(ctx_.problems, unwritable_file_message(paths::kSettings, EditLock::busy_text()), Said::EveryTime);
    return;
  }
  refresh_settings(ctx_);
  // A mode other than 0 or 1 has no opposite: neither the file nor the layout is touched.
  if (st.text_only != 0 && st.text_only != 1) return;
  const qint32 next = st.text_only == 0 ? 1 : 0;
  // The window shows no mode the file does not hold.
  if (write_settings(ctx_.root, Settings{next, st.user_name}, ctx_.problems)) apply_display_mode(next);
}

void DialogueShell::NewDialogue() {
  ScreenModel& screen = ctx_.screen;
  screen.text10.clear();
  for (QString& line : ctx_.state.transcript_lines) line.clear();
  screen.image1_picture.clear();
  screen.image10_picture.clear();
  ctx_.timers.enable(TimerId::Timer3);
  ctx_.timers.enable(TimerId::Timer4);
  ctx_.timers.disable(TimerId::Timer5);
  // Copied after the lines were emptied above, so this blanks all eight boxes.
  for (int i = 1; i <= 8; ++i) screen.transcript_boxes[i] = ctx_.state.transcript_lines[i];
}

void DialogueShell::OpeningTimer() {
  if (!message_open_) OpeningRemark(ctx_);
}

void DialogueShell::SilenceTimer() {
  if (!message_open_) IdleRemark(ctx_);
}

bool DialogueShell::EntryKey(int code) {
  if (message_open_) return false;
  OnEntryKey(ctx_, code);
  return true;
}

bool DialogueShell::Smiley(int mood) {
  if (message_open_) return false;
  OnSmiley(ctx_, mood);
  return true;
}

ShownDialogue DialogueShell::Shown() {
  const ScreenModel& screen = ctx_.screen;
  // A disabled entry box is the sign that the conversation is over. ended_ lets the farewell be
  // noted once only, so later changes of text10 do not replace it. If text10 is hidden at that
  // moment, farewell_ stays empty.
  if (!screen.text1_enabled && !ended_) {
    ended_ = true;
    if (screen.text10_visible) farewell_ = screen.text10;
  }
  // The empty check matters when farewell_ is empty: an unused transcript box would otherwise
  // match it, and shown_line() would fill that box with the prefix and a mood text.
  auto farewell = [this](const QString& line) { return ended_ && !line.isEmpty() && line == farewell_; };
  ShownDialogue shown;
  shown.speech = shown_line(screen.text10, farewell(screen.text10));
  for (int i = 1; i <= 8; ++i)
    shown.transcript[i] = shown_line(screen.transcript_boxes[i], farewell(screen.transcript_boxes[i]));
  return shown;
}

bool DialogueShell::TeachLine(int line) {
  // Checked before indexing, as the boxes are numbered from 1 to 8.
  if (line < 1 || line > 8) return false;
  const QString text = ctx_.screen.transcript_boxes[line];
  if (text.isEmpty()) return false;
  return hand_over(ctx_.state.transcript_codes[line], text);
}

bool DialogueShell::TeachText(const QString& code, const QString& text) {
  if (text.isEmpty()) return false;
  // A transcript line already carries its speaker's prefix; adding it to this text gives
  // hand_over() the same form from both callers.
  return hand_over(code, kPersonPrefix + text);
}

bool DialogueShell::hand_over(const QString& code, const QString& line) {
  ScreenModel& screen = ctx_.screen;
  // Stays disabled after a successful hand-over, until ChildClosed(); only a failed write enables
  // the window again at once.
  screen.window_enabled = false;
  // Without the hand-over file the training window would open on nothing.
  if (!write_handover(ctx_.root, code, line, ctx_.problems)) {
    screen.window_enabled = true;
    return false;
  }
  // Reached only after the file is written, so a failed hand-over leaves the persona's words on
  // the screen.
  screen.text10.clear();
  return true;
}

}  // namespace talven
