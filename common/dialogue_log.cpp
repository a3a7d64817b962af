#include "common/dialogue_log.h"

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {

void clear_dialogue_log(const QString& root, Problems* problems) {
  QString error;
  if (!write_file(paths::in(root, paths::kDialogueLog), {}, &error))
    report(problems, unwritable_file_message(paths::kDialogueLog, error));
}

void append_dialogue_log(const QString& root, const QString& line, Problems* problems) {
  LineWriter writer;
  writer.text(line);
  QString error;
  if (!append_file(paths::in(root, paths::kDialogueLog), writer.bytes(), &error))
    report(problems, unwritable_file_message(paths::kDialogueLog, error));
  else if (writer.lossy())
    report(problems, lossy_file_message(paths::kDialogueLog));
}

}  // namespace talven
