#pragma once
// talven3.opt, the switches added beside talven3.cfg (which keeps its two
// lines for older programs): line 1 a number item, 1 = understand typos and
// the other slips of typing, 0 = compare the letters only; line 2, 1 = keep
// to the topic (answer a line nothing fits by a topic word in it), 0 = not.
// A file of one line is from before the second switch: it is on.
#include <QString>

#include "common/problems.h"

namespace talven {

struct Options {
  bool understand_typos = true;
  bool keep_to_topic = true;
};

// A missing file is no error and gives the defaults; a damaged one gives them
// too and is reported naming the file.
Options read_options(const QString& root, Problems* problems);
bool write_options(const QString& root, const Options& options, Problems* problems);

}  // namespace talven
