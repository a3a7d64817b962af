#include "common/options_file.h"

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {

Options read_options(const QString& root, Problems* problems) {
  Options options;
  // A missing file is the usual case and says nothing; one that is there but no file does.
  LineReader reader = LineReader::open(paths::in(root, paths::kOptions));
  if (reader.refused()) report(problems, unreadable_file_message(paths::kOptions, reader.refusal()));
  if (!reader.exists()) return options;
  bool ok = false;
  const qint32 typos = reader.read_number_item(&ok);
  if (!ok || reader.binary() || (typos != 0 && typos != 1)) {
    report(problems, damaged_file_message(paths::kOptions, QStringLiteral("в первой строке не 0 и не 1")));
    return options;
  }
  options.understand_typos = typos == 1;
  if (reader.at_end()) return options;
  const qint32 topic = reader.read_number_item(&ok);
  if (!ok || (topic != 0 && topic != 1)) {
    report(problems, damaged_file_message(paths::kOptions, QStringLiteral("во второй строке не 0 и не 1")));
    return options;
  }
  options.keep_to_topic = topic == 1;
  return options;
}

bool write_options(const QString& root, const Options& options, Problems* problems) {
  LineWriter writer;
  writer.number(options.understand_typos ? 1 : 0);
  writer.number(options.keep_to_topic ? 1 : 0);
  // Only the person switches: a failure is said every time.
  return save_lines(root, paths::kOptions, writer, problems, Said::EveryTime);
}

}  // namespace talven
