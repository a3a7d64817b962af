#include "engine/tolerant_search.h"

#include <QRegularExpression>
#include <algorithm>

#include "common/options_file.h"
#include "common/random.h"
#include "engine/answer_trace.h"
#include "engine/phrase_search.h"

namespace talven {
namespace {

// The words the phrase left over must not change what the line says: no
// negation among them, and no more of the words that carry the line's matter
// than the threshold allows ("у меня кот заболел" is not "у меня кот").
bool rest_agrees(const EntryWords& entry, const std::vector<bool>& used, double threshold) {
  int content = 0;
  int covered = 0;
  for (std::size_t j = 0; j < used.size(); ++j) {
    if (entry.negation[j] && !used[j]) return false;
    if (entry.light[j] || entry.negation[j]) continue;
    ++content;
    covered += used[j] ? 1 : 0;
  }
  return content == 0 || 100.0 * (static_cast<double>(covered) / static_cast<double>(content)) >= threshold;
}

// Every filler of the phrase stands in the entry too.
bool fillers_agree(const QStringList& fillers, const EntryWords& entry) {
  QStringList left = entry.fillers;
  for (const QString& f : fillers)
    if (!left.removeOne(f)) return false;
  return true;
}

}  // namespace

bool phrase_fits(const TolerantBase::Phrase& phrase, const EntryWords& entry, double threshold) {
  const std::span<const int> p = phrase.stems;
  const std::vector<int>& e = entry.stems;
  const std::size_t k = p.size();
  const std::size_t n = e.size();
  if (k == 0 || k > n) return false;
  if (100.0 * (static_cast<double>(k) / static_cast<double>(n)) < threshold) return false;
  std::vector<bool> used(n, false);
  if (phrase.ordered) {
    for (std::size_t i = 0; i + k <= n; ++i) {
      if (!std::equal(p.begin(), p.end(), e.begin() + static_cast<std::ptrdiff_t>(i))) continue;
      std::fill(used.begin(), used.end(), false);
      std::fill(used.begin() + static_cast<std::ptrdiff_t>(i), used.begin() + static_cast<std::ptrdiff_t>(i + k), true);
      if (rest_agrees(entry, used, threshold)) return true;
    }
    return false;
  }
  for (int stem : p) {
    std::size_t j = 0;
    while (j < n && (used[j] || e[j] != stem)) ++j;
    if (j == n) return false;
    used[j] = true;
  }
  return rest_agrees(entry, used, threshold);
}

qsizetype find_fitting(const TolerantBase& base, const EntryWords& entry, qint32 threshold) {
  // A phrase that fits with its fillers too goes before one that needs them
  // left out: "спасибо" takes "спасибо", not the ironic "ну спасибо" above it.
  qsizetype without_fillers = -1;
  for (const quint32 i : base.candidates(entry.stems)) {
    if (!phrase_fits(base.phrase(i), entry, threshold)) continue;
    if (fillers_agree(base.fillers(i), entry)) return static_cast<qsizetype>(i);
    if (without_fillers < 0) without_fillers = static_cast<qsizetype>(i);
  }
  return without_fillers;
}

namespace {

// The parts of a line that say a thing each: "привет, ты тут?" is a greeting
// and a question, and either alone is taught. A part is a question when a "?"
// ends it.
struct Clause {
  QString text;
  bool question = false;
};

std::vector<Clause> clauses_of(const QString& text) {
  static const QRegularExpression kCut(QStringLiteral("[,;:.!?\u2026()]+|\\s+(?:но|а|зато|потому что|хотя)\\s+"),
                                       QRegularExpression::CaseInsensitiveOption);
  std::vector<Clause> out;
  qsizetype from = 0;
  auto take = [&](qsizetype to, const QString& cut) {
    const QString part = text.mid(from, to - from).trimmed();
    if (!part.isEmpty()) out.push_back({part, cut.contains(u'?')});
  };
  for (auto it = kCut.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    take(m.capturedStart(), m.captured());
    from = m.capturedEnd();
  }
  take(text.size(), QString());
  return out;
}

}  // namespace

TolerantFinding find_in_clauses(const QString& entry, const PhraseBase& base, const QString& name, qint32 threshold) {
  const TolerantBase& normalised = base.tolerant();
  TolerantFinding finding;
  finding.entry = read_entry(entry, normalised, name);
  finding.record = find_fitting(normalised, finding.entry, threshold);
  if (finding.record >= 0) return finding;
  const std::vector<Clause> parts = clauses_of(entry);
  if (parts.size() < 2) return finding;
  for (const Clause& part : parts) {
    EntryWords words = read_entry(part.text, normalised, name);
    // One word of a longer line says too little to answer the line by it.
    if (words.stems.size() < 2) continue;
    const qsizetype at = find_fitting(normalised, words, threshold);
    if (at < 0 || normalised.phrase(at).stems.size() < 2) continue;
    // A part asked is not answered by a phrase told: "может, на море?" is not "я на море".
    if (part.question && !base.phrase(at).endsWith(u'?')) continue;
    // The earliest record: the longest phrase, as the whole line would take.
    if (finding.record < 0 || at < finding.record) {
      finding.record = at;
      finding.entry = std::move(words);
    }
  }
  return finding;
}

std::optional<TolerantFinding> TolerantSearch(DialogueState& state, const QString& entry, const PhraseBase& base) {
  TolerantFinding finding = find_in_clauses(entry, base, state.user_name, state.match_threshold);
  if (finding.record < 0) return std::nullopt;
  NoDraws none;
  state.search_state = 2;
  state.reply_parts = gather_replies(base.replies(finding.record), kStoredMoods, none);
  return finding;
}

QStringList TolerantPairs(const PhraseBase& base, const QStringList& lines, qint32 threshold,
                          const QString& user_name) {
  QStringList pairs;
  for (const QString& line : lines) {
    const qsizetype at = find_in_clauses(line, base, user_name, threshold).record;
    if (at >= 0) pairs.append(line + kPairArrow + base.phrase(at));
  }
  return pairs;
}

bool TolerantStep(Context& ctx, const QString& entry, const PhraseBase& base, const Options& options) {
  if (!options.understand_typos) return false;
  const std::optional<TolerantFinding> found = TolerantSearch(ctx.state, entry, base);
  if (!found) return false;
  trace_found(ctx, FoundBy::Tolerant);
  if (AnswerTrace* trace = ctx.trace) {
    trace->readings = found->entry.readings;
    trace->fillers = found->entry.fillers;
  }
  trace_record(ctx, base.line(found->record), ctx.state.reply_parts);
  return true;
}

}  // namespace talven
