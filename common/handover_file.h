#pragma once
// talven.tmp carries one clicked transcript line to the training window:
// line 1 its code, line 2 its text without the nine-character speaker prefix.
#include <QString>
#include <optional>

#include "common/problems.h"

namespace talven {

struct Handover {
  QString code;
  QString text;
};

inline constexpr int kSpeakerPrefixLength = 9;

// `line` is the whole transcript line, speaker prefix included.
bool write_handover(const QString& root, const QString& code, const QString& line, Problems* problems);

// Reads the code as a text item and the text as a line, then deletes the file.
// A code with a comma is cut there and the text is the rest of line 1.
std::optional<Handover> take_handover(const QString& root, Problems* problems);

}  // namespace talven
