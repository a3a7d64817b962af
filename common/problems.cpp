/*
 * Collects messages for the person and decides how often each is said. report() escapes the text,
 * notes it in seen_ and puts it into fresh_ or counts it in repeats_; take_new() hands out fresh_
 * and adds the summaries that are due. There is no timer: a summary appears only when someone asks
 * through has_new() or take_new().
 */
#include "common/problems.h"

#include <QElapsedTimer>

namespace talven {
namespace {

bool needs_escape(char16_t c) {
  // Everything below 0x20 counts, tabs and line breaks included, so a message always stays on one
  // line.
  return c < 0x20 || c == 0x7F || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// "раз" after 1, 21, 101..., "раза" after 2..4, 22..24..., else "раз".
QString times(int n) {
  // The tens digit sets the teens apart: 22 gives "22 раза", but 12 has tens 1 and gives "12 раз".
  const int last = n % 10;
  const int tens = n % 100 / 10;
  return QStringLiteral("%1 %2").arg(n).arg(last >= 2 && last <= 4 && tens != 1 ? QStringLiteral("раза")
                                                                                : QStringLiteral("раз"));
}

qint64 steady_now() {
  static QElapsedTimer clock = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return clock.elapsed();
}

}  // namespace

Problems::Problems(Now now) : now_(now ? std::move(now) : Now(steady_now)) {}

void Problems::report(const QString& raw, Said said) {
  const QString message = shown_text(raw);
  // The escaped text is the key, and seen_ is shared by all kinds: a Once message already reported
  // as EveryTime stays silent.
  const bool first = !seen_.contains(message);
  seen_.insert(message);
  switch (said) {
    case Said::Once:
      if (first) fresh_.append(message);
      break;
    case Said::EveryTime: fresh_.append(message); break;
    case Said::Summed: {
      auto it = repeats_.find(message);
      if (it == repeats_.end()) {
        repeats_.insert(message, Repeats{now_(), 0});
        fresh_.append(message);
      } else {
        ++it->unsaid;
      }
      break;
    }
  }
}

bool Problems::summary_due(const Repeats& repeats, qint64 now) const {
  // Said at 0 and repeated at 10000 and 20000 ms, a message is due from 60000 on, ending in "(и
  // ещё 2 раза)".
  return repeats.unsaid > 0 && now - repeats.said_at >= kSummaryIntervalMs;
}

bool Problems::has_new() const {
  if (!fresh_.isEmpty()) return true;
  const qint64 now = now_();
  for (const Repeats& repeats : repeats_)
    if (summary_due(repeats, now)) return true;
  return false;
}

QStringList Problems::take_new() {
  QStringList out;
  out.swap(fresh_);
  const qint64 now = now_();
  for (auto it = repeats_.begin(); it != repeats_.end(); ++it) {
    if (!summary_due(*it, now)) continue;
    // Both values go into one arg() call, so a "%2" inside the message itself is not taken for a
    // place to fill.
    out.append(QStringLiteral("%1 (и ещё %2)").arg(it.key(), times(it->unsaid)));
    // The entry stays with its count at zero, so the next repeat is counted for a later summary
    // and not said at once.
    it->unsaid = 0;
    it->said_at = now;
  }
  return out;
}

QString shown_text(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && !needs_escape(text.at(i).unicode())) ++i;
  if (i == text.size()) return text;
  QString out = text.left(i);
  for (; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (needs_escape(c))
      out += QStringLiteral("[U+%1]").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    else
      out += QChar(c);
  }
  return out;
}

QString missing_file_message(const QString& file) {
  return QStringLiteral("Не найден файл %1; вместо него используются значения по умолчанию.").arg(file);
}

QString damaged_file_message(const QString& file, const QString& what) {
  return QStringLiteral("Файл %1 повреждён (%2); недостающее заменено значениями по умолчанию.").arg(file, what);
}

QString unreadable_file_message(const QString& file, const QString& why) {
  return QStringLiteral("Файл %1 не прочитан: %2; вместо него используются значения по умолчанию.").arg(file, why);
}

QString unwritable_file_message(const QString& file, const QString& why) {
  return QStringLiteral("Не удалось записать файл %1: %2").arg(file, why);
}

QString lossy_file_message(const QString& file) {
  return QStringLiteral("В файл %1 символы, которых нет в кодировке Windows-1251, записаны как «?».").arg(file);
}

QString replaced_link_message(const QString& file, const QString& target) {
  return QStringLiteral(
             "Файл %1 был ссылкой на %2; теперь на его месте отдельный файл с новым содержимым, а %2 "
             "остался как был.")
      .arg(file, target);
}

}  // namespace talven
