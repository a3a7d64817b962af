// A persona text file of any bytes: its lines hold no line break, a binary
// one keeps only lines without control characters, and nothing is made up.
#include "common/cp1251.h"
#include "common/line_file.h"
#include "fuzz_support.h"

using namespace talven;
using namespace talven::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  put_file(QStringLiteral("Person/base2.tv3"), bytes);
  Problems problems;
  const QStringList lines = read_text_lines(scratch_root(), QStringLiteral("Person/base2.tv3"), &problems);
  const QStringList all = LineReader(decode_cp1251(bytes)).read_all_lines();
  FUZZ_CHECK(lines.size() <= all.size());
  const bool binary = has_control_bytes(bytes);
  FUZZ_CHECK(binary || lines == all);
  FUZZ_CHECK(problems.all().isEmpty() != binary);
  for (const QString& line : lines) {
    FUZZ_CHECK(!line.contains(u'\r') && !line.contains(u'\n'));
    FUZZ_CHECK(all.contains(line));
    if (binary)
      for (const QChar c : line) FUZZ_CHECK(c.unicode() >= 32 || c == u'\t');
  }
  return 0;
}
