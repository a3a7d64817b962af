#include "common/options_file.h"

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {

Options read_options(const QString& root, Problems* problems) {
  Options options;
  LineReader reader = LineReader::open(paths::in(root, paths::kOptions));
  if (!reader.exists()) return options;
  bool ok = false;
  const qint32 typos = reader.read_number_item(&ok);
  if (!ok || reader.binary() || (typos != 0 && typos != 1)) {
    report(problems, damaged_file_message(paths::kOptions, QStringLiteral("в первой строке не 0 и не 1")));
    return options;
  }
  options.understand_typos = typos == 1;
  return options;
}

bool write_options(const QString& root, const Options& options, Problems* problems) {
  LineWriter writer;
  writer.number(options.understand_typos ? 1 : 0);
  QString error;
  if (!replace_file(paths::in(root, paths::kOptions), writer.bytes(), &error)) {
    report(problems, unwritable_file_message(paths::kOptions, error));
    return false;
  }
  return true;
}

}  // namespace talven
