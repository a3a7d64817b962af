#include "common/mood.h"

namespace talven {

QString mood_caption(int mood) {
  switch (mood) {
    case 0: return QStringLiteral("Конец (выход)");
    case 1: return QStringLiteral("Нормально");
    case 2: return QStringLiteral("Радость");
    case 3: return QStringLiteral("Бурное веселье");
    case 4: return QStringLiteral("Злоба и обида");
    case 5: return QStringLiteral("Ухмылка");
    case 6: return QStringLiteral("Неожиданность");
    case 7: return QStringLiteral("Поддразнивание");
    case 8: return QStringLiteral("Грусть и печаль");
    default: return {};
  }
}

}  // namespace talven
