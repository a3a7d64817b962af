#pragma once
// Whole numbers are signed 32-bit; a division gives a double.
#include <QtGlobal>
#include <cmath>
#include <limits>

namespace talven {

inline qint32 clamp_to_int32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<qint32>::max();
  if (x <= -2147483648.0) return std::numeric_limits<qint32>::min();
  return static_cast<qint32>(x);
}

// The largest whole number not above x.
inline qint32 Int(double x) { return clamp_to_int32(std::floor(x)); }

// The nearest whole number, a half going to the even neighbour.
inline qint32 Near(double x) {
  const double r = std::round(x);
  if (std::fabs(x - std::trunc(x)) == 0.5) {
    const double even = 2.0 * std::round(x / 2.0);
    return clamp_to_int32(even);
  }
  return clamp_to_int32(r);
}

// floor(value / sum * scale), the division first; 0 when the sum is 0.
inline qint32 share(double value, double sum, int scale) {
  if (sum == 0) return 0;
  return Int(value / sum * scale);
}

}  // namespace talven
