#include "training/vocabulary_analysis.h"

#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "common/cp1251.h"
#include "common/line_file.h"
#include "common/paths.h"
#include "training/base_lines.h"

// The order is the one of a selection that, pass after pass, takes the
// longest remaining key and moves every line with it. That selection is
// quadratic; here the same order comes from one sort:
//  - a pass's key always has the greatest remaining key length (a key of
//    three characters, cut by a "|" at position 4, counts as four);
//  - of that length, the first remaining line in training-base order decides,
//    but a twin (same key from the second character on) with a greater first
//    character is taken before it;
//  - a line whose key has three characters is found through its first four
//    characters and so never has a twin.
// So the lines of each length are walked in training-base order, and each
// family of twins hands out its keys greatest first character first.

namespace talven {
namespace {

struct Line {
  QByteArrayView text;
  QByteArrayView key;
  qsizetype index = 0;
  qsizetype level = 0;  // the key length, at least 4
  char16_t first = 0;   // the key's first character, compared as text
  bool short_key = false;
  // The family of twins: the key without its first character, or the whole
  // key when it is a short one.
  QByteArrayView family() const { return short_key ? key : key.sliced(1); }
};

std::array<char16_t, 256> first_character_values() {
  QByteArray all(256, Qt::Uninitialized);
  for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
  const QString text = decode_cp1251(all);
  std::array<char16_t, 256> values{};
  for (int b = 0; b < 256; ++b) values[b] = text.at(b).unicode();
  return values;
}

std::string_view as_std(QByteArrayView v) { return {v.data(), static_cast<size_t>(v.size())}; }

void report_pass(const AnalysisProgress& progress, qsizetype pass, qsizetype line_count) {
  if (progress) progress(pass, line_count);
}

}  // namespace

DerivedBases derive_bases(const QByteArray& training_base, const AnalysisProgress& progress) {
  static const std::array<char16_t, 256> kFirst = first_character_values();
  const std::vector<QByteArrayView> texts = split_lines(training_base);
  DerivedBases result;
  result.line_count = static_cast<qsizetype>(texts.size());

  std::vector<Line> lines;
  lines.reserve(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    const QByteArrayView text = texts[i];
    if (text.size() < 4) continue;
    Line line;
    line.text = text;
    line.index = static_cast<qsizetype>(i);
    const qsizetype bar = text.indexOf('|', 3);
    line.key = bar < 0 ? text : text.first(bar);
    line.short_key = line.key.size() < 4;
    line.level = std::max<qsizetype>(4, line.key.size());
    line.first = kFirst[static_cast<unsigned char>(line.key[0])];
    lines.push_back(line);
  }

  // Families, each in the order its keys leave: greatest first character
  // first, lines of one key in training-base order.
  std::vector<qsizetype> by_family(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) by_family[i] = static_cast<qsizetype>(i);
  std::sort(by_family.begin(), by_family.end(), [&lines](qsizetype a, qsizetype b) {
    const Line& x = lines[a];
    const Line& y = lines[b];
    if (x.level != y.level) return x.level > y.level;
    if (x.short_key != y.short_key) return x.short_key < y.short_key;
    const int family = as_std(x.family()).compare(as_std(y.family()));
    if (family != 0) return family < 0;
    if (x.first != y.first) return x.first > y.first;
    return a < b;
  });
  std::vector<qsizetype> family_of(lines.size());
  std::vector<qsizetype> family_next;  // per family: the next position in by_family to hand out
  for (size_t p = 0; p < by_family.size(); ++p) {
    const Line& line = lines[by_family[p]];
    const bool starts = p == 0 || [&] {
      const Line& before = lines[by_family[p - 1]];
      return before.level != line.level || before.short_key != line.short_key || before.family() != line.family();
    }();
    if (starts) family_next.push_back(static_cast<qsizetype>(p));
    family_of[by_family[p]] = static_cast<qsizetype>(family_next.size()) - 1;
  }

  // Lines by key length, longest first, each length in training-base order.
  std::vector<qsizetype> walk(by_family.size());
  for (size_t i = 0; i < lines.size(); ++i) walk[i] = static_cast<qsizetype>(i);
  std::stable_sort(walk.begin(), walk.end(),
                   [&lines](qsizetype a, qsizetype b) { return lines[a].level > lines[b].level; });

  std::vector<bool> moved(lines.size(), false);
  result.sorted.reserve(training_base.size() + result.line_count);
  qsizetype pass = 0;
  for (const qsizetype at : walk) {
    while (!moved[at]) {
      report_pass(progress, ++pass, result.line_count);
      qsizetype& next = family_next[family_of[at]];
      const QByteArrayView key = lines[by_family[next]].key;
      while (next < static_cast<qsizetype>(by_family.size()) && family_of[by_family[next]] == family_of[at] &&
             lines[by_family[next]].key == key) {
        const Line& line = lines[by_family[next]];
        moved[by_family[next]] = true;
        result.sorted.append(line.text.data(), line.text.size()).append("\r\n", 2);
        if (line.text[1] == '1') result.self_use.append(line.text.data(), line.text.size()).append("\r\n", 2);
        ++next;
      }
    }
  }
  // The passes that find nothing left still draw the bar.
  while (pass < result.line_count) report_pass(progress, ++pass, result.line_count);
  return result;
}

AnalysisResult AnalyseVocabulary(const QString& root, const AnalysisProgress& progress, Problems* problems) {
  AnalysisResult result;
  QByteArray training;
  if (!read_training_bytes(root, &training, problems)) return result;
  const DerivedBases bases = derive_bases(training, progress);
  result.line_count = bases.line_count;
  result.ok = true;
  for (const auto& [file, bytes] :
       {std::pair{paths::base(1), &bases.sorted}, std::pair{paths::base(3), &bases.self_use}}) {
    QString error;
    if (!replace_file(paths::in(root, file), *bytes, &error)) {
      report(problems, unwritable_file_message(file, error));
      result.ok = false;
    }
  }
  report_pass(progress, bases.line_count + 1, bases.line_count);
  return result;
}

}  // namespace talven
