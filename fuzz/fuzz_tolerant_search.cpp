// An entry of any text (Latin, Cyrillic, anything) and a phrase base of any
// bytes, with any threshold and name: the reading keeps its lists in step,
// and a phrase taken has every stem in the entry.
#include "common/cp1251.h"
#include "common/line_file.h"
#include "engine/tolerant_search.h"
#include "fuzz_support.h"

using namespace talven;
using namespace talven::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const qint32 threshold = static_cast<qint8>(in.byte());
  const QString name = QString::fromUtf8(in.part());
  const QString entry = QString::fromUtf8(in.part());
  const QStringList lines = LineReader(decode_cp1251(in.rest())).read_all_lines();
  const PhraseBase records = PhraseBase::from_lines(lines);
  const TolerantBase& base = records.tolerant();

  const EntryWords e = read_entry(entry, base, name);
  FUZZ_CHECK(static_cast<std::size_t>(e.words.size()) == e.stems.size());
  FUZZ_CHECK(e.stems.size() == e.negation.size() && e.stems.size() == e.light.size());
  for (const WordReading& r : e.readings) FUZZ_CHECK(!r.read.isEmpty());

  const qsizetype at = find_fitting(base, e, threshold);
  FUZZ_CHECK(at >= -1 && at < records.size());
  if (at >= 0) {
    for (int stem : base.phrase(at).stems) FUZZ_CHECK(std::find(e.stems.begin(), e.stems.end(), stem) != e.stems.end());
  }
  DialogueState state;
  state.match_threshold = threshold;
  state.user_name = name;
  state.search_state = 1;
  const bool found = TolerantSearch(state, entry, records).has_value();
  FUZZ_CHECK(found == (at >= 0));
  FUZZ_CHECK(found == (state.search_state == 2));
  return 0;
}
