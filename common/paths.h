#pragma once
// File names relative to the persona directory (the working directory of
// both programs). Functions take that directory as `root`; an empty root
// means the working directory itself.
#include <QString>

namespace talven::paths {

inline const QString kSettings = QStringLiteral("talven3.cfg");
inline const QString kOptions = QStringLiteral("talven3.opt");
inline const QString kDialogueLog = QStringLiteral("temp.tv3");
inline const QString kHandover = QStringLiteral("talven.tmp");
inline const QString kBackground = QStringLiteral("fon.gif");
inline const QString kPersonDir = QStringLiteral("Person");
inline const QString kHistory = QStringLiteral("Person/hist.tv3");
inline const QString kCharacter = QStringLiteral("Person/char.tv3");
inline const QString kCard = QStringLiteral("Person/pers.tv3");
inline const QString kTrainingWork = QStringLiteral("Person/base0.tmp");
inline const QString kSortedWork = QStringLiteral("Person/base1.tmp");
// The lines the persona had no taught reply for, and the training base as it
// was before the last lesson of this run of the program.
inline const QString kMissed = QStringLiteral("Person/missed.tv3");
inline const QString kLessonUndo = QStringLiteral("Person/undo0.tv3");
// Topic words with replies for a line no taught phrase fits.
inline const QString kTopics = QStringLiteral("Person/topics.tv3");

// "Person/base<n>.tv3", n = 0..8.
inline QString base(int n) { return QStringLiteral("Person/base%1.tv3").arg(n); }
// The person's face "Person/face<N>h.gif" and the persona's "Person/face<N>c.gif".
inline QString person_face(int mood) { return QStringLiteral("Person/face%1h.gif").arg(mood); }
inline QString persona_face(int mood) { return QStringLiteral("Person/face%1c.gif").arg(mood); }

inline QString in(const QString& root, const QString& relative) {
  return root.isEmpty() ? relative : root + QLatin1Char('/') + relative;
}

}  // namespace talven::paths
