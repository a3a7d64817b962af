#pragma once
// Person/pers.tv3, the persona's card: three lines of text, shown as they are
// beside its face.
#include <QString>
#include <array>

#include "common/problems.h"

namespace talven {

// The three lines; a missing line reads as empty. A missing file, one of fewer
// than three lines and a binary one are reported naming the file.
std::array<QString, 3> read_card(const QString& root, Problems* problems);

}  // namespace talven
