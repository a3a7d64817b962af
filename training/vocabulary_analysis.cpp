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

// One line that reaches the sorted base, as the sort sees it. The first
// eight bytes of the family travel with it, so most comparisons need not
// touch the line itself.
struct Entry {
  quint64 head = 0;
  const char* family = nullptr;  // the key without its first character, or a short key whole
  qint32 family_size = 0;
  qint32 level = 0;    // the key length, at least 4
  qint32 line = 0;     // index into the long lines
  char16_t first = 0;  // the key's first character, compared as text
  bool short_key = false;
};

quint64 head_of(const char* bytes, qsizetype size) {
  quint64 head = 0;
  for (qsizetype i = 0; i < 8; ++i) head = head << 8 | (i < size ? static_cast<unsigned char>(bytes[i]) : 0u);
  return head;
}

bool same_family(const Entry& x, const Entry& y) {
  return x.level == y.level && x.short_key == y.short_key && x.head == y.head &&
         std::string_view(x.family, x.family_size) == std::string_view(y.family, y.family_size);
}

// Families in any fixed order; within one, greatest first character first,
// then training-base order.
bool before(const Entry& x, const Entry& y) {
  if (x.level != y.level) return x.level > y.level;
  if (x.short_key != y.short_key) return x.short_key < y.short_key;
  if (x.head != y.head) return x.head < y.head;
  const int family = std::string_view(x.family, x.family_size).compare(std::string_view(y.family, y.family_size));
  if (family != 0) return family < 0;
  if (x.first != y.first) return x.first > y.first;
  return x.line < y.line;
}

std::array<char16_t, 256> first_character_values() {
  QByteArray all(256, Qt::Uninitialized);
  for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
  const QString text = decode_cp1251(all);
  std::array<char16_t, 256> values{};
  for (int b = 0; b < 256; ++b) values[b] = text.at(b).unicode();
  return values;
}

void report_pass(const AnalysisProgress& progress, qsizetype pass, qsizetype line_count) {
  if (progress) progress(pass, line_count);
}

}  // namespace

DerivedBases derive_bases(const QByteArray& training_base, const AnalysisProgress& progress) {
  static const std::array<char16_t, 256> kFirst = first_character_values();
  const std::vector<QByteArrayView> texts = split_lines(training_base);
  DerivedBases result;
  result.line_count = static_cast<qsizetype>(texts.size());

  std::vector<QByteArrayView> lines;  // the lines of four characters or more
  std::vector<Entry> entries;
  lines.reserve(texts.size());
  entries.reserve(texts.size());
  qint32 longest = 0;
  for (const QByteArrayView text : texts) {
    if (text.size() < 4) continue;
    const qsizetype bar = text.indexOf('|', 3);
    const qsizetype key_size = bar < 0 ? text.size() : bar;
    Entry entry;
    entry.short_key = key_size < 4;
    entry.family = entry.short_key ? text.data() : text.data() + 1;
    entry.family_size = static_cast<qint32>(entry.short_key ? key_size : key_size - 1);
    entry.head = head_of(entry.family, entry.family_size);
    entry.level = static_cast<qint32>(std::max<qsizetype>(4, key_size));
    entry.line = static_cast<qint32>(lines.size());
    entry.first = kFirst[static_cast<unsigned char>(text[0])];
    longest = std::max(longest, entry.level);
    entries.push_back(entry);
    lines.push_back(text);
  }
  std::sort(entries.begin(), entries.end(), before);

  // Each family hands out its keys from `next` on, up to `end`.
  std::vector<qint32> family_of(lines.size());
  std::vector<qsizetype> next;
  std::vector<qsizetype> end;
  for (size_t p = 0; p < entries.size(); ++p) {
    if (p == 0 || !same_family(entries[p - 1], entries[p])) {
      if (p > 0) end.push_back(static_cast<qsizetype>(p));
      next.push_back(static_cast<qsizetype>(p));
    }
    family_of[entries[p].line] = static_cast<qint32>(next.size() - 1);
  }
  end.push_back(static_cast<qsizetype>(entries.size()));

  // The lines by key length, longest first, each length in training-base order.
  std::vector<quint64> walk(lines.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    walk[i] = static_cast<quint64>(longest - entries[i].level) << 32 | static_cast<quint32>(entries[i].line);
  }
  std::sort(walk.begin(), walk.end());

  std::vector<bool> moved(lines.size(), false);
  result.sorted.reserve(training_base.size() + result.line_count);
  qsizetype pass = 0;
  for (const quint64 item : walk) {
    const auto at = static_cast<qint32>(item & 0xFFFFFFFFu);
    const qint32 family = family_of[at];
    while (!moved[at]) {
      report_pass(progress, ++pass, result.line_count);
      qsizetype& p = next[family];
      const char16_t key_first = entries[p].first;
      for (; p < end[family] && entries[p].first == key_first; ++p) {
        const QByteArrayView text = lines[entries[p].line];
        moved[entries[p].line] = true;
        result.sorted.append(text.data(), text.size()).append("\r\n", 2);
        if (text[1] == '1') result.self_use.append(text.data(), text.size()).append("\r\n", 2);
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
  // Both at once: a turn reading one and an idle remark the other never
  // meet bases of two analyses.
  result.ok = report_write(replace_files({{paths::in(root, paths::base(1)), bases.sorted},
                                          {paths::in(root, paths::base(3)), bases.self_use}}),
                           root, problems, Said::EveryTime);
  report_pass(progress, bases.line_count + 1, bases.line_count);
  return result;
}

}  // namespace talven
