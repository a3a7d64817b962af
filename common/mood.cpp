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

QString mood_in_words(int mood) {
  switch (mood) {
    case 0: return QStringLiteral("*молча уходит*");
    case 1: return QStringLiteral("*спокойно смотрит на тебя*");
    case 2: return QStringLiteral("*улыбается*");
    case 3: return QStringLiteral("*хохочет*");
    case 4: return QStringLiteral("*сердито хмурится*");
    case 5: return QStringLiteral("*ухмыляется*");
    case 6: return QStringLiteral("*удивлённо раскрывает рот*");
    case 7: return QStringLiteral("*показывает язык*");
    case 8: return QStringLiteral("*грустит, на глазах слеза*");
    default: return {};
  }
}

}  // namespace talven
