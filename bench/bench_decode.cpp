// Windows-1251 to UTF-16 on a generated phrase base: the decoder against a
// plain 256-entry table written here, and against the decoder as it was (a
// test of the high bit for every byte), side by side in one run.
#include <QElapsedTimer>
#include <QString>
#include <array>
#include <cstdio>
#include <vector>

#include "common/cp1251.h"
#include "russian_like.h"

using namespace talven;
using namespace talven::bench;

namespace {

constexpr int kRuns = 15;

// Each run's nanoseconds are divided by the input size before the median is taken: 3,000,000 ns
// over 2,000,000 bytes is 1.5. The size must not be zero.
template <typename F>
double ns_per_byte(qsizetype bytes, F&& work) {
  std::vector<double> runs;
  for (int r = 0; r < kRuns; ++r) {
    QElapsedTimer t;
    t.start();
    work();
    runs.push_back(static_cast<double>(t.nsecsElapsed()) / static_cast<double>(bytes));
  }
  return median(runs);
}

}  // namespace

int main() {
  RussianLike make(7);
  const QByteArray bytes = make.training_base(300000);
  const qsizetype n = bytes.size();
  // Windows-1251 has one byte a character, each within a single UTF-16 unit, so n units hold the
  // whole result. The loops write through dst into this one buffer, which keeps allocation out of
  // their times.
  QString out(n, Qt::Uninitialized);
  auto* dst = reinterpret_cast<char16_t*>(out.data());
  // Unsigned, so that bytes from 0x80 up index the table as 128 to 255 and not as negative
  // numbers.
  const auto* src = reinterpret_cast<const unsigned char*>(bytes.constData());

  std::array<char16_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = cp1251_char(static_cast<unsigned char>(b));
  // Only the upper half, shifted down by 128: byte 0xC0 (192) is found at index 64.
  std::array<char16_t, 128> high{};
  for (int b = 128; b < 256; ++b) high[b - 128] = table[b];

  const double plain = ns_per_byte(n, [&] {
    for (qsizetype i = 0; i < n; ++i) dst[i] = table[src[i]];
  });
  const double now = ns_per_byte(n, [&] { decode_cp1251_into(bytes, dst); });
  const double before = ns_per_byte(n, [&] {
    for (qsizetype i = 0; i < n; ++i) dst[i] = src[i] < 0x80 ? char16_t(src[i]) : high[src[i] - 0x80];
  });
  // Unlike the three above, this one makes a new string in every run, so its figure includes the
  // allocation.
  const double whole = ns_per_byte(n, [&] {
    const QString text = decode_cp1251(bytes);
    if (text.size() != n) std::printf("wrong size\n");
  });
  std::printf("decoding %.1f MB of a generated base, ns a byte (median of %d):\n", n / 1e6, kRuns);
  std::printf("  plain 256-entry table        %6.3f\n", plain);
  std::printf("  decode_cp1251_into           %6.3f   %.2f x the table (goal at most 1.5: %s)\n", now, now / plain,
              now <= 1.5 * plain ? "met" : "MISSED");
  std::printf("  the decoder before (a test of the high bit a byte) %6.3f   %.2f x the table\n", before,
              before / plain);
  std::printf("  decode_cp1251 with its new string %6.3f\n", whole);
  return 0;
}
