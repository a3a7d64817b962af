#pragma once
// Reading the training base whole; its lines are cut as every line read
// cuts them (common/byte_lines).
#include <QByteArray>
#include <QString>

#include "common/byte_lines.h"
#include "common/problems.h"

namespace talven {

// The bytes of Person/base0.tv3, which is created empty first, silently, when missing.
// False, with a message naming the file, when it cannot be read.
bool read_training_bytes(const QString& root, QByteArray* bytes, Problems* problems);

}  // namespace talven
