#include "common/handover_file.h"

#include <QFile>

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {

bool write_handover(const QString& root, const QString& code, const QString& line, Problems* problems) {
  LineWriter writer;
  writer.text(code);
  writer.text(line.mid(kSpeakerPrefixLength));
  return save_lines(root, paths::kHandover, writer, problems, Said::EveryTime);
}

std::optional<Handover> take_handover(const QString& root, Problems* problems) {
  LineReader reader = LineReader::open(root, paths::kHandover, problems);
  // A FIFO or a folder of that name is not the program's to delete.
  if (!reader.exists()) return std::nullopt;
  // The main window always writes both lines.
  if (reader.at_end() || reader.binary())
    report(problems,
           damaged_file_message(paths::kHandover, reader.binary() ? binary_file_what() : QStringLiteral("файл пуст")));
  Handover handover;
  handover.code = reader.read_text_item();
  handover.text = reader.read_line();
  QFile::remove(paths::in(root, paths::kHandover));
  return handover;
}

}  // namespace talven
