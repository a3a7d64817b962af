// The stock prefixes, suffixes, answers and farewells of any bytes, drawn
// from with any draws: the answer stays one line and its mood a mood.
#include "common/mood.h"
#include "engine/stock_bases.h"
#include "fuzz_support.h"

using namespace talven;
using namespace talven::fuzzing;

namespace {

// Holds no state: enabled() stays false even after enable(), so nothing ticks during a run and
// code that asks sees each timer as off.
class StillTimers final : public Timers {
 public:
  void enable(TimerId) override {}
  void disable(TimerId) override {}
  void set_interval(TimerId, int) override {}
  bool enabled(TimerId) const override { return false; }
  int interval(TimerId) const override { return 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  DialogueState state;
  // Twelve control bytes come first, then five parts each ended by 0xFF, then the draws. A short
  // input gives zeros and empty files, yet all five files are rewritten, so nothing is left over
  // from the previous input.
  for (int k = 1; k <= 9; ++k) state.character[k] = in.byte();
  state.face_only_chance = in.byte() % 101;
  state.current_talk_chance = in.byte() % 101;
  state.text_only = in.byte() % 3;
  for (int n = 4; n <= 7; ++n) put_file(QStringLiteral("Person/base%1.tv3").arg(n), in.part());
  put_file(QStringLiteral("Person/char.tv3"), in.part());
  ByteRandom random(in.rest());
  ScreenModel screen;
  StillTimers timers;
  Problems problems;
  Context ctx{state, screen, timers, random, scratch_root(), &problems};

  StockAnswer(ctx);
  FUZZ_CHECK(state.work_number >= 2 && state.work_number <= 9);
  FUZZ_CHECK(!state.answer_text.contains(u'\r') && !state.answer_text.contains(u'\n'));
  // As in IdleRemark, prefix and suffix are added only to an answer that has text; the line break
  // check is then repeated on the result.
  if (!state.answer_text.isEmpty()) PrefixAndSuffix(ctx);
  FUZZ_CHECK(!state.answer_text.contains(u'\r') && !state.answer_text.contains(u'\n'));
  for (int k = 1; k <= 9; ++k) FUZZ_CHECK(state.character[k] >= 0);
  return 0;
}
