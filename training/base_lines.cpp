#include "training/base_lines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/line_file.h"
#include "common/paths.h"

namespace talven {
namespace {

// Index just past the line end that starts at `i`, or `i` at the end of the text.
qsizetype skip_line_end(QByteArrayView bytes, qsizetype i) {
  if (i >= bytes.size()) return i;
  if (bytes[i] == '\r') return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? i + 2 : i + 1;
  return i + 1;
}

qsizetype find_line_end(QByteArrayView bytes, qsizetype from) {
  const char* data = bytes.data();
  const qsizetype size = bytes.size();
  for (qsizetype i = from; i < size; ++i) {
    const char c = data[i];
    if (c == '\r' || c == '\n') return i;
  }
  return size;
}

}  // namespace

std::vector<QByteArrayView> split_lines(QByteArrayView bytes) {
  std::vector<QByteArrayView> lines;
  lines.reserve(static_cast<size_t>(bytes.size() / 32 + 1));
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    const qsizetype end = find_line_end(bytes, pos);
    lines.push_back(bytes.sliced(pos, end - pos));
    pos = skip_line_end(bytes, end);
  }
  return lines;
}

qsizetype count_lines(QByteArrayView bytes) {
  qsizetype count = 0;
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    pos = skip_line_end(bytes, find_line_end(bytes, pos));
    ++count;
  }
  return count;
}

bool read_training_bytes(const QString& root, QByteArray* bytes, Problems* problems) {
  const QString path = paths::in(root, paths::base(0));
  bytes->clear();
  if (!QFileInfo::exists(path)) {
    QDir().mkpath(QFileInfo(path).path());
    QString error;
    if (!replace_file(path, QByteArray(), &error)) {
      report(problems, unwritable_file_message(paths::base(0), error));
      return false;
    }
    report(problems, QStringLiteral("Не найден файл %1; создана пустая обучающая база.").arg(paths::base(0)));
    return true;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    report(problems, QStringLiteral("Не удалось прочитать файл %1: %2").arg(paths::base(0), file.errorString()));
    return false;
  }
  *bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    report(problems, QStringLiteral("Не удалось прочитать файл %1: %2").arg(paths::base(0), file.errorString()));
    return false;
  }
  return true;
}

}  // namespace talven
