// Person/pers.tv3 of any bytes: three lines without a line break, the card
// of the file as far as it goes, and a message where it falls short.
#include "common/cp1251.h"
#include "common/line_file.h"
#include "fuzz_support.h"
#include "shell/card_file.h"

using namespace talven;
using namespace talven::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  put_file(QStringLiteral("Person/pers.tv3"), bytes);
  Problems problems;
  const std::array<QString, 3> card = read_card(scratch_root(), &problems);
  const QStringList lines = LineReader(decode_cp1251(bytes)).read_all_lines();
  for (int i = 0; i < 3; ++i) {
    FUZZ_CHECK(!card[i].contains(u'\r') && !card[i].contains(u'\n'));
    FUZZ_CHECK(card[i] == (i < lines.size() ? lines.at(i) : QString()));
  }
  FUZZ_CHECK((lines.size() < 3 || has_control_bytes(bytes)) == !problems.all().isEmpty());
  return 0;
}
