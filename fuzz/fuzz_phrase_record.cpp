// A record line of any bytes: the splitter of the training window and the
// one of the phrase search agree, the pieces put back together give the line,
// and the reply items survive being rebuilt and drawn new moods.
#include "common/cp1251.h"
#include "engine/phrase_search.h"
#include "fuzz_support.h"
#include "training/phrase_record.h"

using namespace talven;
using namespace talven::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in{data, size};
  const QString line = decode_cp1251(in.part());
  ByteRandom random(in.rest());

  const std::optional<PhraseRecord> record = split_record(line);
  const std::optional<PhraseLine> searched = parse_phrase_line(line);
  FUZZ_CHECK(record.has_value() == searched.has_value());
  if (!record) return 0;

  FUZZ_CHECK(record->phrase_key.size() >= 4 && !record->phrase_key.contains(u'|'));
  FUZZ_CHECK(searched->bar == record->phrase_key.size());
  FUZZ_CHECK(searched->phrase() == record->phrase());
  FUZZ_CHECK(line.startsWith(record->phrase_key) && line.endsWith(record->replies));
  const int mood = record->phrase_mood();
  FUZZ_CHECK(mood >= -1 && mood <= 9);

  const QStringList items = record->items();
  FUZZ_CHECK(items.join(u'|') == record->replies);
  for (const QString& item : items) {
    const int m = reply_mood(item);
    FUZZ_CHECK(m >= -1 && m <= 9);
    if (!item.isEmpty()) FUZZ_CHECK(reply_text(item) + item.back() == item);
  }
  if (!items.isEmpty()) {
    const std::optional<PhraseRecord> again = split_record(build_line(record->phrase_key, items));
    FUZZ_CHECK(again && again->phrase_key == record->phrase_key && again->items() == items);
  }

  for (const int moods : {kStoredMoods, kRandomMoods1to8, kRandomMoods0to8}) {
    const QStringList gathered = gather_replies(searched->replies(), moods, random);
    FUZZ_CHECK(gathered.size() == searched->replies().count(u'|') + 1);
    for (qsizetype i = 0; i + 1 < gathered.size(); ++i) {
      const QString& item = gathered.at(i);
      if (moods != kStoredMoods && !item.isEmpty()) {
        const int m = item.back().unicode() - u'0';
        FUZZ_CHECK(m >= (moods == kRandomMoods1to8 ? 1 : 0) && m <= 8);
      }
    }
  }
  return 0;
}
