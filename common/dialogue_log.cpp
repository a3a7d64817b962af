#include "common/dialogue_log.h"

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {

// Every turn writes the log: on a full disk its failures are summed up.
void clear_dialogue_log(const QString& root, Problems* problems) {
  save_lines(root, paths::kDialogueLog, LineWriter(), problems, Said::Summed);
}

void append_dialogue_log(const QString& root, const QString& line, Problems* problems) {
  LineWriter writer;
  writer.text(line);
  if (report_write(append_file(paths::in(root, paths::kDialogueLog), writer.bytes()), root, problems, Said::Summed) &&
      writer.lossy())
    report(problems, lossy_file_message(paths::kDialogueLog));
}

}  // namespace talven
