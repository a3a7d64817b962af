// Any bytes, read with every mix of line and item reads, never crash or hang.
#include <cstddef>
#include <cstdint>

#include "common/cp1251.h"
#include "common/line_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int plan = data[0];
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  talven::LineReader reader(talven::decode_cp1251(bytes));
  // The plan byte holds four two-bit choices, lowest first, reused every four steps: 0x1B gives 3,
  // 2, 1, 0. Only the reads advance the reader, so one that consumes nothing at some position can
  // show up as a hang.
  for (int step = 0; !reader.at_end(); ++step) {
    switch ((plan >> (step % 4 * 2)) & 3) {
      case 0: reader.read_line(); break;
      case 1: reader.read_text_item(); break;
      case 2: reader.read_number_item(); break;
      default: {
        talven::LineWriter writer;
        writer.text(reader.read_line());
        if (talven::decode_cp1251(writer.bytes()).isEmpty()) __builtin_trap();
      }
    }
  }
  return 0;
}
