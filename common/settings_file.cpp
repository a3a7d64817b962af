/*
 * Reads and writes the two settings as lines of one file. Nothing labels the lines, so both
 * functions must keep the same order: the display mode, then the name.
 */
#include "common/settings_file.h"

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {

Settings read_settings(const QString& root, Problems* problems) {
  Settings settings;
  LineReader reader = LineReader::open(root, paths::kSettings, problems);
  if (!reader.exists()) return settings;
  bool ok = false;
  settings.text_only = reader.read_number_item(&ok);
  // A bad mode is reported but does not end the reading, so the name on the next line is still
  // taken.
  if (!ok) report(problems, damaged_file_message(paths::kSettings, QStringLiteral("нет режима диалога")));
  settings.user_name = reader.read_text_item();
  return settings;
}

bool write_settings(const QString& root, const Settings& settings, Problems* problems) {
  LineWriter writer;
  writer.number(settings.text_only);
  writer.text(settings.user_name);
  // Only the person saves settings (the name, the display mode).
  return save_lines(root, paths::kSettings, writer, problems, Said::EveryTime);
}

}  // namespace talven
