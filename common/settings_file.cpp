#include "common/settings_file.h"

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {

Settings read_settings(const QString& root, Problems* problems) {
  Settings settings;
  LineReader reader = LineReader::open(paths::in(root, paths::kSettings));
  if (!reader.exists()) {
    report(problems, missing_file_message(paths::kSettings));
    return settings;
  }
  bool ok = false;
  settings.text_only = reader.read_number_item(&ok);
  if (!ok) report(problems, damaged_file_message(paths::kSettings, QStringLiteral("нет режима диалога")));
  settings.user_name = reader.read_text_item();
  return settings;
}

bool write_settings(const QString& root, const Settings& settings, Problems* problems) {
  LineWriter writer;
  writer.number(settings.text_only);
  writer.text(settings.user_name);
  QString error;
  if (!replace_file(paths::in(root, paths::kSettings), writer.bytes(), &error)) {
    report(problems, unwritable_file_message(paths::kSettings, error));
    return false;
  }
  if (writer.lossy()) report(problems, lossy_file_message(paths::kSettings));
  return true;
}

}  // namespace talven
