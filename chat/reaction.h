#pragma once
// What one event of the conversation showed, as the terminal prints it.
#include <QString>
#include <QStringList>

namespace talven {

enum class ReactionKind { Turn, Refused, Opening, Idle };

// How an answer was found.
struct AnswerAccount {
  enum class Source {
    Unknown,
    Listened,  // the first line after the opening remark: no answer, by rule
    Taught,    // a reply of a taught phrase (Person/base1.tv3)
    Stock,     // a stock answer (Person/base6.tv3), or the face alone
    Topic,     // a reply of a topic the line named (Person/topics.tv3)
    Silent,    // neither words nor a face
    Opening,   // an opening remark (Person/base2.tv3)
    Idle,      // a phrase the persona says on its own (Person/base3.tv3)
    Farewell,  // a farewell in silence (Person/base7.tv3)
  };
  Source source = Source::Unknown;
  QStringList phrases;     // the taught phrase that took the line, or the one asked in silence
  QString reply;           // the reply, or the base's line, as it is stored
  bool decorated = false;  // a stock prefix, and maybe a suffix, stands around it
  int pass = 0;            // the comparison 1..12 that took the line; 0 for none or the tolerant search
  QStringList readings;    // what the tolerant search read differently: "харашо → хорошо"
  QString text;            // the whole account in words, one line
};

struct Reaction {
  ReactionKind kind = ReactionKind::Turn;
  QString entry;           // the person's line
  QString refusal;         // why the line was not said (Refused)
  bool answered = true;    // false: the first line after the opening remark gets no answer
  QString words;           // the persona's words, "" for none
  bool face_only = false;  // a face shown in place of words
  int mood = 0;            // the mood of the persona's face; 0 when it ends the talk without a new one
  bool ended = false;      // the persona ended the conversation
  int chosen_item = 0;     // after a turn: the taught reply item said, 1 also for a stock answer
  AnswerAccount how;

  // Something to print: every line the person says gets one, a remark only
  // when it showed words or a face.
  bool shown() const {
    return kind == ReactionKind::Turn || kind == ReactionKind::Refused || !words.isEmpty() || face_only || ended;
  }
};

}  // namespace talven
