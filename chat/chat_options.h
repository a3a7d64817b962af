#pragma once
// talven-chat's command line, its help in Russian and English, and the clock
// and generator the options make.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <random>

#include "common/clock.h"
#include "common/random.h"

namespace talven {

struct ChatOptions {
  enum class Mode { Talk, Check, Help };
  Mode mode = Mode::Talk;
  bool explain = false;
  bool json = false;
  bool emoji = false;
  bool timers = false;   // scripted input with the window's timers running
  bool opening = false;  // scripted input: the opening remark before the first line
  std::optional<quint32> seed;
  std::optional<QDate> date;
  std::optional<int> hour;
  QString persona;     // --persona DIR
  QString check_file;  // --check FILE
};

// `args` without the program's name; nullopt with `error` on a mistake.
std::optional<ChatOptions> parse_chat_options(const QStringList& args, QString* error);

// "DD.MM.YY", the year in this century; nullopt for anything else.
std::optional<QDate> parse_chat_date(const QString& text);

QString chat_help_text();

// The system clock with the date and the hour the options fix.
class ChatClock final : public Clock {
 public:
  ChatClock(std::optional<QDate> date, std::optional<int> hour) : date_(date), hour_(hour) {}
  QDateTime now() const override;

 private:
  std::optional<QDate> date_;
  std::optional<int> hour_;
};

// The same seed gives the same draws however often the mood timer asks for a
// fresh seed, so a run can be repeated.
class FixedSeedRandom final : public Random {
 public:
  explicit FixedSeedRandom(quint32 seed) : engine_(seed) {}
  double Rnd() override { return static_cast<double>(engine_()) / 4294967296.0; }
  void reseed_from_clock() override {}

 private:
  std::mt19937 engine_;
};

}  // namespace talven
