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
  if (writer.lossy()) report(problems, lossy_file_message(paths::kHandover));
  return true;
}

std::optional<Handover> take_handover(const QString& root, Problems* problems) {
  const QString path = paths::in(root, paths::kHandover);
  LineReader reader = LineReader::open(path);
  if (!reader.exists()) {
    report(problems, missing_file_message(paths::kHandover));
    return std::nullopt;
  }
  // The main window always writes both lines.
  if (reader.at_end() || reader.binary())
    report(problems,
           damaged_file_message(paths::kHandover, reader.binary() ? binary_file_what() : QStringLiteral("файл пуст")));
  Handover handover;
  handover.code = reader.read_text_item();
  handover.text = reader.read_line();
  QFile::remove(path);
  return handover;
}

}  // namespace talven
