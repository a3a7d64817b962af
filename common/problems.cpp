#include "common/problems.h"

namespace talven {

void Problems::report(const QString& message) {
  if (seen_.contains(message)) return;
  seen_.insert(message);
  fresh_.append(message);
}

QStringList Problems::take_new() {
  QStringList out;
  out.swap(fresh_);
  return out;
}

QString missing_file_message(const QString& file) {
  return QStringLiteral("Не найден файл %1; вместо него используются значения по умолчанию.").arg(file);
}

QString damaged_file_message(const QString& file, const QString& what) {
  return QStringLiteral("Файл %1 повреждён (%2); недостающее заменено значениями по умолчанию.").arg(file, what);
}

QString unwritable_file_message(const QString& file, const QString& why) {
  return QStringLiteral("Не удалось записать файл %1: %2").arg(file, why);
}

QString lossy_file_message(const QString& file) {
  return QStringLiteral("В файл %1 символы, которых нет в кодировке Windows-1251, записаны как «?».").arg(file);
}

}  // namespace talven
