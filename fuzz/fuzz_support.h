#pragma once
// What the targets share: draws taken from the input itself, so every path a
// draw opens is reachable, and a private scratch directory for the readers
// that take a persona directory.
#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/random.h"

namespace talven::fuzzing {

// Splits the input into a head of control bytes and the rest.
struct Input {
  const uint8_t* data;
  size_t size;

  uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  QByteArray rest() const { return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)); }
  // Up to the first byte 0xFF (or the end), which is consumed.
  QByteArray part() {
    size_t n = 0;
    while (n < size && data[n] != 0xFF) ++n;
    QByteArray out(reinterpret_cast<const char*>(data), static_cast<qsizetype>(n));
    data += n;
    size -= n;
    if (size > 0) byte();
    return out;
  }
};

// Each draw is one byte of its own stream, cycling; no bytes give 0.
class ByteRandom final : public Random {
 public:
  explicit ByteRandom(QByteArray bytes) : bytes_(std::move(bytes)) {}
  double Rnd() override {
    if (bytes_.isEmpty()) return 0.0;
    const auto b = static_cast<unsigned char>(bytes_.at(next_++ % bytes_.size()));
    return b / 256.0;
  }

 private:
  QByteArray bytes_;
  qsizetype next_ = 0;
};

// A persona directory of this process, made once; files in it are rewritten
// for every input.
inline const QString& scratch_root() {
  static const QString root = [] {
    const QString dir = QDir::tempPath() + QStringLiteral("/talven-fuzz-%1").arg(::getpid());
    QDir().mkpath(dir + QStringLiteral("/Person"));
    std::atexit([] { QDir(QDir::tempPath() + QStringLiteral("/talven-fuzz-%1").arg(::getpid())).removeRecursively(); });
    return dir;
  }();
  return root;
}

inline void put_file(const QString& relative, const QByteArray& bytes) {
  QFile file(scratch_root() + QLatin1Char('/') + relative);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(bytes);
}

#define FUZZ_CHECK(cond)           \
  do {                             \
    if (!(cond)) __builtin_trap(); \
  } while (0)

}  // namespace talven::fuzzing
