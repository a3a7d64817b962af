/*
 * Puts an AnswerTrace into Russian sentences. Everything is told from the trace alone: nothing is
 * searched or drawn again. explain fills the separate parts of an Explanation, choosing the helper
 * for "how" by found_by, while explanation_line makes its own short form from the same fields. The
 * helpers build on one another by plain joining, so a sentence meant to follow another begins with
 * a space and brings its own full stop, and an empty string means there is nothing to add.
 */
#include "engine/explain_answer.h"

#include "common/mood.h"
#include "common/paths.h"
#include "engine/phrase_search.h"

namespace talven {
namespace {

QString quoted(const QString& text) { return QStringLiteral("«%1»").arg(text); }

// "Person/base6.tv3, строка 2"
QString where(const TraceSource& source) {
  // A line number of 0 means that only the file is known, so the file name stands alone.
  return source.line > 0 ? QStringLiteral("%1, строка %2").arg(source.file, QString::number(source.line)) : source.file;
}

// Where the pass found the phrase, and what it did to the replies' moods.
QString pass_detail(int pass, const QString& phrase) {
  const QString q = quoted(phrase);
  // Starts with a comma and has no full stop, so each case that uses it adds one.
  const QString drawn = QStringLiteral(", поэтому настроения её ответов, кроме последнего, вытянуты наугад");
  switch (pass) {
    // In passes 1 to 6 the odd ones found the phrase inside the line and the even ones the line
    // inside the phrase. Passes 7 and 8 are the other way round.
    case 1:
    case 3:
    case 5: return QStringLiteral("Выученная фраза %1 стоит в твоей реплике.").arg(q);
    case 2:
    case 4:
    case 6: return QStringLiteral("Твоя реплика стоит в выученной фразе %1.").arg(q);
    case 7:
      return QStringLiteral("Твоя реплика стоит во фразе %1, выученной для другого настроения").arg(q) + drawn + u'.';
    case 8:
      return QStringLiteral("Фраза %1, выученная для другого настроения, стоит в твоей реплике").arg(q) + drawn + u'.';
    // The passes two apart differ only in what was compared, the whole line or a piece of it;
    // taught_how adds that sentence itself.
    case kPassW1:
    case kPassW1 + 2:
      return QStringLiteral("Порядок слов во фразе %1 свободный, и слова у неё с твоей репликой те же.").arg(q);
    case kPassW1 + 1:
    case kPassW1 + 3:
      return QStringLiteral("Фраза %1 выучена для другого настроения, но общих слов с твоей репликой у неё достаточно")
                 .arg(q) +
             drawn + u'.';
    default: return {};
  }
}

QString reading_note(const WordReading& r) {
  QString why;
  switch (r.kind) {
    case ReadingKind::Letters: why = QStringLiteral("без лишних повторов букв и с «е» вместо «ё»"); break;
    case ReadingKind::Layout: why = QStringLiteral("набрано в английской раскладке"); break;
    case ReadingKind::Translit: why = QStringLiteral("написано латиницей"); break;
    case ReadingKind::Spelling: why = QStringLiteral("похоже на опечатку"); break;
    case ReadingKind::Chat: why = QStringLiteral("так пишут в чате"); break;
  }
  // All three values go into one arg call, which fills the places at once. In a chain of calls, a
  // "%2" typed by the person would be taken for a place to fill.
  return QStringLiteral("%1 как %2 (%3)").arg(quoted(r.typed), quoted(r.read), why);
}

QString quoted_list(const QStringList& words) {
  QStringList shown;
  for (const QString& w : words) shown << quoted(w);
  return shown.join(QStringLiteral(", "));
}

// A clause without capital or full stop, because taught_how sets it after a colon. With one
// reading and one filler it gives "прочитал «щас» как «сейчас» (так пишут в чате) и пропустил
// слово «ну»".
QString tolerant_detail(const AnswerTrace& t) {
  QStringList parts;
  if (!t.readings.isEmpty()) {
    QStringList read;
    for (const WordReading& r : t.readings) read << reading_note(r);
    parts << QStringLiteral("прочитал ") + read.join(QStringLiteral(", "));
  }
  if (!t.fillers.isEmpty())
    parts << (t.fillers.size() == 1 ? QStringLiteral("пропустил слово ") : QStringLiteral("пропустил слова ")) +
                 quoted_list(t.fillers);
  // With nothing reread and nothing left out, the match came from comparing stems, and the clause
  // must still say something.
  if (parts.isEmpty()) parts << QStringLiteral("сравнил слова по их основам, не глядя на окончания");
  return parts.join(QStringLiteral(" и "));
}

// The reply item's text and its mood digit, as the list shows it.
QString reply_line(const QString& item) {
  // Must come first: back() may not be called on an empty string.
  if (item.isEmpty()) return QStringLiteral("(пустой ответ)");
  // The last character is the mood digit: "Привет!3" gives "Привет!" and the caption of mood 3,
  // while "3" alone gives "(без слов)".
  const QString text = item.chopped(1);
  const QString mood = mood_caption(mood_value(item.back()));
  const QString words = text.trimmed().isEmpty() ? QStringLiteral("(без слов)") : text;
  return mood.isEmpty() ? words : words + QStringLiteral(" — ") + mood;
}

QString answer_sentence(const AnswerTrace& t) {
  // Only these two kinds reply to a line of the person, so the others are told with "сказал" and
  // not "ответил".
  const bool remark = t.kind != TraceKind::Answer && t.kind != TraceKind::OpeningExchange;
  QString s;
  switch (t.shown) {
    case Shown::Words:
      s = (remark ? QStringLiteral("TALVEN сказал: ") : QStringLiteral("TALVEN ответил: ")) + quoted(t.said);
      break;
    case Shown::FaceAlone:
      s = QStringLiteral("TALVEN ответил без слов, только лицом: ") + quoted(mood_caption(t.mood_shown));
      break;
    case Shown::Nothing:
      // The order matters: silence after the greeting is told as listening, and only then does the
      // end of the talk come before plain silence.
      if (t.kind == TraceKind::OpeningExchange)
        s = QStringLiteral("TALVEN ничего не ответил: он тебя выслушал");
      else if (t.ended)
        s = QStringLiteral("TALVEN ушёл, не прощаясь");
      else
        s = QStringLiteral("TALVEN промолчал");
      break;
  }
  // With nothing shown, the branch above has already told of the leaving.
  if (t.ended && t.shown != Shown::Nothing) s += QStringLiteral(" — и на этом закончил разговор");
  return s + u'.';
}

QString decoration_sentence(const AnswerTrace& t) {
  // The suffix is told only along with a prefix; without one nothing is said of either.
  if (t.prefix.isEmpty()) return {};
  QString s = QStringLiteral(" Перед ответом он добавил присказку %1 из %2").arg(quoted(t.prefix), paths::base(4));
  if (!t.suffix.isEmpty()) s += QStringLiteral(", а после него — %1 из %2").arg(quoted(t.suffix), paths::base(5));
  return s + u'.';
}

QString taught_how(const AnswerTrace& t) {
  QString s;
  // The tolerant search has no pass number to name, so it gets a sentence of its own built from
  // readings and fillers.
  if (t.found_by == FoundBy::Tolerant) {
    s = QStringLiteral(
            "Ни одно из двенадцати сравнений с выученными фразами не подошло, и TALVEN понял тебя по "
            "смыслу: %1. Так подошла выученная фраза %2.")
            .arg(tolerant_detail(t), quoted(t.record.phrase));
  } else {
    s = QStringLiteral("Ответ нашёлся среди выученных фраз: %1 (сравнение %2 из двенадцати). %3")
            .arg(pass_kind(t.pass), QString::number(t.pass), pass_detail(t.pass, t.record.phrase));
    // The long line was compared a piece at a time.
    if (t.pass >= kPassW1 + 2) s += QStringLiteral(" Сравнивался отрывок из одиннадцати слов твоей длинной реплики.");
  }
  // `chosen` counts from 1, with 0 for none: 2 means replies[1]. value() gives an empty string for
  // an index out of range, where [] would not be allowed. chopped(1) takes off the mood digit.
  if (t.record.chosen > 0 && t.record.words_dropped)
    s += QStringLiteral(
             " TALVEN выбрал ответ %1, но решил промолчать и только показал лицо: желание говорить было "
             "%2 %.")
             .arg(quoted(t.record.replies.value(t.record.chosen - 1).chopped(1)),
                  QString::number(t.mood.current_talk_chance));
  return s + decoration_sentence(t);
}

QString topic_how(const AnswerTrace& t) {
  // topic_typed is the word found in the person's line, topic_word the name of the topic it led
  // to; they may differ.
  QString s = QStringLiteral(
                  "Ни одна выученная фраза не подошла, но в твоей реплике есть слово %1, и TALVEN "
                  "поддержал тему %2 ответом из своих тем (%3).")
                  .arg(quoted(t.topic_typed), quoted(t.topic_word), where(t.source));
  if (t.record.chosen > 0 && t.record.words_dropped)
    s += QStringLiteral(" Он выбрал ответ %1, но решил промолчать и только показал лицо.")
             .arg(quoted(t.record.replies.value(t.record.chosen - 1).chopped(1)));
  return s + decoration_sentence(t);
}

QString stock_how(const AnswerTrace& t) {
  // A record together with a stock answer means that a phrase did match but gave no reply, which
  // is a different story from no match at all.
  QString s = t.has_record ? QStringLiteral(
                                 "Выученная фраза %1 подошла, но у её ответов не записано настроение, "
                                 "поэтому ответа из неё не вышло")
                                 .arg(quoted(t.record.phrase))
                           : QStringLiteral("Ни одна выученная фраза не подошла");
  const QString mood = quoted(slot_caption(t.mood.slot_used));
  // Three endings: words were said; a stock reply was picked but its words were withheld, known by
  // the source still naming a file; or there was only a face. The picked text ends in its mood
  // digit, which is chopped off before quoting.
  if (t.shown == Shown::Words)
    s += QStringLiteral(", поэтому TALVEN взял запасной ответ настроения %1 (%2).").arg(mood, where(t.source));
  else if (!t.source.file.isEmpty())
    s += QStringLiteral("; TALVEN выбрал запасной ответ %1 (%2), но решил промолчать и только показал лицо.")
             .arg(quoted(t.source.text.chopped(1)), where(t.source));
  else
    s += QStringLiteral(", и на этот раз TALVEN ответил только лицом, без запасных слов.");
  return s + decoration_sentence(t);
}

QString remark_how(const AnswerTrace& t) {
  const bool words = t.shown == Shown::Words;
  switch (t.kind) {
    case TraceKind::OpeningRemark:
      return words ? QStringLiteral("Это приветствие: TALVEN сам начал разговор фразой из своих приветствий (%1).")
                         .arg(where(t.source))
                   : QStringLiteral("Это приветствие: TALVEN сам начал разговор, но только лицом, без слов.");
    case TraceKind::IdleRemark:
      // The + binds tighter than ?:, so the decoration belongs to the spoken remark alone and the
      // face-only text stays without it.
      return words ? QStringLiteral(
                         "Пока ты молчишь, TALVEN сам заговорил: это выученная фраза, которую ему можно "
                         "говорить самому (%1).")
                             .arg(where(t.source)) +
                         decoration_sentence(t)
                   : QStringLiteral("Пока ты молчишь, TALVEN не стал ничего говорить и только показал лицо.");
    // The two endings do not look at `shown`: their kind already tells whether there were words.
    case TraceKind::Farewell:
      return QStringLiteral("Пока ты молчишь, TALVEN решил закончить разговор и попрощался (%1).").arg(where(t.source));
    case TraceKind::EndWithoutWords:
      return QStringLiteral("Пока ты молчишь, TALVEN решил закончить разговор и ушёл без прощальных слов.");
    default: return {};
  }
}

QString mood_sentence(const AnswerTrace& t) {
  const MoodTrace& m = t.mood;
  // Slot 0 means that no mood was drawn, so there is neither a draw nor a wish to speak to tell
  // of.
  if (m.slot_drawn == 0) return {};
  QString s = QStringLiteral(
                  "Настроение TALVEN вытянуто жребием по девяти весам: его шансам в ту минуту (характер, "
                  "биоритмы, луна, час) и истории ваших разговоров. Выпало: %1.")
                  .arg(quoted(slot_caption(m.slot_drawn)));
  // Explains why the mood shown is not the one drawn. A slot_used of 0 was never set and is passed
  // over.
  if (m.slot_used != m.slot_drawn && m.slot_used > 0) {
    const QString used = quoted(slot_caption(m.slot_used));
    // Slot 1 is the end of the talk: drawn 1 with a stock answer used in slot 4 tells that such an
    // answer does not end it. The next branch is for a matched phrase or topic without a reply of
    // the drawn mood, and the last covers what is left, remarks among them.
    if (t.found_by == FoundBy::Stock && m.slot_drawn == 1)
      s += QStringLiteral(" Запасной ответ разговор не заканчивает, поэтому настроение стало %1.").arg(used);
    else if (t.has_record && t.found_by != FoundBy::Stock)
      s += QStringLiteral(
               " У этой фразы нет ответа такого настроения, поэтому взят любой из её ответов, и "
               "настроение стало %1.")
               .arg(used);
    else
      s += QStringLiteral(" Сказано оно было в настроении %1.").arg(used);
  }
  return s + QStringLiteral(" Желание говорить: %1 %.").arg(QString::number(m.current_talk_chance));
}

}  // namespace

QString slot_caption(int slot) {
  // Slot 1 is no mood but the end of the talk, so it must not reach mood_of_slot.
  return slot == 1 ? QStringLiteral("Конец разговора") : mood_caption(mood_of_slot(slot));
}

QString pass_kind(int pass) {
  // Passes that differ only in which text contains the other, or in comparing a piece, share a
  // name here; pass_detail tells them apart.
  switch (pass) {
    case 1:
    case 2: return QStringLiteral("точно та же фраза");
    case 3:
    case 4: return QStringLiteral("та же фраза без учёта больших и маленьких букв");
    case 5:
    case 6: return QStringLiteral("та же фраза без знаков в конце");
    case 7:
    case 8: return QStringLiteral("та же фраза, выученная в другом настроении");
    case kPassW1:
    case kPassW1 + 2: return QStringLiteral("те же слова в любом порядке");
    case kPassW1 + 1:
    case kPassW1 + 3: return QStringLiteral("достаточно общих слов");
    default: return {};
  }
}

Explanation explain(const AnswerTrace& t) {
  Explanation e;
  e.person_line = t.person_line;
  // Remarks answer no line, so there is nothing to teach a new answer to. The greeting exchange
  // counts although it got no reply.
  e.teachable = (t.kind == TraceKind::Answer || t.kind == TraceKind::OpeningExchange) && !t.person_line.isEmpty();
  // Leaves the rest at its defaults: no replies, chosen -1, slot_drawn 0.
  if (t.kind == TraceKind::None) {
    e.answer = QStringLiteral("TALVEN ещё ничего не сказал.");
    return e;
  }
  e.answer = answer_sentence(t);
  switch (t.found_by) {
    case FoundBy::Nothing:
      e.how = QStringLiteral(
          "Это была твоя первая реплика после приветствия TALVEN: на неё он не отвечает, а "
          "только слушает.");
      break;
    case FoundBy::Pass:
    case FoundBy::Tolerant: e.how = taught_how(t); break;
    case FoundBy::Topic: e.how = topic_how(t); break;
    case FoundBy::Stock: e.how = stock_how(t); break;
    case FoundBy::Remark: e.how = remark_how(t); break;
  }
  // A stock answer may come with a record too: its replies are listed, but none is marked as
  // chosen, because the words came from elsewhere.
  if (t.has_record) {
    e.phrase = t.record.phrase;
    e.topic = t.found_by == FoundBy::Topic;
    for (const QString& item : t.record.replies) e.replies << reply_line(item);
    // From counting from 1 to an index: the third reply becomes 2.
    if (t.found_by != FoundBy::Stock && t.record.chosen > 0) e.chosen = t.record.chosen - 1;
  }
  e.mood = mood_sentence(t);
  e.slot_drawn = t.mood.slot_drawn;
  // Without a draw both tables keep their defaults, and the reader must go by slot_drawn.
  if (e.slot_drawn > 0) {
    for (int k = 1; k <= kSlotCount; ++k) {
      // The trace holds tenths of a percent; the division drops the rest, so 125 becomes 12 and
      // the columns may add up to less than 100.
      e.chances[k] = t.mood.mood_chances[k] / 10;
      e.weights[k] = t.mood.slot_weights[k] / 10;
    }
    // Already in percent, hence not divided. Only weights uses column 10; chances[10] is left
    // alone.
    e.weights[10] = t.mood.current_talk_chance;
  }
  return e;
}

// Shorter than explain and without a full stop. The tests run in a fixed order: an answer that
// ended the talk is told as a farewell, words or not; then one without words; and the prefix is
// named only for words that were said.
QString explanation_line(const AnswerTrace& t) {
  const bool words = t.shown == Shown::Words;
  switch (t.found_by) {
    case FoundBy::Nothing:
      // Any other kind with nothing found gives an empty line.
      return t.kind == TraceKind::OpeningExchange
                 ? QStringLiteral("первую реплику после приветствия TALVEN выслушивает, не отвечая")
                 : QString();
    case FoundBy::Pass:
    case FoundBy::Tolerant: {
      QString s = QStringLiteral("выученная фраза %1 ").arg(quoted(t.record.phrase));
      if (t.found_by == FoundBy::Pass) {
        s += QStringLiteral("(%1)").arg(pass_kind(t.pass));
      } else {
        // Only readings are listed. If fillers alone were left out, the note is the bare "(по
        // смыслу)".
        QStringList read;
        for (const WordReading& r : t.readings)
          read << QStringLiteral("%1 как %2").arg(quoted(r.typed), quoted(r.read));
        s += read.isEmpty() ? QStringLiteral("(по смыслу)")
                            : QStringLiteral("(по смыслу: ") + read.join(QStringLiteral(", ")) + u')';
      }
      if (t.ended) return s + QStringLiteral(", ответ-прощание");
      if (!words) return s + QStringLiteral(", ответ без слов");
      return t.prefix.isEmpty() ? s : s + QStringLiteral(", с присказкой из %1").arg(paths::base(4));
    }
    case FoundBy::Topic: {
      const QString s = QStringLiteral("ни одна выученная фраза не подошла: ответ на тему %1 (слово %2) из %3")
                            .arg(quoted(t.topic_word), quoted(t.topic_typed), paths::kTopics);
      if (t.ended) return s + QStringLiteral(", ответ-прощание");
      if (!words) return s + QStringLiteral(", ответ без слов");
      return t.prefix.isEmpty() ? s : s + QStringLiteral(", с присказкой из %1").arg(paths::base(4));
    }
    case FoundBy::Stock: {
      if (!words) return QStringLiteral("ни одна выученная фраза не подошла: запасной ответ, только лицо");
      const QString s = QStringLiteral("ни одна выученная фраза не подошла: запасной ответ из %1").arg(where(t.source));
      return t.prefix.isEmpty() ? s : s + QStringLiteral(", с присказкой из %1").arg(paths::base(4));
    }
    case FoundBy::Remark:
      switch (t.kind) {
        case TraceKind::OpeningRemark:
          return words ? QStringLiteral("приветствие из %1").arg(where(t.source))
                       : QStringLiteral("приветствие: только лицо");
        case TraceKind::IdleRemark: {
          if (!words) return QStringLiteral("в тишине: только лицо");
          const QString s = QStringLiteral("в тишине TALVEN сам спрашивает выученную фразу из %1").arg(where(t.source));
          return t.prefix.isEmpty() ? s : s + QStringLiteral(", с присказкой из %1").arg(paths::base(4));
        }
        case TraceKind::Farewell: return QStringLiteral("прощание из %1").arg(where(t.source));
        case TraceKind::EndWithoutWords: return QStringLiteral("в тишине TALVEN уходит без прощальных слов");
        default: return {};
      }
  }
  // Every case above returns; this is reached only by a value outside the enum.
  return {};
}

}  // namespace talven
