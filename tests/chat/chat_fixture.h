#pragma once
// A small persona whose answers a test can foresee: one opening remark, taught
// phrases (one of them ends the talk), one phrase it asks on its own, a stock
// answer and a farewell of every mood; and a driver over it.
#include <QDateTime>
#include <QStringList>

#include "chat/chat_driver.h"
#include "chat/chat_options.h"
#include "common/clock.h"
#include "common/line_file.h"
#include "common/paths.h"
#include "common/problems.h"
#include "support/recording_timers.h"
#include "support/temp_persona.h"
#include "training/vocabulary_analysis.h"

namespace talven::testing {

inline const QDateTime kChatNow(QDate(2026, 3, 14), QTime(15, 0));

struct ChatPersonaValues {
  int face_only = 0;
  int talk = 100;
  int prefix = 0;
};

inline void write_chat_persona(const TempPersona& persona, const ChatPersonaValues& v = {}) {
  QStringList character;
  for (int w : {0, 500, 300, 50, 10, 50, 30, 50, 10}) character << number_item_text(w);
  for (int p : {v.face_only, 100, v.talk, 50}) character << number_item_text(p);
  character << QStringLiteral("14.02.24") << number_item_text(v.prefix) << number_item_text(0);
  persona.write_lines(paths::kCharacter, character);
  persona.write_numbers(paths::kHistory, QList<int>(16, 0));
  persona.write_lines(paths::kSettings, {number_item_text(0), QStringLiteral("Маша")});
  persona.write_lines(
      paths::base(0),
      {QStringLiteral("101привет||Привет, _name_!2|Здравствуй!2"), QStringLiteral("101как дела?||Хорошо!2"),
       QStringLiteral("101пока||До встречи!0"), QStringLiteral("111ты любишь собак?||Люблю!2")});
  persona.write_lines(paths::base(2), {QStringLiteral("Привет! Я TALVEN.2")});
  persona.write_lines(paths::base(4), {QStringLiteral("Ну,")});
  persona.write_lines(paths::base(5), {});
  QStringList stock, farewells;
  for (int m = 1; m <= 8; ++m) {
    stock << QStringLiteral("Вот как%1.%1").arg(m);
    farewells << QStringLiteral("Прощай%1!%1").arg(m);
  }
  persona.write_lines(paths::base(6), stock);
  persona.write_lines(paths::base(7), farewells);
  persona.write_lines(paths::base(8), {});
  AnalyseVocabulary(persona.root(), {}, nullptr);
}

// The files a conversation writes, to compare two of them.
inline const QStringList kConversationFiles = {paths::kDialogueLog, paths::kHistory, paths::kSettings};

struct ChatFixture {
  TempPersona persona;
  FixedSeedRandom random;
  FixedClock clock{kChatNow};
  RecordingTimers timers;
  Problems problems;
  ChatDriver driver{persona.root(), random, clock, timers, &problems};

  explicit ChatFixture(quint32 seed = 1, const ChatPersonaValues& v = {}) : random(seed) {
    write_chat_persona(persona, v);
    driver.start();
  }
  QStringList log() const { return persona.lines(paths::kDialogueLog); }
};

}  // namespace talven::testing
