/*
 * Gives the tests a plain model of the phrase search to compare with. Lines become records,
 * literal_search tries eight text passes on the entered text, and literal_word_sets then compares
 * tokens. Each step works on the same DialogueState and Random, so a change in the order of draws
 * or of state writes changes everything after it. The result is a pass number, 0 for none, with
 * the record's index in accepted.
 */
#pragma once
// The phrase search done the slow way, as its passes are written: each pass
// reads every record from the top, and the word-set passes draw for every
// record they read. The indexed search must find the same record with the
// same replies and take the same number of draws.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/dialogue_state.h"
#include "common/random.h"
#include "engine/phrase_search.h"

namespace talven::testing {

struct LiteralRecord {
  QString line;
  QString phrase;
  QString replies;
  int mood = 0;
  bool free_order = false;
};

inline std::vector<LiteralRecord> literal_records(const QStringList& lines) {
  std::vector<LiteralRecord> out;
  // Lines that do not parse are left out, so an accepted index counts records, not lines of the
  // input.
  for (const QString& line : lines) {
    const std::optional<PhraseLine> r = parse_phrase_line(line);
    if (r) out.push_back({line, r->phrase().toString(), r->replies().toString(), r->mood, r->free_order});
  }
  return out;
}

struct LiteralPass {
  bool lowered, cut, phrase_in_entry, mood_rule, question_rule;
  int moods;
};

inline QString literal_cut(QString p) {
  // Each ending is tried once and in this order: "Hi!." loses both marks, but "Hi.!" keeps its
  // full stop.
  if (p.endsWith(QStringLiteral("..."))) p.chop(3);
  if (p.endsWith(u'.')) p.chop(1);
  if (p.endsWith(u'!')) p.chop(1);
  return p;
}

// The first record the pass accepts, -1 for none; the gate is drawn before.
inline qsizetype literal_text_pass(const LiteralPass& pass, const DialogueState& st,
                                   const std::vector<LiteralRecord>& base) {
  const QString& e = st.entered_text;
  for (std::size_t r = 0; r < base.size(); ++r) {
    const LiteralRecord& rec = base[r];
    if (pass.mood_rule && rec.mood != st.human_mood) continue;
    QString p = pass.cut ? literal_cut(rec.phrase) : rec.phrase;
    if (pass.lowered) p = lower_text(p);
    // An empty text would be contained in anything and would make the division below meaningless.
    if (p.isEmpty() || e.isEmpty()) continue;
    // Lengths in characters: an emoji is one.
    const double le = char_count(e), lp = char_count(p);
    // The share of the longer text that the shorter one covers: a phrase of 6 characters in an
    // entry of 10 gives 60, enough for a threshold of 60 but not of 61.
    const double coverage = pass.phrase_in_entry ? 100.0 * (lp / le) : 100.0 * (le / lp);
    if (coverage < st.match_threshold) continue;
    if (!(pass.phrase_in_entry ? e.contains(p) : p.contains(e))) continue;
    if (pass.question_rule && p.endsWith(u'?') != e.endsWith(u'?')) continue;
    return static_cast<qsizetype>(r);
  }
  return -1;
}

// Counting as the passes count: each phrase token equal to entry token i
// counts and is emptied, for i from `from` to `to` within the entry.
inline int literal_count(const QStringList& entry, int from, int to, QStringList& phrase) {
  int c = 0;
  for (int i = from; i <= std::min<int>(to, static_cast<int>(entry.size())); ++i) {
    for (QString& p : phrase) {
      if (p == entry.at(i - 1)) {
        ++c;
        // Emptying stops a token from counting again: entry "a b a" with phrase "a a b" counts
        // two, one and none, so 3.
        p.clear();
      }
    }
  }
  return c;
}

// With 3 matches and a divisor of 6 this is 66.7. The -1 for a divisor of 0 keeps the pass from
// accepting at any threshold from 0 up.
inline double literal_ratio(int c, int divisor) { return divisor == 0 ? -1.0 : 100.0 * (2.0 * (c - 1) / divisor); }

inline int literal_word_sets(DialogueState& st, const QString& entry_box, const std::vector<LiteralRecord>& base,
                             Random& random, qsizetype* accepted) {
  // The tokens come from the entry box, not from entered_text, which the earlier passes have
  // lowered and cut.
  st.entry_words = tokenise(entry_box, &st.end_mark);
  const int wn = static_cast<int>(st.entry_words.size());
  const qint32 t = st.match_threshold;
  for (std::size_t r = 0; r < base.size(); ++r) {
    const LiteralRecord& rec = base[r];
    QString mark;
    QStringList tokens = tokenise(rec.phrase, &mark);
    const int kw = static_cast<int>(tokens.size());
    int c = literal_count(st.entry_words, 1, wn, tokens);
    const bool own = rec.mood == st.human_mood;
    int pass = 0;
    // The draw stands first in the condition so that it is taken even when the record cannot
    // match.
    if (draw(random, 100) <= t && rec.free_order && own && literal_ratio(c, kw - 1 + wn - 1) >= t) pass = kPassW1;
    if (pass == 0 && draw(random, 100) <= t && !own && literal_ratio(c, kw - 1 + wn - 1) >= t) pass = kPassW1 + 1;
    if (wn >= 12) {
      if (pass == 0) {
        const int s = draw(random, wn);
        c += literal_count(st.entry_words, s + 1, s + 11, tokens);
      }
      const double ratio = literal_ratio(c, 11 + kw - 1);
      // Here the draw comes before the check of pass, so both are taken even for a record already
      // accepted. A long entry costs five draws for each rejected record.
      if (draw(random, 100) <= t && pass == 0 && rec.free_order && own && ratio >= t) pass = kPassW1 + 2;
      if (draw(random, 100) <= t && pass == 0 && !own && ratio >= t) pass = kPassW1 + 3;
    }
    // Written for rejected records too, so after a failed search the state holds the last record's
    // tokens, with the matched ones emptied.
    st.phrase_words = tokens;
    st.end_mark = mark;
    if (pass != 0) {
      st.search_state = 2;
      const bool stored = pass == kPassW1 || pass == kPassW1 + 2;
      st.reply_parts = gather_replies(rec.replies, stored ? kStoredMoods : kRandomMoods0to8, random);
      *accepted = static_cast<qsizetype>(r);
      return pass;
    }
  }
  return 0;
}

// As SearchPhrases, over records read from lines.
inline int literal_search(DialogueState& st, const QString& entry_box, const std::vector<LiteralRecord>& base,
                          Random& random, qsizetype* accepted) {
  // Passes 1 to 6 need the person's mood and use the stored moods; 7 and 8 drop that rule. Pass 7
  // looks for the entry in the phrase first, the reverse of the earlier pairs.
  static constexpr LiteralPass kPasses[8] = {
      {false, false, true, true, true, kStoredMoods},      {false, false, false, true, true, kStoredMoods},
      {true, false, true, true, true, kStoredMoods},       {true, false, false, true, true, kStoredMoods},
      {true, true, true, true, false, kStoredMoods},       {true, true, false, true, false, kStoredMoods},
      {true, true, false, false, false, kRandomMoods1to8}, {true, true, true, false, false, kRandomMoods1to8},
  };
  *accepted = -1;
  auto text_pass = [&](int n) {
    // One draw for the whole pass, and a closed gate reads no record.
    if (draw(random, 100) > st.match_threshold) return false;
    const qsizetype r = literal_text_pass(kPasses[n - 1], st, base);
    if (r < 0) return false;
    st.search_state = 2;
    st.reply_parts = gather_replies(base[r].replies, kPasses[n - 1].moods, random);
    *accepted = r;
    return true;
  };
  if (text_pass(1)) return 1;
  if (text_pass(2)) return 2;
  st.entered_text = lower_text(st.entered_text);
  if (text_pass(3)) return 3;
  if (text_pass(4)) return 4;
  // A question keeps its mark and skips passes 5 and 6 together with their draws.
  if (!st.entered_text.endsWith(u'?')) {
    QString& e = st.entered_text;
    if (e.endsWith(QStringLiteral("...")))
      e.chop(3);
    else if (e.endsWith(u'.') || e.endsWith(u'!'))
      e.chop(1);
    st.work_number = static_cast<qint32>(char_count(e));
    if (text_pass(5)) return 5;
    if (text_pass(6)) return 6;
  }
  if (text_pass(7)) return 7;
  if (text_pass(8)) return 8;
  const int pass = literal_word_sets(st, entry_box, base, random, accepted);
  // Replaces the character count set above with the number of tokens, whether or not a record was
  // accepted.
  st.work_number = static_cast<qint32>(st.entry_words.size());
  return pass;
}

}  // namespace talven::testing
