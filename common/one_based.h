#pragma once
// The dialogue's arrays are indexed from 1, as the persona's procedures count
// them; this keeps those indices in the code instead of shifting every one.
#include <QtGlobal>
#include <array>

namespace talven {

template <typename T, int N>
struct OneBased {
  std::array<T, N> items{};

  T& operator[](int i) {
    Q_ASSERT(i >= 1 && i <= N);
    return items[static_cast<std::size_t>(i - 1)];
  }
  const T& operator[](int i) const {
    Q_ASSERT(i >= 1 && i <= N);
    return items[static_cast<std::size_t>(i - 1)];
  }
  static constexpr int size() { return N; }
  auto begin() { return items.begin(); }
  auto end() { return items.end(); }
  auto begin() const { return items.begin(); }
  auto end() const { return items.end(); }
  bool operator==(const OneBased&) const = default;
};

}  // namespace talven
