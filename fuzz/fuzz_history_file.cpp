// Person/hist.tv3 of any bytes: the reader gives counts of at least 0 and a
// tail of moods 0..8, says at most one thing about the file, and what the
// turn writes back reads again the same, without a complaint.
#include "emotion/history_file.h"
#include "fuzz_support.h"

using namespace talven;
using namespace talven::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString& root = scratch_root();
  put_file(QStringLiteral("Person/hist.tv3"), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  Problems problems;
  const History h = read_history(root, &problems);
  FUZZ_CHECK(problems.all().size() <= 1);
  for (int i = 1; i <= 8; ++i) FUZZ_CHECK(h.counts[i] >= 0 && h.tail[i] >= 0 && h.tail[i] <= 8);
  FUZZ_CHECK(h.sum() >= 0);

  DialogueState state;
  RecordPersonMood(state, root, &problems, 1 + int(size % 8));
  Problems again;
  const History written = read_history(root, &again);
  FUZZ_CHECK(again.all().isEmpty());
  FUZZ_CHECK(written.sum() >= h.sum());
  return 0;
}
