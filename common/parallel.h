#pragma once
// Work over a range split into a few consecutive chunks, each on a thread of
// its own: an index of a large base is made in parts and joined in order.
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace talven {

// How many chunks `n` items are worth: none below a few thousand items,
// never more than half the machine's cores or four.
inline int chunks_for(qint64 n) {
  // Asked once: the C library reads a file under /sys for it every time.
  static const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const qint64 by_size = n / 20000 + 1;
  return static_cast<int>(std::clamp<qint64>(std::min<qint64>(by_size, cores / 2), 1, 4));
}

// Calls f(chunk, begin, end) for `chunks` consecutive parts of [0, n), the
// first on this thread, and returns when all are done.
template <typename F>
void for_each_chunk(qint64 n, int chunks, F f) {
  std::vector<std::future<void>> others;
  const qint64 each = (n + chunks - 1) / std::max(chunks, 1);
  for (int c = 1; c < chunks; ++c) {
    const qint64 begin = std::min(n, c * each), end = std::min(n, (c + 1) * each);
    others.push_back(std::async(std::launch::async, [=] { f(c, begin, end); }));
  }
  f(0, 0, std::min(n, each));
  for (auto& o : others) o.get();
}

// Runs `work` on the long-lived thread `which` (0 .. kWorkers - 1), after
// what was handed to it before; the future tells when it is done. Work of
// one kind handed to the same thread each time finds there the memory the
// work before it let go, where a new thread would take fresh pages, each a
// fault. Work on a worker must never wait for work handed to the same one.
inline constexpr int kWorkers = 3;
std::future<void> on_worker(int which, std::function<void()> work);

}  // namespace talven
