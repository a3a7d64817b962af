#include "common/handover_file.h"

#include <QFile>

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {

bool write_handover(const QString& root, const QString& code, const QString& line, Problems* problems) {
  LineWriter writer;
  writer.text(code);
  writer.text(line.mid(kSpeakerPrefixLength));
  QString error;
  if (!write_file(paths::in(root, paths::kHandover), writer.bytes(), &error)) {
    report(problems, unwritable_file_message(paths::kHandover, error));
    return false;
  }
  return true;
}

std::optional<Handover> take_handover(const QString& root, Problems* problems) {
  const QString path = paths::in(root, paths::kHandover);
  LineReader reader = LineReader::open(path);
  if (!reader.exists()) {
    report(problems, missing_file_message(paths::kHandover));
    return std::nullopt;
  }
  Handover handover;
  handover.code = reader.read_text_item();
  handover.text = reader.read_line();
  QFile::remove(path);
  return handover;
}

}  // namespace talven
