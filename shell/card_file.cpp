/*
 * Reads the card in one pass and returns three strings in every case, so callers can index them
 * without checking.
 */
#include "shell/card_file.h"

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {

std::array<QString, 3> read_card(const QString& root, Problems* problems) {
  LineReader reader = LineReader::open(root, paths::kCard, problems);
  std::array<QString, 3> lines;
  int read = 0;
  for (QString& line : lines) {
    // Asked before the read: a file that ends after two lines gives read == 2.
    if (!reader.at_end()) ++read;
    line = reader.read_line();
  }
  // A missing file is skipped, so it is not also called too short.
  if (reader.exists() && read < 3)
    report(problems, damaged_file_message(paths::kCard, QStringLiteral("меньше трёх строк")));
  if (reader.binary()) report(problems, damaged_file_message(paths::kCard, binary_file_what()));
  return lines;
}

}  // namespace talven
