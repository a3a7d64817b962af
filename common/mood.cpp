/*
 * Turns a mood number into Russian text through two fixed tables, a caption and a wordless
 * gesture, with an empty string for a number outside 0..8. Both take a mood and not a MoodSlot:
 * slot 1 is the end, but passed here as 1 it would give "Нормально". A mood added to one table
 * needs its line in the other and a larger kMoodCount.
 */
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
    case 0: return QStringLiteral("*уходит, не прощаясь*");
    case 1: return QStringLiteral("*спокойно смотрит*");
    case 2: return QStringLiteral("*молча улыбается*");
    case 3: return QStringLiteral("*беззвучно хохочет*");
    case 4: return QStringLiteral("*сердито хмурится*");
    case 5: return QStringLiteral("*молча ухмыляется*");
    case 6: return QStringLiteral("*удивлённо поднимает брови*");
    case 7: return QStringLiteral("*дразнясь, показывает язык*");
    case 8: return QStringLiteral("*грустно вздыхает*");
    default: return {};
  }
}

}  // namespace talven
