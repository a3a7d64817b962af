#pragma once
// Reading the training base whole and cutting it into lines the way a line
// read does: at CR LF, CR or LF; a last line without line end counts, and a
// file that ends with a line end has no empty line after it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/problems.h"

namespace talven {

std::vector<QByteArrayView> split_lines(QByteArrayView bytes);
qsizetype count_lines(QByteArrayView bytes);

// The bytes of Person/base0.tv3, which is created empty first, silently, when missing.
// False, with a message naming the file, when it cannot be read.
bool read_training_bytes(const QString& root, QByteArray* bytes, Problems* problems);

}  // namespace talven
