#pragma once
// talven3.cfg: line 1 the display mode (number item), line 2 the person's name.
#include <QString>

#include "common/problems.h"

namespace talven {

struct Settings {
  qint32 text_only = 0;
  QString user_name;
};

// A missing file gives mode 0 and an empty name, with a message naming it.
Settings read_settings(const QString& root, Problems* problems);
bool write_settings(const QString& root, const Settings& settings, Problems* problems);

}  // namespace talven
