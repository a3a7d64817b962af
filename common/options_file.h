#pragma once
// talven3.opt, the switches added beside talven3.cfg (which keeps its two
// lines for older programs): line 1 a number item, 1 = understand typos and
// the other slips of typing, 0 = compare the letters only.
#include <QString>

#include "common/problems.h"

namespace talven {

struct Options {
  bool understand_typos = true;
};

// A missing file is no error and gives the defaults; a damaged one gives them
// too and is reported naming the file.
Options read_options(const QString& root, Problems* problems);
bool write_options(const QString& root, const Options& options, Problems* problems);

}  // namespace talven
