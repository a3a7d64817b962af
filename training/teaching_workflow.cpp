#include "training/teaching_workflow.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/handover_file.h"
#include "common/mood.h"
#include "common/text.h"
#include "training/lesson_undo.h"
#include "training/normalize_phrase.h"
#include "training/phrase_record.h"
#include "training/training_base.h"
#include "training/vocabulary_analysis.h"

namespace talven {
namespace {

const QString kNotReady = QStringLiteral("Отсутствие готовности к вводу ответа");
const QString kReady = QStringLiteral("Готовность к вводу ответа");
const QString kRepliesHeld = QStringLiteral("Имеется уже готовых ответов: ");
const QString kToggleCaption = QStringLiteral("Удаление ответов (выборочно)");
const QString kToggleCancelCaption = QStringLiteral("Отмена удаления ответов");
const QString kToggleAfterLastCaption = QStringLiteral("Удаление ответов (на выбор)");
const QString kAnalyseCaption = QStringLiteral("Начать анализ");
const QString kAnalysingCaption = QStringLiteral("Идет анализ");

constexpr quint32 kRed = 0xFF0000;
constexpr quint32 kPink = 0xFF80FF;  // the colour of "Отмена ввода ответа"
constexpr quint32 kCyan = 0x80FFFF;

// A mood box shows the name of the digit it is given, any other character as it is.
QString mood_box_text(const QString& item) {
  if (item.isEmpty()) return {};
  const QChar c = item.back();
  return c >= u'0' && c <= u'8' ? mood_caption(mood_value(c)) : QString(c);
}

}  // namespace

TeachingWorkflow::TeachingWorkflow(TrainingProgram program, QString root)
    : program_(program), root_(std::move(root)), base_(root_) {
  Start();
}

bool TeachingWorkflow::large_base() const { return base_.file_size() >= large_base_bytes_; }

void TeachingWorkflow::begin() {
  screen_.focus = Focus::Keep;
  screen_.messages.clear();
  screen_.edit = BaseEdit::None;
}

const TeachingScreen& TeachingWorkflow::finish() {
  if (screen_.edit == BaseEdit::Saved) taught_since_analysis_ = true;
  screen_.messages += problems_.take_new();
  return screen_;
}

const TeachingScreen& TeachingWorkflow::Start() {
  phase_ = Phase::PhraseEntry;
  state_ = TeachingState();
  screen_ = TeachingScreen();
  screen_.status = kNotReady;
  screen_.reply_face = state_.reply_mood_choice;
  set_toggle(kToggleCaption, kRed);
  set_analysis_running(false);
  return screen_;
}

const TeachingScreen& TeachingWorkflow::HandOver() {
  begin();
  if (const std::optional<Handover> handover = take_handover(root_, &problems_)) {
    const QString& code = handover->code;
    const auto at = [&code](int i) { return i < code.size() ? code.at(i) : QChar(); };
    // Only a 1 ticks a box; 0, another digit or no digit leaves it unticked.
    change_order_box(at(0) == u'1');
    screen_.self_use_ticked = at(1) == u'1';
    const int mood = mood_value(at(2));
    if (is_mood(mood)) choose_phrase_mood(mood, true);
    // As it was said: put in free order only when it is accepted.
    screen_.phrase_text = handover->text;
  }
  return finish();
}

// ---- Phrase entry ----

QString TeachingWorkflow::phrase_key() const {
  return build_key(screen_.order_ticked, screen_.self_use_ticked, state_.key_mood, stored_text(screen_.phrase_text));
}

// The one rule of normalisation: a phrase whose word order is free is put in
// free order when the order box is unticked, lower-cased first, and again
// when it is accepted, as typed, so that upper case typed since then stays.
void TeachingWorkflow::put_in_free_order(bool lower_first) {
  const QString& text = screen_.phrase_text;
  screen_.phrase_text = NormalizePhrase(lower_first ? text.toLower() : text);
}

void TeachingWorkflow::change_order_box(bool ticked) {
  if (ticked == screen_.order_ticked) return;
  screen_.order_ticked = ticked;
  if (!ticked) put_in_free_order(true);
}

const TeachingScreen& TeachingWorkflow::OrderBoxChanged(bool ticked) {
  begin();
  if (screen_.phrase_frame_enabled) change_order_box(ticked);
  return finish();
}

void TeachingWorkflow::choose_phrase_mood(int mood, bool pressed) {
  if (pressed) {
    state_.phrase_mood_choice = mood;
    screen_.pressed_smiley = mood;
  } else if (screen_.pressed_smiley == mood) {
    // Released: none is pressed, and the mood it chose stays.
    screen_.pressed_smiley = 0;
  }
}

const TeachingScreen& TeachingWorkflow::PhraseMoodChosen(int mood, bool pressed) {
  begin();
  if (screen_.phrase_frame_enabled && is_mood(mood)) choose_phrase_mood(mood, pressed);
  return finish();
}

// A box's text with its line breaks as blanks; nullopt, with the focus back in
// the box, when nothing is typed or it holds what a record cannot (said, with why).
std::optional<QString> TeachingWorkflow::typed_text(const QString& text, const QString& refusal, Focus box) {
  QString why;
  const std::optional<QString> typed = text.isEmpty() ? std::nullopt : clean_typed_text(text, &why);
  if (!typed) {
    if (!text.isEmpty()) screen_.messages << refusal + why;
    screen_.focus = box;
  }
  return typed;
}

bool TeachingWorkflow::reload_replies() {
  ensure_training_base(root_, &problems_);
  state_.reply_list.clear();
  const std::optional<QStringList> items = base_.find_replies(phrase_key(), &problems_);
  if (!items) return false;
  state_.reply_list = *items;
  fill_rows(1);
  return true;
}

const TeachingScreen& TeachingWorkflow::AcceptPhrase() {
  begin();
  if (!screen_.phrase_frame_enabled) return finish();
  const std::optional<QString> typed =
      typed_text(screen_.phrase_text, QStringLiteral("Фраза не принята: "), Focus::PhraseBox);
  if (!typed) return finish();
  screen_.phrase_text = *typed;
  if (screen_.pressed_smiley == 0) choose_phrase_mood(1, true);
  if (!screen_.order_ticked) put_in_free_order(false);
  state_.current_phrase = stored_text(screen_.phrase_text);
  // school shows a blank phrase as the one space it is taught as; talven3 keeps the blanks.
  if (program_ == TrainingProgram::School && trim_blanks(screen_.phrase_text).isEmpty())
    screen_.phrase_text = state_.current_phrase;
  state_.key_mood = state_.phrase_mood_choice;
  if (reload_replies()) screen_.toggle_enabled = true;

  phase_ = Phase::ReplyEntry;
  screen_.light = Light::Green;
  screen_.phrase_frame_enabled = false;
  screen_.reply_frame_enabled = true;
  screen_.delete_phrase_enabled = true;
  screen_.status = kReady;
  if (state_.reply_count() > 0) {
    show_replies_held();
    set_scroll_maximum();
    set_scroll_value(1);
  }
  state_.reply_mood_choice = 1;
  screen_.reply_face = 1;
  if (state_.reply_count() > 0) screen_.light = Light::Yellow;
  screen_.phrase_locked = true;
  screen_.reply_locked = false;
  screen_.focus = Focus::ReplyBox;
  return finish();
}

// ---- Reply entry ----

bool TeachingWorkflow::reply_entry_open() const {
  return screen_.reply_frame_enabled && screen_.reply_controls_enabled;
}

const TeachingScreen& TeachingWorkflow::ReplyMoodUp() {
  begin();
  if (!reply_entry_open()) return finish();
  int& m = state_.reply_mood_choice;
  m = m == kMoodCount ? 0 : m + 1;
  screen_.reply_face = m;
  return finish();
}

const TeachingScreen& TeachingWorkflow::ReplyMoodDown() {
  begin();
  if (!reply_entry_open()) return finish();
  int& m = state_.reply_mood_choice;
  m = m == 0 ? kMoodCount : m - 1;
  screen_.reply_face = m;
  return finish();
}

const TeachingScreen& TeachingWorkflow::AcceptReply() {
  begin();
  if (!reply_entry_open()) return finish();
  const std::optional<QString> typed =
      typed_text(screen_.reply_text, QStringLiteral("Ответ не принят: "), Focus::ReplyBox);
  if (!typed) return finish();
  const QString reply = stored_text(*typed);
  screen_.reply_text = reply;
  screen_.analysis_done_shown = false;
  screen_.progress_ground = Ground::Locked;
  screen_.progress_twips = 0;

  state_.current_phrase = stored_text(screen_.phrase_text);
  state_.key_mood = state_.phrase_mood_choice;
  reload_replies();
  const QString item = reply + mood_code(state_.reply_mood_choice);
  switch (base_.add_reply(phrase_key(), item, &problems_, undo_)) {
    case AddReplyResult::Added:
      screen_.edit = BaseEdit::Saved;
      state_.reply_list.prepend(item);
      set_scroll_maximum();
      fill_rows(1);
      break;
    case AddReplyResult::Duplicate:
      screen_.edit = BaseEdit::Duplicate;
      screen_.reply_text.clear();
      screen_.focus = Focus::ReplyBox;
      break;
    case AddReplyResult::Failed: screen_.edit = BaseEdit::Failed; return finish();
  }
  if (state_.reply_count() > 0) {
    screen_.light = Light::Yellow;
    show_replies_held();
    screen_.toggle_enabled = true;
  }
  if (screen_.reply_text.isEmpty()) screen_.focus = Focus::ReplyBox;
  return finish();
}

const TeachingScreen& TeachingWorkflow::BackToPhraseEntry() {
  begin();
  if (reply_entry_open()) enter_phrase_entry(true);
  return finish();
}

void TeachingWorkflow::enter_phrase_entry(bool disable_deletion_buttons) {
  phase_ = Phase::PhraseEntry;
  screen_.light = Light::Red;
  screen_.reply_frame_enabled = false;
  screen_.phrase_frame_enabled = true;
  if (disable_deletion_buttons) {
    screen_.delete_phrase_enabled = false;
    screen_.toggle_enabled = false;
  }
  screen_.status = kNotReady;
  screen_.reply_text.clear();
  screen_.reply_locked = true;
  state_.reply_list.clear();
  screen_.phrase_locked = false;
  screen_.focus = Focus::PhraseBox;
  empty_rows();
}

void TeachingWorkflow::show_replies_held() { screen_.status = kRepliesHeld + QString::number(state_.reply_count()); }

// ---- The reply view ----

void TeachingWorkflow::empty_rows() { screen_.rows.fill(ReplyRow()); }

void TeachingWorkflow::fill_rows(int position) {
  state_.row_position = position;
  const int count = state_.reply_count();
  for (int r = 0; r < 3; ++r) {
    const int index = position + r;
    ReplyRow row;
    if (count > r && index >= 1 && index <= count) {
      const QString& item = state_.reply_list.at(index - 1);
      row = {QString::number(index), reply_text(item), mood_box_text(item), true, phase_ == Phase::Deleting};
    }
    screen_.rows[r] = row;
  }
}

// A position above the new maximum moves down to it: a scroll change.
void TeachingWorkflow::set_scroll_maximum() {
  screen_.scroll_maximum = std::max(1, state_.reply_count() - 2);
  if (screen_.scroll_value > screen_.scroll_maximum) set_scroll_value(screen_.scroll_maximum);
}

void TeachingWorkflow::set_scroll_value(int position) {
  position = std::clamp(position, 1, screen_.scroll_maximum);
  if (position == screen_.scroll_value) return;
  screen_.scroll_value = position;
  fill_rows(position);
}

const TeachingScreen& TeachingWorkflow::ScrollChanged(int position) {
  begin();
  screen_.scroll_value = std::clamp(position, 1, screen_.scroll_maximum);
  fill_rows(screen_.scroll_value);
  return finish();
}

// ---- Deletion ----

void TeachingWorkflow::set_reply_controls_enabled(bool enabled) {
  screen_.reply_controls_enabled = enabled;
  screen_.delete_phrase_enabled = enabled;
}

void TeachingWorkflow::set_toggle(const QString& caption, quint32 colour) {
  screen_.toggle_caption = caption;
  screen_.toggle_colour = colour;
}

const TeachingScreen& TeachingWorkflow::DeletionModeToggle() {
  begin();
  if (!screen_.deletion_frame_enabled || !screen_.toggle_enabled) return finish();
  // In phrase entry the toggle is live only with what a phrase deletion or an
  // analysis left enabled. As in reply entry it locks the reply controls while
  // the phrase-deletion button is enabled and frees them otherwise, but no
  // deletion mode begins: there are no replies to delete.
  const bool entering = phase_ == Phase::PhraseEntry ? screen_.delete_phrase_enabled : phase_ != Phase::Deleting;
  if (entering) {
    if (phase_ == Phase::ReplyEntry) phase_ = Phase::Deleting;
    set_reply_controls_enabled(false);
    for (int r = 0; r < 3; ++r)
      screen_.rows[r].remove_shown = state_.reply_count() > r && !screen_.rows[r].number.isEmpty();
    set_toggle(kToggleCancelCaption, kPink);
  } else {
    if (phase_ == Phase::Deleting) phase_ = Phase::ReplyEntry;
    set_reply_controls_enabled(true);
    for (ReplyRow& row : screen_.rows) row.remove_shown = false;
    set_toggle(kToggleCaption, kRed);
  }
  return finish();
}

const TeachingScreen& TeachingWorkflow::DeleteReply(int row) {
  begin();
  if (row < 0 || row > 2 || !screen_.reply_frame_enabled || !screen_.rows[row].remove_shown) return finish();
  const int k = state_.row_position + row;
  if (k < 1 || k > state_.reply_count()) return finish();
  // The base is edited as it is now, not rewritten from this list: school
  // and talven3 may both be teaching this phrase. Only a deletion that
  // reached the file leaves the list.
  if (!base_.remove_reply(phrase_key(), state_.reply_list.at(k - 1), &problems_, undo_)) {
    screen_.edit = BaseEdit::Failed;
    return finish();
  }
  screen_.edit = BaseEdit::Saved;
  empty_rows();
  state_.reply_list.removeAt(k - 1);
  show_replies_held();
  if (state_.reply_count() == 0) {
    phase_ = Phase::ReplyEntry;
    screen_.status = kReady;
    screen_.light = Light::Green;
    set_reply_controls_enabled(true);
    set_toggle(kToggleAfterLastCaption, kRed);
  }
  set_scroll_maximum();
  fill_rows(screen_.scroll_value);
  return finish();
}

const TeachingScreen& TeachingWorkflow::DeletePhrase() {
  begin();
  if (!screen_.deletion_frame_enabled || !screen_.delete_phrase_enabled || screen_.phrase_text.isEmpty())
    return finish();
  if (!base_.remove_record(phrase_key(), &problems_, undo_)) {
    screen_.edit = BaseEdit::Failed;
    return finish();
  }
  screen_.edit = BaseEdit::Saved;
  // Unlike a return to phrase entry, both deletion buttons keep their state.
  enter_phrase_entry(false);
  return finish();
}

// ---- The analysis ----

void TeachingWorkflow::set_analysis_running(bool running) {
  screen_.analysis_caption = running ? kAnalysingCaption : kAnalyseCaption;
  screen_.analysis_colour = running ? kPink : kCyan;
}

const TeachingScreen& TeachingWorkflow::StartAnalysis() {
  begin();
  phase_ = Phase::Analysing;
  screen_.phrase_frame_enabled = false;
  screen_.reply_frame_enabled = false;
  screen_.deletion_frame_enabled = false;
  set_analysis_running(true);
  screen_.progress_ground = Ground::Free;
  screen_.progress_twips = 0;
  return finish();
}

const TeachingScreen& TeachingWorkflow::RunAnalysis(const std::function<void(double)>& draw_progress) {
  if (phase_ != Phase::Analysing) StartAnalysis();
  begin();
  ensure_training_base(root_, &problems_);
  const AnalysisResult result = AnalyseVocabulary(
      root_,
      [&](qsizetype pass, qsizetype line_count) {
        // An empty base has no passes to share the bar: its one drawing fills it.
        const double step = line_count > 0 ? 50.0 * (100.0 / static_cast<double>(line_count) + 1.0) : kProgressWidth;
        const double right = static_cast<double>(pass) * step;
        const double clipped = std::isfinite(right) ? std::min<double>(right, kProgressWidth) : kProgressWidth;
        screen_.progress_twips = std::max(screen_.progress_twips, clipped);
        if (draw_progress) draw_progress(screen_.progress_twips);
      },
      &problems_);

  enter_phrase_entry(false);
  screen_.phrase_text.clear();
  screen_.deletion_frame_enabled = true;
  set_analysis_running(false);
  // A failed analysis does not call itself finished.
  screen_.analysis_done_shown = result.ok;
  if (result.ok) taught_since_analysis_ = false;
  return finish();
}

QStringList TeachingWorkflow::Close() {
  if (!taught_since_analysis_) return {};
  // A failure, and what the person must know of a success (a link replaced), are said every time.
  const bool ok = AnalyseVocabulary(root_, {}, &problems_).ok;
  const QStringList said = problems_.take_new();
  if (ok) {
    taught_since_analysis_ = false;
    return said;
  }
  return QStringList{QStringLiteral("Выученное не удалось подготовить к разговору:")} + said;
}

}  // namespace talven
